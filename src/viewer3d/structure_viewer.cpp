// The 3D viewer's screens: the stereo pair with the chain strip, the cursor and the bars, the key
// loop with its colour and options editors and the hard copy, and the "View 3D-st" menu. Leans on
// site_marking.h, molecule_geometry.h and molecule_drawing.h for the picture, on the graphics
// screen and the keyboard of the platform layer, and on the hard copy.
#include "viewer3d/structure_viewer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "data/structure.h"
#include "hardcopy/hard_copy.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/file_chooser.h"
#include "viewer3d/molecule_drawing.h"
#include "viewer3d/molecule_geometry.h"
#include "viewer3d/site_marking.h"
#include "viewer3d/structure_figure.h"

namespace {

// Keeps the state of one viewer session in a viewer_run and paints the screen from it. plot_3d
// finds the CA atoms, fills the tables, opens the graphics screen and hands over to key_loop,
// which changes the state and then repaints. After a turn, order_and_range must come before
// redraw; after a change of marks or look, def_color_size must, because drawing reads its results
// from the tables. The look settings live outside the run in mol_settings, so edits reach the
// drawing code through that shared object. A result of -2 passes up through the callers and ends
// the session.
constexpr int KEY_GREY_PLUS = 0x4E2B;
constexpr int KEY_GREY_MINUS = 0x4A2D;
constexpr int KEY_PAD_ENTER = 0xE00D;
// Checked against imagesize before the image is saved, so a write into cursor_buf stays below its
// 400 bytes.
constexpr int CURSOR_IMAGE_MAX = 300; // bytes the cursor's saved image may take
constexpr int CURSOR_BUFFER = 400;
constexpr int BAR_HEIGHT = 11;
constexpr int STRIP_STEP = 16; // pixels per residue letter of the chain strip

// Each bar is two strings printed over each other, the words in colour 0 and the key names in
// colour 4. The blanks of one leave room for the other, so a change in one string must keep the
// columns of its partner.
const char TOP_TEXT[] = " GO:   ,   ,     ,    . MARK -      . CLEAR -    .  ROTATE: ";
const char TOP_KEYS[] =
    "     <-  ->  HOME  END         ENTER          DEL           X Y Z Ctrl X Y Z";
const char MAIN_TEXT[] =
    "  -HELP   -PROTEIN   -SITE CENTERS   -NEIGHBOURS   -OPTIONS   -PRINT    -QUIT";
const char MAIN_KEYS[] =
    "F1      F2         F3              F4            F5         F6       F10     ";
const char MAIN1_TEXT[] =
    "  -HELP   -MEAN GROUP   -HIGH GROUP   -LOW GROUP   -OPTIONS   -PRINT    -QUIT";
const char MAIN1_KEYS[] =
    "F1      F2            F3            F4           F5         F6       F10";
const char CHAIN_TEXT[] =
    "Color:SIDE CH CA BACKBONE BACKGRND. Width:SIDE CH BACKBONE CA Change:GREY + -";
const char MISK_TEXT[] =
    " NUMERATION SIZE DISTANCE BETWEEN PICTURES STEREOANGLE  Change: GREY <--> + -";
const char MENU_LABELS[] = " Spatial Site   Simple Marking";

// Start column and length of every item of the editor lines.
struct bar_item {
    // Both count characters, not pixels; editor_bar multiplies them by 8. The tables below must
    // follow any change in the wording of the editor lines.
    int at, len;
};
// The order is also that of the pointer rows in colour_editor: three colours, the background, then
// three sizes. The first entry, column 6 and length 7, is the "SIDE CH" after "Color:".
constexpr bar_item CHAIN_ITEMS[7] = {{6, 7}, {14, 2}, {17, 8}, {26, 8}, {42, 7}, {50, 8}, {59, 2}};
constexpr bar_item MISK_ITEMS[4] = {{1, 10}, {12, 4}, {17, 25}, {43, 11}};

// What the bottom line shows.
enum bottom_kind { BOTTOM_MODE, BOTTOM_CHAIN, BOTTOM_MISK };

// The picture rectangles: [0] left, [1] right.
struct pic_rects {
    int lf[2] = {0, 0}, rt[2] = {0, 0};
    int tp = 0, dn = 0;
};

// Everything one viewer run works with.
struct viewer_run {
    mol_tables t;
    // Atom indices of the CA atoms in table order, one per residue; the strip and the cursor count
    // in positions of this list, not in atoms.
    std::vector<int> Ind_Seq;
    int n = 0;
    int Len_Seq = 0;
    int flag_pr = 0;
    int filter = 1;
    double radius = 0;
    const double* profile = nullptr;
    int len_pr = 0;
    // The strip shows entries l_pos up to but not including r_pos of Ind_Seq. pos_cur is the
    // cursor's column inside that window, so the chosen entry is l_pos + pos_cur. kpos is that
    // atom's N_3str number, used for marking and for the profile.
    int l_pos = 0, r_pos = 0, pos_cur = 0, kpos = 0;
    // The group Enter assigns in mode 2: 1 low, 2 mean, 3 high. F2, F3 and F4 set it.
    int cur_picture = 1;
    int cursor_atom = -1; // atom under the saved cursor image, -1 none
    unsigned char cursor_buf[CURSOR_BUFFER] = {};
    // One range serves both screen axes and both pictures, so the structure keeps its proportions.
    double low = 0, high = 1;
    pic_rects pic;
    std::string title; // the structure's file name, the title of its figures
    bottom_kind bottom = BOTTOM_MODE;
    int bottom_item = 0;
};

// One step is given up for the margins: a 640 pixel wide screen gives 640 / 16 - 1 = 39 letters.
int strip_width() {
    return (getmaxx() + 1) / STRIP_STEP - 1;
}
int strip_top() {
    return getmaxy() - BAR_HEIGHT - STRIP_STEP;
}

// ---- Layout and geometry.

void make_layout(mol_look& look, pic_rects& p, bool first) {
    const int maxx = getmaxx(), maxy = getmaxy();
    const int cx1 = (maxx + 1) / 4, cx2 = maxx - cx1 + 1, cy = (maxy + 1) / 2;
    // On a first layout the half size is fitted to the screen; later calls keep what the user
    // chose. At 640 x 480 the centres are x 160 and 480, y 240, so Raz = min(140, 230) = 140 and,
    // with R_ey 0, the pictures span x 20-300 and 340-620, y 100-380.
    if (first) look.Raz = std::min(cx1 - 20, cy - 10);
    const int raz = look.Raz;
    // R_ey is subtracted on the left and added on the right, so a larger value moves the pictures
    // apart. The edges are clamped to stay 2 pixels inside the screen, which cuts the rectangle
    // rather than shifting it.
    p.lf[0] = std::max(2, cx1 - look.R_ey - raz);
    p.rt[0] = std::min(maxx - 2, cx1 - look.R_ey + raz);
    p.lf[1] = std::max(2, cx2 + look.R_ey - raz);
    p.rt[1] = std::min(maxx - 2, cx2 + look.R_ey + raz);
    p.tp = std::max(2, cy - raz);
    p.dn = std::min(maxy - 2, cy + raz);
    // Clamping can make the edges meet or cross when the size or offset is extreme; a rectangle is
    // then kept at least one pixel wide and high.
    for (int i = 0; i < 2; ++i)
        if (p.rt[i] <= p.lf[i]) p.rt[i] = p.lf[i] + 1;
    if (p.dn <= p.tp) p.dn = p.tp + 1;
}

// Depth order and the square range after a turn.
void order_and_range(viewer_run& v) {
    // The keys go into o_d, and the sort then takes the three m_s columns along with them, so that
    // the rows still belong together. Plotting in row order depends on this.
    depth_keys(v.t.m_s1.data(), v.t.o_d.data(), v.n);
    sort_3str(v.t.o_d.data(), v.t.m_s1.data(), v.t.m_s2.data(), v.t.m_s3.data(), v.n);
    double minx = 0, maxx = 1, minz = 0, maxz = 1;
    // The stereo angle is passed in because the right picture has its own horizontal extent; a
    // change of angle therefore needs a new range as well.
    min_max_3str(&minx, &maxx, &minz, &maxz, mol_settings().stereoangl);
    v.low = std::min(minx, minz);
    v.high = std::max(maxx, maxz);
}

// ---- Bars.

void text_at(int x, int y, int color, const char* s) {
    setcolor(color);
    outtextxy(x, y, s);
}

void grey_box(int lf, int tp, int rt, int dn) {
    setfillstyle(SOLID_FILL, 7);
    bar(lf, tp, rt, dn);
}

void bar_line(int y, const char* text, const char* keys) {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    grey_box(0, y, getmaxx(), y + BAR_HEIGHT - 1);
    text_at(0, y + 2, 0, text);
    if (keys) text_at(0, y + 2, 4, keys);
}

void Top_bar() {
    bar_line(0, TOP_TEXT, TOP_KEYS);
}

void main_bar() {
    bar_line(getmaxy() - BAR_HEIGHT + 1, MAIN_TEXT, MAIN_KEYS);
}

void main_bar1() {
    bar_line(getmaxy() - BAR_HEIGHT + 1, MAIN1_TEXT, MAIN1_KEYS);
}

// An editor line with item k rewritten in colour 62.
void editor_bar(const char* text, const bar_item* items, int k) {
    const int y = getmaxy() - BAR_HEIGHT + 1;
    bar_line(y, text, nullptr);
    // The item is cut out of the line itself, its background is repainted and it is printed again
    // in the same place. For item 0 of the chain line that is x 48 to 103.
    const std::string item(text + items[k].at, std::size_t(items[k].len));
    grey_box(items[k].at * 8, y, (items[k].at + items[k].len) * 8 - 1, y + BAR_HEIGHT - 1);
    text_at(items[k].at * 8, y + 2, 62, item.c_str());
}

void Chain_bar(int k) {
    editor_bar(CHAIN_TEXT, CHAIN_ITEMS, k);
}

void Misk_bar(int k) {
    editor_bar(MISK_TEXT, MISK_ITEMS, k);
}

constexpr int STATUS_LF = 8, STATUS_TP = 14, STATUS_RT = 8 + 8 * 32, STATUS_DN = 24;

void status_box(const char* s) {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    grey_box(STATUS_LF, STATUS_TP, STATUS_RT, STATUS_DN);
    text_at(STATUS_LF + 4, STATUS_TP + 2, 0, s);
}

void Top1_bar(int num, const double* prof_v, int flag_pr, int cur_picture) {
    char buf[64];
    // The returned length is where the optional part is appended, so the mode 1 value or mode 2
    // group follows the position in the same buffer.
    int at = std::snprintf(buf, sizeof buf, "POSITION:%5d", num);
    if (flag_pr == 1 && prof_v)
        std::snprintf(buf + at, sizeof buf - std::size_t(at), "  VALUE:%6.3f", *prof_v);
    else if (flag_pr == 2)
        std::snprintf(buf + at, sizeof buf - std::size_t(at), "  STATUS:   %s",
                      cur_picture == 1 ? " LOW" : cur_picture == 2 ? "MEAN" : "HIGH");
    status_box(buf);
}

void Misk1_bar(int num, double stangl) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " POSITION:%5d STERANGL:%4d", num, static_cast<int>(stangl));
    status_box(buf);
}

