// Tests of the structure loader and its queries: real PDB cuts (1HPV, 1PGA with hydrogens),
// files written here with the record types, alternate locations, insertion codes, models and
// damaged lines real files hold, the atom limit and its message, centring, the neighbourhood
// rules, the one-protein alignment and the range dialog (headless).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/structure.h"
#include "platform/headless.h"

namespace {

const std::string FIX_1HPV = std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb";
const std::string FIX_1PGA = std::string(TESSARIN_TEST_DATA) + "/pdb/1pga_reduce_1-4.pdb";

// One ATOM-style record in the fixed PDB columns.
std::string atom_line(int serial, const char* name4, char alt, const char* res, char chain,
                      int num, char icode, double x, double y, double z,
                      const char* elem = "  ", const char* record = "ATOM  ")
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-6s%5d %-4s%c%-3s %c%4d%c   %8.3f%8.3f%8.3f%6.2f%6.2f          %2s",
                  record, serial, name4, alt, res, chain, num, icode, x, y, z, 1.0, 20.0, elem);
    return buf;
}

// A file in the test's temporary directory; removed with the object.
struct temp_pdb {
    std::string path;
    explicit temp_pdb(const std::string& text, const std::string& name = "t.pdb")
    {
        auto dir = std::filesystem::temp_directory_path() /
                   ("tessarin_structure_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
    }
    ~temp_pdb()
    {
        std::remove(path.c_str());
        // The directory goes with its last file (it stays while another file is in it).
        const auto dir = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (std::filesystem::is_empty(dir, ec)) std::filesystem::remove(dir, ec);
    }
};

std::string lines(const std::vector<std::string>& v, const char* eol = "\n")
{
    std::string s;
    for (const auto& l : v) s += l + eol;
    return s;
}

struct structure_fixture : ::testing::Test {
    void TearDown() override
    {
        free_3d_str();
        structure_set_atom_limit(0);
    }
};

double ca_dist(int r1, int r2)
{
    double x1, y1, z1, x2, y2, z2;
    EXPECT_EQ(read_coord(nullptr, 1, &x1, &y1, &z1, r1), 0);
    EXPECT_EQ(read_coord(nullptr, 1, &x2, &y2, &z2, r2), 0);
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

std::vector<int> neighbours(int filter, double radius, int pos, int len = 100, int max_nom = 100)
{
    std::vector<int> buf(len + 1, -7);
    int n = -1;
    EXPECT_EQ(read_neg(nullptr, filter, radius, pos, buf.data(), len, &n, max_nom), 0);
    EXPECT_EQ(buf[len], -7) << "read past the capacity";
    buf.resize(n < 0 ? 0 : n);
    return buf;
}

} // namespace

using structure = structure_fixture;

// Reference values: tests/factors/site_functions_reference.py (its own parser over the same fixture).
TEST_F(structure, loads_real_cut_of_1hpv_all_heavy_atoms)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    ASSERT_EQ(flag_3d_str(), 1);
    EXPECT_EQ(Len_3str, 231); // ATOM records of residues 1-30; the inhibitor's HETATM not read
    for (int i = 0; i < Len_3str; ++i) {
        EXPECT_GE(N_3str[i], 1);
        EXPECT_LE(N_3str[i], 30);
    }
    // Residue 1 (PRO): N CA C O CB CG CD.
    const char kinds[7] = {3, 1, 4, 5, 2, 6, 6};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(N_3str[i], 1);
        EXPECT_EQ(T_3str[i], kinds[i]) << i;
        EXPECT_EQ(A_3str[i], 'P');
    }
    // Centred: the mean of each coordinate is 0 to single precision.
    double sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < Len_3str; ++i) {
        sx += X_3str[i];
        sy += Y_3str[i];
        sz += Z_3str[i];
    }
    EXPECT_NEAR(sx / Len_3str, 0.0, 1e-4);
    EXPECT_NEAR(sy / Len_3str, 0.0, 1e-4);
    EXPECT_NEAR(sz / Len_3str, 0.0, 1e-4);
    // The first atom moved by the centroid (6.198727, 29.216463, 6.154788).
    EXPECT_NEAR(X_3str[0], 13.120 - 6.198727, 1e-4);
    EXPECT_NEAR(Y_3str[0], 39.003 - 29.216463, 1e-4);
    EXPECT_NEAR(Z_3str[0], 5.159 - 6.154788, 1e-4);
    EXPECT_NEAR(ca_dist(29, 30), 3.822234, 1e-4);
}

