// Alignment importers: the bundled HIV-1 protease set written in each outside format (from the
// formats' descriptions) comes back as the same ".ALI" and ".SEQ" files; gap characters and
// letter case; every malformed case refused with its line and nothing written.
#include <gtest/gtest.h>

#include "data/text_files.h"
#include "formats/alignment_import.h"
#include "import_test_support.h"

namespace {

// A sequence's name and its aligned row share one index. The writers below take the set's width
// from rows[0] alone, so they need at least one row and rows of equal length.
struct example_set {
    std::vector<std::string> names, rows;
};

// Takes the rows from the ".ALI" lines after the header and the names from the "DE" lines of the
// ".SEQ" file. The two files are joined only by order: the n-th "DE" line names the n-th row.
example_set hiv_set() {
    example_set s;
    const std::string ali = example("HIVPR.ALI"), seq = example("HIVPR.SEQ");
    text_lines tl{ali};
    std::string_view line;
    next_line(tl, line); // header
    while (next_line(tl, line))
        if (!line.empty()) s.rows.emplace_back(line);
    text_lines ts{seq};
    // The name starts at offset 3, past "DE" and one separator, and keeps its inner blanks; word()
    // cuts it later for the formats that need that.
    while (next_line(ts, line))
        if (line.substr(0, 2) == "DE") s.names.emplace_back(line.substr(3));
    return s;
}

// First word of a name: the formats other than FASTA end a name at the first blank.
std::string word(const std::string &name) { return name.substr(0, name.find(' ')); }

// Writes one sequence after another, wrapped at 60 columns, so a row of 99 columns becomes lines
// of 60 and 39. The header carries the whole name, which is why only this format can give back the
// original ".SEQ" file.
std::string as_fasta(const example_set &s) {
    std::string t;
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        t += ">" + s.names[i] + "\n";
        for (std::size_t c = 0; c < s.rows[i].size(); c += 60) t += s.rows[i].substr(c, 60) + "\n";
    }
    return t;
}

// Writes interleaved blocks of 60 columns, with the name padded to 16 characters, a running column
// count after the residues and a line of '*' under each block. The importer has to drop both the
// count and the '*' line to get the rows back.
std::string as_clustal(const example_set &s) {
    std::string t = "CLUSTAL W (1.83) multiple sequence alignment\n\n\n";
    const std::size_t w = s.rows[0].size();
    for (std::size_t c = 0; c < w; c += 60) {
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            std::string n = word(s.names[i]);
            // resize also shortens: a word of 16 characters or more would leave no blank before
            // the residues.
            n.resize(16, ' ');
            // The trailing number is the last column of the block, gaps included: for a width of
            // 99 it is 60, then 99.
            t += n + s.rows[i].substr(c, 60) + " " + std::to_string(std::min(w, c + 60)) + "\n";
        }
        t += std::string(16, ' ') + std::string(std::min<std::size_t>(60, w - c), '*') + "\n\n";
    }
    return t;
}

// Writes blocks of 50 columns, mixing "#=GS" and "#=GC" annotation lines with the sequence lines,
// so the import has to pass over them wherever they stand. A sequence line must be exactly two
// words, name and residues, and the closing "//" is required; the malformed cases below check
// both.
std::string as_stockholm(const example_set &s) {
    std::string t = "# STOCKHOLM 1.0\n#=GF ID HIVPR\n\n";
    const std::size_t w = s.rows[0].size();
    for (std::size_t c = 0; c < w; c += 50) {
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            t += "#=GS " + word(s.names[i]) + " DE isolate\n";
            t += word(s.names[i]) + "   " + s.rows[i].substr(c, 50) + "\n";
        }
        t += "#=GC SS_cons " + std::string(std::min<std::size_t>(50, w - c), '.') + "\n\n";
    }
    return t + "//\n";
}

// Declares each name with its length, then "//", then blocks of 50 columns split into groups of
// ten. A row has to be joined across the blanks within a line as well as across blocks.
std::string as_msf(const example_set &s) {
    const std::size_t w = s.rows[0].size();
    std::string t = "!!AA_MULTIPLE_ALIGNMENT 1.0\n\n hivpr.msf  MSF: " + std::to_string(w) +
                    "  Type: P  Check: 0 ..\n\n";
    for (const auto &n : s.names)
        t += " Name: " + word(n) + "  Len: " + std::to_string(w) + "  Check: 0  Weight: 1.00\n";
    t += "\n//\n\n";
    for (std::size_t c = 0; c < w; c += 50) {
        // A line holding only the block's first column, 1, then 51 and so on; it must not be taken
        // for a sequence.
        t += "           " + std::to_string(c + 1) + "\n";
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            std::string n = word(s.names[i]);
            n.resize(12, ' ');
            t += n;
            // The last group is cut at the row's end: with a width of 99, the block from column
            // offset 50 ends with a group of 9 starting at offset 90.
            for (std::size_t k = c; k < std::min(w, c + 50); k += 10)
                t += " " + s.rows[i].substr(k, std::min<std::size_t>(10, std::min(w, c + 50) - k));
            t += "\n";
        }
        t += "\n";
    }
    return t;
}