// X runs to the right and Z upwards, as in the projection of the pictures; the marker stays fixed
// while the structure turns.
void Axis_bar() {
    const int x0 = getmaxx() - 40, y0 = 32;
    setcolor(63);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(x0, y0, x0 + 24, y0);
    line(x0, y0, x0, y0 - 18);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(x0 + 28, y0 - 4, "X");
    outtextxy(x0 + 4, y0 - 18, "Z");
}

// ---- Chain strip and cursor.

void draw_strip(const viewer_run& v) {
    const int y = strip_top();
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setfillstyle(EMPTY_FILL, 0);
    bar(0, y, getmaxx(), y + STRIP_STEP - 1);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    for (int i = v.l_pos; i < v.r_pos; ++i) {
        // The loop counts residues, while letters and colours are stored per atom, so the index
        // goes through Ind_Seq first.
        const int k = v.Ind_Seq[std::size_t(i)];
        const int x = 8 + STRIP_STEP * (i - v.l_pos) + 4;
        const char s[2] = {A_3str[std::size_t(k)], 0};
        text_at(x, y + 2, v.t.col_CA[std::size_t(k)], s);
        if (i - v.l_pos == v.pos_cur) {
            setcolor(63);
            line(x - 1, y + 12, x + 8, y + 12);
        }
    }
}

