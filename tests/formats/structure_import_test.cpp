// mmCIF importer: a structure written as mmCIF from a PDB fixture comes back as PDB records with
// the same atoms in the columns the structure loader reads; syntax and table faults are refused
// with their line.
#include <gtest/gtest.h>

#include "data/text_files.h"
#include "formats/structure_import.h"
#include "import_test_support.h"

namespace {

// The ATOM records of a PDB text.
std::vector<std::string> atoms(const std::string &pdb) {
    std::vector<std::string> out;
    text_lines tl{pdb};
    std::string_view line;
    // The line is a view into the text, so each match is copied into a string of its own. HETATM
    // records are passed over.
    while (next_line(tl, line))
        if (line.substr(0, 4) == "ATOM") out.emplace_back(line);
    return out;
}

// Takes PDB column numbers, counted from 1 with both ends included: columns 31 to 38 become
// substr(30, 8). The record must reach at least to column from - 1, or substr throws.
std::string field(const std::string &rec, std::size_t from, std::size_t to) {
    return std::string(trim_blanks(std::string_view(rec).substr(from - 1, to - from + 1)));
}

// The mmCIF form of PDB ATOM records, tags in the order the PDB writes the fields.
std::string as_mmcif(const std::vector<std::string> &recs) {
    // The tags must stay in step with the values appended below, because a loop row has no names
    // of its own.
    std::string t = "data_1HPV\n#\n_entry.id 1HPV\n#\nloop_\n_atom_site.group_PDB\n_atom_site.id\n"
                    "_atom_site.type_symbol\n_atom_site.label_atom_id\n_atom_site.label_alt_id\n"
                    "_atom_site.label_comp_id\n_atom_site.auth_asym_id\n_atom_site.auth_seq_id\n"
                    "_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
                    "_atom_site.Cartn_z\n_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n"
                    "_atom_site.pdbx_PDB_model_num\n";
    for (const auto &r : recs) {
        // The first letter of the name serves as the element symbol, which holds for one-letter
        // elements: "CA" gives C.
        const std::string name = field(r, 13, 16);
        // Every tag needs a word in each row, so the alternate location and insertion code get the
        // mmCIF placeholders "." and "?". A blank PDB field would move the later values one tag to
        // the left. The closing 1 is the model number.
        t += "ATOM " + field(r, 7, 11) + " " + name.substr(0, 1) + " " + name + " . " +
             field(r, 18, 20) + " " + field(r, 22, 22) + " " + field(r, 23, 26) + " ? " +
             field(r, 31, 38) + " " + field(r, 39, 46) + " " + field(r, 47, 54) + " " +
             field(r, 55, 60) + " " + field(r, 61, 66) + " 1\n";
    }
    return t + "#\n";
}

TEST(StructureImport, AtomsComeBackInTheLoadersColumns) {
    const auto recs = atoms(read_all(fixture("pdb/1hpv_a1-30.pdb")));
    // Makes sure that the fixture really supplies atoms, since two empty lists would also compare
    // equal.
    ASSERT_GT(recs.size(), 200u);
    scratch_dir d;
    // A second model must be left out.
    std::string cif = as_mmcif(recs);
    // The text ends with "#\n", so size - 2 places this row just before the closing mark, as the
    // last row of the loop. Its final 2 is the model number; if the atom were kept, the count
    // check below would find one record too many.
    cif.insert(cif.size() - 2, "ATOM 9999 C CA . GLY A 99 ? 1.0 2.0 3.0 1.00 0.00 2\n");
    const std::string in = d.write("1hpv.cif", cif);
    const import_run r = run_import_args({"structure", in, d.path("1HPV.PDB")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto got = atoms(read_all(d.path("1HPV.PDB")));
    ASSERT_EQ(got.size(), recs.size());
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE(recs[i]);
        // Atom name with its justification (column 14 holds the first letter of one-letter
        // elements), residue name, chain, residue number and the three coordinates.
        EXPECT_EQ(got[i].substr(12, 4), recs[i].substr(12, 4));
        // Ten characters from offset 17 are columns 18 to 27, which take in the insertion code as
        // well. Atom serial numbers are not compared.
        EXPECT_EQ(got[i].substr(17, 10), recs[i].substr(17, 10));
        EXPECT_EQ(got[i].substr(30, 24), recs[i].substr(30, 24));
    }
}

TEST(StructureImport, MalformedFilesAreRefusedWithTheirLine) {
    const std::string head = "data_x\nloop_\n_atom_site.id\n_atom_site.label_atom_id\n"
                             "_atom_site.label_comp_id\n_atom_site.auth_asym_id\n"
                             "_atom_site.auth_seq_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
                             "_atom_site.Cartn_z\n";
    const struct {
        std::string text;
        long line;
        const char *what;
    } cases[] = {
        {head + "1 CA ALA A 1 1.0 2.0\n", 2, "Wrong number of values"},
        {"data_x\n_cell.length_a 1\n_cell.length_a 2\n", 3, "duplicate tag"},
        {"data_x\n_entry.id 1\n", 0, "no atom_site table"},
        {"data_x\nloop_\n_atom_site.id\n_atom_site.Cartn_x\n1 2\n", 2, "has no Cartn_y"},
        {head + "1 CA ALA A 1 1.0 2.0 3.0\n2 CA GLY A 2 1.0\n? 3.0\n", 13, "coordinate y '?'"},
        {head + "1 CA ALA A x1 1.0 2.0 3.0\n", 11, "residue number 'x1'"},
        {head + "1 CA ALA A 10000 1.0 2.0 3.0\n", 11, "does not fit"},
        {head + "1 CA ALA A 1 1.0 2.0 12345.0\n", 11, "12345.0 does not fit"},
        {head + "1 CA ALA AB 1 1.0 2.0 3.0\n", 11, "chain name 'AB'"},
        {head + "1 CALPHA ALA A 1 1.0 2.0 3.0\n", 11, "atom name 'CALPHA'"},
        {head, 2, "holds no atom"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A refused file must leave the caller's text alone, which the preset word shows.
        std::string pdb = "kept";
        import_fault f;
        EXPECT_EQ(mmcif_to_pdb("s.cif", c.text, pdb, f), IMPORT_MALFORMED);
        EXPECT_EQ(f.file, "s.cif");
        EXPECT_EQ(f.line, c.line);
        EXPECT_NE(f.what.find(c.what), std::string::npos) << f.what;
        EXPECT_EQ(pdb, "kept");
    }
}

// The exit status tells the outcomes apart: 0 for success, 1 for work that failed on its files, 2
// for a command line that cannot be understood.
TEST(ImportCommand, UsageVersionAndExistingOutputs) {
    import_run r = run_import_args({"--version"});
    EXPECT_EQ(r.status, 0);
    // Only the 16 characters of the name and its blank are compared, so a new version number does
    // not break the test.
    EXPECT_EQ(r.out.substr(0, 16), "tessarin-import ");
    r = run_import_args({"--help"});
    EXPECT_NE(r.out.find("Usage: tessarin-import KIND"), std::string::npos);
    // In turn: no arguments, an unknown kind, a missing output name, an unknown rule, an unknown
    // option and an unknown format. Each must end with the hint to the help text.
    for (const std::vector<std::string> &bad :
         {std::vector<std::string>{}, {"pictures", "a", "b"}, {"alignment", "a"},
          {"matrix", "--rule", "odd", "a", "b"}, {"alignment", "--colour", "a", "b"},
          {"alignment", "--format", "nexus", "a", "b"}}) {
        r = run_import_args(bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Try 'tessarin-import --help'"), std::string::npos);
    }
    scratch_dir d;
    const std::string in = d.write("a.fasta", ">a\nAC\n");
    const std::string old = d.write("A.ALI", "old");
    // Without --force an existing output stops the run before anything is written: the old text
    // stays and the companion A.SEQ is not created.
    r = run_import_args({"alignment", in, old});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("exists already"), std::string::npos);
    EXPECT_EQ(read_all(old), "old");
    EXPECT_FALSE(file_exists(d.path("A.SEQ")));
    // With --force the same command replaces the old file and also writes A.SEQ, named after the
    // output, with the sequence name from the FASTA header.
    r = run_import_args({"alignment", "--force", in, old});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_all(old), "Seq.file 2\nAC\n");
    EXPECT_EQ(read_all(d.path("A.SEQ")), "DE a\n//\n");
    r = run_import_args({"alignment", d.path("missing.fasta"), d.path("B.ALI")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.fasta: cannot be read"), std::string::npos);
}

} // namespace

namespace {

// Blanks and tabs separate words, and those at the ends of the line add none. Quotes keep blanks
// inside one word, and an empty pair gives an empty word, so an argument can be passed as empty.
TEST(ImportCommand, TypedLinesAndTheOutcomeBox) {
    const struct {
        const char *line;
        std::vector<std::string> words;
    } cases[] = {{"  alignment  a.fasta\tB.ALI ", {"alignment", "a.fasta", "B.ALI"}},
                 {"activity --column \"LPV fold\" t.csv S.ALI", {"activity", "--column", "LPV fold", "t.csv", "S.ALI"}},
                 {"x \"\"", {"x", ""}},
                 {"", {}}};
    for (const auto &c : cases) EXPECT_EQ(import_words(c.line), c.words) << c.line;
    // Each line of the output is put on a box line of its own starting with "\n\r ", and the final
    // newline adds no empty line.
    EXPECT_EQ(import_box_text(0, "2 sequences\nwritten: A.ALI\n", ""),
              "O'K Boss !\n\r 2 sequences\n\r written: A.ALI");
    const std::string err = "tessarin-import: /data/sets/input.fasta:12: sequence 'b' has 2 columns, "
                            "'a' has 3\n";
    // The program name is cut off and the long message is broken at a blank. The first piece has
    // 45 characters; the next word would have made it 54.
    EXPECT_EQ(import_box_text(1, "", err),
              "ERROR \n\r /data/sets/input.fasta:12: sequence 'b' has 2\n\r columns, 'a' has 3");
    // Status 2 gets the same heading as status 1, and the hint about --help is dropped from the
    // box.
    EXPECT_EQ(import_box_text(2, "", "tessarin-import: unknown kind 'x'\nTry 'tessarin-import --help'.\n"),
              "ERROR \n\r unknown kind 'x'");
}

} // namespace
