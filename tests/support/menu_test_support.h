// Helpers the menu tests share: a scratch directory that the menus may make current, a ".MAT"
// file of a given size, the data set with short names for its members, and the screens a
// headless script dumps (dump: and attrs: items) read back. Header-only; include it as
// "support/menu_test_support.h" and use namespace menu_support.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "data/data_set.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "ui/file_chooser.h"

// In a namespace of their own: the test programs hold other helpers of the same names.
namespace menu_support {

// The whole file, byte for byte ("" when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A screen dump (UTF-8) back in code page 437 bytes, one string of 80 per row (index 1..25).
inline std::vector<std::string> decode_dump(const std::string& text) {
    std::vector<std::string> rows(1);
    std::string row;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t u;
        int len = 1;
        if (c < 0x80)
            u = c;
        else if ((c >> 5) == 6)
            u = c & 0x1F, len = 2;
        else if ((c >> 4) == 14)
            u = c & 0x0F, len = 3;
        else
            u = c & 0x07, len = 4;
        for (int k = 1; k < len; ++k)
            u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        if (u == '\n') {
            rows.push_back(row);
            row.clear();
        } else {
            const int b = unicode_to_cp437(u);
            row += static_cast<char>(b < 0 ? '?' : b);
        }
    }
    return rows;
}

// A scratch directory under the system temporary directory, named from prefix; the working
// directory is put back and the directory removed afterwards.
struct scratch {
    std::filesystem::path dir;
    std::string old = std::filesystem::current_path().string();
    explicit scratch(const char* prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (char* p = mkdtemp(tmpl.data())) dir = std::filesystem::canonical(p);
    }
    ~scratch() {
        std::error_code ec;
        std::filesystem::current_path(old, ec);
        std::filesystem::remove_all(dir, ec);
    }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
    std::string path() const { return dir.string() + "/"; }
};

// A ".MAT" file of n x n: two title lines, then the identity over the first 20 rows (zeros past).
inline void write_matrix(const std::filesystem::path& p, int n) {
    std::ofstream f(p);
    f << "Identity title\nSecond title\n";
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            f << (c ? " " : "") << (r == c && r < 20 ? 1 : 0);
        f << "\n";
    }
}

// The data set the menus take whole, with the short names the tests use for its members.
struct data_set_names {
    data_set ds;
    redtxt1& v1 = ds.v1;
    markbl& m = ds.m;
    proper& ppt = ds.ppt;
    seq_dat& sd = ds.sd;
    calc& clc = ds.clc;
    res_1& res = ds.res;
    std::vector<uchar>& nam_fun = ds.nam_fun;
    std::vector<uchar> &ali = ds.text_ali, &names = ds.text_nams;
    std::vector<double> &action = ds.action, &vect = ds.vect;
    std::vector<factor_code>& fun_vect = ds.fun_vect;
    unsigned& num = ds.num_fun_vect;
    uchar& flag = ds.flag_fun_vect;
    int (&fun_no_p)[8] = ds.fun_no_p;
    std::string &path_ali = ds.path_ali, &path_ppt = ds.path_ppt, &path_res = ds.path_res,
                &path_rab = ds.path_rab, &path_prog = ds.path_prog, &path_3str = ds.path_3str;
    std::vector<uchar>& motifs = ds.motifs;
    std::vector<int>& num_motif = ds.num_motif;
    data_set_names() = default;
    data_set_names(const data_set_names&) = delete;
    data_set_names& operator=(const data_set_names&) = delete;
};

// The screens a script dumps into directory dir: dump(i) is the script item that writes screen
// i, screen(i) its rows (1..25) and attr(i, col, row) the attribute of one of its cells. (Each
// item names its own file, so the order in which a script's parts are built does not matter.)
struct screen_dumps {
    std::string dir; // ends in "/"
    std::string base(int i) const { return dir + "dump" + std::to_string(i); }
    std::string dump(int i) const { return " dump:" + base(i) + ".txt attrs:" + base(i) + ".attr "; }
    std::vector<std::string> screen(int i) const { return decode_dump(slurp(base(i) + ".txt")); }
    bool shows(int i, const std::string& text) const {
        for (const auto& r : screen(i))
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
    // The attributes of a row: two hex digits per cell, blank separated.
    std::string attrs_row(int i, int row) const {
        std::istringstream in(slurp(base(i) + ".attr"));
        std::string line;
        for (int r = 1; r <= row; ++r)
            std::getline(in, line);
        return line;
    }
    int attr(int i, int col, int row) const {
        return std::stoi(attrs_row(i, row).substr(static_cast<std::size_t>(col - 1) * 3, 2),
                         nullptr, 16);
    }
};

// Starts a scripted headless session for a menu: out of keys throws, the file chooser starts
// afresh.
inline void start_menu_script(const std::string& script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
    snortali_reset();
}

} // namespace menu_support