// The cursor at atom k1 in the left picture: flag 0 puts the saved image back, 1 saves the image
// (-2 when it would take more than 300 bytes), 2 draws the cursor.
int plot_cursor(int k1, int flag, unsigned char* buf, const viewer_run& v) {
    // The place is worked out anew from the current rectangles and range. Flag 0 thus hits the
    // saved spot only while the view, the range and the layout are those of the save; after a
    // change to them the whole screen is redrawn instead.
    const mol_scale sc = mol_scale_of(v.pic.lf[0], v.pic.dn, v.pic.rt[0], v.pic.tp, v.low, v.high, 0);
    int x, y;
    mol_project(sc, k1, &x, &y);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    if (flag == 0) {
        putimage(x - 6, y - 6, buf, COPY_PUT);
    } else if (flag == 1) {
        // The saved square is 13 x 13 pixels, one pixel more on each side than the circle of
        // radius 5, so putting it back removes the whole cursor.
        if (imagesize(x - 6, y - 6, x + 6, y + 6) > unsigned(CURSOR_IMAGE_MAX)) return -2;
        getimage(x - 6, y - 6, x + 6, y + 6, buf);
    } else {
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        setcolor(63);
        circle(x, y, 5);
        circle(x, y, 3);
        setcolor(60);
        line(x - 5, y, x + 5, y);
        line(x, y - 5, x, y + 5);
    }
    return 0;
}