// Runs the whole command on the same set in four formats and compares the written files byte for
// byte, so a lost column, a changed gap or a reordered sequence fails.
TEST(AlignmentImport, ExampleSetComesBackFromEveryFormat) {
    const example_set s = hiv_set();
    ASSERT_EQ(s.rows.size(), 400u);
    std::string words_seq;
    // The formats that end a name at a blank can only give back its first word, so their expected
    // ".SEQ" text is built from those words.
    for (const auto &n : s.names) words_seq += "DE " + word(n) + "\n//\n";
    const struct {
        const char *name, *format;
        std::string text;
        bool whole_names;
    } cases[] = {{"hiv.fasta", "fasta", as_fasta(s), true},
                 {"hiv.aln", "clustal", as_clustal(s), false},
                 {"hiv.sto", "stockholm", as_stockholm(s), false},
                 {"hiv.msf", "msf", as_msf(s), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        // A fresh directory for each format, so output left by the previous one cannot satisfy the
        // comparison.
        scratch_dir d;
        const std::string in = d.write(c.name, c.text);
        // The command below gets no format option, so it depends on the format being recognised;
        // checking the guess separately shows which step failed.
        EXPECT_EQ(guess_alignment_format(c.text), alignment_format_named(c.format));
        const import_run r = run_import_args({"alignment", in, d.path("HIV.ALI")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_all(d.path("HIV.ALI")), example("HIVPR.ALI"));
        EXPECT_EQ(read_all(d.path("HIV.SEQ")), c.whole_names ? example("HIVPR.SEQ") : words_seq);
    }
}

// '.', '~' and '-' all come back as '-', and letter case is kept. In the Stockholm case, row a is
// "ac.." followed by "-Y", which joins to "ac---Y".
TEST(AlignmentImport, GapCharactersAndCase) {
    const struct {
        alignment_format format;
        const char *text;
        std::vector<std::string> rows;
    } cases[] = {
        {alignment_format::fasta, ">a one\nAC-d\n\n>b\nA.~Y\n", {"AC-d", "A--Y"}},
        {alignment_format::stockholm, "# STOCKHOLM 1.0\na ac..\nb AC-G\na -Y\nb .W\n//\n",
         {"ac---Y", "AC-G-W"}},
        {alignment_format::msf,
         "x MSF: 4 ..\n Name: a Len: 4\n Name: b Len: 4\n//\n 1 4\na AC~.\nb ..YW\n",
         {"AC--", "--YW"}},
        {alignment_format::clustal, "CLUSTAL\n\na  AC-\nb  G.Y\n   *  \n\na  W\nb  K\n",
         {"AC-W", "G-YK"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        imported_alignment a;
        import_fault f;
        ASSERT_EQ(read_alignment("in", c.text, c.format, a, f), 0) << fault_text(f);
        EXPECT_EQ(a.rows, c.rows);
    }
    // Blanks at the end of a FASTA name are dropped, while those inside it stay.
    imported_alignment a;
    import_fault f;
    ASSERT_EQ(read_alignment("in", ">first protein  \nAC\n", alignment_format::fasta, a, f), 0);
    EXPECT_EQ(a.names, std::vector<std::string>{"first protein"});
}

TEST(AlignmentImport, MalformedFilesAreRefusedWithTheirLine) {
    const struct {
        alignment_format format;
        const char *text;
        // Counted from 1; 0 means the fault belongs to the text as a whole, as with empty input or
        // an unrecognised format.
        long line;
        const char *what;
    } cases[] = {
        {alignment_format::fasta, "", 0, "no sequence"},
        {alignment_format::fasta, "ACD\n>a\nACD\n", 1, "before the first"},
        {alignment_format::fasta, ">a\nACD\n>\nACD\n", 3, "without a name"},
        {alignment_format::fasta, ">a\nACD\n>b\nAC1\n", 4, "'1' at column 3"},
        {alignment_format::fasta, ">a\nACD\n>b\nAC\n", 3, "has 2 columns"},
        {alignment_format::fasta, ">a\nACD\n>b\n", 3, "no residues"},
        {alignment_format::clustal, "MUSCLE\n\na AC\n", 1, "CLUSTAL header"},
        {alignment_format::clustal, "CLUSTAL\n\na AC\na AC\n", 4, "twice in one block"},
        {alignment_format::clustal, "CLUSTAL\n\na AC\nb AC\n\nb AC\na AC\n", 6, "first block has 'a'"},
        {alignment_format::clustal, "CLUSTAL\n\na AC\nb AC\n\na AC\n\n", 6, "block has 1"},
        {alignment_format::clustal, "CLUSTAL\n\na AC\nb\n", 4, "followed by no residues"},
        {alignment_format::clustal, "CLUSTAL\n\na AC\nb A*\n", 4, "'*' at column 4"},
        {alignment_format::stockholm, "a AC\n//\n", 1, "STOCKHOLM"},
        {alignment_format::stockholm, "# STOCKHOLM 1.0\na AC\n", 2, "'//'"},
        {alignment_format::stockholm, "# STOCKHOLM 1.0\na A C\n//\n", 2, "found 3 words"},
        {alignment_format::stockholm, "# STOCKHOLM 1.0\na AC\nb A\n//\n", 3, "has 1 columns"},
        {alignment_format::msf, " Name: a Len: 2\na AC\n", 2, "no '//'"},
        {alignment_format::msf, "x MSF: 2\n//\na AC\n", 2, "declares no sequence"},
        {alignment_format::msf, " Name: a Len: 2\n Name: a Len: 2\n//\n", 2, "declared twice"},
        {alignment_format::msf, " Name: a Check: 1\n//\n", 1, "no 'Len:'"},
        {alignment_format::msf, " Name: a Len: x2\n//\n", 1, "positive whole number"},
        {alignment_format::msf, " Name: a Len: 1588888888888888888888888\n//\n", 1,
         "positive whole number"},
        {alignment_format::msf, " Name: a Len: 2\n//\nb AC\n", 3, "not among the declared"},
        {alignment_format::msf, " Name: a Len: 3\n//\na AC\n", 1, "its 'Len:' says 3"},
        {alignment_format::unknown, "hello\n", 0, "no alignment format"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        imported_alignment a;
        // Filled beforehand to show that a refused read leaves the caller's names as they were.
        a.names = {"kept"};
        import_fault f;
        EXPECT_EQ(read_alignment("in.txt", c.text, c.format, a, f), IMPORT_MALFORMED);
        EXPECT_EQ(f.file, "in.txt");
        EXPECT_EQ(f.line, c.line);
        EXPECT_NE(f.what.find(c.what), std::string::npos) << f.what;
        EXPECT_EQ(a.names, std::vector<std::string>{"kept"});
    }
}

// The fault appears only after the first sequence has been read in full, so this also shows that
// no partial output is left behind.
TEST(AlignmentImport, RefusedImportWritesNothing) {
    scratch_dir d;
    const std::string in = d.write("bad.fasta", ">a\nACD\n>b\nAC\n");
    const import_run r = run_import_args({"alignment", in, d.path("OUT.ALI")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.fasta:3: sequence 'b' has 2 columns"), std::string::npos) << r.err;
    // The one file is the input itself; neither an ".ALI" nor a ".SEQ" file has joined it.
    EXPECT_EQ(files_in(d), 1u);
}

// Calls alignment_files directly, without a file to parse. A name of 147 characters is one past
// the limit and is refused with the alignment text still empty, while large counts and widths are
// accepted.
TEST(AlignmentImport, SetsBeyondTheDataSetFilesAreRefused) {
    imported_alignment many;
    for (int i = 0; i < 5000; ++i) {
        many.names.push_back("p" + std::to_string(i));
        many.rows.push_back("ACD");
    }
    imported_alignment long_name{{std::string(147, 'n')}, {"ACD"}};
    const std::pair<const imported_alignment *, const char *> cases[] = {
        {&long_name, "longer than 146"}};
    for (const auto &[a, what] : cases) {
        std::string ali, seq;
        import_fault f;
        EXPECT_EQ(alignment_files("in", *a, ali, seq, f), IMPORT_MALFORMED);
        EXPECT_NE(f.what.find(what), std::string::npos) << f.what;
        EXPECT_TRUE(ali.empty());
    }
    // 5,000 sequences, far past the 400 of a PC, make a data set.
    std::string ali, seq;
    import_fault f;
    EXPECT_EQ(alignment_files("in", many, ali, seq, f), 0);
    // The header gives the column count, 3, not the number of sequences. "Seq.file 3" with its
    // newline is 11 characters and the first row 4, so the 16th is the start of the second row.
    EXPECT_EQ(ali.substr(0, 16), "Seq.file 3\nACD\nA");
    // A row of 60,000 residues, more than a PC's alignment file held, is a data set now.
    imported_alignment wide{{"a"}, {std::string(60000, 'A')}};
    EXPECT_EQ(alignment_files("in", wide, ali, seq, f), 0);
    // 15 characters of header with its newline, then 60,000 residues and a newline. The string
    // still held the previous set, so the exact size also shows that the text is replaced, not
    // appended to.
    EXPECT_EQ(ali.size(), 15u + 60001u);
}

} // namespace
