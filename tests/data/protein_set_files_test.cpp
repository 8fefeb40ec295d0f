// Tests of the protein data set readers and writer: the six-protein fixture set in set6/, the
// format edge cases, malformed files written on the fly, and "Save protein" compared byte for
// byte with files written by hand from the format rules (save/).
#include "data/protein_set_files.h"
#include "data/data_set_loader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_test_util.h"
#include "support/copied_data_set.h"

namespace {

// The extension is passed with its dot, so six(".SEQ") is the fixture path of set6/SIX.SEQ.
std::string six(const char* ext) {
    return fixture(std::string("set6/SIX") + ext);
}

// Selects the proteins (1-based numbers of the sequence file) into the given groups.
markbl select(std::initializer_list<std::pair<int, int>> picks) {
    // Proteins that are not picked keep the group of a default markbl, which the readers treat as
    // not selected.
    markbl m;
    // marklin1 is indexed by the place in the sequence file, counted from 0: protein 4 goes to
    // marklin1[3]. The readers later fill marklin, which is indexed by loaded line instead.
    for (auto [protein, group] : picks)
        m.marklin1[protein - 1] = group;
    return m;
}

std::string line_of(const std::vector<uchar>& text, int colf, int i) {
    return std::string(text.begin() + i * colf, text.begin() + (i + 1) * colf);
}

// Cuts name record i out of the names buffer. The string is built from two iterators, so the zero
// bytes that pad a short name stay in it and take part in the comparison.
std::string record(const std::vector<uchar>& text, int colf, int i) {
    return std::string(text.begin() + i * colf, text.begin() + (i + 1) * colf);
}

// An alignment of n lines of width w: line i is the residues cycled from offset i.
std::string make_ali(int w, int n, const std::string& eol = "\n") {
    // The header gives the residues without the line end, so a reader reports a colf of w + 1.
    std::string s = "Seq.file " + std::to_string(w) + eol;
    for (int i = 0; i < n; ++i) {
        // The index wraps at 20, so lines wider than the alphabet repeat it. Each line starts one
        // residue later than the one before, which shows which line was loaded.
        for (int c = 0; c < w; ++c)
            s.push_back(AMINO_ALPHABET[(i + c) % 20]);
        s += eol;
    }
    return s;
}

} // namespace

// Follows the order a load needs: sizali measures the alignment, readali uses those sizes and
// fills marklin, sizseq measures the names for read_seqn, and readact uses the sizes of the
// alignment.
TEST(protein_set_files, loads_the_selected_proteins_in_file_order) {
    // Proteins 1, 4 and 5 of six: three lines, names and activities, in that order.
    markbl m = select({{1, 1}, {4, 2}, {5, 1}});
    redtxt1 s;
    ASSERT_EQ(sizali(s, m, six(".ALI")), 0);
    // Ten residues and the line end.
    EXPECT_EQ(s.colf, 11);
    EXPECT_EQ(s.nstrf, 3);
    // Three selected lines of 11 bytes; the lines that are not selected take no room.
    EXPECT_EQ(s.size, 33u);

    std::vector<uchar> text;
    ASSERT_EQ(readali(s, m, text, six(".ALI")), 0);
    // The buffer has ten spare bytes behind the last line, and the first of them must be zero.
    ASSERT_EQ(text.size(), 33u + 10);
    EXPECT_EQ(line_of(text, 11, 0), "ACDEFGHIKL\n");
    EXPECT_EQ(line_of(text, 11, 1), "mnpqrstvwy\n");
    EXPECT_EQ(line_of(text, 11, 2), "ACDEFGHIKM\n");
    EXPECT_EQ(text[33], 0);
    // After loading, groups are stored by loaded line: the group 2 of protein 4 moves from
    // marklin1[3] to marklin[1], because protein 4 is the second line loaded.
    EXPECT_EQ(m.marklin[0], 1);
    EXPECT_EQ(m.marklin[1], 2);
    EXPECT_EQ(m.marklin[2], 1);
    EXPECT_EQ(m.marklin[3], 0);

    seq_dat sd;
    ASSERT_EQ(sizseq(m, sd, six(".SEQ")), 0);
    EXPECT_EQ(sd.colf, 13); // "DE Alpha one" and its line end
    EXPECT_EQ(sd.size, 39u);
    std::vector<uchar> names;
    ASSERT_EQ(read_seqn(m, sd, names, six(".SEQ")), 0);
    // Three records of 13 bytes and 20 spare bytes.
    ASSERT_EQ(names.size(), 39u + 20);
    // The "DE" is dropped but the blank after it is kept. That name has 10 characters, so three
    // zeros fill the record; the explicit length keeps them in the expected string.
    EXPECT_EQ(record(names, 13, 0), std::string(" Alpha one\0\0\0", 13));
    // A line whose second character is 'E' begins an entry too; the name is cut at colf.
    EXPECT_EQ(record(names, 13, 1), " Delta via se");
    EXPECT_EQ(record(names, 13, 2), std::string(" Epsilon\0\0\0\0\0", 13));

    std::vector<double> action;
    ASSERT_EQ(readact(s, m, action, six(".ACT")), 0);
    // One value per loaded protein and five spare ones, the first of which is checked to be 0
    // below.
    ASSERT_EQ(action.size(), 3u + 5);
    EXPECT_DOUBLE_EQ(action[0], 1.5);
    EXPECT_DOUBLE_EQ(action[1], 4.0); // " 4.0 extra": text after the number is ignored
    EXPECT_DOUBLE_EQ(action[2], 0.5);
    EXPECT_DOUBLE_EQ(action[3], 0.0);
}

