// The names editor and its list widget. `block1` shows the protein names of a sequence file
// (".SEQ") one per row with each protein's group digit and lets the user choose the proteins to
// load and their groups 1 to 8 (markbl::marklin1, markbl::curmlin). The list widget `redrab1`
// (drawing `prred1`, page table `apoin1`) also serves the property window, which marks property
// scales with it. The list text and page table live only while the editor runs; the marks and
// the window geometry stay in the shared records. Built on the ui kit and the readers.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// Which screen the list widget serves: its position bar and its help topic.
constexpr int LIST_NAMES = 0;  // names editor: line, column and current group
constexpr int LIST_SCALES = 1; // property window: line and column
constexpr int HELP_TOPIC_NAMES = 913;
constexpr int HELP_TOPIC_SCALES = 914;

// Runs the names editor on the sequence file path with the window geometry of v1 (entries in
// columns l..r, rows t..d) and the marks of mr. Returns 0 when left with Esc; -1 when the file
// cannot be opened, is larger than 60,000 bytes or cannot be read; -2 no memory; -80 when the
// window is wider than the screen (r - l + 3 > 80).
int block1(const std::string& path, redtxt1& v1, markbl& mr);

// The list editor over text (s.size characters, s.nstrf entries, each ending in a line feed but
// the last) with the page table point (s.tp + 1 offsets); a click on an entry puts the cursor
// there. Returns 283 when left with Esc, or a negative drawing result.
int redrab1(std::vector<unsigned>& point, const std::vector<uchar>& text, redtxt1& s, markbl& mr,
            int kind = LIST_NAMES);

// Runs the list editor over text with a fresh page table, after the key-hint line and the whole
// position bar of kind (names editor or property window). Returns redrab1's result, -2 when the
// page table cannot be taken.
int list_run(const std::vector<uchar>& text, redtxt1& v1, markbl& mr, int kind);

// Draws the page: the group digit of each shown entry at column l - 2, the entries from column
// l, skipping s.col characters of each; entries of the current group in s.color. Returns 0, -2
// (no memory) or -80 (r - l + 3 > 80).
int prred1(const std::vector<unsigned>& point, const redtxt1& s, const std::vector<uchar>& text,
           const markbl& mr);

// Moves the page start cur by *d entries (back when negative) and rebuilds the page table: point[0]
// = the new page start (0 or the line feed before its first entry), point[1..k] the ends of the
// following entries. *d receives the number of entries moved; returns k (at most s.tp - 1 unless
// the text ends).
int apoin1(int* d, std::vector<unsigned>& point, unsigned cur, const std::vector<uchar>& text,
           const redtxt1& s);

// Key-hint line of the names editor on row 25. Returns 0.
int printbar_bl1();

// The start of the key-hint line that the names editor and the property window share: row 25
// cleared, then F1, the arrows, Enter, Alt I and C up to column 41. Returns 0.
int printbar_list_keys();

// The position bar of the list widget on row v1.bar: 'l' line number only, 'c' column number
// only, 'g' current group only (with_group), any other value the whole bar ("Line", "Col" and,
// with_group, "Grp"). The line field is as wide as the list's largest line number needs (at
// least 5 cells), the rest moving right by as much. Nothing is drawn when v1.l + 40
// (with_group) or v1.l + 25, plus that widening, passes 80. Returns 0.
int printbar_list(const redtxt1& v1, const markbl& mr, int flag, bool with_group);

// The position bar on row v1.bar: 'l' line number only, 'c' column number only, 'g' current
// group only, any other value the whole bar. Nothing is drawn when v1.l + 40 > 80. Returns 0.
int printbar1(const redtxt1& v1, const markbl& mr, int flag);