TEST_F(structure, ca_filter_keeps_only_ca_atoms)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(T_3str[i], ATOM_CA);
        EXPECT_EQ(N_3str[i], i + 1);
    }
    EXPECT_NEAR(ca_dist(29, 30), 3.822234, 1e-4);
}

// 1PGA with hydrogens added (serial 0): names in column 14 ("HA") and four-character names from
// column 13 ("HG21") are both hydrogens; 36 heavy atoms in residues 1-4.
TEST_F(structure, hydrogens_of_a_reduced_file_are_dropped)
{
    ASSERT_EQ(read_coord_range(FIX_1PGA, 3, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 36);
    ASSERT_EQ(read_coord_range(FIX_1PGA, 1, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 4);
}

TEST_F(structure, range_keeps_residues_inclusive)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 10, 20), 0);
    ASSERT_EQ(Len_3str, 11);
    EXPECT_EQ(N_3str[0], 10);
    EXPECT_EQ(N_3str[10], 20);
}

TEST_F(structure, other_records_load_nothing)
{
    // Every line but the one ATOM holds a CA in the ATOM columns.
    std::vector<std::string> v = {
        "HEADER    TEST",
        atom_line(1, " CA ", ' ', "ALA", 'A', 1, ' ', 1, 2, 3, " C", "HETATM"),
        atom_line(2, " CA ", ' ', "ALA", 'A', 2, ' ', 1, 2, 3, " C", "ANISOU"),
        atom_line(3, " CA ", ' ', "ALA", 'A', 3, ' ', 1, 2, 3, " C", "REMARK"),
        atom_line(4, " CA ", ' ', "ALA", 'A', 4, ' ', 1, 2, 3, " C", "TER   "),
        atom_line(5, " CA ", ' ', "GLY", 'A', 5, ' ', 4, 5, 6, " C"),
        atom_line(6, " CA ", ' ', "ALA", 'A', 6, ' ', 1, 2, 3, " C", "SIGATM"),
    };
    temp_pdb f(lines(v));
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 1);
    EXPECT_EQ(N_3str[0], 5);
    EXPECT_EQ(A_3str[0], 'G');
}

TEST_F(structure, hydrogen_atoms_are_skipped_in_every_mode)
{
    std::vector<std::string> v = {
        atom_line(1, " N  ", ' ', "ALA", 'A', 1, ' ', 0, 0, 0, " N"),
        atom_line(2, " HA ", ' ', "ALA", 'A', 1, ' ', 1, 0, 0, " H"),
        atom_line(3, " CA ", ' ', "ALA", 'A', 1, ' ', 2, 0, 0, " C"),
        atom_line(4, "HB21", ' ', "ALA", 'A', 1, ' ', 3, 0, 0, " H"),
        atom_line(5, " D  ", ' ', "ALA", 'A', 1, ' ', 4, 0, 0, " D"),
        atom_line(6, "1HB ", ' ', "ALA", 'A', 1, ' ', 5, 0, 0, "  "),
    };
    temp_pdb f(lines(v));
    for (int filter : {1, 2, 3}) {
        ASSERT_EQ(read_coord_range(f.path, filter, 0, 25000), 0);
        double x, y, z;
        ASSERT_EQ(read_coord(nullptr, 1, &x, &y, &z, 1), 0);
        if (filter == 1) {
            EXPECT_EQ(Len_3str, 1);
            EXPECT_EQ(T_3str[0], ATOM_CA);
        } else {
            EXPECT_EQ(Len_3str, 2); // N and CA
            EXPECT_NEAR(x - X_3str[0], 2.0, 1e-6);
        }
    }
}