TEST(protein_set_files, header_width_and_first_line_length) {
    // Width 60: a first line of 60 residues gives colf 61, 59 is accepted (colf 60), 61 or more
    // and 58 or fewer are refused.
    struct tcase {
        // One file and its expected result. colf is compared when the status is 0, so refused
        // files just carry 0 there.
        const char* what;
        std::string file;
        int status, colf;
    };
    // The other first lines are made from this one: substr(1) leaves 59 residues and substr(2)
    // leaves 58.
    std::string r60(60, 'A');
    const tcase cases[] = {
        {"60 residues", "Seq.file 60\n" + r60 + "\n", 0, 61},
        {"59 residues", "Seq.file 60\n" + r60.substr(1) + "\n", 0, 60},
        {"61 residues", "Seq.file 60\n" + r60 + "A\n", -79, 0},
        {"58 residues", "Seq.file 60\n" + r60.substr(2) + "\n", -79, 0},
        {"CR LF line ends", "Seq.file 60\r\n" + r60 + "\r\n", 0, 61},
        {"no final line feed", "Seq.file 60\n" + r60, 0, 61},
        {"leading blanks in the width", "Seq.file    60\n" + r60 + "\n", 0, 61},
        {"header of 8 characters", "Seq.file\n" + r60 + "\n", -79, 0},
        {"width not a number", "Seq.file xx\n" + r60 + "\n", -79, 0},
        {"width 0", "Seq.file 0\n\n", -79, 0},
        {"negative width", "Seq.file -5\nAAAAA\n", -79, 0},
        {"header only", "Seq.file 60\n", -1, 0},
        {"empty file", "", -1, 0},
    };
    scratch_dir d;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = d.write("T.ALI", c.file);
        redtxt1 s;
        markbl m = select({{1, 1}});
        // sizali checks both the header and the length of the first line, so a bad width gives -79
        // here, before readali is called. A file with no first line at all gives -1.
        EXPECT_EQ(sizali(s, m, path), c.status);
        if (c.status == 0) {
            // colf follows the first line and not the header: 59 residues under a header of 60
            // give 60, not 61.
            EXPECT_EQ(s.colf, c.colf);
            std::vector<uchar> text;
            ASSERT_EQ(readali(s, m, text, path), 0);
            // The line end is a single line feed at the last byte of the line, also when the file
            // has CR LF or stops without a line feed.
            EXPECT_EQ(text[static_cast<std::size_t>(c.colf) - 1], '\n');
            EXPECT_EQ(text[0], 'A');
        }
    }
    redtxt1 s;
    EXPECT_EQ(sizali(s, markbl{}, d.path("MISSING.ALI")), -1);
}

