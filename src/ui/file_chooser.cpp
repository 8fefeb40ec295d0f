// The file chooser and commander, its list panel, the directory listing and the path dialogs.
// The panel keeps its highlight and scroll offset in statics so that a chooser reopened in the
// same directory with the same mask highlights the same entry (with another mask the list is
// another one, and a kept position would point at an unrelated file); the chooser keeps its
// name mask, command line, last directory and last mask. Names are kept whole (any length, the
// bytes the file system gives); only the screen shows them shortened to the 13-cell column and
// mapped to code page 437.
//
// Outside programs: F3 and F4 start $PAGER (default less) and $VISUAL / $EDITOR (default vi) with
// the file's path as a separate argument, and Enter on a file that is not of the wanted kind
// starts that file as a program, also without a shell, so that no file name is ever read as
// shell syntax. Only a command line the user types runs through /bin/sh.
#include "ui/file_chooser.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"
#include "ui/keys.h"
#include "ui/menus.h"

namespace {

// The chooser window: frame columns 2..32, rows 2..11; the command line on row 12.
constexpr int WIN_L = 2, WIN_T = 2, WIN_R = 32, WIN_B = 11, CMD_ROW = 12;
constexpr int CMD_CAPACITY = 100; // the command line holds 99 characters
constexpr int CELL_WIDTH = 14;    // a panel column: 13 cells of name and one blank
constexpr int NAME_CELLS = 13;
// The F9 box: columns 15..65, rows 7..9, black on grey. Paths are never cut, so the box takes
// far more than a screen's width of text.
constexpr int PATH_BOX_L = 15, PATH_BOX_T = 7, PATH_BOX_R = 65, PATH_CAPACITY = 4096;

const char MSG_MEMORY[] = " NOT ENOUGH ROOM MEMORY !";
const char MSG_BAD_PATH[] = "  ERROR:\n\r  Unreable path";
const char MSG_BAD_NAME[] = "  ERROR:\n\r  Not a file name:\n\r  no * ? \" < > |";
const char MSG_BAD_DRIVE[] = "    ERROR\n\r UNREABLE DRIVE";

// Kept between calls.
struct chooser_state {
    bool used = false;
    std::string last_dir;   // the directory the chooser was left in
    std::string last_mask;  // and the mask it listed there (extension in upper case)
    std::string mask = "*"; // the name mask
    std::string cmd;        // the command line
};
chooser_state chooser;

struct panel_state {
    int cur = 0;  // highlighted entry
    int key0 = 0; // entry in the top-left cell
};
panel_state panel;

// ---- names ----

// Where the extension of the last path element starts: its first '.' after its first character.
std::size_t ext_pos(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (start + 1 >= name.size()) return std::string::npos;
    return name.find('.', start + 1);
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// '*' and '?' over bytes; fold compares without regard to ASCII case.
bool glob(const char* p, const char* s, bool fold) {
    const char* star = nullptr;
    const char* retry = nullptr;
    auto same = [fold](char a, char b) {
        if (!fold) return a == b;
        return std::toupper(static_cast<unsigned char>(a)) ==
               std::toupper(static_cast<unsigned char>(b));
    };
    while (*s != '\0') {
        if (*p == '*') {
            star = ++p;
            retry = s;
        } else if (*p == '?' || (*p != '\0' && same(*p, *s))) {
            ++p;
            ++s;
        } else if (star != nullptr) {
            p = star;
            s = ++retry;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}

// The code page 437 cells that show a UTF-8 name: characters the code page lacks, control
// characters and bytes that are not UTF-8 show as '?'.
std::string screen_text(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        int len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(len);
        if (cp < 0x20 || cp == 0x7F) {
            out += '?';
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            const int c = unicode_to_cp437(cp);
            out += c >= 0x80 ? static_cast<char>(c) : '?';
        }
    }
    return out;
}

// An entry as the panel shows it in 13 cells: a longer name keeps its start, a '~' and its end
// (the trailing '/' of a directory, or an extension of up to four characters with its dot).
std::string shown_name(const std::string& name) {
    std::string s = screen_text(name);
    if (static_cast<int>(s.size()) <= NAME_CELLS) return s;
    std::string tail;
    const std::size_t dot = s.find_last_of('.');
    if (s.back() == '/')
        tail = "/";
    else if (dot != std::string::npos && dot > 0 && s.size() - dot <= 5)
        tail = s.substr(dot);
    const std::size_t head = static_cast<std::size_t>(NAME_CELLS) - 1 - tail.size();
    return s.substr(0, head) + "~" + tail;
}

bool is_dir_entry(const std::string& e) {
    return !e.empty() && e.back() == '/';
}

// The extension a kind of chooser takes, compared without regard to case.
bool kind_takes(int kind, const std::string& name) {
    const std::size_t dot = ext_pos(name);
    if (dot == std::string::npos) return false;
    const std::string ext = upper(name.substr(dot));
    switch (kind) {
        case SN_ALI:
            return ext == ".ALI";
        case SN_PPT:
            return ext == ".PPT";
        case SN_RES:
            return ext == ".RES";
        case SN_MAT:
            return ext == ".MAT";
        case SN_PDB:
            return ext == ".PDB" || ext == ".CB";
        default:
            return false;
    }
}

// The directory part of pathdoc (with its '/') and the mask after it.
void split_pathdoc(const std::string& pathdoc, std::string& dir, std::string& mask) {
    const std::size_t slash = pathdoc.find_last_of('/');
    dir = slash == std::string::npos ? std::string() : pathdoc.substr(0, slash + 1);
    mask = slash == std::string::npos ? pathdoc : pathdoc.substr(slash + 1);
}

// The name mask and the extension of a mask ("*.ALI" gives "*" and ".ALI").
void split_mask(const std::string& mask, std::string& name, std::string& ext) {
    const std::size_t dot = ext_pos(mask);
    name = dot == std::string::npos ? mask : mask.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : mask.substr(dot);
}

// The words of a setting such as $PAGER ("less -R"), split at blanks without any shell rules.
std::vector<std::string> words(const char* setting, const char* fallback) {
    std::vector<std::string> out;
    const std::string s = setting != nullptr ? setting : "";
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    if (out.empty()) out.push_back(fallback);
    return out;
}

std::string current_dir() {
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return std::string();
    return drive + dir;
}

// ---- the panel ----

struct grid {
    int c0, r0, nkx, nky;
};

grid panel_grid(int lf, int tp, int rt, int dn) {
    grid g{lf + 2, tp + 1, (rt - lf - 2) / CELL_WIDTH, dn - tp - 1};
    if (g.nkx < 1) g.nkx = 1;
    if (g.nky < 1) g.nky = 1;
    return g;
}

void keep_visible(const grid& g, int n) {
    const int page = g.nkx * g.nky;
    if (panel.cur >= n) panel.cur = n > 0 ? n - 1 : 0;
    if (panel.cur < 0) panel.cur = 0;
    if (panel.key0 > panel.cur) panel.key0 = panel.cur;
    if (panel.cur >= panel.key0 + page) panel.key0 = panel.cur - page + 1;
    if (panel.key0 < 0) panel.key0 = 0;
}

void draw_panel(const std::vector<std::string>& f_name, const grid& g, const int* color,
                bool highlight) {
    const int n = static_cast<int>(f_name.size());
    for (int c = 0; c < g.nkx; ++c) {
        for (int r = 0; r < g.nky; ++r) {
            const int i = panel.key0 + c * g.nky + r;
            const int col = g.c0 + c * CELL_WIDTH;
            const bool lit = highlight && i == panel.cur && i < n;
            puttextlin(col, col + NAME_CELLS - 1, g.r0 + r, lit ? color[2] : color[0],
                       lit ? color[3] : color[1], i < n ? shown_name(f_name[i]) : std::string());
        }
    }
}

// A mouse click on a listed name moves the highlight there and draws it; false when the last key
// was no click or the click fell on no entry.
bool click_entry(const grid& g, int n, const std::vector<std::string>& f_name, const int* color) {
    int col = 0, row = 0;
    if (!kbd_click_cell(col, row) || col < g.c0 || row < g.r0 || row >= g.r0 + g.nky) return false;
    const int c = (col - g.c0) / CELL_WIDTH;
    if (c >= g.nkx || (col - g.c0) % CELL_WIDTH >= NAME_CELLS) return false;
    const int i = panel.key0 + c * g.nky + (row - g.r0);
    if (i >= n) return false;
    panel.cur = i;
    draw_panel(f_name, g, color, true);
    return true;
}

// Moves the highlight by one of the cursor keys, as the menu grid does (grid_move), except that
// Left in the first column and Right in the last wrap to the other side.
void move_highlight(const grid& g, int n, int key) {
    if (n == 0) return;
    const int page = g.nkx * g.nky;
    const int nky = g.nky;
    int& cur = panel.cur;
    int& key0 = panel.key0;
    const int cell = cur - key0;
    const int hc = cell / nky;
    const int hr = cell % nky;
    const int visible = n - key0 < page ? n - key0 : page;
    const int drawn_cols = (visible + nky - 1) / nky;
    switch (key) {
        case KEY_LEFT:
            if (hc > 0) {
                cur -= nky;
            } else if (key0 >= nky) {
                key0 -= nky;
                cur -= nky;
            } else if (key0 > 0) {
                cur -= key0;
                key0 = 0;
            } else {
                cur = key0 + (drawn_cols - 1) * nky + hr;
                if (cur > n - 1) cur = n - 1;
            }
            break;
        case KEY_RIGHT:
            if (hc == g.nkx - 1 && key0 + page < n) {
                int next = key0 + nky;
                if (next > n - page) next = n - page;
                key0 = next;
                cur = key0 + cell;
            } else if (hc >= drawn_cols - 1) {
                cur = key0 + hr;
            } else {
                cur += nky;
            }
            if (cur > n - 1) cur = n - 1;
            break;
        default: // Home, End, Up, Down, PgUp, PgDn: as in the menu grid
            grid_move(key, n, nky, page, cur, key0);
            break;
    }
}

// Lists the directory and mask of path into f_name and draws it. Returns 0, -1 (unreadable: the
// walk-away listing is shown) or -2.
int list_panel(const std::string& path, std::vector<std::string>& f_name, const grid& g,
               const int* color, bool keep) {
    int k1 = 0;
    const int r = fdirnam2(path, f_name, k1);
    if (r == -2) return -2;
    if (!keep) {
        panel.cur = 0;
        panel.key0 = 0;
    }
    keep_visible(g, k1);
    draw_panel(f_name, g, color, true);
    return r;
}

// Enters the directory entry e; -1 when it cannot be entered.
int enter_dir(const std::string& e) {
    std::string target;
    if (e == "./")
        target = "/";
    else if (e == "../")
        target = "..";
    else
        target = e;
    return chdir(target.c_str()) == 0 ? 0 : -1;
}

// ---- the chooser's helpers ----

bool save_screen(std::vector<std::uint8_t>& buf) {
    try {
        buf.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, buf.data());
    return true;
}

void show_user_screen(const std::uint8_t* scrnl) {
    if (scrnl != nullptr) scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, scrnl);
}

// A command's output as lines for the screen: terminal escape sequences and carriage returns
// dropped, tabs to the next multiple of eight, each line in code page 437 cells.
std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\x1b') {
            // ESC [ ... final byte, or ESC and one more character.
            if (i + 1 < out.size() && out[i + 1] == '[') {
                i += 2;
                while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E))
                    ++i;
            } else {
                ++i;
            }
        } else if (c == '\t') {
            lines.back().append(8 - lines.back().size() % 8, ' ');
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            lines.back() += c;
        }
    }
    if (lines.back().empty())
        lines.pop_back();
    for (std::string& l : lines)
        l = screen_text(l);
    return lines;
}

