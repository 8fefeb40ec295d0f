// The names editor and the list widget it shares with the property window. The list text is the
// entries one after another, each ending in a line feed except the last; the page table holds
// the offsets of the page start and of the ends of the entries that follow, a few more than the
// window shows, so that the editor knows whether entries follow. Calls the help viewer through
// the chooser module's help_run and the property window's position bar (block3) for its kind.
#include "data/names_editor.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "data/protein_set_files.h"
#include "data/property_window.h"
#include "data/text_files.h"
#include "data/group_rules.h"
#include "ui/field_editors.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

namespace {

// Alt+R in the names editor: groups by rule; Alt+G: groups from a groups file.
constexpr int KEY_ALT_R = 0x1300;
constexpr int KEY_ALT_G = 0x2200;

// The sequence file the names editor runs on, for the activities of a cut-off rule.
std::string names_path;

bool line_end(uchar c) {
    return c == '\n' || c == '\r';
}

// The text length the table may use: s.size, never past the buffer.
unsigned text_len(const std::vector<uchar>& text, const redtxt1& s) {
    return s.size < text.size() ? s.size : static_cast<unsigned>(text.size());
}

// Row slots of the page table: s.tp + 1, or fewer when the table is shorter (callers need 2).
// Alt+R: asks whether the groups come from words of the names or from activity cut-offs, then
// for the rule, and gives every protein its group at once (0 to those the rule leaves out).
// A refused rule changes nothing. Returns 0, or -2 when memory runs out.
int group_rule(const std::vector<uchar>& text, const redtxt1& s, markbl& mr) {
    const int how = prterr_1(" Groups by rule: from words\n\r of the names or from\n\r activity cut-offs ?",
                             " Names", " Activity");
    if (how < 0) return -2;
    if (how != 1 && how != 2) return 0;
    std::string rule;
    const int len = inptstr(10, 11, 70, 60, 0, 7, rule,
                            how == 1 ? " Words for groups 1, 2, ... (* ? allowed) "
                                     : " Activity cut-offs between groups 1, 2, ... ");
    if (len < 0) return -2;
    if (len == 0) return 0;
    const int n = std::min(s.nstrf, static_cast<int>(mr.marklin1.size()));
    std::vector<int> groups;
    int got;
    if (how == 1) {
        got = groups_by_words(text, n, rule, groups);
    } else {
        markbl all;
        if (size_groups(all, n) != 0) return -2;
        for (int j = 0; j < n; ++j)
            all.marklin1[j] = 1;
        std::vector<double> act;
        uchar flag = 0;
        const int r = read_act_vect(all, act, find_companion(change_ext(names_path, ".ACT")), flag);
        if (r == -2) return -2;
        if (r < 0 || !flag) {
            if (prterr(" The activities could not be read") < 0) return -2;
            return 0;
        }
        got = groups_by_cutoffs(act, n, rule, groups);
    }
    if (got < 0) {
        if (prterr(how == 1 ? " At most 8 words, one per group"
                            : " Increasing numbers, at most 7") < 0)
            return -2;
        return 0;
    }
    if (got == 0) {
        if (prterr(" No name holds these words") < 0) return -2;
        return 0;
    }
    for (int j = 0; j < n; ++j)
        mr.marklin1[j] = groups[std::size_t(j)];
    return 0;
}

// A file name cut to fit a message box line, its end kept.
std::string box_name(const std::string& path) {
    std::string name = base_name(path);
    if (name.size() > 40) name = "..." + name.substr(name.size() - 37);
    return name;
}

// Alt+G: the user picks a ".GRP" groups file (in the sequence file's directory first); every
// protein it names gets its group, the others keep theirs, and a box says what was done. A
// file that cannot be read or holds a malformed line is refused with its name (and the line),
// and no group changes. Returns 0, or -2 when memory runs out.
int group_file(const std::vector<uchar>& text, const redtxt1& s, markbl& mr) {
    static const int colors[4] = {0, 7, 15, 0};
    const std::size_t slash = names_path.find_last_of('/');
    if (slash != std::string::npos) setdrivdir(names_path.substr(0, slash + 1));
    std::string name, ext = ".GRP";
    int flgs = SN_RES;
    {
        std::vector<std::uint8_t> screen(std::size_t(SCREEN_COLS) * SCREEN_ROWS * 2 + 10, 0);
        scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
        const int r = snortali(screen.data(), name, flgs, ext, colors);
        scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
        if (r == -2) return -2;
        if (r != 0 || flgs != 0 || name.empty()) return 0;
    }
    // A name typed on the chooser's line comes back with ".RES": the groups file is meant.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos &&
                                                 (name.substr(dot) == ".RES" || name.substr(dot) == ".res"))
        name = name.substr(0, dot) + ".GRP";
    std::string drive, dir;
    const std::string path = getdrivdir(drive, dir) == 0 ? drive + dir + name : name;
    std::string body;
    if (read_text_file(path, DATA_FILE_MAX_BYTES, body) != 0)
        return prterr(" The groups file\n\r " + box_name(path) + "\n\r cannot be read") < 0 ? -2 : 0;
    const int n = std::min(s.nstrf, static_cast<int>(mr.marklin1.size()));
    file_groups got;
    std::string fault;
    if (const long line = groups_from_file(body, text, n, got, fault); line != 0)
        return prterr(" " + box_name(path) + ", line " + std::to_string(line) + ":\n\r " + fault +
                      "\n\r No group was changed") < 0
                   ? -2
                   : 0;
    for (int j = 0; j < n; ++j)
        if (got.groups[std::size_t(j)] >= 0) mr.marklin1[j] = got.groups[std::size_t(j)];
    std::string said = " " + box_name(path) + ":\n\r groups of " + std::to_string(got.named) +
                       " protein" + (got.named == 1 ? "" : "s") + " set";
    if (got.unknown > 0) {
        std::string first = got.first_unknown;
        if (first.size() > 24) first = first.substr(0, 21) + "...";
        said += "\n\r " + std::to_string(got.unknown) + " name" + (got.unknown == 1 ? "" : "s") +
                " not in the list (" + first + ")";
    }
    return prterr(said) < 0 ? -2 : 0;
}