TEST(protein_set_files, line_three_column_one_is_at_byte_183_for_60_residue_lines) {
    scratch_dir d;
    std::string path = d.write("W.ALI", make_ali(60, 5));
    markbl m = select({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    redtxt1 s;
    ASSERT_EQ(sizali(s, m, path), 0);
    ASSERT_EQ(s.colf, 61);
    std::vector<uchar> text;
    ASSERT_EQ(readali(s, m, text, path), 0);
    // Line 3 (0-based) starts with the residue at offset 3 of the alphabet.
    EXPECT_EQ(text[183], AMINO_ALPHABET[3]);
    EXPECT_EQ(text[182], '\n');
}

TEST(protein_set_files, crlf_files_read_like_lf_files) {
    scratch_dir d;
    std::string lf = d.write("LF.ALI", make_ali(12, 4));
    std::string crlf = d.write("CR.ALI", make_ali(12, 4, "\r\n"));
    markbl m = select({{2, 3}, {4, 1}});
    redtxt1 a, b;
    ASSERT_EQ(sizali(a, m, lf), 0);
    ASSERT_EQ(sizali(b, m, crlf), 0);
    EXPECT_EQ(a.colf, b.colf);
    std::vector<uchar> ta, tb;
    ASSERT_EQ(readali(a, m, ta, lf), 0);
    ASSERT_EQ(readali(b, m, tb, crlf), 0);
    // Compares the whole buffers, spare bytes included, so a carriage return left anywhere would
    // show.
    EXPECT_EQ(ta, tb);

    d.write("CR.SEQ", "DE one\r\n//\r\nDE two\r\n//\r\nDE three\r\n//\r\nDE four\r\n//\r\n");
    d.write("CR.ACT", "1.0\r\n2.0\r\n\r\n4.0\r\n");
    d.write("CR.EXP", "101\r\nHE\r\n");
    seq_dat sd;
    ASSERT_EQ(sizseq(m, sd, d.path("CR.SEQ")), 0);
    // The width comes from the first description line of the file, "DE one" and its line end,
    // although protein 1 is not selected. The carriage return is not counted.
    EXPECT_EQ(sd.colf, 7);
    std::vector<uchar> names;
    ASSERT_EQ(read_seqn(m, sd, names, d.path("CR.SEQ")), 0);
    EXPECT_EQ(record(names, 7, 0), std::string(" two\0\0\0", 7));
    EXPECT_EQ(record(names, 7, 1), std::string(" four\0\0", 7));
    std::vector<double> act;
    // The line "\r\n" is an empty line: it ends the list before protein 4.
    EXPECT_EQ(readact(a, m, act, d.path("CR.ACT")), -80);
    std::vector<uchar> e, t;
    // The width is a.colf, 13 for lines of 12 residues. Short lines are filled up to it, the
    // exposure with '0' and the structure with blanks.
    ASSERT_EQ(readexp(a, e, t, d.path("CR.EXP")), 0);
    EXPECT_EQ(std::string(e.begin(), e.begin() + 13), "1010000000000");
    EXPECT_EQ(std::string(t.begin(), t.begin() + 13), "HE           ");
}

TEST(protein_set_files, readali_refuses_what_does_not_match_and_keeps_the_old_text) {
    struct tcase {
        const char* what;
        std::string file;
    };
    // Each file has a good header and first line, so sizali accepts it and the refusal must come
    // from readali.
    const tcase cases[] = {
        {"fewer lines than selected", make_ali(8, 2)},
        {"empty line before a selected protein", "Seq.file 8\nACDEFGHI\n\nACDEFGHI\n"},
        {"selected line too long", "Seq.file 8\nACDEFGHI\nACDEFGHIK\nACDEFGHI\n"},
        {"selected line too short", "Seq.file 8\nACDEFGHI\nACDEFGH\nACDEFGHI\n"},
    };
    scratch_dir d;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = d.write("B.ALI", c.file);
        markbl m = select({{1, 1}, {2, 1}, {3, 1}});
        // A mark that no selection here would give, so that a write to marklin before the refusal
        // is noticed.
        m.marklin[0] = 7;
        redtxt1 s;
        ASSERT_EQ(sizali(s, m, path), 0);
        // Old contents that must survive: readali may replace the caller's buffer and groups only
        // once the whole file has been accepted.
        std::vector<uchar> text = {'o', 'l', 'd'};
        EXPECT_EQ(readali(s, m, text, path), -79);
        EXPECT_EQ(text, (std::vector<uchar>{'o', 'l', 'd'}));
        EXPECT_EQ(m.marklin[0], 7);
    }
    // Lines that are not selected are not checked: a stray length there loads.
    std::string path = d.write("C.ALI", "Seq.file 8\nACDEFGHI\nACDEFGHIKLMN\nACDEFGHI\n");
    // Protein 2, the line of 12 residues, is left out of the selection.
    markbl m = select({{1, 1}, {3, 2}});
    redtxt1 s;
    ASSERT_EQ(sizali(s, m, path), 0);
    std::vector<uchar> text;
    EXPECT_EQ(readali(s, m, text, path), 0);
    // With nothing selected readali returns at once without reading.
    redtxt1 none;
    // The file does not exist, so a result of 0 shows that it was never opened.
    EXPECT_EQ(readali(none, m, text, d.path("MISSING.ALI")), 0);
}

TEST(protein_set_files, files_past_the_old_sizes_load_and_the_size_limit_is_named) {
    scratch_dir d;
    // 300 proteins of 200 residues: 60,313 bytes, past the 59,900 a PC could hold.
    std::string ali = "Seq.file 200\n";
    // The last residue of each line depends on its number, so a line read from the wrong offset
    // can be told apart.
    for (int p = 0; p < 300; ++p)
        ali += std::string(199, 'G') + static_cast<char>('A' + p % 20) + "\n";
    ASSERT_EQ(ali.size(), 60313u);
    markbl m;
    for (int p = 0; p < 300; ++p)
        m.marklin1[p] = 1 + p % 8;
    redtxt1 s;
    EXPECT_EQ(sizali(s, m, d.write("WIDE.ALI", ali)), 0);
    EXPECT_EQ(s.nstrf, 300);
    EXPECT_EQ(s.colf, 201);
    std::vector<uchar> text;
    ASSERT_EQ(readali(s, m, text, d.path("WIDE.ALI")), 0);
    EXPECT_EQ(text[299 * 201 + 199], 'A' + 299 % 20);
    EXPECT_EQ(m.marklin[299], 1 + 299 % 8);

    std::string seq;
    // Each entry adds 11 bytes, so the loop stops at 5,455 entries and 60,005 bytes.
    while (seq.size() <= 60000)
        seq += "DE name\n//\n";
    redtxt1 v;
    seq_dat sd;
    EXPECT_EQ(sizseq(m, sd, d.write("BIG.SEQ", seq)), 0);
    EXPECT_EQ(readseq(v, text, d.path("BIG.SEQ")), 0);

    // A file over the limit is refused before it is read, and the message names both sizes.
    const std::string huge = d.sparse("HUGE.ALI", DATA_FILE_MAX_BYTES + 1);
    EXPECT_EQ(sizali(s, m, huge), -1);
    // readali checks the limit itself and does not rely on an earlier sizali; s still holds the
    // sizes of WIDE.ALI here.
    EXPECT_EQ(readali(s, m, text, huge), -1);
    EXPECT_EQ(sizseq(m, sd, d.sparse("HUGE.SEQ", DATA_FILE_MAX_BYTES + 1)), -1);
    // The function gets just the status and the path, yet the same -1 must give different messages
    // for a file that is too large and for one that is missing.
    EXPECT_EQ(data_error_text(-1, huge),
              "ERROR \n\r File HUGE.ALI\n\r It holds 1073741825 bytes; a data file may hold\n\r"
              " at most 1073741824 bytes.");
    EXPECT_EQ(data_error_text(-1, d.path("NONE.ALI")),
              "ERROR \n\r File NONE.ALI\n\r It cannot be opened or read, or is too large.");
}

TEST(protein_set_files, companion_files_are_found_in_either_case) {
    scratch_dir d;
    d.write("low.ali", make_ali(5, 1));
    d.write("low.act", "2.5\n");
    markbl m = select({{1, 1}});
    redtxt1 s;
    // The files on disk have lower-case extensions and are asked for in upper case.
    EXPECT_EQ(sizali(s, m, d.path("low.ALI")), 0);
    std::vector<double> v;
    uchar flag = 0;
    EXPECT_EQ(read_act_vect(m, v, d.path("low.ACT"), flag), 0);
    EXPECT_DOUBLE_EQ(v[0], 2.5);
}

TEST(protein_set_files, activity_lists) {
    struct tcase {
        const char* what;
        std::string file;
        int status;
        std::vector<double> values;
    };
    // Proteins 1, 3 and 4 are selected.
    const tcase cases[] = {
        {"plain", "1\n2\n3\n4\n", 0, {1, 3, 4}},
        {"signs, exponents, trailing text", "-1.5e1\n9\n+2.5 mM\n.5x\n", 0, {-15, 2.5, 0.5}},
        {"text reads as 0", "abc\n9\nnan\n1e999\n", 0, {0, 0, 0}},
        {"empty line ends the list", "1\n2\n\n4\n", -80, {}},
        {"a line of blanks is not empty", "1\n2\n   \n4\n", 0, {1, 0, 4}},
        {"too few lines", "1\n2\n3\n", -80, {}},
        {"no final line feed", "1\n2\n3\n4", 0, {1, 3, 4}},
        {"empty file", "", -80, {}},
    };
    scratch_dir d;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = d.write("A.ACT", c.file);
        // Protein 2 is skipped, so its line must be present but its value does not appear in the
        // result.
        markbl m = select({{1, 1}, {3, 1}, {4, 1}});
        redtxt1 s;
        // No alignment is measured in this test, so the number of loaded proteins that sizali
        // would give is set by hand.
        s.nstrf = 3;
        // An old value that a failed read must leave alone.
        std::vector<double> act = {99};
        EXPECT_EQ(readact(s, m, act, path), c.status);
        if (c.status == 0) {
            // Three proteins and five spare values.
            ASSERT_EQ(act.size(), 8u);
            for (std::size_t i = 0; i < c.values.size(); ++i)
                EXPECT_DOUBLE_EQ(act[i], c.values[i]) << i;
        } else {
            EXPECT_EQ(act, std::vector<double>{99});
        }
    }
}

