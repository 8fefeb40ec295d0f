// Menu widgets: `menu` (labels as a grid of columns in a rectangle, scrolling, the skip rule for
// disabled labels), `menu_v1` (framed vertical pull-down with separators) and the row-25 lines
// `puldown`, `printdown001`, `printdown002`. The position state lives in locals of one call.
#include "ui/menus.h"

#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {

// The menu bar's cells, for clicks on it while another menu is open.
struct bar_cells {
    // With rt 0 left of lf 1 the area is empty, so click_on_bar answers false until
    // menu_set_bar_area has been called.
    int lf = 1, tp = 1, rt = 0, dn = 0;
} bar_area;

// A click at (col, row) on the bar that falls outside the menu's own cells lf..rt x tp..dn.
bool click_on_bar(int col, int row, int lf, int tp, int rt, int dn) {
    const bool on_bar = col >= bar_area.lf && col <= bar_area.rt && row >= bar_area.tp &&
                        row <= bar_area.dn;
    // Where the menu's own cells overlap the bar they win, so a click there is handled as a choice
    // in this menu and does not end it.
    const bool inside = col >= lf && col <= rt && row >= tp && row <= dn;
    return on_bar && !inside;
}

// The label i of f_name, blank-padded where f_name is short.
char label_char(std::string_view f_name, int i, int lkeyw, int j) {
    // The labels are packed end to end at a fixed width with no separators: with lkeyw 10,
    // character 3 of label 2 is at 2 * 10 + 3 = 23.
    const std::size_t at =
        static_cast<std::size_t>(i) * static_cast<std::size_t>(lkeyw) + static_cast<std::size_t>(j);
    return at < f_name.size() ? f_name[at] : ' ';
}

// Only status 1 counts as enabled. The range test comes first, so status is not read for an index
// outside the list or for an empty list.
bool enabled(const char *status, int k1, int i) {
    return i >= 0 && i < k1 && status[i] == 1;
}

// Moves `cur` off a label that is not enabled: forward takes the first enabled label after it,
// else the nearest before; backward the nearest before, else the first after. With no enabled
// label the position stays.
int skip_label(const char *status, int k1, int cur, bool forward) {
    // An enabled label is kept, so running the rule again at each redraw does not move the
    // highlight.
    if (enabled(status, k1, cur)) return cur;
    if (forward) {
        for (int i = cur + 1; i < k1; ++i)
            if (enabled(status, k1, i)) return i;
        for (int i = cur - 1; i >= 0; --i)
            if (enabled(status, k1, i)) return i;
    } else {
        for (int i = cur - 1; i >= 0; --i)
            if (enabled(status, k1, i)) return i;
        for (int i = cur + 1; i < k1; ++i)
            if (enabled(status, k1, i)) return i;
    }
    return cur;
}

// The label to highlight on entry: |nwhite| - 1, kept inside the list.
int start_label(int nwhite, int k1) {
    // The sign of nwhite only selects draw-only and is dropped here. With k1 5, nwhite -3 gives
    // label 2 and nwhite 9 gives label 4; 0 gives label 0.
    int n = nwhite < 0 ? -nwhite : nwhite;
    if (n > k1) n = k1;
    return n > 0 ? n - 1 : 0;
}

