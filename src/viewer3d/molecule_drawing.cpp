// Appearance settings, colour tables and the painter's order drawing of one molecule picture.
// Leans on the view copy (molecule_geometry.h), the atom kinds of the loaded structure and the
// graphics screen; the drawing loop allocates nothing.
#include "viewer3d/molecule_drawing.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "data/structure.h"
#include "platform/graphics.h"
#include "viewer3d/molecule_geometry.h"

namespace {

// Turns site marks and appearance settings into per-atom colours and sizes, then paints the rows
// of atoms as one picture. The tables are sized by mol_tables_make first; the marks and rows must
// be filled before def_color_size reads them. plot_mol does no sorting: it expects rows in
// ascending view Y, farthest first, and passes each atom's entries to plot_bond and plot_CA, which
// place their points through mol_project with a scale from mol_scale_of.
bool backbone(int k) {
    const char t = T_3str[k];
    return t == ATOM_CA || t == ATOM_N || t == ATOM_C || t == ATOM_O;
}

// The limits are applied before the cast because converting an out-of-range double to int is
// undefined. The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
int to_int(double v) {
    if (!(v == v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

unsigned char byte(int v) {
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Backbone look of the bond from row atom k1 to partner k2, when both are backbone atoms.
void backbone_look(const mol_tables& t, const mol_look& look, int k1, int k2, unsigned char* col,
                   unsigned char* size) {
    // A missing partner (-1) has to be ruled out before backbone(k2) uses it as an index. On
    // return here the bond keeps the residue look it already has.
    if (k2 < 0 || !backbone(k1) || !backbone(k2)) return;
    *col = byte(look.color_backbond);
    *size = byte(look.size_backbond);
    const int a = t.neig[k1], b = t.neig[k2];
    if (a == 0 || b == 0) return;
    // Marks 1 and 1 give the centre look; 1 with 2, or 2 with 2, gives the neighbour look. One
    // unmarked end has already left the plain backbone look.
    if (a == 1 && b == 1) {
        *col = byte(look.color_backborn_site_c);
        *size = byte(look.size_backborn_site_c);
    } else {
        *col = byte(look.color_backborn_site);
        *size = byte(look.size_backborn_site);
    }
}

} // namespace

mol_look& mol_settings() {
    static mol_look look;
    return look;
}

int mol_tables_make(mol_tables& t, int n) {
    const std::size_t m = std::size_t(n > 0 ? n : 0) + 10;
    try {
        for (auto* v : {&t.m_s1, &t.m_s2, &t.m_s3, &t.o_d})
            v->assign(m, 0);
        for (auto* v : {&t.c_s2, &t.c_s3, &t.size_bond2, &t.size_bond3, &t.size_CA, &t.col_CA,
                        &t.neig})
            v->assign(m, 0);
    } catch (const std::bad_alloc&) {
        // Replaces whatever was already sized, so a failure leaves all tables empty rather than of
        // mixed lengths.
        t = mol_tables();
        return -2;
    }
    return 0;
}

int def_color_size(mol_tables& t, int n, const mol_look& look) {
    for (int k = 0; k < n; ++k) {
        int col = look.color_res_chain, size = look.size_res_chain;
        int ca = look.size_CA_chain, cca = look.color_CA_chain;
        if (t.neig[k] == 2) {
            col = look.color_res_site;
            size = look.size_res_site;
            ca = look.size_CA_site;
            cca = look.color_CA_site;
        } else if (t.neig[k] == 1) {
            col = look.color_res_site_c;
            size = look.size_res_site_c;
            ca = look.size_CA_site_c;
            cca = look.color_CA_site_c;
        }
        t.c_s2[k] = t.c_s3[k] = byte(col);
        t.size_bond2[k] = t.size_bond3[k] = byte(size);
        t.size_CA[k] = byte(ca);
        t.col_CA[k] = byte(cca);
    }
    // Runs after the first pass because it overwrites some of its values. The looks are stored
    // under the row's atom, not the row number, so sorting the rows later does not invalidate
    // them.
    for (int r = 0; r < n; ++r) {
        const int k1 = t.m_s1[r];
        if (k1 < 0) continue;
        backbone_look(t, look, k1, t.m_s2[r], &t.c_s2[k1], &t.size_bond2[k1]);
        backbone_look(t, look, k1, t.m_s3[r], &t.c_s3[k1], &t.size_bond3[k1]);
    }
    return 0;
}

mol_scale mol_scale_of(int lf, int dn, int rt, int tp, double low, double high, double angle) {
    mol_scale sc;
    // An empty or reversed range counts as 1 to avoid dividing by zero. With lf 0, rt 299 and
    // range -10..20, Ax is 300 / 30 = 10 and Bx is -100, so X = 5 at angle 0 lands at 50 + 100 =
    // 150.
    const double span = high - low > 0 ? high - low : 1.0;
    sc.Ax = double(rt - lf + 1) / span;
    sc.Ay = double(dn - tp + 1) / span;
    sc.Bx = to_int(sc.Ax * low);
    sc.By = to_int(sc.Ay * low);
    sc.lf = lf;
    sc.dn = dn;
    const double a = angle * 0.01745;
    sc.sn = std::sin(a);
    sc.cs = std::cos(a);
    return sc;
}

void mol_project(const mol_scale& sc, int k, int* x, int* y) {
    const double* X = view_X();
    const double* Y = view_Y();
    const double* Z = view_Z();
    *x = sc.lf + to_int(sc.Ax * (X[k] * sc.cs + Y[k] * sc.sn)) - sc.Bx;
    *y = sc.dn - (to_int(sc.Ay * Z[k]) - sc.By);
}

int plot_bond(int k1, int k2, int col_bond, int siz_bond, const mol_scale& sc) {
    if (siz_bond == 0) return 0;
    int x1, y1, x2, y2;
    mol_project(sc, k1, &x1, &y1);
    mol_project(sc, k2, &x2, &y2);
    setcolor(col_bond);
    setlinestyle(SOLID_LINE, 0, siz_bond);
    line(x1, y1, x2, y2);
    // The normal width is restored so that later lines and circles do not inherit this bond's
    // thickness.
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    return 0;
}

int plot_CA(int k1, const mol_scale& sc, int size_CA, int col_CA, int size_simb, int shag_raz,
            int col_simb) {
    if (T_3str[k1] != ATOM_CA) return 0;
    int x, y;
    mol_project(sc, k1, &x, &y);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    // Size 5 draws a radius 1 ring in colour 63, rings 2 to 4 in col_CA and an outline of radius
    // 5. Sizes 1 and 2 have no col_CA ring, only the outline of radius 2.
    if (size_CA > 0) {
        setcolor(63);
        circle(x, y, 1);
        setcolor(col_CA);
        for (int r = 2; r < size_CA; ++r)
            circle(x, y, r);
        setcolor(56);
        circle(x, y, size_CA > 2 ? size_CA : 2);
    }
    const int num = N_3str[k1];
    // The step is tested for zero before the remainder is taken. The number does not depend on
    // size_CA, so it appears even when the disc is switched off.
    if (size_simb != 0 && shag_raz != 0 && num % shag_raz == 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", num);
        setcolor(col_simb);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, size_simb);
        outtextxy(x, y, buf);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    }
    return 0;
}

int plot_mol(const mol_scale& sc, const mol_tables& t, int n, const mol_look& look) {
    if (!view_Y()) return 0;
    setbkcolor(look.col_back);
    const double* Y = view_Y();
    for (int r = 0; r < n; ++r) {
        const int k1 = t.m_s1[r];
        if (k1 < 0) continue;
        const int k2 = t.m_s2[r], k3 = t.m_s3[r];
        // A row without partners is skipped whole, its disc included.
        if (k2 < 0 && k3 < 0) continue;
        // A smaller Y is farther away. A partner at equal depth counts as in front, so its bond is
        // drawn over the disc.
        const bool b2 = k2 >= 0 && Y[k2] < Y[k1];
        const bool b3 = k3 >= 0 && Y[k3] < Y[k1];
        if (k2 >= 0 && b2) plot_bond(k1, k2, t.c_s2[k1], t.size_bond2[k1], sc);
        if (k3 >= 0 && b3) plot_bond(k1, k3, t.c_s3[k1], t.size_bond3[k1], sc);
        plot_CA(k1, sc, t.size_CA[k1], t.col_CA[k1], look.size_simb, look.shag_raz,
                look.col_simb);
        if (k2 >= 0 && !b2) plot_bond(k1, k2, t.c_s2[k1], t.size_bond2[k1], sc);
        if (k3 >= 0 && !b3) plot_bond(k1, k3, t.c_s3[k1], t.size_bond3[k1], sc);
    }
    return 0;
}