TEST(protein_set_files, read_act_vect_accepts_short_files_and_keeps_old_values_on_failure) {
    scratch_dir d;
    std::string path = d.write("V.ACT", "1.25\n2.5\n");
    // The file has two lines, so of these proteins just the first has a value.
    markbl m = select({{2, 1}, {3, 1}, {5, 2}});
    std::vector<double> v;
    uchar flag = 0;
    // Unlike readact, which returns -80 for a list that is too short, this reader succeeds and
    // leaves 0 for the proteins past the end.
    ASSERT_EQ(read_act_vect(m, v, path, flag), 0);
    EXPECT_EQ(flag, 1);
    // Three selected proteins and one spare value, where readact adds five.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_DOUBLE_EQ(v[0], 2.5);
    EXPECT_DOUBLE_EQ(v[1], 0.0); // the file ends before protein 3

    std::vector<double> old = v;
    EXPECT_EQ(read_act_vect(m, v, d.path("NONE.ACT"), flag), -1);
    EXPECT_EQ(v, old);
    // A failed read does not take back the flag of the earlier successful one.
    EXPECT_EQ(flag, 1);

    // Nothing selected: nothing read, the array stays.
    uchar flag2 = 0;
    EXPECT_EQ(read_act_vect(markbl{}, v, d.path("NONE.ACT"), flag2), 0);
    EXPECT_EQ(flag2, 0);
    EXPECT_EQ(v, old);
}

