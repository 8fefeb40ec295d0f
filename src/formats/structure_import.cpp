// mmCIF to PDB ATOM records. gemmi's CIF grammar parses the text; an extra parse action keeps the
// line of every loop value, so that a bad atom_site value is refused with its own line.
#include "formats/structure_import.h"

#include <cmath>
#include <cstdio>
#include <gemmi/cif.hpp>

#include "data/text_files.h"

namespace {

namespace cif = gemmi::cif;
namespace pegtl = tao::pegtl;

// The document with the lines of the values of each loop, loops in file order.
struct document_with_lines : cif::Document {
    // The inner list runs row by row like the loop's own values: row r, column c is element r *
    // width + c. With 20 columns, column 3 of row 2 is element 43.
    std::vector<std::vector<long>> loop_lines;
};

// By default a rule does just what gemmi's own action does. The two specializations below must
// call that action themselves, or the document would lose its loops or values.
template <typename Rule> struct line_action : cif::Action<Rule> {};
// Runs when a loop opens, before its values are met, so that the value action has a list of its
// own to append to.
template <> struct line_action<cif::rules::str_loop> {
    template <typename Input> static void apply(const Input &in, document_with_lines &d) {
        cif::Action<cif::rules::str_loop>::apply(in, d);
        d.loop_lines.emplace_back();
    }
};
template <> struct line_action<cif::rules::loop_value> {
    template <typename Input> static void apply(const Input &in, document_with_lines &d) {
        cif::Action<cif::rules::loop_value>::apply(in, d);
        // back() is the list of the loop being parsed; one line is added per value, which keeps
        // both sequences in step.
        d.loop_lines.back().push_back(long(in.iterator().line));
    }
};

// A CIF value: "?" and "." mean unknown or not applicable.
bool missing(const std::string &v) { return v == "?" || v == "."; }

// Strips the outer quotes only, so the atom name "O5'" in double quotes becomes O5' with its prime
// kept.
std::string unquote(const std::string &v) {
    return v.size() >= 2 && (v[0] == '\'' || v[0] == '"') ? v.substr(1, v.size() - 2) : v;
}

} // namespace