int cursor_atom(const viewer_run& v) {
    return v.Ind_Seq[std::size_t(v.l_pos + v.pos_cur)];
}

// Saves the image under the cursor and draws it. Returns 0 or -2.
int show_cursor(viewer_run& v) {
    const int k = cursor_atom(v);
    if (plot_cursor(k, 1, v.cursor_buf, v) != 0) return -2;
    v.cursor_atom = k;
    v.kpos = N_3str[std::size_t(k)];
    return plot_cursor(k, 2, v.cursor_buf, v);
}

// Moves the strip window and cursor for Left, Right, Home, End.
void going_to_molec(viewer_run& v, int key) {
    const int W = strip_width();
    switch (key) {
        case KEY_HOME:
            v.l_pos = 0;
            v.r_pos = std::min(W, v.Len_Seq);
            v.pos_cur = 0;
            break;
        case KEY_LEFT:
            if (v.pos_cur > 0)
                --v.pos_cur;
            else if (v.l_pos > 0) {
                --v.l_pos;
                --v.r_pos;
            }
            break;
        case KEY_RIGHT:
            if (v.l_pos + v.pos_cur + 1 < v.r_pos)
                ++v.pos_cur;
            else if (v.r_pos < v.Len_Seq) {
                ++v.l_pos;
                ++v.r_pos;
            }
            break;
        case KEY_END:
            v.r_pos = v.Len_Seq;
            // The last full window is shown, or the whole chain if it is shorter. With 39 letters,
            // 100 residues give l_pos 61 and pos_cur 38; 20 residues give 0 and 19.
            v.l_pos = v.Len_Seq - std::min(W, v.Len_Seq);
            v.pos_cur = v.r_pos - v.l_pos - 1;
            break;
        default:
            break;
    }
}