// Writes a command's output under its echoed line, scrolling as a console does, and waits for a
// key so that it can be read; the hint on the last row says so.
void show_output_until_key(const std::string& out) {
    for (const std::string& l : output_lines(out)) {
        scr_cputs(l.c_str());
        scr_cputs("\n\r");
    }
    const int attr = scr_get_textattr();
    scr_textattr(color_attr(0, 3));
    scr_cputs(" Press any key to return ");
    scr_textattr(attr);
    kbd_getkey();
}

// Runs one outside program or command with the user's screen behind it: the line echoed on row
// 25, a line end before and after it in cyan on black, then the chooser's screen back. A typed
// command's output stays on the screen until a key is pressed.
// argv empty: line runs through /bin/sh. Returns -2 when the screen cannot be saved.
int run_with_screen(const std::uint8_t* scrnl, const std::string& line,
                    const std::vector<std::string>& argv) {
    std::vector<std::uint8_t> save;
    if (!save_screen(save)) return -2;
    const int attr = scr_get_textattr();
    show_user_screen(scrnl);
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
    scr_textattr(color_attr(3, 0));
    puttextlin(1, SCREEN_COLS, SCREEN_ROWS, 3, 0, screen_text(line));
    scr_gotoxy(1, SCREEN_ROWS);
    scr_cputs("\n\r");
    if (argv.empty()) {
        std::string out;
        bool on_terminal = false;
        plat_run_command_shown(line, out, on_terminal);
        if (!on_terminal)
            show_output_until_key(out);
    } else {
        plat_run_program(argv);
    }
    scr_cputs("\n\r");
    scr_textattr(attr);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    return 0;
}