int mmcif_to_pdb(const std::string &file, const std::string &text, std::string &pdb,
                 import_fault &f) {
    document_with_lines doc;
    try {
        pegtl::memory_input<> in(text, file);
        pegtl::parse<cif::rules::file, line_action, cif::Errors>(in, doc);
        doc.source = file;
        // These checks work on the finished document. What they throw is not a parse_error, so it
        // ends in the second handler, where the line has to be taken from the message.
        cif::check_for_missing_values(doc);
        cif::check_for_duplicates(doc);
    } catch (const pegtl::parse_error &e) {
        const long line = e.positions().empty() ? 0 : long(e.positions().front().line);
        return refuse(f, file, line, std::string(e.message()));
    } catch (const std::exception &e) {
        // gemmi's own checks say "FILE:LINE in data_NAME: what".
        const std::string msg = e.what();
        const std::size_t in = msg.find(" in data_");
        const std::size_t colon = msg.rfind(':', in);
        const std::size_t what = msg.find(": ", in == std::string::npos ? 0 : in);
        if (in != std::string::npos && colon != std::string::npos && what != std::string::npos)
            return refuse(f, file, text_atoi(std::string_view(msg).substr(colon + 1)),
                          msg.substr(what + 2));
        return refuse(f, file, 0, msg);
    }
    if (doc.blocks.empty()) return refuse(f, file, 0, "holds no data block");
    const cif::Block &block = doc.blocks[0];
    // Find the atom_site loop and its place among the loops of the file.
    const cif::Loop *loop = nullptr;
    std::size_t loop_no = 0, seen = 0;
    long loop_line = 0;
    for (const cif::Item &item : block.items) {
        if (item.type != cif::ItemType::Loop) continue;
        // Either tag identifies the table, so one that has ids but no x coordinate is reported
        // below as lacking a column, not as absent.
        if (item.loop.find_tag("_atom_site.Cartn_x") >= 0 || item.loop.find_tag("_atom_site.id") >= 0) {
            loop = &item.loop;
            // Loops are counted within the first block only, yet the number also fits loop_lines,
            // which covers the file, because no other block comes before it.
            loop_no = seen;
            loop_line = long(item.line_number);
            break;
        }
        ++seen;
    }
    if (loop == nullptr) return refuse(f, file, 0, "holds no atom_site table (loop_ of _atom_site)");
    const std::vector<long> &lines = doc.loop_lines[loop_no];
    // Returns the first tag present, so the order in each list is the preference: the auth columns
    // win over the label ones. -1 means that none exists.
    auto col = [&](std::initializer_list<const char *> tags) {
        for (const char *t : tags) {
            const int k = loop->find_tag(std::string("_atom_site.") + t);
            if (k >= 0) return k;
        }
        return -1;
    };
    const int cx = col({"Cartn_x"}), cy = col({"Cartn_y"}), cz = col({"Cartn_z"});
    const int cname = col({"auth_atom_id", "label_atom_id"});
    const int cres = col({"auth_comp_id", "label_comp_id"});
    const int cseq = col({"auth_seq_id", "label_seq_id"});
    const int cchain = col({"auth_asym_id", "label_asym_id"});
    const int cgroup = col({"group_PDB"}), celem = col({"type_symbol"});
    const int calt = col({"label_alt_id"}), cins = col({"pdbx_PDB_ins_code"});
    const int cocc = col({"occupancy"}), cb = col({"B_iso_or_equiv"});
    const int cmodel = col({"pdbx_PDB_model_num"});
    const std::pair<int, const char *> required[] = {
        {cx, "Cartn_x"}, {cy, "Cartn_y"}, {cz, "Cartn_z"}, {cname, "auth_atom_id or label_atom_id"},
        {cres, "auth_comp_id or label_comp_id"}, {cseq, "auth_seq_id or label_seq_id"}};
    for (const auto &[k, name] : required)
        if (k < 0) return refuse(f, file, loop_line, std::string("the atom_site table has no ") + name);
    std::string out;
    std::string first_model;
    long serial = 0;
    char buf[120];
    for (std::size_t r = 0; r < loop->length(); ++r) {
        // Line of the row's first value, used where a refusal is not tied to the line of one
        // value.
        const long line = lines[r * loop->width()];
        auto val = [&](int k) { return k < 0 ? std::string() : unquote(loop->val(r, std::size_t(k))); };
        if (cmodel >= 0) {
            const std::string model = val(cmodel);
            if (first_model.empty()) first_model = model;
            // Rows of other models are skipped without ending the loop, so atoms of the first
            // model are found even if they are not listed together.
            if (model != first_model) continue;
        }
        double xyz[3];
        const int cc[3] = {cx, cy, cz};
        for (int i = 0; i < 3; ++i) {
            const std::string v = val(cc[i]);
            if (!text_number(v, xyz[i]))
                return refuse(f, file, lines[r * loop->width() + std::size_t(cc[i])],
                              std::string("the coordinate ") + "xyz"[i] + " '" + v + "' is not a number");
            // A coordinate has eight characters with three decimals: -999.999 fills them, while
            // -1000.000 needs nine and would push the later columns out of place.
            if (xyz[i] <= -1000 || xyz[i] >= 10000)
                return refuse(f, file, lines[r * loop->width() + std::size_t(cc[i])],
                              "the coordinate " + v + " does not fit the PDB columns");
        }
        const std::string seqv = val(cseq);
        double seq = 0;
        // Read as a floating-point number and compared with its floor, so "12.5" is refused, not
        // cut to 12. An unknown value, "?" or ".", is refused here too.
        if (!text_number(seqv, seq) || seq != std::floor(seq))
            return refuse(f, file, lines[r * loop->width() + std::size_t(cseq)],
                          "the residue number '" + seqv + "' is not a whole number");
        // The residue number has four columns, and the minus sign takes one of them.
        if (seq < -999 || seq > 9999)
            return refuse(f, file, line, "the residue number " + seqv + " does not fit the PDB columns");
        std::string name = val(cname), res = val(cres), chain = val(cchain);
        if (missing(name) || name.empty() || name.size() > 4)
            return refuse(f, file, line, "the atom name '" + name + "' is not one of 1 to 4 characters");
        if (missing(res) || res.empty() || res.size() > 3)
            return refuse(f, file, line, "the residue name '" + res + "' is not one of 1 to 3 characters");
        if (missing(chain)) chain.assign(1, ' ');
        if (chain.size() > 1)
            return refuse(f, file, line, "the chain name '" + chain +
                                             "' is longer than the PDB format's one character");
        std::string elem = val(celem);
        if (missing(elem)) elem.clear();
        const std::string alt = val(calt), ins = val(cins);
        const char altc = (alt.empty() || missing(alt)) ? ' ' : alt[0];
        const char insc = (ins.empty() || missing(ins)) ? ' ' : ins[0];
        double occ = 1, bf = 0;
        // An occupancy or B-factor that is not a number does not refuse the file. The default is
        // set again since the failed conversion may have changed the variable.
        if (cocc >= 0 && !text_number(val(cocc), occ)) occ = 1;
        if (cb >= 0 && !text_number(val(cb), bf)) bf = 0;
        // Names of one-letter elements start in column 14, the others in column 13.
        char field[5];
        // The alpha carbon CA of element C becomes " CA ", calcium CA with element CA becomes "CA
        // ". A four-character name such as HD11 needs all four columns whatever its element, and
        // an unknown element counts as one letter. The length check above keeps the name within
        // field.
        if (name.size() < 4 && elem.size() <= 1) std::snprintf(field, sizeof field, " %-3s", name.c_str());
        else std::snprintf(field, sizeof field, "%-4s", name.c_str());
        const std::string group = val(cgroup) == "HETATM" ? "HETATM" : "ATOM  ";
        // The serial has five columns, so the atom after 99999 gets number 1 again.
        serial = serial % 99999 + 1;
        // The widths set the fixed columns: name 13-16, chain 22, residue number 23-26,
        // coordinates 31-54, occupancy 55-60, B-factor 61-66, element 77-78. A change to one width
        // or blank moves everything after it.
        std::snprintf(buf, sizeof buf, "%s%5ld %4s%c%3s %c%4d%c   %8.3f%8.3f%8.3f%6.2f%6.2f          %2s\n",
                      group.c_str(), serial, field, altc, res.c_str(), chain[0], int(seq), insc,
                      xyz[0], xyz[1], xyz[2], occ, bf, elem.c_str());
        out += buf;
    }
    // Happens only for a table without rows, since the first row always belongs to the first model
    // and is either written or refused.
    if (out.empty()) return refuse(f, file, loop_line, "the atom_site table holds no atom");
    out += "END\n";
    pdb = std::move(out);
    return 0;
}