// ---- The whole screen.

void draw_pictures(const viewer_run& v) {
    const mol_look& look = mol_settings();
    for (int i = 0; i < 2; ++i) {
        const double angle = i == 0 ? 0.0 : look.stereoangl;
        plot_mol(mol_scale_of(v.pic.lf[i], v.pic.dn, v.pic.rt[i], v.pic.tp, v.low, v.high, angle),
                 v.t, v.n, look);
    }
}

void draw_bottom(const viewer_run& v) {
    if (v.bottom == BOTTOM_CHAIN)
        Chain_bar(v.bottom_item);
    else if (v.bottom == BOTTOM_MISK)
        Misk_bar(v.bottom_item);
    else if (v.flag_pr == 0)
        main_bar();
    else
        main_bar1();
}

// kpos counts from 1, the array from 0. Returns null for a position outside the profile, and the
// status line then leaves out the value.
const double* profile_value(const viewer_run& v) {
    if (!v.profile || v.kpos < 1 || v.kpos > v.len_pr) return nullptr;
    return &v.profile[v.kpos - 1];
}

void draw_status(const viewer_run& v) {
    if (v.bottom == BOTTOM_MISK)
        Misk1_bar(v.kpos, mol_settings().stereoangl);
    else
        Top1_bar(v.kpos, profile_value(v), v.flag_pr, v.cur_picture);
}

// Clears the screen and draws the pictures, the strip with the cursor and the bars. Returns 0,
// or -2 when the cursor image cannot be saved.
int redraw(viewer_run& v) {
    setbkcolor(mol_settings().col_back);
    cleardevice();
    // The pictures must be complete before show_cursor saves what lies under the cursor, and
    // draw_status must come after it because kpos is set there.
    draw_pictures(v);
    draw_strip(v);
    if (show_cursor(v) != 0) return -2;
    Top_bar();
    Axis_bar();
    draw_bottom(v);
    draw_status(v);
    return 0;
}

// ---- Editors.

int colour_up(int c) {
    if (c >= 0 && c < 7) return c + 1;
    if (c == 7) return 56;
    if (c >= 56 && c < 63) return c + 1;
    return c;
}
int colour_down(int c) {
    if (c > 0 && c <= 7) return c - 1;
    if (c == 56) return 7;
    if (c > 56 && c <= 63) return c - 1;
    return c;
}
// The widths are 0, 1 and 3, with no step for 2; 3 is the top, and width_down goes the same way
// back.
int width_up(int w) {
    return w == 0 ? 1 : w == 1 ? 3 : w;
}
int width_down(int w) {
    return w == 3 ? 1 : w == 1 ? 0 : w;
}

bool plus_key(int key) {
    return key == KEY_GREY_PLUS || (key & 0xFF) == '+';
}
bool minus_key(int key) {
    return key == KEY_GREY_MINUS || (key & 0xFF) == '-';
}

