// Argument handling of `tessarin-import` and the glue from each importer to its output files.
// Leans on the importers of this folder and the data readers' companion-file names.
#include "formats/import_command.h"

#include <cmath>
#include <sstream>

#include "data/text_files.h"
#include "formats/alignment_import.h"
#include "formats/import_text.h"
#include "formats/matrix_import.h"
#include "formats/scale_import.h"
#include "formats/structure_import.h"
#include "formats/table_import.h"
#include "platform/program_version.h"

// Turns a command line into converted files in two stages. run_import sorts the words into an
// options value, and run_kind checks it, calls the importers of that kind and gathers the finished
// texts in memory. write_outputs comes last, so input refused before it leaves nothing written.
// Messages are appended to the caller's out and err strings, and the status is 0 when done, 1 for
// refused input or output and 2 for wrong usage. import_words splits one line into such arguments,
// and import_box_text cuts the messages down to a few short lines.
std::string import_usage() {
    return "Usage: tessarin-import KIND [OPTIONS] INPUT... OUTPUT\n"
           "Converts other programs' files into Tessarin's own.\n"
           "\n"
           "  alignment [--format fasta|clustal|stockholm|msf] INPUT SET.ALI\n"
           "        an aligned FASTA, Clustal, Stockholm or MSF file into SET.ALI and SET.SEQ\n"
           "  activity --column NAME [--name-column NAME] [--log10] TABLE SET.ALI\n"
           "        a column of a CSV or TSV table into SET.ACT, rows matched to the names\n"
           "        of SET.SEQ\n"
           "  groups --column NAME [--cutoffs V1,V2,...] [--name-column NAME] [--log10]\n"
           "         TABLE SET.ALI\n"
           "        groups 1 to 8 from a column of group numbers, or from values and\n"
           "        ascending cut-offs, into SET.GRP (one line per protein: group, name)\n"
           "  scales AAINDEX1 KEY... OUTPUT.PPT\n"
           "        AAindex1 entries by accession (KYTJ820101) or by a word of their\n"
           "        description into a property scale file\n"
           "  matrix --rule identity|positive|scaled [--gap VALUE] INPUT OUTPUT.MAT\n"
           "        an NCBI/EMBOSS substitution matrix into a 21 x 21 similarity matrix;\n"
           "        the gap row and column hold VALUE (default 0)\n"
           "  structure INPUT.cif OUTPUT.PDB\n"
           "        the atoms of the first model of an mmCIF file as PDB records\n"
           "\n"
           "Options: --force replaces existing output files; --help; --version.\n"
           "A malformed input is refused with its file, line and what is wrong, and nothing\n"
           "is written.\n";
}