int table_slots(const std::vector<unsigned>& point, const redtxt1& s) {
    int slots = s.tp + 1;
    if (slots > static_cast<int>(point.size())) slots = static_cast<int>(point.size());
    return slots;
}

} // namespace

int apoin1(int* d, std::vector<unsigned>& point, unsigned cur, const std::vector<uchar>& text,
           const redtxt1& s) {
    const int slots = table_slots(point, s);
    if (slots < 2) {
        *d = 0;
        return 0;
    }
    const unsigned len = text_len(text, s);
    if (cur > len) cur = len;
    point[0] = cur;
    int found = 0;
    const int m = *d < 0 ? -*d : *d;
    if (*d < 0 && len > 0) {
        unsigned p = cur > 0 ? cur - 1 : 0;
        if (p >= len) p = len - 1;
        for (;;) {
            if (text[p] == '\n') {
                point[0] = p;
                if (++found == m) break;
            }
            if (p == 0) {
                point[0] = 0;
                break;
            }
            --p;
        }
    } else if (*d > 0) {
        for (unsigned p = cur < len ? cur + 1 : cur; p < len; ++p) {
            if (text[p] == '\n') {
                point[0] = p;
                if (++found == m) break;
            }
        }
    }
    *d = found;

    unsigned p = point[0] + 1;
    if (p > len) p = len;
    int k = 1;
    while (p < len && k < slots - 1) {
        if (text[p] == '\n') point[k++] = p;
        ++p;
    }
    if (p >= len) {
        point[k] = len;
        return k;
    }
    return k - 1;
}