TEST(protein_set_files, exposure_lines) {
    redtxt1 s;
    // readexp takes the width from colf, line end included; no alignment has to be loaded first.
    s.colf = 11;
    std::vector<uchar> e, t;
    ASSERT_EQ(readexp(s, e, t, six(".EXP")), 0);
    // Eleven columns and ten spare bytes, the first of which is zero.
    ASSERT_EQ(e.size(), 21u);
    EXPECT_EQ(std::string(e.begin(), e.begin() + 11), "11001100110");
    EXPECT_EQ(std::string(t.begin(), t.begin() + 11), " HHHH EEE  ");
    EXPECT_EQ(e[11], 0);

    // Lines longer than the alignment are used up to its width only.
    s.colf = 5;
    ASSERT_EQ(readexp(s, e, t, six(".EXP")), 0);
    // Width 5 is four residues and the line end. The file gives "1100", and the fifth column keeps
    // the default '0' even though the file has a '1' there.
    EXPECT_EQ(std::string(e.begin(), e.begin() + 5), "11000");

    // The display switches leave their line at the default.
    s.colf = 11;
    s.flag_exp = 0;
    ASSERT_EQ(readexp(s, e, t, six(".EXP")), 0);
    EXPECT_EQ(std::string(e.begin(), e.begin() + 11), "00000000000");
    EXPECT_EQ(std::string(t.begin(), t.begin() + 11), " HHHH EEE  ");
    s.flag_exp = 1;
    s.flag_str = 0;
    ASSERT_EQ(readexp(s, e, t, six(".EXP")), 0);
    EXPECT_EQ(std::string(t.begin(), t.begin() + 11), "           ");

    // Missing file, or only one line: -1 and the default lines.
    s.flag_str = 1;
    scratch_dir d;
    // The second file has a usable exposure line but no structure line. Both lines must then go
    // back to the defaults, and neither may keep what the earlier reads left in e and t.
    for (const char* file : {"", "1111111111\n"}) {
        SCOPED_TRACE(file);
        std::string path = d.write("E.EXP", file);
        EXPECT_EQ(readexp(s, e, t, path), -1);
        EXPECT_EQ(std::string(e.begin(), e.begin() + 11), "00000000000");
        EXPECT_EQ(std::string(t.begin(), t.begin() + 11), "           ");
    }
    EXPECT_EQ(readexp(s, e, t, d.path("NONE.EXP")), -1);
    EXPECT_EQ(std::string(e.begin(), e.begin() + 11), "00000000000");
}

