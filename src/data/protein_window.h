// The protein window: the loaded alignment one protein per row, with the group digit, the name and
// activity columns, the exposure and structure line and the position bar. In it the user scrolls
// (also with the mouse wheel), puts the cursor on a residue or a row with a click, edits
// residues, names and activities, marks up to 8 fragments and puts proteins into 8 groups,
// searches a short word with a residue similarity matrix and switches residue case (a lower-case
// residue is "marked"). Also the residue index `n_amino` that every computation uses.
// Calls across folders: the protein sort menu (data/protein_sorts.h) on Alt+S, the file chooser
// (ui/file_chooser.h) and the matrix reader (data/matrix_files.h) for the word search.
#pragma once

#include <string>
#include <vector>

#include "data/data_set.h"

constexpr int HELP_TOPIC_PROTEIN_WINDOW = 901;
constexpr int HELP_TOPIC_NAME_COLUMN = 902;
constexpr int HELP_TOPIC_ACTIVITY_COLUMN = 903;

// Residue index 0..19 of simb in "ACDEFGHIKLMNPQRSTVWY", either case; -1 for anything else (the
// gap '-' included).
int n_amino(int simb);

// Stores the character of key code bsk (its low byte) into *text_ali when it is '-' or a residue
// letter of either case. Returns 1 when it stored it, else 0.
int edit_ali(int bsk, uchar* text_ali);

// Selects fragment i (1..8): an existing one becomes current (and is scrolled back to where it was
// marked when it holds a range), i = nmcol + 1 opens a new slot, anything else shows an error box.
// Always returns 0.
int defmarkc(int i, markbl& st, redtxt1& s);

// Draws the window: rows 3 to d, the group digits, the alignment, the line above it and the name
// and activity columns. 0, -2 no memory, -80 an area wider than the screen.
int prred2(const redtxt1& s, const std::vector<uchar>& text, const markbl& mr,
           const std::vector<uchar>& exps, const std::vector<uchar>& str, const seq_dat& sd,
           const std::vector<uchar>& text_nams, const std::vector<double>& vect);

// The position bar on row v1.bar: flag 'A' updates only the numbers and the scale value, any other
// value draws the whole bar. The line and column fields are as wide as the set's largest line
// and column numbers need (at least 3 and 4 cells). Left out when it does not fit or no
// alignment is under the cursor. Returns 0.
int printbar2(const redtxt1& v1, const markbl& mr, const proper& ppt,
              const std::vector<uchar>& text, int flag);

// Key-hint lines on row 25 of the sequence mode, the name column mode and the activity column mode.
// Return 0.
int printbar002(const seq_dat& sd);
int printbar012();
int printbar022();

// The word search of F7 along the cursor's line from the cursor on, with a 21 x 21 similarity
// matrix chosen in the file chooser. A match switches the case of its residues and moves the
// cursor onto it (*curcol1 gets the column limit). 0 (also when cancelled or nothing matched), -1
// the matrix has the wrong size after loading or path_prog cannot be made current, -2 no memory.
int searth_F7(redtxt1& s, std::vector<uchar>& text, const std::string& path_prog, int* curcol1,
              int leng);
// The search word of F7, kept between searches (for tests: the word offered next time).
std::string& searth_F7_word();

// Case operations over all nstrf x colf bytes, residue letters only. F8 switches every residue's
// case; F9 turns every residue to upper case. Return 0.
int chan_reg_F8(const redtxt1& s, std::vector<uchar>& text);
int chan_reg_F9(const redtxt1& s, std::vector<uchar>& text);

// Runs the window until Esc or F10 and returns 283; a failed redraw returns its status (-2, -80)
// at once. The window works on ds.text_ali, its names, activities, marks and motif counts; exps and
// st are the exposure and structure lines (colf characters each); ds.path_prog is the start
// directory where the similarity matrices are looked for.
int redrab2(data_set& ds, std::vector<uchar>& exps, std::vector<uchar>& st);