TEST_F(structure, atom_kinds_follow_the_name_columns)
{
    std::vector<std::string> v = {
        atom_line(1, " N  ", ' ', "SER", 'A', 1, ' ', 0, 0, 0),
        atom_line(2, " CA ", ' ', "SER", 'A', 1, ' ', 1, 0, 0),
        atom_line(3, " C  ", ' ', "SER", 'A', 1, ' ', 2, 0, 0),
        atom_line(4, " O  ", ' ', "SER", 'A', 1, ' ', 3, 0, 0),
        atom_line(5, " CB ", ' ', "SER", 'A', 1, ' ', 4, 0, 0),
        atom_line(6, " OG ", ' ', "SER", 'A', 1, ' ', 5, 0, 0),
        atom_line(7, " OXT", ' ', "SER", 'A', 1, ' ', 6, 0, 0),
    };
    temp_pdb f(lines(v));
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 7);
    const char kinds[7] = {3, 1, 4, 5, 2, 6, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(T_3str[i], kinds[i]) << i;
}

TEST_F(structure, first_alternate_location_of_a_residue_is_kept)
{
    std::vector<std::string> v = {
        atom_line(1, " CA ", 'A', "SER", 'A', 1, ' ', 1, 0, 0),
        atom_line(2, " CA ", 'B', "SER", 'A', 1, ' ', 9, 0, 0),
        atom_line(3, " CB ", 'A', "SER", 'A', 1, ' ', 1, 1, 0),
        atom_line(4, " CB ", 'B', "SER", 'A', 1, ' ', 9, 1, 0),
        // A residue whose alternates start with B keeps B.
        atom_line(5, " CA ", 'B', "LYS", 'A', 2, ' ', 4, 0, 0),
        atom_line(6, " CA ", 'A', "LYS", 'A', 2, ' ', 7, 0, 0),
        atom_line(7, " CA ", ' ', "GLY", 'A', 3, ' ', 8, 0, 0),
    };
    temp_pdb f(lines(v));
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 4);
    EXPECT_EQ(N_3str[0], 1);
    EXPECT_EQ(N_3str[1], 1);
    EXPECT_EQ(N_3str[2], 2);
    EXPECT_EQ(N_3str[3], 3);
    EXPECT_NEAR(X_3str[2] - X_3str[0], 3.0, 1e-5);
    // One CA per residue: the CA neighbourhood lists residue 1 once.
    EXPECT_EQ(neighbours(1, 100.0, 1), (std::vector<int>{1, 2, 3}));
}

TEST_F(structure, insertion_codes_read_as_the_residue_number)
{
    std::vector<std::string> v = {
        atom_line(1, " CA ", ' ', "ALA", 'A', 52, ' ', 0, 0, 0),
        atom_line(2, " CA ", ' ', "TRP", 'A', 52, 'A', 5, 0, 0),
        atom_line(3, " CA ", ' ', "CYS", 'A', 53, ' ', 9, 0, 0),
    };
    temp_pdb f(lines(v));
    ASSERT_EQ(read_coord_range(f.path, 1, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 3);
    EXPECT_EQ(N_3str[1], 52);
    double x, y, z;
    ASSERT_EQ(read_coord(nullptr, 1, &x, &y, &z, 52), 0);
    EXPECT_NEAR(x, X_3str[0], 1e-9); // the first CA of residue 52
}

TEST_F(structure, only_the_first_model_is_loaded)
{
    std::vector<std::string> v = {
        "MODEL        1",
        atom_line(1, " CA ", ' ', "ALA", 'A', 1, ' ', 0, 0, 0),
        atom_line(2, " CA ", ' ', "ALA", 'A', 2, ' ', 3.8, 0, 0),
        "ENDMDL",
        "MODEL        2",
        atom_line(1, " CA ", ' ', "ALA", 'A', 1, ' ', 50, 0, 0),
        atom_line(2, " CA ", ' ', "ALA", 'A', 2, ' ', 53.8, 0, 0),
        "ENDMDL",
        "END",
    };
    temp_pdb f(lines(v));
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 2);
    EXPECT_NEAR(ca_dist(1, 2), 3.8, 1e-5);
}

