// Drawing of the molecule as ball-and-stick pictures: the appearance settings (kept for the whole
// program run), the per-atom colour and size tables made from the site marks, and the painter's
// order drawing of one picture with its bonds and CA discs. Leans on the view copy of
// molecule_geometry.h and the graphics screen.
#pragma once

#include <vector>

// Appearance of the pictures and their layout; one process-wide set (mol_settings()).
// Colours are EGA colour codes (0-7 dark, 56-63 bright), sizes line thicknesses or disc radii.
struct mol_look {
    int col_back = 0;
    int color_res_site_c = 59, size_res_site_c = 1;
    int color_backborn_site_c = 59, size_backborn_site_c = 3;
    int color_CA_site_c = 59, size_CA_site_c = 5;
    int color_res_site = 60, size_res_site = 1;
    int color_backborn_site = 60, size_backborn_site = 3;
    int color_CA_site = 60, size_CA_site = 5;
    int color_res_chain = 62, size_res_chain = 1;
    int color_CA_chain = 62, size_CA_chain = 3;
    int color_backbond = 62, size_backbond = 1;
    int shag_raz = 10; // residue numbering step, 0 no numbers
    int size_simb = 1, col_simb = 63;
    double stereoangl = 5.0; // degrees
    int R_ey = 0;            // offset of each picture from its half of the screen
    int Raz = 0;             // half size of a picture; 0 until the layout is first made
};

// The settings as the user left them (defaults at program start).
mol_look& mol_settings();

// Drawing tables of one viewer run, Len_3str + 10 entries each: rows (m_s1 atom of the row,
// m_s2/m_s3 its partners or -1, o_d depth keys) and, by atom, bond colours and sizes, CA disc size
// and colour, and the site marks neig.
struct mol_tables {
    std::vector<int> m_s1, m_s2, m_s3, o_d;
    std::vector<unsigned char> c_s2, c_s3, size_bond2, size_bond3, size_CA, col_CA, neig;
};
// Sizes every table for n atoms (cleared). Returns 0, or -2 when memory runs out.
int mol_tables_make(mol_tables& t, int n);

// Fills the colour and size tables of the n atoms from the marks and the settings: unmarked
// atoms in the chain look, marked in the neighbour (2) or centre (1) look, backbone bonds in the
// backbone look of their marks. Returns 0.
int def_color_size(mol_tables& t, int n, const mol_look& look);

// Scale of a picture rectangle for the square range low..high.
struct mol_scale {
    double Ax = 1, Ay = 1;
    int Bx = 0, By = 0;
    int lf = 0, dn = 0;
    double sn = 0, cs = 1; // sine and cosine of the picture's angle
};
// The scale of rectangle lf..rt x tp..dn, range low..high, picture angle in degrees.
mol_scale mol_scale_of(int lf, int dn, int rt, int tp, double low, double high, double angle);
// Screen position of view atom k: x = lf + trunc(Ax (X cos a + Y sin a)) - Bx,
// y = dn - (trunc(Ay Z) - By).
void mol_project(const mol_scale& sc, int k, int* x, int* y);

// One picture of the n atoms at the scale sc (mol_scale_of: its rectangle, range and picture
// angle, 0 left, the stereo angle right), drawn in depth order (bonds to partners behind, the
// disc, bonds to partners in front). Returns 0.
int plot_mol(const mol_scale& sc, const mol_tables& t, int n, const mol_look& look);
// The disc of atom k1 (CA atoms only, size > 0) and its residue number every shag_raz residues.
int plot_CA(int k1, const mol_scale& sc, int size_CA, int col_CA, int size_simb, int shag_raz,
            int col_simb);
// The bond k1 - k2 as a line of thickness siz_bond (0: not drawn) in colour col_bond.
int plot_bond(int k1, int k2, int col_bond, int siz_bond, const mol_scale& sc);