int prred1(const std::vector<unsigned>& point, const redtxt1& s, const std::vector<uchar>& text,
           const markbl& mr) {
    const int width = s.r - s.l + 3;
    const int nstr = s.d - s.t + 1;
    std::vector<std::uint8_t> buf;
    try {
        buf.assign(4000, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (width > SCREEN_COLS) return -80;
    if (width <= 2 || nstr <= 0 || nstr > SCREEN_ROWS) return 0;
    const unsigned len = text_len(text, s);
    for (std::size_t c = 0; c < static_cast<std::size_t>(width * nstr); ++c) {
        buf[c * 2] = ' ';
        buf[c * 2 + 1] = static_cast<std::uint8_t>(s.color0);
    }
    const int rows =
        s.k < static_cast<int>(point.size()) - 1 ? s.k : static_cast<int>(point.size()) - 1;
    for (int j = 0; j < nstr && j < rows; ++j) {
        const int i = s.line + j;
        std::uint8_t* row = buf.data() + static_cast<std::size_t>(j * width) * 2;
        const bool grouped = i >= 0 && static_cast<std::size_t>(i) < mr.marklin1.size();
        if (grouped) row[0] = static_cast<std::uint8_t>(std::to_string(mr.marklin1[i])[0]);
        const int attr = grouped && mr.marklin1[i] == mr.curmlin ? s.color : s.color0;
        int skip = s.col;
        int cell = 2;
        const unsigned end = point[static_cast<std::size_t>(j) + 1] < len
                                 ? point[static_cast<std::size_t>(j) + 1]
                                 : len;
        for (unsigned p = point[static_cast<std::size_t>(j)]; p < end && cell < width; ++p) {
            if (line_end(text[p])) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            row[cell * 2] = text[p];
            row[cell * 2 + 1] = static_cast<std::uint8_t>(attr);
            ++cell;
        }
    }
    scr_puttext(s.l - 2, s.t, s.r, s.d, buf.data());
    return 0;
}

int printbar_list_keys() {
    const char arrows[] = {24, 25, 0};
    const char enter[] = {60, static_cast<char>(196), static_cast<char>(217), 0};
    fulwind(1, SCREEN_ROWS, SCREEN_COLS, SCREEN_ROWS, ' ', 143, 15);
    put_hint(2, 3, "F1", true);
    put_hint(4, 8, "-Help", false);
    put_hint(12, 13, arrows, true);
    put_hint(14, 20, "-Choose", false);
    put_hint(23, 25, enter, true);
    put_hint(26, 32, "-Select", false);
    put_hint(35, 37, "Alt", true);
    put_hint(39, 39, "I", true);
    put_hint(40, 40, ",", false);
    put_hint(41, 41, "C", true);
    return 0;
}

int printbar_bl1() {
    printbar_list_keys();
    put_hint(42, 62, "-Select, Unselect All", false);
    put_hint(64, 68, "Alt 1", true);
    put_hint(69, 69, ",", false);
    put_hint(70, 70, "2", true);
    put_hint(71, 73, "...", false);
    put_hint(74, 78, "Group", false);
    return 0;
}

int printbar_list(const redtxt1& v1, const markbl& mr, int flag, bool with_group) {
    // The line field holds 5 digits; a longer list widens it and moves the rest to the right.
    int wl = 1;
    for (int n = std::max(v1.nstrf, 1); n >= 10; n /= 10)
        ++wl;
    const int d = std::max(wl, 5) - 5;
    if (v1.l + (with_group ? 40 : 25) + d > SCREEN_COLS) return 0;
    const int l = v1.l;
    const int row = v1.bar;
    const std::string line = std::to_string(v1.line + v1.poscry);
    const std::string col = std::to_string(v1.col + v1.poscrx);
    const std::string grp = std::to_string(mr.curmlin);
    if (flag == 'l') {
        puttextlin(l + 11, l + 15 + d, row, 0, v1.cbk, line);
    } else if (flag == 'c') {
        puttextlin(l + 21 + d, l + 25 + d, row, 0, v1.cbk, col);
    } else if (flag == 'g' && with_group) {
        puttextlin(l + 31 + d, l + 40 + d, row, 4, v1.cbk, grp);
    } else {
        fulwind(l, row, v1.r, row, ' ', 0, v1.cbk);
        puttextlin(l + 6, l + 9, row, 0, v1.cbk, "Line");
        puttextlin(l + 11, l + 15 + d, row, 0, v1.cbk, line);
        puttextlin(l + 17 + d, l + 19 + d, row, 0, v1.cbk, "Col");
        puttextlin(l + 21 + d, l + 25 + d, row, 0, v1.cbk, col);
        if (with_group) {
            puttextlin(l + 26 + d, l + 28 + d, row, 4, v1.cbk, "Grp");
            puttextlin(l + 31 + d, l + 40 + d, row, 4, v1.cbk, grp);
        }
    }
    return 0;
}

int printbar1(const redtxt1& v1, const markbl& mr, int flag) {
    return printbar_list(v1, mr, flag, true);
}

int redrab1(std::vector<unsigned>& point, const std::vector<uchar>& text, redtxt1& s, markbl& mr,
            int kind) {
    if (table_slots(point, s) < 2) return -2;
    const int nstr = s.d - s.t + 1;
    const int width = s.r - s.l + 1;
    const int page_step = nstr - 3 > 0 ? nstr - 3 : 1;
    const unsigned len = text_len(text, s);
    auto leave = [](int code) {
        scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
        return code;
    };
    scr_window(s.l, s.t, s.r, s.d);
    int dd = 0;
    s.k = apoin1(&dd, point, 0, text, s);
    int r = prred1(point, s, text, mr);
    if (r < 0) return leave(r);

    // The length of the entry on window row y (1-based, inside the page table).
    auto entry_length = [&](int y) {
        unsigned e = point[static_cast<std::size_t>(y)];
        if (e < len && line_end(text[e]) && e > 0) --e;
        unsigned b = point[static_cast<std::size_t>(y) - 1];
        if (b < len && line_end(text[b])) ++b;
        if (e < b) e = b;
        return static_cast<int>(e - b);
    };
    for (;;) {
        // The cursor entry's last column L (and n = L - 1), before the table is refreshed.
        const int slots = table_slots(point, s);
        const int y = s.poscry < slots ? s.poscry : slots - 1;
        const int n = entry_length(y);
        const int L = n + 1;
        dd = 0;
        s.k = apoin1(&dd, point, point[0], text, s);

        if (kind == LIST_SCALES) {
            printbar3(s, mr, 'c');
            printbar3(s, mr, 'l');
        } else {
            printbar1(s, mr, 'c');
            printbar1(s, mr, 'l');
            printbar1(s, mr, 'g');
        }
        scr_window(s.l, s.t, s.r, s.d);
        scr_gotoxy(s.poscrx, s.poscry);
        const int key = blackskr();
        if (key < 0) return leave(key);
        const unsigned shift = kbd_shift_state();
        bool redraw = false;

        auto down = [&] {
            if (s.poscry >= s.k) return;
            if (s.poscry < nstr) {
                ++s.poscry;
                return;
            }
            int m = 1;
            s.k = apoin1(&m, point, point[0], text, s);
            s.line += m;
            redraw = true;
        };

        if (key == KEY_CODE_CLICK) {
            // A click on a shown entry puts the cursor on the clicked character (at most on the
            // last one Right reaches); on its group digit, on the entry's first shown character.
            int col = 0, row = 0;
            const int k = kbd_click_cell(col, row) ? row - s.t + 1 : 0;
            if (k >= 1 && k <= s.k && k <= nstr && k < table_slots(point, s) &&
                ((col >= s.l && col <= s.r) || col == s.l - 2)) {
                const int last = entry_length(k) + 1 - s.col; // as far as Right goes
                const int x = col >= s.l ? col - s.l + 1 : 1;
                s.poscry = k;
                s.poscrx = x < last ? x : (last > 1 ? last : 1);
            }
        } else if (shift & SHIFT_ALT) {
            if (key == KEY_ALT_I) {
                for (int j = 0; static_cast<std::size_t>(j) < mr.marklin1.size() && j < s.nstrf; ++j)
                    mr.marklin1[j] = mr.curmlin;
                redraw = true;
            } else if (key == KEY_ALT_C) {
                for (int& g : mr.marklin1)
                    g = 0;
                mr.curmlin = 1;
                redraw = true;
            } else if (key >= KEY_ALT_1 && key <= KEY_ALT_8 && key_char(key) == 0) {
                mr.curmlin = key_scan(key) - key_scan(KEY_ALT_1) + 1;
                redraw = true;
            } else if (key == KEY_ALT_R && kind == LIST_NAMES) {
                const int g = group_rule(text, s, mr);
                if (g == -2) return leave(-2);
                redraw = true;
            } else if (key == KEY_ALT_G && kind == LIST_NAMES) {
                scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
                const int g = group_file(text, s, mr);
                if (g == -2) return leave(-2);
                redraw = true;
            }
        } else if (shift & SHIFT_CTRL) {
            switch (key) {
                case KEY_CTRL_PGUP:
                    if (s.line == 0) {
                        s.poscry = 1;
                    } else {
                        int m = 0;
                        s.k = apoin1(&m, point, 0, text, s);
                        s.line = 0;
                        redraw = true;
                    }
                    break;
                case KEY_CTRL_PGDN: {
                    // The last page, the cursor on the last entry: one walk of the line ends.
                    int m = std::max(0, s.nstrf - nstr);
                    s.k = apoin1(&m, point, 0, text, s);
                    s.line = m;
                    s.poscry = s.k > 0 ? std::min(s.k, nstr) : 1;
                    redraw = true;
                    break;
                }
                case KEY_CTRL_HOME:
                    if (s.col == 0 && s.poscrx == 1) break;
                    if (s.col != 0) redraw = true;
                    s.col = 0;
                    s.poscrx = 1;
                    break;
                case KEY_CTRL_END:
                    if (s.col + s.poscrx == L) break;
                    if (n < width) {
                        s.poscrx = L;
                    } else {
                        s.col = n - width + 1;
                        s.poscrx = width;
                        redraw = true;
                    }
                    break;
                default:
                    break;
            }
        } else {
            switch (key) {
                case KEY_ESC:
                    return leave(KEY_ESC);
                case KEY_F1:
                    help_run(kind == LIST_SCALES ? HELP_TOPIC_SCALES : HELP_TOPIC_NAMES);
                    break;
                case KEY_ENTER: {
                    // The empty list marks nothing.
                    const int i = s.line + s.poscry - 1;
                    if (i >= 0 && static_cast<std::size_t>(i) < mr.marklin1.size() && i < s.nstrf) {
                        mr.marklin1[i] = mr.marklin1[i] == mr.curmlin ? 0 : mr.curmlin;
                        redraw = true;
                    }
                    down();
                    break;
                }
                case KEY_UP:
                    if (s.line == 0 && s.poscry == 1) break;
                    if (s.poscry > 1) {
                        --s.poscry;
                    } else {
                        int m = -1;
                        s.k = apoin1(&m, point, point[0], text, s);
                        s.line = m == 0 ? 0 : s.line - 1;
                        redraw = true;
                    }
                    break;
                case KEY_DOWN:
                    down();
                    break;
                case KEY_PGUP:
                    if (s.line == 0 || s.poscry > 1) {
                        s.poscry = 1;
                    } else {
                        int m = -page_step;
                        s.k = apoin1(&m, point, point[0], text, s);
                        s.line = m < page_step ? 0 : s.line - m;
                        redraw = true;
                    }
                    break;
                case KEY_PGDN: {
                    int m = page_step;
                    s.k = apoin1(&m, point, point[0], text, s);
                    s.line += m;
                    if (s.poscry > s.k) s.poscry = s.k > 0 ? s.k : 1;
                    redraw = true;
                    break;
                }
                case KEY_LEFT:
                    if (s.poscrx > 1) {
                        --s.poscrx;
                    } else if (s.col > 0) {
                        --s.col;
                        redraw = true;
                    }
                    break;
                case KEY_RIGHT:
                    if (s.col + s.poscrx > n) break;
                    if (s.poscrx == width) {
                        ++s.col;
                        redraw = true;
                    } else {
                        ++s.poscrx;
                    }
                    break;
                case KEY_HOME:
                    if (s.col == 0 && s.poscrx == 1) break;
                    if (s.poscrx > 1) {
                        s.poscrx = 1;
                    } else {
                        s.col = s.col > width ? s.col - width + 1 : 0;
                        redraw = true;
                    }
                    break;
                case KEY_END:
                    if (s.col + s.poscrx == L) break;
                    if (n < width) {
                        s.poscrx = L;
                    } else if (s.poscrx < width) {
                        s.poscrx = width;
                    } else {
                        if (n - (s.col + width) > width)
                            s.col += width - 1;
                        else
                            s.col = n - width + 1;
                        redraw = true;
                    }
                    break;
                default:
                    break;
            }
        }
        if (redraw) {
            r = prred1(point, s, text, mr);
            if (r < 0) return leave(r);
        }
    }
}

int list_run(const std::vector<uchar>& text, redtxt1& v1, markbl& mr, int kind) {
    std::vector<unsigned> point;
    try {
        point.assign(static_cast<std::size_t>(v1.tp > 1 ? v1.tp : 1) + 1, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (kind == LIST_SCALES) {
        printbar_bl3();
        printbar3(v1, mr, 'a');
    } else {
        printbar_bl1();
        printbar1(v1, mr, 'a');
    }
    return redrab1(point, text, v1, mr, kind);
}

int block1(const std::string& path, redtxt1& v1, markbl& mr) {
    std::vector<uchar> text;
    int r = readseq(v1, text, path);
    if (r < 0) return r;
    // An empty or unreadable file would open an empty list without a word.
    if (v1.nstrf == 0) return DATA_NO_ENTRIES;
    // Every entry of the file can be given a group.
    if (size_groups(mr, v1.nstrf) != 0) return DATA_NO_MEMORY;
    names_path = path;
    r = list_run(text, v1, mr, LIST_NAMES);
    names_path.clear();
    return r < 0 ? r : 0;
}