TEST(protein_set_files, sequence_file_names_for_the_names_editor) {
    redtxt1 s;
    std::vector<uchar> text;
    ASSERT_EQ(readseq(s, text, six(".SEQ")), 0);
    // Names are joined by line feeds, and the last one is followed by a blank instead. No
    // selection is passed, so all six entries are listed.
    std::string expect = " Alpha one\n Beta\n Gamma protein with a long name\n Delta via second "
                         "char\n Epsilon\n Zeta ";
    EXPECT_EQ(s.nstrf, 6);
    EXPECT_EQ(s.size, expect.size());
    // Ten spare bytes follow the names, the first of them zero.
    ASSERT_EQ(text.size(), expect.size() + 10);
    EXPECT_EQ(std::string(text.begin(), text.begin() + s.size), expect);
    EXPECT_EQ(text[s.size], 0);

    // No description line: nothing, and both sizes 0.
    scratch_dir d;
    // Neither line has 'D' first or 'E' second, so no entry begins.
    std::string path = d.write("N.SEQ", "ID x\nSQ y\n");
    ASSERT_EQ(readseq(s, text, path), 0);
    EXPECT_EQ(s.nstrf, 0);
    EXPECT_EQ(s.size, 0u);
    seq_dat sd;
    // A stale width, to show that sizseq resets it when it finds no description line.
    sd.colf = 5;
    ASSERT_EQ(sizseq(select({{1, 1}}), sd, path), 0);
    EXPECT_EQ(sd.colf, 0);
    EXPECT_EQ(sd.size, 0u);
    EXPECT_EQ(readseq(s, text, d.path("NONE.SEQ")), -1);
    // Even with nothing selected sizseq needs the file, whereas read_act_vect and readali return 0
    // without one.
    EXPECT_EQ(sizseq(markbl{}, sd, d.path("NONE.SEQ")), -1);
}