TEST_F(structure, reading_stops_at_end)
{
    std::vector<std::string> v = {
        atom_line(1, " CA ", ' ', "ALA", 'A', 1, ' ', 0, 0, 0),
        "END",
        atom_line(2, " CA ", ' ', "ALA", 'A', 2, ' ', 3.8, 0, 0),
    };
    temp_pdb f(lines(v));
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 1);
}

TEST_F(structure, damaged_lines_never_break_the_reader)
{
    std::string good = atom_line(1, " CA ", ' ', "ALA", 'A', 1, ' ', 1, 2, 3);
    std::string good2 = atom_line(2, " CA ", ' ', "CYS", 'A', 2, ' ', 4, 5, 6);
    std::string garbage = "ATOM";
    for (int i = 0; i < 120; ++i) garbage += static_cast<char>((i * 37 + 11) % 256 ? (i * 37 + 11) % 256 : 1);
    std::vector<std::string> v = {
        "",
        good.substr(0, 40),                                  // cut inside the coordinates
        "ATOM",                                              // record name only
        garbage,                                             // binary junk after ATOM
        atom_line(3, " CA ", ' ', "ALA", 'A', 3, ' ', 1, 2, 3).replace(38, 8, "  abc.de"),
        atom_line(4, " CA ", ' ', "ALA", 'A', 4, ' ', 1, 2, 3).replace(30, 8, "     nan"),
        good + std::string(500, 'x'),                        // over-long line
        std::string(1000, 'A'),
        good2,
    };
    temp_pdb f(lines(v, "\r\n")); // CR LF line ends too
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 2);
    EXPECT_EQ(N_3str[0], 1);
    EXPECT_EQ(N_3str[1], 2);
    EXPECT_EQ(A_3str[1], 'C');
    EXPECT_NEAR(ca_dist(1, 2), std::sqrt(27.0), 1e-5);

    // A file that ends in the middle of a line, and one made of random bytes.
    temp_pdb cut(good2.substr(0, 50));
    ASSERT_EQ(read_coord_range(cut.path, 3, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 0);
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) & 0xFF);
    temp_pdb junk(noise);
    ASSERT_EQ(read_coord_range(junk.path, 3, 0, 25000), 0);
    EXPECT_EQ(flag_3d_str(), 0);
}