// F3 / F4: the pager or the editor on the file, with the user's screen shown meanwhile.
int view_or_edit(const std::uint8_t* scrnl, const std::string& name, bool edit) {
    std::vector<std::string> argv;
    if (edit) {
        const char* visual = std::getenv("VISUAL");
        argv = words(visual != nullptr && *visual != '\0' ? visual : std::getenv("EDITOR"), "vi");
    } else {
        argv = words(std::getenv("PAGER"), "less");
    }
    argv.push_back(current_dir() + name);
    std::vector<std::uint8_t> save;
    if (!save_screen(save)) return -2;
    show_user_screen(scrnl);
    plat_run_program(argv);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    return 0;
}

void draw_window(const std::string& pathdoc, const int* color) {
    fulwind(WIN_L, WIN_T, WIN_R, WIN_B, ' ', color[0], color[1]);
    ramputtext(WIN_L, WIN_T, WIN_R, WIN_B, FRAME_DOUBLE, color[0], color[1]);
    prpath(WIN_L + 1, WIN_R - 1, WIN_T, color[0], color[1], pathdoc);
}

int command_line(const std::string& pathdoc, const int* color, int key) {
    const text_field field{WIN_L, CMD_ROW, WIN_R, CMD_CAPACITY, color[0], color[1]};
    return inptstn(field, chooser.cmd, pathdoc, key);
}

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

} // namespace