namespace {

// An empty string means the option was not given, so --format with an empty value counts as no
// format at all.
struct options {
    std::string kind, format, column, name_column, rule, cutoffs;
    double gap = 0;
    bool log10 = false, force = false;
    std::vector<std::string> files;
};

// Lists names, the first 20 of them and how many more.
std::string name_list(const std::vector<std::string> &names) {
    std::string s;
    for (std::size_t i = 0; i < names.size() && i < 20; ++i) s += "  " + names[i] + "\n";
    if (names.size() > 20) s += "  ... and " + std::to_string(names.size() - 20) + " more\n";
    return s;
}

int refused(const import_fault &f, std::string &err) {
    // The prefix has 17 characters, and import_box_text erases exactly that many; the two must
    // change together.
    err += "tessarin-import: " + fault_text(f) + "\n";
    return 1;
}

// import_box_text leaves out the second line by its opening words, so rewording it here would let
// it into the box.
int usage_error(const std::string &what, std::string &err) {
    err += "tessarin-import: " + what + "\nTry 'tessarin-import --help'.\n";
    return 2;
}

int need_files(const options &o, std::size_t n, std::string &err) {
    if (o.files.size() != n)
        return usage_error(o.kind + " takes " + std::to_string(n) + " file names, " +
                               std::to_string(o.files.size()) + " given",
                           err);
    return 0;
}

// The proteins of the data set named by set (its ".SEQ" file).
int set_names(const std::string &set, std::vector<std::string> &names, import_fault &f) {
    // Any member of the set may be named: the extension is swapped first, so SET.ALI leads to
    // SET.SEQ.
    const std::string seq = find_companion(change_ext(set, ".SEQ"));
    std::string text;
    if (int r = read_input_file(seq, text, f)) return r;
    names = sequence_names(text);
    // An empty list has to stop here, since table_column's search for proteins without a row would
    // find nothing to object to.
    if (names.empty()) return refuse(f, seq, 0, "names no protein (no DE lines)");
    return 0;
}

// On success values[p] belongs to names[p], which run_kind relies on when it names the protein
// with a bad group. Rows that match no protein are only reported in out, while a protein without a
// row refuses the whole table. values is filled only on success, but names may already be filled
// when a later step fails.
int table_column(const options &o, std::vector<double> &values, std::vector<std::string> &names,
                 std::string &out, std::string &err, import_fault &f) {
    std::string text;
    imported_table t;
    matched_column m;
    if (int r = read_input_file(o.files[0], text, f)) return r;
    if (int r = read_table(o.files[0], text, t, f)) return r;
    if (int r = set_names(o.files[1], names, f)) return r;
    if (int r = match_column(o.files[0], t, o.name_column, o.column, o.log10, names, m, f)) return r;
    std::vector<std::string> missing;
    for (std::size_t p = 0; p < names.size(); ++p)
        if (!m.found[p]) missing.push_back(names[p]);
    if (!m.unused.empty())
        out += std::to_string(m.unused.size()) + " rows of " + o.files[0] +
               " match no protein:\n" + name_list(m.unused);
    if (!missing.empty()) {
        err += "tessarin-import: " + std::to_string(missing.size()) + " proteins have no row in " +
               o.files[0] + ":\n" + name_list(missing);
        return refuse(f, o.files[0], 0, "does not give every protein a value; nothing written");
    }
    values = std::move(m.values);
    return 0;
}

int run_kind(const options &o, std::string &out, std::string &err) {
    import_fault f;
    output_files files;
    std::string text;
    if (o.kind == "alignment") {
        if (int r = need_files(o, 2, err)) return r;
        alignment_format fmt = alignment_format_named(o.format);
        // A missing --format also gives unknown here, so the option is tested first; only a word
        // that was really given can be a usage error. Without one, the format is guessed from the
        // text below.
        if (!o.format.empty() && fmt == alignment_format::unknown)
            return usage_error("unknown alignment format '" + o.format + "'", err);
        if (read_input_file(o.files[0], text, f)) return refused(f, err);
        if (o.format.empty()) fmt = guess_alignment_format(text);
        imported_alignment a;
        std::string ali, seq;
        if (read_alignment(o.files[0], text, fmt, a, f) || alignment_files(o.files[0], a, ali, seq, f))
            return refused(f, err);
        files = {{companion_for_write(o.files[1], ".ALI"), ali},
                 {companion_for_write(o.files[1], ".SEQ"), seq}};
        out += std::to_string(a.rows.size()) + " sequences of " + std::to_string(a.rows[0].size()) +
               " columns\n";
    } else if (o.kind == "activity" || o.kind == "groups") {
        if (int r = need_files(o, 2, err)) return r;
        if (o.column.empty()) return usage_error(o.kind + " needs --column", err);
        std::vector<double> values;
        std::vector<std::string> names;
        if (table_column(o, values, names, out, err, f)) return refused(f, err);
        if (o.kind == "activity") {
            files = {{companion_for_write(o.files[1], ".ACT"), activity_file(values)}};
        } else {
            std::vector<int> groups;
            if (!o.cutoffs.empty()) {
                std::vector<double> cuts;
                std::stringstream ss(o.cutoffs);
                std::string tok;
                while (std::getline(ss, tok, ',')) {
                    double v;
                    // The values must rise strictly: 5,6,7 passes, while 5,6,6 is refused at the
                    // second 6 because it is not above cuts.back().
                    if (!text_number(tok, v) || (!cuts.empty() && v <= cuts.back()))
                        return usage_error("--cutoffs takes ascending numbers separated by commas",
                                           err);
                    cuts.push_back(v);
                }
                if (cuts.empty() || cuts.size() > 7)
                    return usage_error("--cutoffs takes 1 to 7 values (8 groups)", err);
                groups = groups_by_cutoffs(values, cuts);
            } else {
                for (std::size_t p = 0; p < values.size(); ++p) {
                    const double v = values[p];
                    // The negated range test also catches NaN, for which both comparisons are
                    // false. 3 passes, 3.5 fails because its floor is 3, and 9 fails the range; so
                    // the int(v) below converts only whole numbers from 0 to 8.
                    if (!(v >= 0 && v <= 8) || v != std::floor(v)) {
                        refuse(f, o.files[0], 0, "the group of '" + names[p] + "' is " +
                                                     full_precision(v) + ", not a number 0 to 8");
                        return refused(f, err);
                    }
                    groups.push_back(int(v));
                }
            }
            files = {{companion_for_write(o.files[1], ".GRP"), groups_file(groups, names)}};
        }
        out += std::to_string(values.size()) + " proteins\n";
    } else if (o.kind == "scales") {
        if (o.files.size() < 3) return usage_error("scales takes AAINDEX1 KEY... OUTPUT.PPT", err);
        std::vector<aaindex_entry> all, chosen;
        // With AAINDEX1 KEY1 KEY2 OUT.PPT the range drops the first and last names and leaves the
        // two keys.
        const std::vector<std::string> keys(o.files.begin() + 1, o.files.end() - 1);
        if (read_input_file(o.files[0], text, f) || read_aaindex(o.files[0], text, all, f) ||
            choose_entries(o.files[0], all, keys, chosen, f))
            return refused(f, err);
        // The output name is used as typed here and for matrix and structure; the data set kinds
        // instead build theirs from the set name and a fixed extension through
        // companion_for_write.
        files = {{o.files.back(), scale_file(chosen)}};
        for (const auto &e : chosen) out += e.accession + " " + e.description + "\n";
    } else if (o.kind == "matrix") {
        if (int r = need_files(o, 2, err)) return r;
        const similarity_rule rule = similarity_rule_named(o.rule);
        if (rule == similarity_rule::unknown)
            return usage_error("matrix needs --rule identity, positive or scaled", err);
        substitution_matrix m;
        if (read_input_file(o.files[0], text, f) || read_substitution_matrix(o.files[0], text, m, f))
            return refused(f, err);
        const std::string src = base_name(o.files[0]);
        const std::string how = o.rule == "identity" ? "1 for the same residue, else 0"
                                : o.rule == "positive"
                                    ? "1 where the " + src + " score is above 0, else 0"
                                    : src + " score scaled to 0..1 from its lowest to its highest";
        files = {{o.files[1],
                  matrix_file(similarity_matrix(m, rule, o.gap), src + " " + o.rule + ": " + how,
                              "Order ACDEFGHIKLMNPQRSTVWY, then gap/other (all " +
                                  full_precision(o.gap) + ")")}};
    } else if (o.kind == "structure") {
        if (int r = need_files(o, 2, err)) return r;
        std::string pdb;
        if (read_input_file(o.files[0], text, f) || mmcif_to_pdb(o.files[0], text, pdb, f))
            return refused(f, err);
        files = {{o.files[1], pdb}};
    } else {
        return usage_error("unknown kind '" + o.kind + "'", err);
    }
    if (write_outputs(files, o.force, f)) return refused(f, err);
    for (const auto &fl : files) out += "written: " + fl.first + "\n";
    return 0;
}

} // namespace