bool alloc_cells(std::vector<std::uint8_t> &buf, int w, int h) {
    try {
        // Two bytes per screen cell, the character and then its attribute. Both sizes must be
        // positive here, which the two menus check before the call.
        buf.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// The part of both pull-down hint lines up to column 35.
void hint_common() {
    // This blanks the whole of row 25, so the callers add their own hints from column 36 on only
    // after this function has returned.
    fulwind(1, 25, 80, 25, ' ', 15, 15);
    put_hint(6, 7, "F1", true);
    put_hint(8, 12, "-Help", false);
    put_hint(16, 17, "\x18\x19", true);
    put_hint(19, 22, "-><-", true);
    put_hint(23, 29, "-Choose", false);
    put_hint(33, 35, "<\xC4\xD9", true);
}

} // namespace

int printdown001() {
    hint_common();
    put_hint(36, 42, "-Select", false);
    return 0;
}

int printdown002() {
    hint_common();
    put_hint(36, 54, "-Put to factor set", false);
    put_hint(56, 57, "F3", true);
    put_hint(58, 79, "-View details, graph", false);
    return 0;
}

// Picks the row-25 line from the text of the highlighted label. The comparison is exact, blanks
// included, so a bar label must arrive at its full ten characters; anything else falls through to
// one of the two key-hint lines.
int puldown(std::string_view keyword) {
    struct Line {
        std::string_view label, text;
    };
    static constexpr Line lines[] = {
        {"   File   ",
         " Load: Property  Protein  3D-Structure  View Result  Save protein  Commander"},
        {" Options  ",
         "Parameters and functions of calculation. Display:Structure Names Activities"},
        {"Prepr data", "Select sites, protein groups for analysis. Edit: Sequence Activity Name"},
        {"  Analysis",
         " Search Modulating, Functional center  Profiles   Motifs search View  Save"},
        {"View 3D-st", " Veiw 3D-structure and spatial sites of protein"},
        {"   Help   ", " This is a short description on system Tessarin"},
        {"  Quit    ", " This is exit from the program"},
    };
    for (const Line &l : lines) {
        if (keyword == l.label) {
            puttextlin(1, 80, 25, 128, 15, l.text);
            return 0;
        }
    }
    // A numbered label of a stored-result list starts with a number ("  1.23 0.456 ...",
    // " 5       3"); a word that merely begins with a digit ("3D-structure") is not one.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::size_t at = keyword.find_first_not_of(' ');
    // A label that is blank throughout or starts with something other than a digit gets the
    // general hints.
    if (at == std::string_view::npos || !digit(keyword[at])) return printdown001();
    while (at < keyword.size() && digit(keyword[at]))
        ++at;
    // The character after the leading digits decides: in "3D-structure" it is the letter D, giving
    // the general hints, while "1.23" stops at the point and gets the stored-result hints. A label
    // made only of digits also counts as a stored result.
    if (at < keyword.size() && letter(keyword[at])) return printdown001();
    return printdown002();
}

// Labels run down the columns: label i stands in column (i - key0) / nky, row (i - key0) % nky,
// where key0 is the first visible label and cur the highlighted one. cur must lie on the visible
// page. A false result leaves both unchanged, so the caller need not redraw. Disabled labels are
// not considered here; menu applies skip_label afterwards.
bool grid_move(int key, int n, int nky, int page, int &cur, int &key0) {
    if (nky <= 0) return false;
    const int cell = cur - key0;
    const int hc = cell / nky;
    const int hr = cell % nky;
    switch (key) {
        case KEY_HOME:
            if (cur == 0 && key0 == 0) return false;
            cur = 0;
            key0 = 0;
            return true;
        case KEY_END:
            if (n <= 0) return false;
            cur = n - 1;
            // The last page is shown full where possible: 50 labels on a page of 30 start at label
            // 20.
            key0 = n > page ? n - page : 0;
            return true;
        case KEY_UP:
            if (n <= 0) return false;
            if (hr != 0) {
                --cur;
            } else if (key0 > 0) {
                // At the top of any column of a scrolled list the whole grid shifts by one label;
                // both values drop together, so the highlight stays in the same screen cell.
                --key0;
                --cur;
            } else {
                // From the top of a column to the bottom of the same column.
                int last = hc * nky + nky - 1;
                // The last column may be short: with 7 labels, nky 5 and key0 0, Up from label 5
                // computes cell 9, which is cut to label 6.
                if (key0 + last >= n) last = n - 1 - key0;
                cur = key0 + last;
            }
            return true;
        case KEY_DOWN:
            if (hr != nky - 1 && cur != n - 1) {
                ++cur;
                return true;
            }
            // At the foot of a column the grid scrolls by one label if some lie beyond the page.
            // Otherwise the key is ignored; it does not carry the highlight over to the next
            // column.
            if (key0 + page >= n) return false;
            ++key0;
            ++cur;
            return true;
        case KEY_PGUP:
            if (key0 == 0) return false;
            // With less than a full page above, the highlight goes to the very first label instead
            // of keeping its cell.
            if (key0 < page) {
                key0 = 0;
                cur = 0;
            } else {
                key0 -= page;
                cur -= page;
            }
            return true;
        case KEY_PGDN:
            if (key0 + page >= n) return false;
            key0 += page;
            // The clamp keeps the last page full, and cur is then rebuilt from the old cell: with
            // n 50, page 30, key0 0 and cell 7, key0 becomes 30, then 20, and cur 27.
            if (key0 > n - page) key0 = n - page;
            cur = key0 + cell;
            return true;
        default:
            return false;
    }
}

// The sign of nwhite picks the mode: 0 draws the labels without a highlight and returns, a
// negative value draws with the highlight and returns, and a positive value starts at that label,
// counted from 1, and waits for keys. The result is the key that ended the menu, with Enter also
// standing for a click on a label; nkey is the label's index from 0. A negative result from the
// key wait is passed on as it is.
int menu(std::string &keyword, const menu_layout &m, int nwhite, int &nkey,
         std::initializer_list<int> extra_keys) {
    const std::string_view f_name = m.labels.text;
    int k1 = m.labels.count;
    const int lkeyw = m.labels.width;
    const char *const status = m.labels.status;
    const int lf = m.lf, tp = m.tp, rt = m.rt, dn = m.dn;
    const int *const color = m.color;
    const int width = rt - lf + 1;
    // Every column takes one blank cell after its label, the last column too: labels of 14 need 15
    // cells each, so a width of 31 holds two columns but 29 only one.
    const int nkx = width > 0 && lkeyw >= 0 ? width / (lkeyw + 1) : 0;
    const int nky = dn - tp + 1 > 0 ? dn - tp + 1 : 0;
    // A rectangle too small for one label draws nothing. Leaving here also keeps nky from being
    // zero in the divisions below.
    if (nkx == 0 || nky == 0 || lkeyw <= 0) {
        nkey = 0;
        return 0;
    }
    std::vector<std::uint8_t> buf;
    if (!alloc_cells(buf, width, nky)) return -2;
    if (k1 < 0) k1 = 0;
    const int page = nkx * nky;

    // The draw-only form -n places the labels exactly as n does, so that a bar repainted while a
    // pull-down opens shows the same scroll position as the menu that follows.
    const int want = nwhite < 0 ? -nwhite : nwhite;
    // Chooses the first visible label. With 25 labels and a page of 10, want 8 fits on the first
    // page and gives 0, want 12 puts that label at the top left with key0 11, and want 20 shows
    // the last page from label 15.
    int key0;
    if (page >= want)
        key0 = 0;
    else if (page > k1 - want)
        key0 = k1 - page;
    else
        key0 = want - 1;
    // A want beyond a short list makes the second case negative: want 30 with 5 labels and a page
    // of 10 gives -5.
    if (key0 < 0) key0 = 0;
    int cur = start_label(nwhite, k1);
    bool forward = true;

    const int normal = color_attr(color[0], color[1]);
    const int disabled = color_attr(color[4], color[5]);
    auto cell_col = [&](int label) { return lf + (label - key0) / nky * (lkeyw + 1); };
    auto cell_row = [&](int label) { return tp + (label - key0) % nky; };
    // The label is taken back from its screen cells, so it must be drawn before this is called;
    // key0 and cur must match what is on the screen.
    auto read_label = [&] {
        gettextlin(cell_col(cur), cell_col(cur) + lkeyw - 1, cell_row(cur), keyword);
    };
    auto unhighlight = [&] {
        const bool on = enabled(status, k1, cur);
        changcol(cell_col(cur), cell_col(cur) + lkeyw - 1, cell_row(cur), on ? color[0] : color[4],
                 on ? color[1] : color[5]);
    };

    for (;;) {
        // The skip rule, then the visible labels through the buffer, then the highlight.
        if (nwhite != 0 && k1 > 0) {
            // forward holds the direction of the last move, so disabled labels are passed over the
            // way the user was going. The skip can land outside the page, hence the scrolling
            // below.
            cur = skip_label(status, k1, cur, forward);
            // Scrolls just far enough to make cur the last visible label: key0 0, page 10 and cur
            // 12 give key0 3.
            if (cur > key0 + page - 1) key0 += cur - (key0 + page - 1);
            if (cur < key0) key0 = cur;
            if (key0 < 0) key0 = 0;
        }
        // All cells are blanked first, because the gaps between columns and the places past the
        // last label are not written below and would otherwise keep nothing but zero bytes or the
        // previous page.
        for (std::size_t i = 0; i < buf.size(); i += 2) {
            buf[i] = ' ';
            buf[i + 1] = static_cast<std::uint8_t>(normal);
        }
        for (int c = 0; c < nkx; ++c) {
            for (int s = 0; s < nky; ++s) {
                const int label = key0 + c * nky + s;
                if (label >= k1) continue;
                const int attr = status[label] == 1 ? normal : disabled;
                for (int j = 0; j < lkeyw; ++j) {
                    // The buffer runs row by row although labels run down columns: with width 31
                    // and lkeyw 14, the first character of row 1, column 1 is at (31 + 15) * 2 =
                    // 92.
                    const std::size_t at =
                        (static_cast<std::size_t>(s) * width + c * (lkeyw + 1) + j) * 2;
                    buf[at] = static_cast<std::uint8_t>(label_char(f_name, label, lkeyw, j));
                    buf[at + 1] = static_cast<std::uint8_t>(attr);
                }
            }
        }
        scr_puttext(lf, tp, rt, dn, buf.data());
        if (nwhite == 0) {
            nkey = 0;
            return 0;
        }
        if (k1 > 0)
            changcol(cell_col(cur), cell_col(cur) + lkeyw - 1, cell_row(cur), color[2], color[3]);
        if (nwhite < 0) {
            nkey = 0;
            return 0;
        }

        // Wait for a key that moves the highlight or ends the menu.
        bool moved = false;
        // Keys that change nothing stay in this loop without a repaint; setting moved leaves it,
        // and the outer loop then applies the skip rule and draws again.
        while (!moved) {
            if (k1 > 0) {
                read_label();
                puldown(keyword);
            }
            const int key = blackskr();
            if (key < 0) return key;
            const int cell = cur - key0;
            const int hc = cell / nky;
            const int visible = k1 - key0 < page ? k1 - key0 : page;
            // Rounded up so that a partly filled column counts: 12 visible labels with nky 5 make
            // 3 columns.
            const int drawn_cols = (visible + nky - 1) / nky;
            switch (key) {
                case KEY_ESC:
                    nkey = cur;
                    // Esc takes the highlight away, whereas Enter and F3 leave it on the chosen
                    // label.
                    if (k1 > 0) unhighlight();
                    return KEY_ESC;
                case KEY_ENTER:
                case KEY_F3:
                    if (k1 > 0) read_label();
                    // On a disabled label, or with an empty list, the key is ignored and the menu
                    // goes on waiting.
                    if (!enabled(status, k1, cur)) break;
                    nkey = cur;
                    return key;
                case KEY_F1:
                    nkey = cur;
                    return KEY_F1;
                case KEY_CODE_CLICK: {
                    // A click on a visible label chooses it, as Enter would after moving there;
                    // a click on the menu bar ends this menu for the bar to take.
                    int col = 0, row = 0;
                    if (!kbd_click_cell(col, row)) break;
                    if (click_on_bar(col, row, lf, tp, rt, dn)) {
                        nkey = cur;
                        if (k1 > 0) unhighlight();
                        return KEY_CODE_CLICK;
                    }
                    if (k1 <= 0 || row < tp || row > dn) break;
                    if (col < lf || col > rt) break;
                    const int c = (col - lf) / (lkeyw + 1);
                    // The blank cell after each label, and any spare cells right of the last full
                    // column, belong to no label.
                    if ((col - lf) % (lkeyw + 1) >= lkeyw || c >= nkx) break;
                    const int label = key0 + c * nky + (row - tp);
                    if (label >= k1 || !enabled(status, k1, label)) break;
                    // No redraw follows before the return, so the highlight is moved to the
                    // clicked label by hand: the old one gets its colours back while cur still
                    // points at it.
                    if (k1 > 0) unhighlight();
                    cur = label;
                    changcol(cell_col(cur), cell_col(cur) + lkeyw - 1, cell_row(cur), color[2],
                             color[3]);
                    read_label();
                    nkey = cur;
                    return KEY_ENTER;
                }
                case KEY_HOME:
                case KEY_UP:
                case KEY_PGUP:
                    if (grid_move(key, k1, nky, page, cur, key0)) {
                        forward = false;
                        moved = true;
                    }
                    break;
                case KEY_LEFT:
                    if (hc == 0) {
                        // In the first column Left scrolls back by one column, or by what remains
                        // when fewer than nky labels are hidden, keeping the highlighted cell.
                        // Once the list is at its start the key is handed to the caller instead.
                        if (key0 >= nky) {
                            key0 -= nky;
                            cur -= nky;
                        } else if (key0 > 0) {
                            cur -= key0;
                            key0 = 0;
                        } else {
                            if (k1 > 0) read_label();
                            nkey = cur;
                            return KEY_LEFT;
                        }
                    } else {
                        cur -= nky;
                    }
                    forward = false;
                    moved = true;
                    break;
                case KEY_RIGHT:
                    if (k1 == 0) break;
                    if (hc == nkx - 1 && key0 + page < k1) {
                        int next = key0 + nky;
                        // A full column step could run past the end: with 23 labels, page 20 and
                        // nky 5, key0 goes from 0 to 3 instead of 5. Cell 17 then holds label 20.
                        if (next > k1 - page) next = k1 - page;
                        key0 = next;
                        cur = key0 + cell;
                    } else if (hc >= drawn_cols - 1) {
                        read_label();
                        nkey = cur;
                        return KEY_RIGHT;
                    } else {
                        cur += nky;
                        // The next column may be shorter than this one: with 7 labels and nky 5,
                        // Right from label 4 would reach 9 and stops at 6.
                        if (cur > k1 - 1) cur = k1 - 1;
                    }
                    forward = true;
                    moved = true;
                    break;
                case KEY_END:
                case KEY_DOWN:
                case KEY_PGDN:
                    if (grid_move(key, k1, nky, page, cur, key0)) {
                        forward = true;
                        moved = true;
                    }
                    break;
                default:
                    // Extra keys end the menu even on a disabled label, so the caller has to check
                    // the status itself. A key that has its own case above never gets here, even
                    // if it is listed.
                    for (const int k : extra_keys)
                        if (key == k) {
                            if (k1 > 0) read_label();
                            nkey = cur;
                            return key;
                        }
                    break;
            }
        }
    }
}

// Shows one label per row and does not scroll, so the caller must leave room for k1 rows plus the
// frame, which lies one cell outside lf and tp on each side. nwhite and nkey work as in menu, but
// row 25 is left alone.
int menu_v1(std::string &keyword, const pulldown_layout &m, int nwhite, int &nkey,
            std::initializer_list<int> extra_keys) {
    const std::string_view f_name = m.labels.text;
    const int k1 = m.labels.count;
    const int lkeyw = m.labels.width;
    const char *const status = m.labels.status;
    const int lf = m.lf, tp = m.tp;
    const int *const color = m.color;
    const int colram = m.frame_color;
    if (k1 <= 0 || lkeyw <= 0) {
        nkey = 0;
        return 0;
    }
    std::vector<std::uint8_t> buf;
    if (!alloc_cells(buf, lkeyw, k1)) return -2;
    const int rt = lf + lkeyw - 1;
    const int dn = tp + k1 - 1;
    const int normal = color_attr(color[0], color[1]);
    const int disabled = color_attr(color[4], color[5]);
    const int line = color_attr(colram, color[1]);
    int cur = start_label(nwhite, k1);
    bool forward = true;
    auto read_label = [&] { gettextlin(lf, rt, tp + cur, keyword); };
    auto label_colours = [&](int i, int &fg, int &bg) {
        const bool on = status[i] == 1;
        fg = on ? color[0] : color[4];
        bg = on ? color[1] : color[5];
    };

    for (;;) {
        if (nwhite != 0) cur = skip_label(status, k1, cur, forward);
        fulwind(lf, tp, rt, dn, ' ', color[0], color[1]);
        // The frame has to be drawn before the separators, whose end pieces overwrite cells of its
        // two sides.
        ramputtext(lf - 1, tp - 1, rt + 1, dn + 1, FRAME_SINGLE, colram, color[1]);
        for (int i = 0; i < k1; ++i) {
            for (int j = 0; j < lkeyw; ++j) {
                const std::size_t at = (static_cast<std::size_t>(i) * lkeyw + j) * 2;
                // Status 2 marks a separator: its row is filled with the line character in the
                // frame's colour and its label text is not shown.
                if (status[i] == 2) {
                    buf[at] = 196;
                    buf[at + 1] = static_cast<std::uint8_t>(line);
                } else {
                    buf[at] = static_cast<std::uint8_t>(label_char(f_name, i, lkeyw, j));
                    buf[at + 1] = static_cast<std::uint8_t>(status[i] == 1 ? normal : disabled);
                }
            }
        }
        scr_puttext(lf, tp, rt, dn, buf.data());
        for (int i = 0; i < k1; ++i) {
            if (status[i] == 2) {
                // Characters 195 and 180 replace the frame's side cells on this row, joining the
                // separator to the left and right edges.
                fulwind(lf - 1, tp + i, lf - 1, tp + i, 195, colram, color[1]);
                fulwind(rt + 1, tp + i, rt + 1, tp + i, 180, colram, color[1]);
            }
        }
        if (nwhite == 0) {
            nkey = 0;
            return 0;
        }
        changcol(lf, rt, tp + cur, color[2], color[3]);
        if (nwhite < 0) {
            nkey = 0;
            return 0;
        }

        bool moved = false;
        while (!moved) {
            const int key = blackskr();
            if (key < 0) return key;
            // Set before the key is examined, so each return below reports the current label; the
            // click case sets it again after moving cur.
            nkey = cur;
            switch (key) {
                case KEY_ESC: {
                    int fg, bg;
                    label_colours(cur, fg, bg);
                    // The highlight can rest on a separator when the list has no enabled label,
                    // and its line must then get the frame colour back.
                    if (status[cur] == 2) fg = colram;
                    changcol(lf, rt, tp + cur, fg, bg);
                    return KEY_ESC;
                }
                case KEY_ENTER:
                    if (status[cur] != 1) break;
                    read_label();
                    return KEY_ENTER;
                case KEY_CODE_CLICK: {
                    // A click on a row of the pull-down chooses it, as Enter would there; a
                    // click on the menu bar ends the pull-down for the bar to take.
                    int col = 0, row = 0;
                    if (!kbd_click_cell(col, row)) break;
                    if (click_on_bar(col, row, lf, tp, rt, dn)) {
                        int fg, bg;
                        label_colours(cur, fg, bg);
                        if (status[cur] == 2) fg = colram;
                        changcol(lf, rt, tp + cur, fg, bg);
                        return KEY_CODE_CLICK;
                    }
                    // The row test stands before the status lookup and keeps row - tp within 0 to
                    // k1 - 1. Separators and disabled labels do not react to a click.
                    if (col < lf || col > rt || row < tp || row > dn || status[row - tp] != 1)
                        break;
                    int fg, bg;
                    label_colours(cur, fg, bg);
                    if (status[cur] == 2) fg = colram;
                    changcol(lf, rt, tp + cur, fg, bg);
                    cur = row - tp;
                    nkey = cur;
                    changcol(lf, rt, tp + cur, color[2], color[3]);
                    read_label();
                    return KEY_ENTER;
                }
                case KEY_F1:
                    return KEY_F1;
                case KEY_LEFT:
                case KEY_RIGHT:
                    // Left and Right always end the pull-down, whatever the label's status, with
                    // keyword filled and the highlight left in place.
                    read_label();
                    return key;
                case KEY_HOME:
                case KEY_PGUP:
                    // If label 0 is disabled, the backward search finds nothing before it and
                    // falls back to the first enabled label after it; End works the same way in
                    // reverse.
                    cur = 0;
                    forward = false;
                    moved = true;
                    break;
                case KEY_END:
                case KEY_PGDN:
                    cur = k1 - 1;
                    forward = true;
                    moved = true;
                    break;
                case KEY_UP:
                    // Up does not wrap round. If only disabled labels lie above, cur steps onto
                    // one and skip_label brings it back to the label it came from.
                    if (cur > 0) {
                        --cur;
                        forward = false;
                        moved = true;
                    }
                    break;
                case KEY_DOWN:
                    if (cur < k1 - 1) {
                        ++cur;
                        forward = true;
                        moved = true;
                    }
                    break;
                default:
                    // Unlike in menu, keyword is not filled for an extra key; the caller must go
                    // by nkey.
                    for (const int k : extra_keys)
                        if (key == k) {
                            nkey = cur;
                            return key;
                        }
                    break;
            }
        }
    }
}

// The corners are inclusive and stay in force for every later menu and pull-down until the next
// call, so this must be called again when the bar's place changes.
void menu_set_bar_area(int lf, int tp, int rt, int dn) {
    bar_area = bar_cells{lf, tp, rt, dn};
}