TEST_F(structure, a_structure_of_30000_atoms_is_kept_whole)
{
    // Three times the 10,000 atoms a PC could keep.
    std::string text;
    for (int i = 1; i <= 30050; ++i)
        text += atom_line(i % 100000, " CA ", ' ', "ALA", 'A', (i - 1) % 9000 + 1, ' ', i % 97,
                          i % 89, i % 83) + "\n";
    temp_pdb f(text);
    ASSERT_EQ(read_coord_range(f.path, 1, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 30050);
    EXPECT_EQ(N_3str[9999], 1000); // atom 10000 of the file
    EXPECT_EQ(N_3str[30049], 3050); // the last atom
    EXPECT_NEAR(X_3str[30049] - X_3str[0], 30050 % 97 - 1, 1e-4);
}

// Over the atom limit (set small here) the first atoms are loaded and a message names the limit
// and the atoms the file held; the count follows the atom filter and the residue range.
TEST_F(structure, a_structure_over_the_atom_limit_says_so)
{
    std::vector<std::string> v;
    for (int r = 1; r <= 4; ++r) // four residues of N, CA, C
        for (const char* name : {" N  ", " CA ", " C  "})
            v.push_back(atom_line(3 * r, name, ' ', "GLY", 'A', r, ' ', r, 2.0 * r, 0));
    v.push_back(atom_line(99, " CA ", ' ', "GLY", 'A', 9, ' ', 50, 50, 50)); // a 13th atom
    v.push_back("END");
    v.push_back(atom_line(100, " CA ", ' ', "GLY", 'A', 10, ' ', 0, 0, 0)); // after END
    temp_pdb f(lines(v));
    structure_set_atom_limit(5);
    const struct {
        int flag, first, last;
        int len;            // atoms loaded
        const char* notice; // the message, empty when nothing is left out
    } cases[] = {
        {3, 0, 25000, 5,
         "The structure holds 13 atoms; at most 5 can be loaded: the first 5 are kept."},
        {1, 0, 25000, 5, ""}, // 5 CA atoms: exactly the limit
        {3, 2, 3, 5,
         "The structure holds 6 atoms; at most 5 can be loaded: the first 5 are kept."},
        {3, 2, 2, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        ASSERT_EQ(read_coord_range(f.path, c.flag, c.first, c.last), 0);
        ASSERT_EQ(Len_3str, c.len);
        EXPECT_EQ(structure_size_notice(), c.notice);
    }
    // The kept atoms are the first of the file, centred on themselves.
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    EXPECT_EQ(N_3str[4], 2);
    EXPECT_EQ(T_3str[4], ATOM_CA);
    EXPECT_NEAR(X_3str[4] - X_3str[0], 1.0, 1e-6);
    EXPECT_NEAR(X_3str[0] + X_3str[1] + X_3str[2] + X_3str[3] + X_3str[4], 0.0, 1e-5);

    // Loaded from the menu, the message is shown in a box over the screen; the structure stays.
    const std::string dump = f.path + ".screen";
    headless_set_throw_on_out_of_keys(true);
    headless_start("Enter dump:" + dump + " Enter");
    EXPECT_EQ(read_coord_f(f.path, 3), 0);
    headless_set_throw_on_out_of_keys(false);
    std::ifstream in(dump);
    const std::string screen((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::remove(dump.c_str());
    EXPECT_NE(screen.find("The structure holds 13 atoms; at most 5 can be"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("loaded: the first 5 are kept."), std::string::npos) << screen;
    EXPECT_EQ(Len_3str, 5);
    structure_set_atom_limit(0);

    // Under the limit nothing is said.
    headless_start("Enter");
    EXPECT_EQ(read_coord_f(f.path, 3), 0);
    EXPECT_EQ(Len_3str, 13);
    EXPECT_EQ(structure_size_notice(), "");
}

TEST_F(structure, directory_or_pipe_is_no_file)
{
    // Neither is a structure file: a directory holds no atoms to read, and opening a pipe
    // would wait for a writer for ever.
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("tessarin-pdb-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    const std::string fifo = dir + "/PIPE.PDB";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_coord_range(dir, 1, 0, 25000), -1);
    EXPECT_EQ(read_coord_range(fifo, 1, 0, 25000), -1);
    EXPECT_EQ(flag_3d_str(), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(structure, missing_file_or_no_atoms)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 0, 25000), 0);
    ASSERT_EQ(flag_3d_str(), 1);
    EXPECT_EQ(read_coord_range(FIX_1HPV + ".none", 1, 0, 25000), -1);
    EXPECT_EQ(flag_3d_str(), 0); // the old structure was released before opening
    temp_pdb f("HEADER    NOTHING\nEND\n");
    EXPECT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 0);
    EXPECT_EQ(flag_3d_str(), 0);
    double x, y, z;
    EXPECT_EQ(read_coord(nullptr, 1, &x, &y, &z, 1), 1);
    EXPECT_TRUE(neighbours(1, 10.0, 1).empty());
}

TEST(structure_names, residue_names_to_letters)
{
    const struct {
        const char* name;
        char code;
    } table[] = {{"ARG", 'R'}, {"ALA", 'A'}, {"CYS", 'C'}, {"ASP", 'D'}, {"GLU", 'E'}, {"PHE", 'F'},
                 {"GLY", 'G'}, {"HIS", 'H'}, {"HYS", 'H'}, {"ILE", 'I'}, {"LYS", 'K'}, {"LEU", 'L'},
                 {"MET", 'M'}, {"ASN", 'N'}, {"PRO", 'P'}, {"GLN", 'Q'}, {"SER", 'S'}, {"THR", 'T'},
                 {"TRP", 'W'}, {"TYR", 'Y'}, {"VAL", 'V'}, {"his", 'X'}, {"UNK", 'X'}, {"MSE", 'X'},
                 {"  A", 'X'}};
    for (const auto& t : table) {
        char c = 0;
        EXPECT_EQ(SEQ001(t.name, &c), 0);
        EXPECT_EQ(c, t.code) << t.name;
    }
}

TEST_F(structure, representative_atoms)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    double cx, cy, cz, bx, by, bz;
    // Glycine 16 has no CB: filter 2 gives its CA.
    ASSERT_EQ(read_coord(nullptr, 1, &cx, &cy, &cz, 16), 0);
    ASSERT_EQ(read_coord(nullptr, 2, &bx, &by, &bz, 16), 0);
    EXPECT_EQ(cx, bx);
    EXPECT_EQ(cy, by);
    EXPECT_EQ(cz, bz);
    // Residue 1: CB for filter 2 (atom 5 of the file), CA for filters 1 and 3.
    ASSERT_EQ(read_coord(nullptr, 2, &bx, &by, &bz, 1), 0);
    EXPECT_EQ(bx, X_3str[4]);
    ASSERT_EQ(read_coord(nullptr, 3, &cx, &cy, &cz, 1), 0);
    EXPECT_EQ(cx, X_3str[1]);
    EXPECT_EQ(read_coord(nullptr, 4, &cx, &cy, &cz, 1), 1);
    EXPECT_EQ(read_coord(nullptr, 1, &cx, &cy, &cz, 31), 1);
}

// Reference lists: tests/factors/site_functions_reference.py.
TEST_F(structure, neighbourhoods_by_filter)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    EXPECT_EQ(neighbours(1, 0.0, 10), (std::vector<int>{10}));
    EXPECT_EQ(neighbours(1, 6.5, 10), (std::vector<int>{8, 9, 10, 11, 21, 22, 23, 24}));
    EXPECT_EQ(neighbours(3, 4.0, 25), (std::vector<int>{23, 24, 25, 26, 27, 28}));
    EXPECT_TRUE(neighbours(1, 6.5, 31).empty()); // no such residue
    EXPECT_TRUE(neighbours(3, 6.5, 0).empty());
    EXPECT_TRUE(neighbours(5, 6.5, 10).empty()); // unknown filter
    EXPECT_TRUE(neighbours(1, -1.0, 10).empty());
    // Capacity and the largest admissible number.
    EXPECT_EQ(neighbours(1, 6.5, 10, 3), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(neighbours(1, 6.5, 10, 100, 21), (std::vector<int>{8, 9, 10, 11, 21}));
    // Filter 2: CB atoms only, so glycines 16, 17 and 27 are never found; a glycine centre uses
    // the CA rule.
    std::vector<int> cb = neighbours(2, 100.0, 10);
    EXPECT_EQ(cb.size(), 27u);
    for (int r : cb) EXPECT_TRUE(r != 16 && r != 17 && r != 27) << r;
    EXPECT_EQ(neighbours(2, 100.0, 16).size(), 30u);
    EXPECT_EQ(neighbours(2, 0.0, 16), (std::vector<int>{16}));
}

TEST_F(structure, protein_from_structure)
{
    std::vector<std::string> v = {
        atom_line(1, " CA ", ' ', "ALA", 'A', 3, ' ', 0, 0, 0),
        atom_line(2, " CB ", ' ', "ALA", 'A', 3, ' ', 1, 0, 0),
        atom_line(3, " CA ", ' ', "CYS", 'A', 4, ' ', 3.8, 0, 0),
        atom_line(4, " CA ", ' ', "TRP", 'A', 7, ' ', 7.6, 0, 0),
    };
    temp_pdb f(lines(v), "MYPROT.PDB");
    ASSERT_EQ(read_coord_range(f.path, 3, 0, 25000), 0);
    data_set ds;
    redtxt1& v1 = ds.v1;
    markbl& mr = ds.m;
    seq_dat& sd = ds.sd;
    std::vector<double>& action = ds.action;
    std::vector<double>& vect = ds.vect;
    std::vector<uchar>& text = ds.text_ali;
    std::vector<uchar>& names = ds.text_nams;
    uchar& fa = ds.flag_ali;
    uchar& fc = ds.flag_act;
    uchar& fn = ds.flag_nams;
    uchar& fv = ds.flag_vect;
    ds.path_3str = "/some/dir/MYPROT.PDB";
    ds.path_prog = "/prog/";
    ASSERT_EQ(read_seq_from_3d(ds), 0);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 7), "--AC--W");
    EXPECT_EQ(v1.nstrf, 1);
    EXPECT_EQ(v1.colf, 7);
    EXPECT_EQ(v1.size, 7u);
    EXPECT_EQ(sd.colf, 9);
    EXPECT_EQ(sd.size, 9u);
    EXPECT_EQ(mr.marklin[0], 1);
    EXPECT_EQ(mr.marklin1[0], 1);
    EXPECT_EQ(mr.curmlin, 1);
    ASSERT_GE(names.size(), 29u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(names.data())), "MYPROT");
    EXPECT_EQ(names[7], '\n');
    EXPECT_EQ(names[8], '\n');
    ASSERT_GE(action.size(), 1u);
    EXPECT_EQ(action[0], 0.0);
    EXPECT_EQ(vect[0], 0.0);
    EXPECT_EQ(fa + fc + fn + fv, 4);
    // With data already loaded nothing is built.
    ds.path_3str = "x.pdb";
    EXPECT_EQ(read_seq_from_3d(ds), -1);
    // Without a structure there is nothing to do.
    free_3d_str();
    fa = fc = fn = fv = 0;
    EXPECT_EQ(read_seq_from_3d(ds), 0);
    EXPECT_EQ(fa, 0);
}