TEST(protein_set_files, names_of_a_short_or_long_description_line) {
    scratch_dir d;
    // An entry without its "//" swallows what follows it, as a data bank file would.
    std::string path = d.write("S.SEQ", "DE abcdefgh\n//\nD\n//\nDE\n//\nDE " +
                                            std::string(300, 'n') + "\n//\nDE lost\nDE also\n");
    redtxt1 s;
    std::vector<uchar> text;
    ASSERT_EQ(readseq(s, text, path), 0);
    // The entries are "abcdefgh", the two without a name, the long one and "lost". "DE also" is
    // not counted, because no "//" comes before it.
    EXPECT_EQ(s.nstrf, 5);
    std::string got(text.begin(), text.begin() + s.size);
    // The two entries without a name give empty lines. The long name is cut to 146 characters, the
    // blank and 145 letters.
    EXPECT_EQ(got, " abcdefgh\n\n\n " + std::string(145, 'n') + "\n lost ");

    // One entry without a name and the one with 300 letters.
    markbl m = select({{2, 1}, {4, 1}});
    seq_dat sd;
    ASSERT_EQ(sizseq(m, sd, path), 0);
    // The width again comes from the first entry, which is not selected: "DE abcdefgh" has 11
    // characters, plus the line end.
    EXPECT_EQ(sd.colf, 12);
    std::vector<uchar> names;
    ASSERT_EQ(read_seqn(m, sd, names, path), 0);
    // An entry without a name still takes a full record of zeros, so the records after it stay in
    // step with the loaded lines.
    EXPECT_EQ(record(names, 12, 0), std::string(12, '\0'));
    // The blank and 11 letters fill all 12 bytes, so this record has no closing zero; code that
    // reads names must stop at colf.
    EXPECT_EQ(record(names, 12, 1), " nnnnnnnnnnn");
}