// Options may stand anywhere among the other words, and a repeated one keeps its last value. Words
// are handled from left to right, so --help answers at once, but an unknown option before it is
// refused first.
int run_import(const std::vector<std::string> &args, std::string &out, std::string &err) {
    options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&](std::string &dst) {
            if (i + 1 >= args.size()) return false;
            // Stepping i here makes the loop pass over the value. The next word is taken whatever
            // it looks like, so -1 can follow --gap, and --column --force would take --force as
            // the column name.
            dst = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            out += import_usage();
            return 0;
        } else if (a == "--version") {
            out += "tessarin-import " + std::string(TESSARIN_VERSION) + "\n";
            return 0;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--log10") {
            o.log10 = true;
        } else if (a == "--format" || a == "--column" || a == "--name-column" || a == "--rule" ||
                   a == "--cutoffs" || a == "--gap") {
            std::string v;
            if (!value(v)) return usage_error(a + " needs a value", err);
            if (a == "--format") o.format = v;
            else if (a == "--column") o.column = v;
            else if (a == "--name-column") o.name_column = v;
            else if (a == "--rule") o.rule = v;
            else if (a == "--cutoffs") o.cutoffs = v;
            else if (!text_number(v, o.gap)) return usage_error("--gap needs a number", err);
        } else if (a.size() > 1 && a[0] == '-' && a.substr(0, 2) == "--") {
            // A word with a single dash, such as -x, does not reach this and is taken as the kind
            // or a file name.
            return usage_error("unknown option '" + a + "'", err);
        } else if (o.kind.empty()) {
            o.kind = a;
        } else {
            o.files.push_back(a);
        }
    }
    if (o.kind.empty()) return usage_error("no kind of input given", err);
    return run_kind(o, out, err);
}