// The colour editor of one group: 0 chain (F2), 1 centres (F3), 2 neighbours (F4). Returns 0 or
// -2.
int colour_editor(viewer_run& v, int group) {
    mol_look& L = mol_settings();
    // One row per group, its columns in the order of CHAIN_ITEMS, so the highlighted item's number
    // also finds the setting it edits. The background is the same variable in all three rows.
    int* items[3][7] = {
        {&L.color_res_chain, &L.color_CA_chain, &L.color_backbond, &L.col_back, &L.size_res_chain,
         &L.size_backbond, &L.size_CA_chain},
        {&L.color_res_site_c, &L.color_CA_site_c, &L.color_backborn_site_c, &L.col_back,
         &L.size_res_site_c, &L.size_backborn_site_c, &L.size_CA_site_c},
        {&L.color_res_site, &L.color_CA_site, &L.color_backborn_site, &L.col_back,
         &L.size_res_site, &L.size_backborn_site, &L.size_CA_site},
    };
    v.bottom = BOTTOM_CHAIN;
    v.bottom_item = 0;
    for (;;) {
        // Run before each redraw, since the atoms' colours and sizes are taken from the tables.
        // The last edit has therefore already been applied when Esc leaves the loop; Esc does not
        // undo anything.
        def_color_size(v.t, v.n, L);
        if (redraw(v) != 0) return -2;
        const int key = kbd_getkey();
        int& k = v.bottom_item;
        int* val = items[group][k];
        if (key == KEY_ESC) break;
        if (key == KEY_LEFT)
            k = (k + 6) % 7;
        else if (key == KEY_RIGHT)
            k = (k + 1) % 7;
        else if (plus_key(key)) {
            // The item's number picks the scale: 0-2 are colours, 3 the background held to 0-7, 4
            // and 5 line widths, 6 the CA size held to 0-255.
            if (k < 3)
                *val = colour_up(*val);
            else if (k == 3)
                *val = std::min(7, *val + 1);
            else if (k < 6)
                *val = width_up(*val);
            else
                *val = std::min(255, *val + 1);
        } else if (minus_key(key)) {
            if (k < 3)
                *val = colour_down(*val);
            else if (k == 3)
                *val = std::max(0, *val - 1);
            else if (k < 6)
                *val = width_down(*val);
            else
                *val = std::max(0, *val - 1);
        }
    }
    v.bottom = BOTTOM_MODE;
    return redraw(v);
}

// The options editor: numbering step, picture half size, offset, stereo angle. Returns 0 or -2.
int options_editor(viewer_run& v) {
    mol_look& L = mol_settings();
    v.bottom = BOTTOM_MISK;
    v.bottom_item = 0;
    for (;;) {
        // Size and offset change the rectangles and the angle changes the range, so both are
        // recomputed on every pass, whichever item was edited.
        make_layout(L, v.pic, false);
        order_and_range(v);
        if (redraw(v) != 0) return -2;
        const int key = kbd_getkey();
        int& k = v.bottom_item;
        if (key == KEY_ESC) break;
        if (key == KEY_LEFT)
            k = (k + 3) % 4;
        else if (key == KEY_RIGHT)
            k = (k + 1) % 4;
        else if (plus_key(key)) {
            if (k == 0) ++L.shag_raz;
            if (k == 1) L.Raz += 10;
            if (k == 2) L.R_ey += 10;
            if (k == 3) L.stereoangl += 1.0;
        } else if (minus_key(key)) {
            // Size and angle steps stop before going below zero, as does the numbering step. The
            // offset has no such limit: below zero it brings the pictures closer together.
            if (k == 0 && L.shag_raz > 0) --L.shag_raz;
            if (k == 1 && L.Raz >= 10) L.Raz -= 10;
            if (k == 2) L.R_ey -= 10;
            if (k == 3 && L.stereoangl > 0) L.stereoangl -= 1.0;
        }
    }
    v.bottom = BOTTOM_MODE;
    return redraw(v);
}

// ---- The key loop.

bool is_enter(int key) {
    return key == KEY_ENTER || key == KEY_PAD_ENTER;
}

// +1 / -1 and the axis of a turning key, 0 for any other key.
int turn_key(int key, char* axis) {
    switch (key & 0xFF) {
        case 'x': *axis = 'x'; return 1;
        case 'y': *axis = 'y'; return 1;
        case 'z': *axis = 'z'; return 1;
        case 0x18: *axis = 'x'; return -1;
        case 0x19: *axis = 'y'; return -1;
        case 0x1A: *axis = 'z'; return -1;
        default: return 0;
    }
}