TEST_F(structure, set_from_memory_is_not_centred)
{
    const float x[3] = {10, 13.8f, 17.6f}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
    const int num[3] = {1, 2, 3};
    const char aa[3] = {'A', 'C', 'D'}, kind[3] = {1, 1, 1};
    ASSERT_EQ(set_3d_str(3, x, y, z, num, aa, kind), 0);
    EXPECT_EQ(flag_3d_str(), 1);
    double px, py, pz;
    ASSERT_EQ(read_coord(nullptr, 1, &px, &py, &pz, 2), 0);
    EXPECT_FLOAT_EQ(px, 13.8f);
    EXPECT_EQ(neighbours(1, 3.81, 2), (std::vector<int>{1, 2, 3}));
}

// The range dialog through the headless front end: the chooser, the two number fields.
TEST_F(structure, range_dialog)
{
    headless_set_throw_on_out_of_keys(true);
    const struct {
        const char* keys;
        int len; // atoms loaded afterwards; -1: the structure loaded before stays
    } cases[] = {
        {"Esc", -1},                         // chooser abandoned
        {"Enter", 30},                       // "Complete str."
        {"Right Enter \"10\" Enter \"20\" Enter", 11}, // " Part   " 10..20
        {"Right Enter Enter", -1},           // empty start number
        {"Right Enter \"10\" Enter Esc", -1}, // end number abandoned
    };
    for (const auto& c : cases) {
        ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 1, 2), 0); // the structure "loaded before"
        headless_start(c.keys);
        EXPECT_EQ(read_coord_f(FIX_1HPV, 1), 0) << c.keys;
        EXPECT_EQ(Len_3str, c.len < 0 ? 2 : c.len) << c.keys;
    }
    // The wait box and the dialogs leave the screen as it was.
    headless_start("Enter");
    std::string before = headless_dump_text();
    EXPECT_EQ(read_coord_f(FIX_1HPV, 1), 0);
    EXPECT_EQ(headless_dump_text(), before);
    headless_start("Enter");
    EXPECT_EQ(read_coord_f(FIX_1HPV + ".none", 1), -1);
    EXPECT_EQ(flag_3d_str(), 0);
}