TEST(protein_set_files, save_protein_writes_the_grouped_proteins) {
    scratch_dir d;
    // Load proteins 1, 4 and 5 of the six-protein set, then take protein 4 out of every group.
    markbl m = select({{1, 1}, {4, 2}, {5, 1}});
    redtxt1 v1;
    seq_dat sd;
    std::vector<uchar> text_ali, text_nams;
    std::vector<double> vect;
    uchar flag = 0;
    ASSERT_EQ(sizali(v1, m, six(".ALI")), 0);
    ASSERT_EQ(readali(v1, m, text_ali, six(".ALI")), 0);
    ASSERT_EQ(sizseq(m, sd, six(".SEQ")), 0);
    ASSERT_EQ(read_seqn(m, sd, text_nams, six(".SEQ")), 0);
    ASSERT_EQ(read_act_vect(m, vect, six(".ACT"), flag), 0);
    m.marklin[1] = 0;

    std::string name = d.path("NEW.ALI");
    const data_set saved = copied_data_set(m, v1, sd, six(".ALI"), text_ali, text_nams, vect);
    // Only the alignment name is given; the names of the other three files are made from it.
    ASSERT_EQ(save_ali_files(saved, name), 0);
    EXPECT_EQ(read_all(d.path("NEW.SEQ")), read_all(fixture("save/EXPECT.SEQ")));
    EXPECT_EQ(read_all(d.path("NEW.ALI")), read_all(fixture("save/EXPECT.ALI")));
    EXPECT_EQ(read_all(d.path("NEW.ACT")), read_all(fixture("save/EXPECT.ACT")));
    // The exposure lines are not part of the loaded records. They are copied from the file beside
    // the alignment the set came from.
    EXPECT_EQ(read_all(d.path("NEW.EXP")), read_all(six(".EXP")));

    // A second save appends the proteins again under the one header.
    ASSERT_EQ(save_ali_files(saved, name), 0);
    std::string ali = read_all(fixture("save/EXPECT.ALI"));
    // The expected text is the first file followed by the same file without its header line.
    EXPECT_EQ(read_all(d.path("NEW.ALI")), ali + ali.substr(ali.find('\n') + 1));
    std::string seq = read_all(fixture("save/EXPECT.SEQ"));
    // Sequence and activity files have no header, so appending simply doubles them.
    EXPECT_EQ(read_all(d.path("NEW.SEQ")), seq + seq);
    std::string act = read_all(fixture("save/EXPECT.ACT"));
    EXPECT_EQ(read_all(d.path("NEW.ACT")), act + act);

    // The saved set loads back: the same lines, names (now padded with blanks) and activities.
    markbl all = select({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    redtxt1 w;
    std::vector<uchar> back;
    ASSERT_EQ(sizali(w, all, name), 0);
    ASSERT_EQ(readali(w, all, back, name), 0);
    EXPECT_EQ(line_of(back, 11, 1), "ACDEFGHIKM\n");
    std::vector<double> act_back;
    ASSERT_EQ(readact(w, all, act_back, d.path("NEW.ACT")), 0);
    EXPECT_DOUBLE_EQ(act_back[0], 1.5);
    // The fourth activity belongs to the second copy of protein 5.
    EXPECT_DOUBLE_EQ(act_back[3], 0.5);
}

TEST(protein_set_files, save_protein_refuses_an_alignment_of_another_width) {
    scratch_dir d;
    markbl m = select({{1, 1}});
    redtxt1 v1;
    seq_dat sd;
    std::vector<uchar> text_ali, text_nams;
    // One protein and one spare value, as read_act_vect would return them.
    std::vector<double> vect = {1.0, 0.0};
    ASSERT_EQ(sizali(v1, m, six(".ALI")), 0);
    ASSERT_EQ(readali(v1, m, text_ali, six(".ALI")), 0);
    const data_set saved = copied_data_set(m, v1, sd, six(".ALI"), text_ali, text_nams, vect);
    // The loaded lines are 10 residues wide. The first header gives another width and the second
    // gives none, and both are refused the same way.
    for (const char* header : {"Seq.file 12\n", "garbage\n"}) {
        SCOPED_TRACE(header);
        d.write("OLD.ALI", header);
        EXPECT_EQ(save_ali_files(saved, d.path("OLD.ALI")), -79);
        EXPECT_EQ(read_all(d.path("OLD.ALI")), header);
        // The check of the old alignment comes before any companion file is created, so a refused
        // save leaves nothing behind.
        EXPECT_FALSE(std::filesystem::exists(d.path("OLD.SEQ")));
    }
    // A target that cannot be written: -1.
    EXPECT_EQ(save_ali_files(saved, d.path("no/such/dir/X.ALI")), -1);
}

TEST(protein_set_files, save_protein_follows_the_case_of_the_chosen_name) {
    scratch_dir d;
    markbl m = select({{1, 1}});
    redtxt1 v1;
    seq_dat sd;
    std::vector<uchar> text_ali, text_nams;
    std::vector<double> vect = {1.0, 0.0};
    ASSERT_EQ(sizali(v1, m, six(".ALI")), 0);
    ASSERT_EQ(readali(v1, m, text_ali, six(".ALI")), 0);
    // An empty file with an upper-case extension beside a lower-case target: the writer must find
    // and use it.
    d.write("mix.SEQ", "");
    ASSERT_EQ(save_ali_files(
                  copied_data_set(m, v1, sd, d.path("none.ali"), text_ali, text_nams, vect),
                  d.path("mix.ali")),
              0);
    EXPECT_TRUE(std::filesystem::exists(d.path("mix.ali")));
    // No activity file existed, so the new one takes the lower case of the chosen name.
    EXPECT_TRUE(std::filesystem::exists(d.path("mix.act")));
    EXPECT_TRUE(std::filesystem::exists(d.path("mix.SEQ"))); // the existing file is appended to
    EXPECT_FALSE(std::filesystem::exists(d.path("mix.seq")));
    EXPECT_FALSE(std::filesystem::exists(d.path("mix.exp"))); // no exposure file to copy
}