int key_loop(viewer_run& v) {
    int pending = -1; // a key read while counting waiting presses
    for (;;) {
        // Done on every pass because a cursor move or a new group changes the status without a
        // full redraw.
        draw_status(v);
        const int key = pending >= 0 ? pending : kbd_getkey();
        pending = -1;
        char axis = 'x';
        const int sign = turn_key(key, &axis);
        if (sign != 0) {
            int presses = 1;
            // Waiting repeats of the same key are added up into one turn, so a held key does not
            // queue up redraws: three waiting x presses give one turn of 30. The first different
            // key is kept in pending and handled on the next pass.
            while (kbd_hit()) {
                const int next = kbd_getkey();
                if (next != key) {
                    pending = next;
                    break;
                }
                ++presses;
            }
            view_turn(sign * 10.0 * presses, axis);
            order_and_range(v);
            if (redraw(v) != 0) return -2;
            continue;
        }
        switch (key) {
            case KEY_LEFT:
            case KEY_RIGHT:
            case KEY_HOME:
            case KEY_END:
                // The old image goes back before the position changes, as the next save overwrites
                // the buffer.
                if (v.cursor_atom >= 0) plot_cursor(v.cursor_atom, 0, v.cursor_buf, v);
                going_to_molec(v, key);
                draw_strip(v);
                if (show_cursor(v) != 0) return -2;
                break;
            case KEY_DEL:
                std::fill(v.t.neig.begin(), v.t.neig.end(), 0);
                def_color_size(v.t, v.n, mol_settings());
                if (redraw(v) != 0) return -2;
                break;
            case KEY_F2:
            case KEY_F3:
            case KEY_F4: {
                // Set before the editor opens, so one key both edits the look of a group and
                // selects that group for Enter in mode 2.
                v.cur_picture = key == KEY_F2 ? 2 : key == KEY_F3 ? 3 : 1;
                const int group = key == KEY_F2 ? 0 : key == KEY_F3 ? 1 : 2;
                if (colour_editor(v, group) != 0) return -2;
                break;
            }
            case KEY_F5:
                if (options_editor(v) != 0) return -2;
                break;
            case KEY_F6:
                // The screen is repainted with the pictures alone, so that the hard copy has no
                // strip, cursor or bars; redraw brings them back.
                setbkcolor(mol_settings().col_back);
                cleardevice();
                draw_pictures(v);
                print_sc();
                if (redraw(v) != 0) return -2;
                break;
            case KEY_F7: {
                std::string name;
                write_structure_figures(v.t, v.n, mol_settings(), v.low, v.high, v.title, name);
                break;
            }
            case KEY_F10:
                return 0;
            default:
                if (is_enter(key)) {
                    // Simple marking puts just the residue at the cursor into the current group;
                    // the other modes mark its neighbourhood by filter and radius.
                    if (v.flag_pr == 2)
                        def_neig_pict(v.t.neig.data(), v.kpos, v.cur_picture);
                    else
                        def_neig(v.t.neig.data(), v.filter, v.kpos, v.radius);
                    def_color_size(v.t, v.n, mol_settings());
                    if (redraw(v) != 0) return -2;
                }
                break;
        }
    }
}