// ---- public ----

bool sn_mask_match(const std::string& mask, const std::string& name) {
    std::string mname, mext, fname, fext;
    split_mask(mask, mname, mext);
    if (mext.empty()) return glob(mask.c_str(), name.c_str(), false);
    split_mask(name, fname, fext);
    if (!glob(mname.c_str(), fname.c_str(), false)) return false;
    if (mext == ".*") return true;
    return !fext.empty() && glob(mext.c_str(), fext.c_str(), true);
}

int fdirnam2(const std::string& path, std::vector<std::string>& f_name, int& k1) {
    try {
        std::string dir, mask;
        split_pathdoc(path, dir, mask);
        if (dir.empty()) dir = "./";
        if (mask.empty()) mask = "*";
        std::string mname, mext;
        split_mask(mask, mname, mext);
        const bool pdb = upper(mext) == ".PDB";
        const std::string cb_mask = mname + ".CB";

        std::vector<std::string> dirs, files;
        DIR* d = opendir(dir.c_str());
        if (d == nullptr) {
            f_name = {"./", "../"};
            k1 = 2;
            return -1;
        }
        // Directories first, then the files.
        for (int pass = 0; pass < 2; ++pass) {
            rewinddir(d);
            for (;;) {
                const dirent* e = readdir(d);
                if (e == nullptr) break;
                const std::string name = e->d_name;
                bool is_dir = e->d_type == DT_DIR;
                if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                    struct stat st {};
                    is_dir = stat((dir + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
                }
                if (pass == 0) {
                    if (is_dir) dirs.push_back(name);
                } else if (!is_dir &&
                           (sn_mask_match(mask, name) || (pdb && sn_mask_match(cb_mask, name)))) {
                    files.push_back(name);
                }
            }
        }
        closedir(d);
        std::sort(dirs.begin(), dirs.end());
        std::sort(files.begin(), files.end());
        f_name.clear();
        f_name.reserve(dirs.size() + files.size());
        for (const std::string& n : dirs)
            f_name.push_back(n + "/");
        for (const std::string& n : files)
            f_name.push_back(n);
        k1 = static_cast<int>(f_name.size());
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

int load1(const std::string& path, std::string& keyword, std::vector<std::string>& f_name,
          int kluch, const list_panel_place& place, int bsk) {
    const grid g = panel_grid(place.lf, place.tp, place.rt, place.dn);
    const int* const color = place.color;
    if (kluch == 0 || kluch == 2) return list_panel(path, f_name, g, color, kluch == 2);

    const int n = static_cast<int>(f_name.size());
    keep_visible(g, n);
    switch (bsk) {
        case KEY_TAB:
        case KEY_ESC:
            draw_panel(f_name, g, color, false);
            return bsk == KEY_ESC ? KEY_ESC : 0;
        case KEY_ENTER:
        case KEY_F3:
        case KEY_F4:
        case KEY_F10: {
            if (n == 0) return 0;
            const std::string& e = f_name[static_cast<std::size_t>(panel.cur)];
            if (bsk != KEY_ENTER) {
                if (is_dir_entry(e)) return KEY_F10;
                if (bsk == KEY_F10) return 0;
                keyword = e;
                return bsk;
            }
            if (!is_dir_entry(e)) {
                keyword = e;
                return KEY_ENTER;
            }
            if (enter_dir(e) != 0) return -1;
            std::string dir, mask;
            split_pathdoc(path, dir, mask);
            const int r = list_panel(current_dir() + mask, f_name, g, color, false);
            return r == -2 ? -2 : 0;
        }
        default:
            move_highlight(g, n, bsk);
            draw_panel(f_name, g, color, true);
            return 0;
    }
}

int printbar004(int flgs) {
    const char arrows[] = {24, 25, 0};
    const char enter[] = {60, static_cast<char>(196), static_cast<char>(217), 0};
    fulwind(1, SCREEN_ROWS, SCREEN_COLS, SCREEN_ROWS, ' ', 143, 15);
    put_hint(2, 3, "F1", true);
    put_hint(4, 8, "-Help", false);
    if (flgs != 0) {
        put_hint(12, 13, arrows, true);
        put_hint(15, 18, "-><-", true);
        put_hint(19, 26, "-Choose", false);
        put_hint(29, 31, enter, true);
        put_hint(32, 38, "-Select", false);
        put_hint(40, 41, "F3", true);
        put_hint(42, 46, "-View", false);
        put_hint(48, 49, "F4", true);
        put_hint(50, 54, "-Edit", false);
        put_hint(56, 57, "F9", true);
        put_hint(58, 66, "-New mask", false);
        put_hint(68, 70, "F10", true);
        put_hint(71, 76, "-Abort", false);
    } else {
        put_hint(10, 12, enter, true);
        put_hint(13, 19, "-Run", false);
        put_hint(21, 22, "F3", true);
        put_hint(23, 27, "-View", false);
        put_hint(29, 30, "F4", true);
        put_hint(31, 35, "-Edit", false);
        put_hint(37, 38, "F9", true);
        put_hint(39, 47, "-New mask", false);
        put_hint(49, 51, "F10", true);
        put_hint(52, 57, "-Abort", false);
        put_hint(60, 80, "Prompt DOS commands", false);
    }
    return 0;
}

int chdrive() {
    constexpr int L = 33, T = 10, R = 46, B = 12;
    std::vector<std::uint8_t> save;
    try {
        save.assign(static_cast<std::size_t>((R - L + 1) * (B - T + 1) * 2), 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    scr_gettext(L, T, R, B, save.data());
    char letter = 'C';
    int result = -3;
    while (result == -3) {
        fulwind(L, T, R, B, ' ', 0, 15);
        ramputtext(L, T, R, B, FRAME_DOUBLE, 0, 15);
        const char text[] = {'D', 'R', 'I', 'V', 'E', ' ', letter, ':', 0};
        ptxtcenr(L + 1, R - 1, T + 1, 0, 15, text);
        const int key = blackskr();
        if (key < 0) {
            result = -2;
            break;
        }
        if (key == KEY_ENTER) {
            result = 1;
        } else if (key == KEY_ESC || key == KEY_F10) {
            result = 0;
        } else if ((kbd_shift_state() & (SHIFT_ALT | SHIFT_CTRL)) == 0) {
            const int ch = key_char(key);
            if (std::isalpha(ch)) letter = static_cast<char>(std::toupper(ch));
        }
    }
    scr_puttext(L, T, R, B, save.data());
    return result;
}

int prpath(int lf, int rt, int tp, int col, int cbk, const std::string& path) {
    fulwind(lf, tp, rt, tp, 205, col, cbk);
    const int span = rt - lf + 1;
    if (span <= 0) return 0;
    std::string s = screen_text(path);
    if (static_cast<int>(s.size()) > span) {
        if (span <= 4)
            s = s.substr(0, static_cast<std::size_t>(span));
        else
            s = s.substr(0, 3) + "." + s.substr(s.size() - static_cast<std::size_t>(span - 4));
    }
    ptxtcenr(lf, rt, tp, col, cbk, s);
    return 0;
}

int chpath(int lf, int tp, int rt, int n, int col, int cbk, std::string& path) {
    for (;;) {
        std::string s = path;
        const int r = inptstr(lf, tp, rt, n, col, cbk, s, " Path is ");
        if (r <= 0) return r;
        std::string typed = trim(s);
        if (typed.size() >= 2 && typed[1] == ':' &&
            !std::isalpha(static_cast<unsigned char>(typed[0]))) {
            if (prterr(MSG_BAD_DRIVE) < 0) return -2;
            continue;
        }
        typed = plat_native_path(typed);
        if (typed.empty()) return 0;
        struct stat st {};
        if (typed.back() != '/' && stat(typed.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            typed += '/'; // a directory named without its slash
        std::string odir, omask, oname, oext, dir, rest, name, ext;
        split_pathdoc(path, odir, omask);
        split_mask(omask, oname, oext);
        split_pathdoc(typed, dir, rest);
        if (!rest.empty() && rest[0] == '.' && rest != "." && rest != ".." &&
            rest.find('.', 1) == std::string::npos) {
            ext = rest; // ".PPT": a new extension alone
        } else {
            split_mask(rest, name, ext);
        }
        if (rest == "." || rest == "..") {
            dir += rest + "/";
            name.clear();
            ext.clear();
        }
        if (dir.empty())
            dir = odir;
        else if (dir[0] != '/')
            dir = current_dir() + dir;
        if (name.empty()) name = oname;
        if (ext.empty()) ext = oext;
        path = dir + name + ext;
        return 1;
    }
}

int help_run(int topic) {
    std::vector<std::string> argv{plat_program_dir() + "tessarin-help"};
    if (topic > 0) argv.push_back(std::to_string(topic));
    std::uint8_t screen[SCREEN_COLS * SCREEN_ROWS * 2];
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    const int r = plat_run_program(argv);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    return r;
}

bool file_name_ok(const std::string& name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || std::strchr("*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

void snortali_reset() {
    chooser = chooser_state{};
    panel = panel_state{};
}

int snortali(const std::uint8_t* scrnl, std::string& path_ali, int& flgs, std::string& ext,
             const int* color) {
    printbar004(flgs);
    std::vector<std::string> f_name;
    std::string keyword;
    auto no_memory = [] {
        prterr(MSG_MEMORY);
        return -2;
    };
    try {
        f_name.reserve(512); // room for a usual directory; a larger one grows the list
    } catch (const std::bad_alloc&) {
        return no_memory();
    }
    std::string dir, pathdoc;
    // The mask as the next call compares it: extensions are matched without regard to case.
    auto listed_mask = [&] { return chooser.mask + upper(ext); };
    // Leaves with code, remembering the directory and mask for the next call's highlight.
    auto leave = [&](int code) {
        chooser.last_dir = current_dir();
        chooser.last_mask = listed_mask();
        chooser.used = true;
        return code;
    };
    const list_panel_place place{WIN_L, WIN_T, WIN_R, WIN_B, color};
    auto panel_key = [&](int key) { return load1(pathdoc, keyword, f_name, 1, place, key); };
    auto relist = [&](bool keep) {
        return load1(pathdoc, keyword, f_name, keep ? 2 : 0, place, 0);
    };
    // Enter on the highlighted entry: a directory is entered, a file of the wanted kind chosen
    // (chosen is set; the chooser then leaves), another file started as a program. Returns
    // load1's answer, or -2 without memory.
    auto enter_entry = [&](bool& chosen) {
        chosen = false;
        const int answer = panel_key(KEY_ENTER);
        if (answer != KEY_ENTER) return answer;
        // A report chooser opened on another extension (".CSV", ".GRP") takes the files it
        // lists too.
        const std::size_t kdot = ext_pos(keyword);
        const bool listed_kind = flgs == SN_RES && !ext.empty() && kdot != std::string::npos &&
                                 upper(keyword.substr(kdot)) == upper(ext);
        if (flgs != SN_COMMANDER && (kind_takes(flgs, keyword) || listed_kind)) {
            path_ali = keyword;
            flgs = 0;
            panel_key(KEY_TAB);
            chosen = true;
            return answer;
        }
        // Another kind of file: started as a program, never read by a shell.
        if (run_with_screen(scrnl, "./" + keyword, {"./" + keyword}) < 0) return -2;
        return answer;
    };

    for (;;) {
        // A readable current directory. Linux has one drive; when its current directory
        // is gone, choosing the drive in the box goes to its root.
        for (;;) {
            std::string drive, d;
            if (getdrivdir(drive, d) == 0) {
                dir = drive + d;
                break;
            }
            const int r = chdrive();
            if (r < 0) return no_memory();
            // Enter goes to the drive's root; Esc leaves the box for the home directory (or the
            // root when there is none), so the box never holds the user.
            const char* home = std::getenv("HOME");
            if (r == 1 || !home || !*home || chdir(home) != 0) {
                if (chdir("/") != 0) continue;
            }
        }

        // The window and the listing.
        pathdoc = dir + chooser.mask + ext;
        draw_window(pathdoc, color);
        if (command_line(pathdoc, color, 0) < 0) return no_memory();
        const bool same =
            chooser.used && dir == chooser.last_dir && listed_mask() == chooser.last_mask;
        if (relist(same) == -2) return no_memory();
        chooser.used = true;
        chooser.last_dir = dir;
        chooser.last_mask = listed_mask();

        // The keys.
        bool restart = false;
        while (!restart) {
            if (command_line(pathdoc, color, 0) < 0) return no_memory();
            const int key = blackskr();
            if (key < 0) return no_memory();
            const std::string before = current_dir();
            if (before.empty()) {
                restart = true;
                continue;
            }
            int answer = 0;
            switch (key) {
                case KEY_ESC:
                    panel_key(KEY_TAB);
                    return leave(KEY_ESC);
                case KEY_TAB:
                    panel_key(KEY_TAB);
                    return leave(KEY_TAB);
                case KEY_F10:
                    return leave(KEY_Q);
                case KEY_F1:
                    help_run(HELP_TOPIC_CHOOSER);
                    break;
                case KEY_F2: {
                    std::vector<std::uint8_t> save;
                    if (!save_screen(save)) return no_memory();
                    show_user_screen(scrnl);
                    if (blackskr() < 0) return no_memory();
                    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
                    break;
                }
                case KEY_F3:
                case KEY_F4:
                    answer = panel_key(key);
                    if (answer == key && view_or_edit(scrnl, keyword, key == KEY_F4) < 0)
                        return no_memory();
                    break;
                case KEY_F9: {
                    std::string typed = pathdoc;
                    const int r =
                        chpath(PATH_BOX_L, PATH_BOX_T, PATH_BOX_R, PATH_CAPACITY, 128, 15, typed);
                    if (r < 0) return no_memory();
                    if (r != 1) break;
                    if (setdrivdir(typed) != 0) {
                        if (prterr(MSG_BAD_PATH) < 0) return no_memory();
                        break;
                    }
                    std::string tdir, tmask, tname, text;
                    split_pathdoc(typed, tdir, tmask);
                    const std::string listed = current_dir() + tmask;
                    const int l = load1(listed, keyword, f_name, 0, place, 0);
                    if (l == -2) return no_memory();
                    if (l == -1) {
                        // The old directory and mask stay.
                        if (setdrivdir(before) != 0) {
                            restart = true;
                            break;
                        }
                        if (prterr(MSG_BAD_PATH) < 0) return no_memory();
                        if (relist(false) == -2) return no_memory();
                        break;
                    }
                    split_mask(tmask, tname, text);
                    chooser.mask = tname;
                    ext = text;
                    pathdoc = listed;
                    prpath(WIN_L + 1, WIN_R - 1, WIN_T, color[0], color[1], pathdoc);
                    break;
                }
                case KEY_CODE_CLICK: {
                    // A click on a listed name works as Enter on it would with the command line
                    // empty; what is typed there stays.
                    const grid g = panel_grid(WIN_L, WIN_T, WIN_R, WIN_B);
                    if (!click_entry(g, static_cast<int>(f_name.size()), f_name, color)) break;
                    bool chosen = false;
                    answer = enter_entry(chosen);
                    if (chosen) return leave(0);
                    break;
                }
                case KEY_ENTER: {
                    std::string line = trim(chooser.cmd);
                    if (line.empty()) {
                        bool chosen = false;
                        answer = enter_entry(chosen);
                        if (chosen) return leave(0);
                        break;
                    }
                    if (flgs == SN_RES || flgs == SN_ALI) {
                        // A new name: its name part with the kind's extension, no directory.
                        const std::size_t slash = line.find_last_of("/\\");
                        std::string name =
                            slash == std::string::npos ? line : line.substr(slash + 1);
                        const std::size_t dot = ext_pos(name);
                        if (dot != std::string::npos) name.erase(dot);
                        if (name.empty()) break;
                        if (!file_name_ok(name)) {
                            if (prterr(MSG_BAD_NAME) < 0) return no_memory();
                            break;
                        }
                        path_ali = name + (flgs == SN_RES ? ".RES" : ".ALI");
                        flgs = 0;
                        chooser.cmd.clear();
                        return leave(0);
                    }
                    if (run_with_screen(scrnl, chooser.cmd, {}) < 0) return no_memory();
                    chooser.cmd.clear();
                    const std::string after = current_dir();
                    if (after.empty()) {
                        restart = true;
                        break;
                    }
                    if (after != before) {
                        std::string d, mask;
                        split_pathdoc(pathdoc, d, mask);
                        pathdoc = after + mask;
                        prpath(WIN_L + 1, WIN_R - 1, WIN_T, color[0], color[1], pathdoc);
                    }
                    if (relist(after == before) == -2) return no_memory();
                    break;
                }
                case KEY_HOME:
                case KEY_END:
                case KEY_UP:
                case KEY_DOWN:
                case KEY_LEFT:
                case KEY_RIGHT:
                case KEY_PGUP:
                case KEY_PGDN:
                    answer = panel_key(key);
                    break;
                case KEY_INS:
                    break;
                default:
                    if (command_line(pathdoc, color, key) < 0) return no_memory();
                    break;
            }
            if (answer == -2) return no_memory();
            if (answer == -1) {
                restart = true;
                continue;
            }
            // Enter on a directory moves the chooser there: the mask follows.
            const std::string now = current_dir();
            if (!now.empty() && now != before) {
                std::string d, mask;
                split_pathdoc(pathdoc, d, mask);
                pathdoc = now + mask;
                prpath(WIN_L + 1, WIN_R - 1, WIN_T, color[0], color[1], pathdoc);
                chooser.last_dir = now;
            }
        }
    }
}