// any records that a word has begun, even an empty one: a pair of quotes with nothing between
// gives an empty word, while a run of blanks gives none. Quotes may open in mid-word, so a"b c"d
// becomes the one word ab cd. An unclosed quote runs to the end of the line.
std::vector<std::string> import_words(const std::string &line) {
    std::vector<std::string> words;
    std::string w;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) words.push_back(w);
            w.clear();
            any = false;
        } else {
            w += c;
            any = true;
        }
    }
    if (any) words.push_back(w);
    return words;
}

// Shows at most six lines of 46 characters under the heading. A failed run takes its lines from
// err alone, so what out gathered before the failure is not shown.
std::string import_box_text(int status, const std::string &out, const std::string &err) {
    std::string text = status == 0 ? "O'K Boss !" : "ERROR ";
    const std::string &body = status == 0 ? out : err;
    std::stringstream ss(body);
    std::string line;
    int lines = 0;
    while (std::getline(ss, line) && lines < 6) {
        if (line.rfind("tessarin-import: ", 0) == 0) line.erase(0, 17);
        // Skipped before counting, so the hint uses up none of the six lines.
        if (line.rfind("Try '", 0) == 0) continue;
        // Long lines are broken at a blank (or at 46 characters when they have none).
        while (line.size() > 46 && lines < 5) {
            // Searching from index 46 lets a blank just after 46 characters serve as the break, so
            // a full line still fits. A blank at index 0 would give an empty piece, hence the
            // fixed cut in that case.
            std::size_t cut = line.rfind(' ', 46);
            if (cut == std::string::npos || cut == 0) cut = 46;
            text += "\n\r " + line.substr(0, cut);
            line = std::string(trim_blanks(std::string_view(line).substr(cut)));
            ++lines;
        }
        // The wrapping above stops at five lines, so this piece can be the sixth; whatever is
        // longer than 46 characters then is cut off.
        text += "\n\r " + line.substr(0, 46);
        ++lines;
    }
    return text;
}