namespace {

// The neighbourhood rules written the plain way, over the arrays themselves.
std::vector<int> plain_neighbours(int filter, double r, int pos, int len, int max_nom)
{
    std::vector<int> out;
    auto d = [](int a, int b) {
        double dx = double(X_3str[a]) - X_3str[b], dy = double(Y_3str[a]) - Y_3str[b],
               dz = double(Z_3str[a]) - Z_3str[b];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    auto first = [](int num, int kind) {
        for (int i = 0; i < Len_3str; ++i)
            if (N_3str[i] == num && (kind == 0 || T_3str[i] == kind)) return i;
        return -1;
    };
    auto ok = [&](int num) { return num >= 1 && num <= max_nom; };
    if (filter == 1 || filter == 2) {
        int kind = ATOM_CA, c = -1;
        if (filter == 2 && (c = first(pos, ATOM_CB)) >= 0) kind = ATOM_CB;
        if (c < 0) c = first(pos, ATOM_CA);
        if (c < 0) return out;
        for (int i = 0; i < Len_3str && (int)out.size() < len; ++i)
            if (T_3str[i] == kind && ok(N_3str[i]) && d(c, i) <= r) out.push_back(N_3str[i]);
    } else if (filter == 3) {
        int s = first(pos, 0);
        if (s < 0) return out;
        for (int a = s; a < Len_3str && N_3str[a] == pos; ++a)
            for (int i = 0; i < Len_3str && (int)out.size() < len; ++i) {
                bool listed = false;
                for (int v : out) listed |= v == N_3str[i];
                if (!listed && ok(N_3str[i]) && d(a, i) <= r) out.push_back(N_3str[i]);
            }
    }
    return out;
}

void compare_with_plain_rule(const char* what)
{
    for (int filter : {1, 2, 3})
        for (double r : {0.0, 3.5, 5.0, 8.0, 12.0})
            for (int pos = 0; pos <= 31; ++pos) {
                int len = pos % 3 == 0 ? 4 : 100, max_nom = pos % 5 == 0 ? 20 : 100;
                EXPECT_EQ(neighbours(filter, r, pos, len, max_nom),
                          plain_neighbours(filter, r, pos, len, max_nom))
                    << what << " filter " << filter << " radius " << r << " residue " << pos;
            }
}

} // namespace

// The query passes over residues that cannot reach the cutoff; it must still give exactly what
// the plain rule gives, also after the viewer has turned the molecule in place.
TEST_F(structure, neighbourhoods_match_the_plain_rule)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    compare_with_plain_rule("as loaded");
    const double c = std::cos(0.7), s = std::sin(0.7);
    for (int i = 0; i < Len_3str; ++i) {
        double x = X_3str[i], y = Y_3str[i], z = Z_3str[i];
        X_3str[i] = static_cast<float>(c * x - s * z);
        Z_3str[i] = static_cast<float>(s * x + c * z);
        Y_3str[i] = static_cast<float>(y);
    }
    compare_with_plain_rule("turned");
    // Residue numbers too far apart for the residue index: the queries scan the atoms.
    const float x[3] = {0, 1, 2}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
    const int num[3] = {-300000, 5, 300000};
    const char aa[3] = {'A', 'A', 'A'}, kind[3] = {1, 1, 1};
    ASSERT_EQ(set_3d_str(3, x, y, z, num, aa, kind), 0);
    EXPECT_EQ(neighbours(1, 10, 5), (std::vector<int>{5}));
    EXPECT_EQ(neighbours(1, 10, 5, 10, 400000), (std::vector<int>{5, 300000}));
    double px, py, pz;
    EXPECT_EQ(read_coord(nullptr, 1, &px, &py, &pz, 300000), 0);
    EXPECT_EQ(px, 2.0);
}

// The whole 1HPV entry of the example data set: two chains numbered 1-99, the inhibitor and
// waters as HETATM records, TER between the chains (counts by awk over the ATOM records).
TEST_F(structure, loads_the_example_structure)
{
    const std::string path = std::string(TESSARIN_SOURCE_DIR) + "/examples/1HPV.PDB";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no example structure";
    ASSERT_EQ(read_coord_range(path, 3, 0, 25000), 0);
    EXPECT_EQ(Len_3str, 1516);
    ASSERT_EQ(read_coord_range(path, 1, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 198);
    EXPECT_EQ(N_3str[98], 99);
    EXPECT_EQ(N_3str[99], 1); // chain B starts again at 1
    // The centre is chain A's CA 25; the CAs within 7 A lie in both chains (distances by a
    // separate script over the file: A 23-28 and 84-86, then B 25 at 6.54, B 26, B 27).
    EXPECT_EQ(neighbours(1, 7.0, 25),
              (std::vector<int>{23, 24, 25, 26, 27, 28, 84, 85, 86, 25, 26, 27}));
}