// The tables of one run; false when memory runs out.
bool take_tables(viewer_run& v) {
    if (mol_tables_make(v.t, v.n) != 0) return false;
    try {
        // There are at most n CA atoms, so the later push_back calls need no more memory and
        // cannot throw.
        v.Ind_Seq.reserve(std::size_t(v.n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

int plot_3d(const std::string& path_3str, int* sp_sait, int* len_sait, int max_sait,
            const neighbourhood& near, const profile_marks& prof, int flag_pr) {
    const int filter = near.filter;
    // The input length is read before it is cleared. An early return or a failure thus leaves the
    // caller with length 0, while neig_start still gets the real count.
    const int given = len_sait ? *len_sait : 0;
    if (len_sait) *len_sait = 0;
    if (!flag_3d_str()) return 0;
    viewer_run* vp = nullptr;
    try {
        vp = new viewer_run;
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::unique_ptr<viewer_run> own(vp);
    viewer_run& v = *vp;
    v.n = Len_3str;
    if (!take_tables(v)) return -2;
    for (int i = 0; i < v.n; ++i)
        if (T_3str[std::size_t(i)] == ATOM_CA) v.Ind_Seq.push_back(i);
    v.Len_Seq = static_cast<int>(v.Ind_Seq.size());
    if (v.Len_Seq == 0) return 0;
    if (view_sync() != 0) return -2;
    v.flag_pr = flag_pr;
    v.filter = filter;
    v.radius = near.radius;
    v.profile = prof.profile;
    // Without a profile the length is forced to 0, whatever the caller passed.
    v.len_pr = prof.profile ? prof.len_pr : 0;
    const std::size_t slash = path_3str.find_last_of('/');
    // "/data/abc.pdb" gives "abc.pdb"; a path that ends in a slash leaves nothing, and "structure"
    // is used.
    v.title = slash == std::string::npos ? path_3str : path_3str.substr(slash + 1);
    if (v.title.empty()) v.title = "structure";

    bond_m(v.t.m_s1.data(), v.t.m_s2.data(), v.t.m_s3.data(), 0.0, filter);
    const profile_marks shown{prof.profile, v.len_pr, prof.max_pr, prof.min_pr};
    neig_start(v.t.neig.data(), flag_pr, sp_sait, sp_sait ? given : 0, near, shown);
    mol_look& look = mol_settings();
    def_color_size(v.t, v.n, look);

    int driver = DETECT, mode = 0;
    // The tables are allocated before this point, so their failure returns without touching the
    // screen. From here on every path runs down to closegraph.
    initgraph(&driver, &mode, "");
    // A half size of 0 counts as not yet set and is fitted to the screen; otherwise the size from
    // an earlier run is kept.
    make_layout(look, v.pic, look.Raz == 0);
    order_and_range(v);
    v.pos_cur = 0;
    v.l_pos = 0;
    v.r_pos = std::min(strip_width(), v.Len_Seq);
    int r = redraw(v);
    if (r == 0) r = key_loop(v);
    // The site is handed back only in mode 0 and after a normal end; otherwise *len_sait keeps the
    // 0 set at the start.
    if (r == 0 && flag_pr == 0 && sp_sait && len_sait)
        *len_sait = neig_collect(v.t.neig.data(), sp_sait, max_sait);
    closegraph();
    return r;
}

int view_3str(const std::string& filename, markbl& mb, const calc& clc, const redtxt1& v1,
              const int* color) {
    const char status[2] = {1, 1};
    const pulldown_layout layout{{MENU_LABELS, 2, 15, status}, 45, 4, color, color[0]};
    for (;;) {
        std::string keyword;
        int nkey = 0;
        const int key = menu_v1(keyword, layout, 1, nkey);
        if (key == KEY_F1) {
            help_run(HELP_TOPIC_VIEWER);
            continue;
        }
        if (key != KEY_ENTER) return key == -2 ? -2 : 0;
        // The second menu item is simple marking: it takes no site and returns none, so the
        // fragment marks are not touched.
        if (nkey == 1) {
            int none = 0;
            return plot_3d(filename, nullptr, &none, 0, {clc.atom, clc.radius}, {}, 2);
        }
        // A structure without CA atoms shows nothing: the marks stay as they are.
        if (std::none_of(T_3str.begin(), T_3str.begin() + std::max(Len_3str, 0),
                         [](char k) { return k == ATOM_CA; }))
            return 0;
        std::vector<int> site;
        if (site_from_marks(mb, v1.colf, site) != 0) return -2;
        // Taken before the resize, after which size() would be the capacity and no longer the
        // number of marked residues.
        int len = static_cast<int>(site.size());
        // Room for more residues than were marked at the start, since the user can add some in the
        // viewer; colf 100 gives 110 entries.
        const int cap = std::max(v1.colf, 0) + 10;
        try {
            site.resize(std::size_t(cap));
        } catch (const std::bad_alloc&) {
            return -2;
        }
        const int r = plot_3d(filename, site.data(), &len, cap, {clc.atom, clc.radius}, {}, 0);
        // On failure the length is 0, and writing that back would replace the user's marks with an
        // empty site.
        if (r < 0) return r;
        site_to_marks(site.data(), len, v1, mb);
        return 0;
    }
}
