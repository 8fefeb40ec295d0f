// The two menu widgets of the text-mode kit and the row-25 lines they show. `menu` lays fixed-width
// labels out as a grid of columns in a rectangle (one row: the menu bar; one column: a list), moves
// a highlight with the cursor keys, scrolls, skips disabled labels and returns the key that ended
// the choice. `menu_v1` is the framed vertical pull-down with separator lines. Neither saves the
// screen under it: the caller does. Built on the screen primitives (drawing) and the platform
// keyboard.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The labels of a menu: `count` labels of exactly `width` characters one after another in
// `text` (blank-padded where text is short); `status` one byte per label, 1 enabled, 0 disabled
// (menu_v1 also 2: separator line). Both stay the caller's and are read at every redraw.
struct menu_labels {
    std::string_view text;
    int count = 0;
    int width = 0;
    const char *status = nullptr;
};

// A grid menu: its labels in columns lf..rt, rows tp..dn; color[6]: normal fg, bg, highlight
// fg, bg, disabled fg, bg.
struct menu_layout {
    menu_labels labels;
    int lf = 0, tp = 0, rt = 0, dn = 0;
    const int *color = nullptr;
};

// A framed pull-down: its labels in columns lf..lf+width-1, rows tp..tp+count-1, the frame one
// cell outside in foreground frame_color; color[6] as in menu_layout.
struct pulldown_layout {
    menu_labels labels;
    int lf = 0, tp = 0;
    const int *color = nullptr;
    int frame_color = 0;
};

// nwhite: 1-based label to highlight; 0 draws without highlight and returns at once, -n draws
// label n highlighted and returns at once. On return nkey is the 0-based highlighted label (0 in
// the draw-only modes) and keyword holds the label's text after Enter, F3, Left and Right.

// Grid menu. Returns 283 (Esc), 7181 (Enter, also for a click on an enabled label), 0x3B00 (F1),
// 0x3D00 (F3), 0x4B00 (Left past the first column), 0x4D00 (Right past the last column),
// KEY_CODE_CLICK (a click on the menu bar, menu_set_bar_area); 0 in the draw-only modes or when
// the rectangle holds no label; -2 when its buffer cannot be allocated.
// A key of extra_keys also ends the menu and is returned, with nkey on the highlighted label.
int menu(std::string &keyword, const menu_layout &m, int nwhite, int &nkey,
         std::initializer_list<int> extra_keys = {});
// The highlight of a grid of n labels in columns of nky rows, page cells shown from label key0
// on, cur the lit label: moves cur and key0 for Home, End, Up, Down, PgUp and PgDn as menu does
// (Up from the top of a column goes to its bottom). False when the key is none of these or
// changes nothing (Home at the top, PgUp or PgDn or Down with no more to show).
bool grid_move(int key, int n, int nky, int page, int &cur, int &key0);
// Framed vertical list. Returns 283, 7181, 0x3B00, 0x4B00, 0x4D00 and KEY_CODE_CLICK as menu
// does; 0 in the draw-only modes; -2 when its buffer cannot be allocated.
// extra_keys end it too, as in menu.
int menu_v1(std::string &keyword, const pulldown_layout &m, int nwhite, int &nkey,
            std::initializer_list<int> extra_keys = {});
// The cells of the program's menu bar (none until set; lf > rt clears them). While any other
// menu waits for a key, a click on these cells ends it with KEY_CODE_CLICK (its highlight taken
// off as Esc does, nkey on the highlighted label), so that its callers can hand the click up to
// the bar, which then opens the clicked label.
void menu_set_bar_area(int lf, int tp, int rt, int dn);
// Writes the row-25 description of the label keyword (the bar items have their own lines; other
// labels get printdown002 when they start, after blanks, with a number, i.e. a run of digits not
// followed by a letter as in "3D-structure"; else printdown001). Returns 0.
int puldown(std::string_view keyword);
// Key-hint line of pull-down lists on row 25 (F1 help, arrows choose, Enter select). Returns 0.
int printdown001();
// The same with "-Put to factor set" and "F3-View details, graph" (lists of stored results).
int printdown002();
