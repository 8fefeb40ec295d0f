// The file chooser and file commander `snortali`: one small framed window (columns 2 to 32, rows
// 2 to 11, the command line on row 12) that lists the subdirectories and the files of the current
// directory matching a name mask, walks the directory tree, views or edits a file with the
// outside pager or editor, changes the mask, and runs typed commands through /bin/sh. In chooser
// mode it returns as soon as a file of the wanted kind is chosen; in commander mode it browses
// until left. Also the small path dialogs (`chdrive`, `prpath`, `chpath`), the directory listing
// (`fdirnam2`) and the help-viewer call the text screens share. Built on the screen
// primitives, the menus' grid moves, the field editors (`inpts`) and the platform screen, keyboard
// and OS services. The chooser keeps its mask, last directory, command line and highlighted entry
// in statics between calls (the entry only for a call in the same directory with the same mask);
// nothing here is re-entrant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chooser kinds (`flgs`): 0 commander, 1 alignment data set, 2 property scales, 3 result report,
// 4 similarity matrix, 5 structure (".PDB" and ".CB").
constexpr int SN_COMMANDER = 0, SN_ALI = 1, SN_PPT = 2, SN_RES = 3, SN_MAT = 4, SN_PDB = 5;

// Help topic of the chooser and commander.
constexpr int HELP_TOPIC_CHOOSER = 912;

// The chooser. scrnl: the caller's saved full screen (80 x 25 cells of character and attribute),
// shown by F2 and under outside programs; may be null. On a choice path_ali receives the file
// name (no directory: the current directory is left at the file's) and flgs is set to 0. ext is
// the mask extension (".ALI"); a mask typed with F9 writes its extension back. color: the six menu
// colours (normal fg, bg, highlight fg, bg). Returns 0 (a file chosen or a name typed), 283 (Esc),
// 0x0F09 (Tab), 0x1071 (F10), -2 (no memory, after " NOT ENOUGH ROOM MEMORY !").
int snortali(const std::uint8_t* scrnl, std::string& path_ali, int& flgs, std::string& ext,
             const int* color);

// Where the chooser's list panel stands: the frame's cells lf..rt x tp..dn (entries from column
// lf + 2, row tp + 1, in columns of 14 cells), drawn in the six menu colours color.
struct list_panel_place {
    int lf = 0, tp = 0, rt = 0, dn = 0;
    const int* color = nullptr;
};

// The list panel at place. kluch 0: list the directory and mask of path and highlight the first
// entry; 2: list again keeping the highlight; 1: act on the key bsk (Tab only removes the
// highlight). f_name receives the listing. Returns 7181 for Enter on a file (keyword holds its
// whole name), 0x3D00 / 0x3E00 for F3 / F4 on a file, 0x4400 for F3, F4 or F10 on a directory,
// 283 for Esc, -1 when a directory cannot be entered or (kluch 0 and 2) read, -2 no memory, else 0.
int load1(const std::string& path, std::string& keyword, std::vector<std::string>& f_name,
          int kluch, const list_panel_place& place, int bsk);

// The listing of the directory and mask of path ("dir/" + name mask + extension, e.g.
// "/data/*.ALI"): every subdirectory (with a trailing '/'), then the files matching the mask,
// extensions compared without regard to case (a ".PDB" mask also takes ".CB"); every entry,
// each group in character order. Returns 0; -1 when the directory cannot be read (the
// listing then holds "./" and "../" so the user can walk away); -2 no memory.
int fdirnam2(const std::string& path, std::vector<std::string>& f_name, int& k1);

// True when the file name matches the mask ("*.ALI", "HIV?.*", ...): the name parts by '*' and
// '?' as typed, the extensions (from the first '.' after the first character) without regard to
// case; a mask without an extension, or with ".*", takes any extension.
bool sn_mask_match(const std::string& mask, const std::string& name);

// Key-hint line of the chooser (flgs not 0) or of the commander on row 25. Returns 0.
int printbar004(int flgs);

// The drive box (columns 33 to 46, rows 10 to 12). There is one drive, shown as "C"; a letter
// key replaces the letter, Alt and Ctrl combinations are ignored. Returns 1 on Enter, 0 on Esc,
// -2 no memory.
int chdrive();

// Writes path centred in columns lf..rt of row tp over a line of character 205; a longer path
// keeps its first three characters, then "." and its last characters, so that it fits. Returns 0.
int prpath(int lf, int rt, int tp, int col, int cbk, const std::string& path);

// Asks for a new path or mask in the box " Path is " (columns lf..rt, rows tp..tp+2), pre-filled
// with path; what the answer leaves out (directory, name mask, extension) is taken from path, a
// relative directory from the current one, and the directory ends with '/'. A typed drive that
// is not a letter shows "    ERROR\n\r UNREABLE DRIVE" and asks again. Returns 1 with path
// replaced, else the box's result (0 on Esc, -2 no memory).
int chpath(int lf, int tp, int rt, int n, int col, int cbk, std::string& path);

// Runs the help viewer beside the program on a topic (0: its contents), keeping the text screen.
// Returns the viewer's exit status.
int help_run(int topic);

// Whether a name typed for a new file can be used: not empty, and free of control characters
// and of the characters * ? " < > | that shells and masks read as their own.
bool file_name_ok(const std::string& name);

// Forgets the chooser's kept state (mask, last directory, command line, highlight), as at start.
void snortali_reset();
