// Helpers the analysis tests share: empty result stores, factor codes, reading report files,
// scratch directories that the commands may make current, and starting a scripted headless
// session.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "data/records.h"
#include "factors/factor_codes.h"
#include "platform/headless.h"

// An empty result store of amount hypotheses, and the settings that give that amount.
inline res_1 empty_store(int amount) {
    calc clc;
    clc.amount = amount;
    res_1 res;
    EXPECT_EQ(alloc_res1(res, clc), 0);
    return res;
}

inline calc store_settings(int amount) {
    calc clc;
    clc.amount = amount;
    return clc;
}

// The factor code of function fun of property row pr over fragment fr.
inline factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// The whole file, byte for byte ("" when it cannot be read).
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of text, without their '\n'.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// Keeps the current directory of the test program: the commands make other directories current.
struct keep_cwd {
    std::filesystem::path dir = std::filesystem::current_path();
    ~keep_cwd() { std::filesystem::current_path(dir); }
};

// A fresh directory under the temporary one, removed with all it holds afterwards.
struct scratch {
    std::filesystem::path dir;
    scratch() {
        std::string t = (std::filesystem::temp_directory_path() / "tessarin-res-XXXXXX").string();
        if (char* p = mkdtemp(t.data())) dir = p;
    }
    ~scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path() const { return dir.string() + "/"; }
};

// Starts the headless front end on the key script; running out of keys throws.
inline void start(const std::string& script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
}
