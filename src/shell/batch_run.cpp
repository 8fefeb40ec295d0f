// The batch command (see batch_run.h): the settings reader and the run. Settings are lines of
// "key = value" with # comments; paths are relative to the settings file.
#include "shell/batch_run.h"

#include "analysis/y_randomisation.h"

#include "analysis/result_list.h"
#include "analysis/search_engine.h"
#include "analysis/analysis_step.h"
#include "data/protein_set_files.h"
#include "data/property_files.h"
#include "data/data_set.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "formats/result_csv.h"
#include "platform/file_write.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Returns an empty string for empty or blank input. The casts to unsigned char matter because
// isspace is undefined for negative char values, which bytes above 0x7f can be.
std::string trim(const std::string& t) {
    std::size_t a = 0, b = t.size();
    while (a < b && std::isspace(static_cast<unsigned char>(t[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1])))
        --b;
    return t.substr(a, b - a);
}

// Accepts plain digits, so a sign or an inner blank is refused. The limit of 9 digits keeps the
// value at or below 999999999, which fits an int, so stoi cannot throw. On failure *v keeps its
// old value.
bool read_int(const std::string& t, int* v) {
    if (t.empty() || t.size() > 9) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    *v = std::stoi(t);
    return true;
}

// "a" or "a-b" with a <= b.
bool read_range(const std::string& t, std::pair<int, int>* r) {
    // "5" gives (5, 5) and "3 - 7" gives (3, 7). "-5" fails because the part before the dash is
    // empty, and "7-3" fails the order test. r may already be changed when false is returned, so
    // callers must not use it then.
    const std::size_t dash = t.find('-');
    if (dash == std::string::npos) {
        if (!read_int(t, &r->first)) return false;
        r->second = r->first;
        return true;
    }
    return read_int(trim(t.substr(0, dash)), &r->first) &&
           read_int(trim(t.substr(dash + 1)), &r->second) && r->first <= r->second;
}

// Ranges separated by commas: "0-9,12".
bool read_list(const std::string& t, std::vector<int>* out) {
    // Values come out in the order written and duplicates stay: "0-2,1" gives 0, 1, 2, 1. An empty
    // part between commas fails in read_range, and an empty text fails through the final test.
    std::stringstream in(t);
    std::string part;
    out->clear();
    while (std::getline(in, part, ',')) {
        std::pair<int, int> r;
        // The width limit is checked before the loop, so a mistyped range such as 1-999999999
        // cannot fill the memory.
        if (!read_range(trim(part), &r) || r.second - r.first > 10000) return false;
        for (int v = r.first; v <= r.second; ++v)
            out->push_back(v);
    }
    return !out->empty();
}

std::vector<std::string> words(const std::string& t) {
    std::istringstream in(t);
    std::vector<std::string> w;
    std::string x;
    while (in >> x)
        w.push_back(x);
    return w;
}

// An absolute name ignores dir, and an empty name stays empty, so an unset path does not turn into
// the directory itself.
std::string join(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/' || dir.empty()) return name;
    return dir + "/" + name;
}

// Protein lines of an alignment file (the lines after the header up to the first empty one).
int protein_lines(const std::string& path) {
    // Gives -1 when the file has no readable header line and 0 when no protein line follows it.
    // run_search refuses both.
    std::ifstream f(path);
    std::string line;
    if (!std::getline(f, line)) return -1;
    int n = 0;
    while (std::getline(f, line) && !trim(line).empty())
        ++n;
    return n;
}

void put_json_string(std::FILE* f, const char* s, int max) {
    std::fputc('"', f);
    for (int i = 0; i < max && s[i] != 0 && s[i] != '\n' && s[i] != '\r'; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\')
            std::fprintf(f, "\\%c", c);
        else if (c < 0x20 || c >= 0x7f)
            std::fprintf(f, "\\u%04x", c);
        else
            std::fputc(c, f);
    }
    std::fputc('"', f);
}

// Writes the stored hypotheses in list order, rank counting from 1. Every hypothesis owns 8
// consecutive entries in the window and factor arrays, so entry j of hypothesis i is at i * 8 + j;
// the clamps keep a stored count from reaching into the next hypothesis. %.17g has enough digits
// to read the same double back.
void write_json(std::FILE* f, const res_1& res, const proper& ppt, const uchar* nam_fun,
                std::uint64_t hypotheses) {
    std::fprintf(f, "{\n  \"analysis\": \"%s\",\n  \"hypotheses\": %llu,\n  \"stored\": [",
                 res.n_stat == 50 ? "discriminant" : "regression",
                 static_cast<unsigned long long>(hypotheses));
    for (int i = 0; i < res.r_numst; ++i) {
        std::fprintf(f, "%s\n    {\"rank\": %d, \"statistic\": %.17g, \"significance\": %.17g",
                     i ? "," : "", i + 1, res.st[i], res.sign[i]);
        // The tail value is written for n_stat 1 alone, and the size test covers a store whose
        // r_tail is shorter than the list.
        if (res.n_stat == 1 && static_cast<std::size_t>(i) < res.r_tail.size())
            std::fprintf(f, ", \"tail\": %.17g", res.r_tail[i]);
        std::fputs(", \"windows\": [", f);
        for (int j = 0; j < std::clamp(res.r_numfr[i], 0, 8); ++j)
            std::fprintf(f, "%s[%d, %d]", j ? ", " : "", res.r_fr1[i * 8 + j],
                         res.r_fr2[i * 8 + j]);
        std::fputs("], \"factors\": [", f);
        for (int j = 0; j < std::clamp(res.r_numfact[i], 0, 8); ++j) {
            int fr, fun, pr;
            // The factor code is split into zero-based parts. Fragment and scale are written from
            // 1 as in the settings file, while function numbers start at 0 there too and go out
            // unchanged.
            calc_ffp(res.r_fact[i * 8 + j], &fr, &fun, &pr);
            std::fprintf(f, "%s{\"fragment\": %d, \"function\": %d, \"name\": ", j ? ", " : "",
                         fr + 1, fun);
            put_json_string(f,
                            fun >= 0 && fun < N_FUNCTIONS
                                ? reinterpret_cast<const char*>(nam_fun) + fun * NAM_FUN_RECORD
                                : "",
                            NAM_FUN_RECORD);
            // A factor without a property, or with a scale number beyond the loaded scales, gets
            // no scale keys, which also keeps the name lookup inside nprt.
            if (pr != PR_NONE && pr < ppt.nsprt) {
                std::fprintf(f, ", \"scale\": %d, \"scale_name\": ", pr + 1);
                put_json_string(f, ppt.nprt.data() + static_cast<std::size_t>(pr) * SCALE_NAME_SIZE,
                                SCALE_NAME_SIZE);
            }
            std::fputc('}', f);
        }
        std::fputs("]}", f);
    }
    std::fputs("\n  ]\n}\n", f);
}

// The carriage return rewrites the same terminal line, and the blanks at the end cover the rest of
// a longer earlier text. run_search writes the line end once the search is over.
void stderr_progress(std::uint64_t done, std::uint64_t total, double rate, double left) {
    std::fprintf(stderr, "\r%llu of %llu hypotheses, %.0f/s, %.0f s left   ",
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                 rate, left);
    std::fflush(stderr);
}

} // namespace

// Fills s from the settings file and returns 0, or 2 with error set; s may be partly filled after
// a failure. The file is read line by line, but factor lines are set aside and decoded at the end,
// since they refer to fragments that may be defined further down. Repeating group, fragment or
// factors adds an entry, while the other keys take the last value given.
int batch_read_settings(const std::string& path, batch_settings& s, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot be read";
        return 2;
    }
    const std::size_t slash = path.rfind('/');
    s.dir = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string line;
    int no = 0;
    // Captures no by reference, so the message carries whatever line number no holds at the time
    // of the call. The code below sets no again for the factor lines and for the checks of the
    // whole file.
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(no) + ": " + what;
        return 2;
    };
    std::vector<std::string> factor_lines;
    std::vector<int> factor_line_no;
    while (std::getline(f, line)) {
        ++no;
        const std::size_t hash = line.find('#');
        // The cut is made at the first # wherever it stands, so a value cannot contain that
        // character.
        if (hash != std::string::npos) line.resize(hash);
        line = trim(line);
        if (line.empty()) continue;
        // The first equals sign splits the line, so later ones belong to the value.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("expected \"key = value\"");
        const std::string key = trim(line.substr(0, eq)), val = trim(line.substr(eq + 1));
        const std::vector<std::string> w = words(val);
        // With this test passed, w[0] exists for all the keys below.
        if (w.empty()) return fail("no value for " + key);
        std::pair<int, int> r;
        int n = 0;
        if (key == "data") {
            s.data = val;
        } else if (key == "scales") {
            // The first word is the file and the rest are number lists: "scales = FILE 1-3 7"
            // keeps 1, 2, 3, 7. Without numbers the list stays empty, which load_scales takes as
            // every scale of the file.
            s.scales = w[0];
            s.scale_numbers.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::vector<int> l;
                if (!read_list(w[i], &l)) return fail("bad scale numbers \"" + w[i] + "\"");
                for (int v : l) {
                    if (v < 1) return fail("scale number out of range");
                    s.scale_numbers.push_back(v);
                }
            }
        } else if (key == "proteins") {
            if (!read_range(val, &r) || r.first < 1)
                return fail("bad protein range \"" + val + "\"");
            s.proteins = r;
        } else if (key == "group") {
            // The group number may be 0, which places the proteins outside every group though they
            // are still read.
            if (w.size() != 2 || !read_range(w[0], &r) || r.first < 1 || !read_int(w[1], &n))
                return fail("expected \"group = FIRST-LAST GROUP\"");
            s.groups.push_back({r, n});
        } else if (key == "fragment") {
            if (!read_range(val, &r) || r.first < 1) return fail("bad fragment \"" + val + "\"");
            if (s.fragments.size() >= MAX_FRAGMENTS) return fail("more than 8 fragments");
            // The position in this vector is the fragment's number in the factor lines, so the
            // order of the fragment lines matters.
            s.fragments.push_back(r);
        } else if (key == "factors") {
            factor_lines.push_back(val);
            // Kept beside the text so that an error found after the reading loop still names the
            // right line.
            factor_line_no.push_back(no);
        } else if (key == "analysis") {
            if (val == "regression")
                s.analysis = N_STAT_REGRESSION;
            else if (val == "discriminant")
                s.analysis = N_STAT_DISCRIMINANT;
            else
                return fail("analysis is regression or discriminant");
        } else if (key == "windows") {
            if (!read_range(val, &r) || r.first < 1)
                return fail("bad window lengths \"" + val + "\"");
            s.min_fr = r.first, s.max_fr = r.second;
        } else if (key == "combination") {
            if (!read_range(val, &r) || r.first < 1 || r.second > MAX_FACT_COMB)
                return fail("factors per hypothesis are 1 to 8");
            s.min_n = r.first, s.max_n = r.second;
        } else if (key == "gaps") {
            if (val != "ignore" && val != "exclude") return fail("gaps is ignore or exclude");
            s.gaps = val == "ignore" ? 1 : 0;
        } else if (key == "mode") {
            if (val != "split" && val != "merge") return fail("mode is split or merge");
            s.fragm = val == "split" ? 1 : 0;
        } else if (key == "amount") {
            if (!read_int(val, &n) || n < 1 || n > 10000) return fail("amount is 1 to 10000");
            s.amount = n;
        } else if (key == "threads") {
            if (!read_int(val, &n) || n > 4096) return fail("threads is 0 (every core) or more");
            s.threads = n;
        } else if (key == "report") {
            s.report = val;
        } else if (key == "json") {
            s.json = val;
        } else if (key == "csv") {
            s.csv = val;
        } else if (key == "yrandom") {
            // yrandom = PERMUTATIONS [SEED]
            if (w.size() > 2 || !read_int(w[0], &n) || n < 0 || n > 100000)
                return fail("expected \"yrandom = PERMUTATIONS [SEED]\", 0 to 100000");
            s.yrandom = n;
            if (w.size() == 2) {
                // Checked by hand because stoull would accept a minus sign and wrap the value
                // round. A digit string too long for the type still makes it throw, which the
                // handler turns into an ordinary error.
                if (w[1].find_first_not_of("0123456789") != std::string::npos)
                    return fail("bad seed \"" + w[1] + "\"");
                try {
                    s.yrandom_seed = std::stoull(w[1]);
                } catch (const std::exception&) {
                    return fail("bad seed \"" + w[1] + "\"");
                }
            }
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    // Factors: FRAGMENTS FUNCTIONS SCALES, each a list; scales "none" for the functions
    // without a property. Scale numbers count the loaded scales from 1.
    for (std::size_t i = 0; i < factor_lines.size(); ++i) {
        no = factor_line_no[i];
        const std::vector<std::string> w = words(factor_lines[i]);
        std::vector<int> frs, funs, prs;
        if (w.size() != 3 || !read_list(w[0], &frs) || !read_list(w[1], &funs))
            return fail("expected \"factors = FRAGMENTS FUNCTIONS SCALES\"");
        // Scales are counted from 1 here and pr - 1 is encoded below, so PR_NONE + 1 becomes
        // exactly PR_NONE.
        if (w[2] == "none")
            prs.push_back(PR_NONE + 1);
        else if (!read_list(w[2], &prs))
            return fail("bad scales \"" + w[2] + "\"");
        // Each line expands to the full product of its three lists: "1-2 3,4 5" yields four
        // combinations of fragment, function and scale. Every combination must pass the checks,
        // and a repeated one is stored again.
        for (int fr : frs) {
            if (fr < 1 || fr > static_cast<int>(s.fragments.size()))
                return fail("fragment " + std::to_string(fr) + " is not defined");
            for (int fun : funs) {
                if (fun < 0 || fun >= N_FUNCTIONS) return fail("function numbers are 0 to 23");
                for (int pr : prs) {
                    if (pr < 1 || (pr > PR_NONE && pr != PR_NONE + 1))
                        return fail("scale numbers are 1 to 50");
                    // The two sides are equal in exactly the two bad cases: a function that needs
                    // a scale was given none, or a function without one was given a scale.
                    if (fun_takes_property(fun) == (pr == PR_NONE + 1))
                        return fail("function " + std::to_string(fun) +
                                    (fun_takes_property(fun) ? " takes a scale"
                                                             : " takes no scale (use none)"));
                    factor_code c = 0;
                    calc_n_fact(&c, fr - 1, fun, pr - 1);
                    s.factors.push_back(c);
                }
            }
        }
    }
    no = 0;
    if (s.data.empty()) return fail("no data set (data = NAME)");
    if (s.fragments.empty()) return fail("no fragment");
    if (s.factors.empty()) return fail("no factors");
    if (s.min_n > s.max_n) return fail("combination: empty range");
    return 0;
}

namespace {

// The scales of s into ppt. Returns 0, or 1 with error set.
int load_scales(const batch_settings& s, proper& ppt, std::string& error) {
    // No scales key is not an error: ppt stays as constructed, and factors without a property need
    // nothing more.
    if (s.scales.empty()) return 0;
    markbl pm;
    const std::string path = join(s.dir, s.scales);
    // Every entry of the file, or the numbered ones (a number past the file's end loads nothing).
    redtxt1 list;
    std::vector<uchar> names;
    // This first pass over the file just counts its entries, so that the marks can be sized before
    // they are set. A failed pass counts as no entries, and the status of readprtnv below decides
    // whether the load fails.
    const int entries = readprt(list, path, names) == 0 ? list.nstrf : 0;
    if (size_groups(pm, entries) != 0) {
        error = "not enough memory for the scale marks";
        return 1;
    }
    if (s.scale_numbers.empty())
        std::fill(pm.marklin1.begin(), pm.marklin1.end(), 1);
    // The numbers become marks, so their order and repeats are lost: "7,3,3" selects the same
    // scales as "3,7". The reader has refused numbers below 1, so j - 1 is a valid index.
    for (int j : s.scale_numbers)
        if (static_cast<std::size_t>(j) <= pm.marklin1.size()) pm.marklin1[j - 1] = 1;
    const int st = readprtnv(pm, ppt, path);
    if (st != 0) {
        error = path + ": cannot be read (status " + std::to_string(st) + ")";
        return 1;
    }
    return 0;
}

// Shared by run_search and batch_merge, so a merged list is built under the same limits as a
// direct run with these settings.
calc settings_calc(const batch_settings& s) {
    calc clc;
    clc.amount = s.amount;
    clc.min_fr = s.min_fr, clc.max_fr = s.max_fr;
    clc.min_n_fact = s.min_n, clc.max_n_fact = s.max_n;
    clc.flag_gaps = static_cast<uchar>(s.gaps);
    clc.flag_fragm = static_cast<uchar>(s.fragm);
    return clc;
}

// What fill writes to a stream, collected in text. Returns false when memory runs out.
template <class Fill> bool collect(std::string& text, Fill fill) {
    // The stream allocates buf itself and sets buf and len finally when it is closed. So fclose
    // comes before the copy, and buf must be freed here on success and on failure alike. text
    // changes only when everything was written.
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* f = ::open_memstream(&buf, &len);
    if (f == nullptr) return false;
    fill(f);
    const bool ok = std::ferror(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (ok && closed) text.assign(buf, len);
    std::free(buf);
    return ok && closed;
}

// Replaces the file name (relative to the settings) by text as a whole. Returns 0, or 1 with
// error "PATH: cannot be written (REASON)" and the old file as it was.
int write_whole(const batch_settings& s, const std::string& name, const std::string& text,
                bool append, std::string& error) {
    const std::string path = join(s.dir, name);
    std::string reason;
    if ((append ? file_append(path, text, reason) : file_replace(path, text, reason)) != 0) {
        error = path + ": cannot be written (" + reason + ")";
        return 1;
    }
    return 0;
}

// Writes the report, the JSON and the CSV of res, each replaced whole. Returns 0, or 1 with
// error set.
int write_outputs(const batch_settings& s, const res_1& res, const proper& ppt,
                  const uchar* nam_fun, std::uint64_t hypotheses, std::string& error) {
    // Outputs without a name are skipped. The files are written one after another, so a failure at
    // the JSON leaves the new report in place and the CSV untouched.
    std::string text;
    if (!s.report.empty()) {
        if (!collect(text, [&](std::FILE* f) { m_anal_write_r(f, res, ppt, nam_fun, nullptr); })) {
            error = "not enough memory for the report";
            return 1;
        }
        if (write_whole(s, s.report, text, false, error) != 0) return 1;
    }
    if (!s.json.empty()) {
        if (!collect(text, [&](std::FILE* f) { write_json(f, res, ppt, nam_fun, hypotheses); })) {
            error = "not enough memory for the JSON";
            return 1;
        }
        if (write_whole(s, s.json, text, false, error) != 0) return 1;
    }
    if (!s.csv.empty() && write_whole(s, s.csv, result_list_csv(res, ppt, nam_fun), false, error))
        return 1;
    return 0;
}

// The offers file of a shard: the hypotheses it kept, floating point in hexadecimal (exact).
std::string offers_text(std::uint64_t hypotheses, const std::vector<search_offer>& kept) {
    // Each offer is one line: three floating point values, pos, n, k and numfr, then numfr window
    // pairs, then k factor codes. With k = 2 and numfr = 1 that is 7 + 2 + 2 = 11 fields.
    // read_offers depends on this order and on the exact first line, so the two must change
    // together.
    std::string text = "tessarin offers 1\nhypotheses " + std::to_string(hypotheses) + "\n";
    char buf[96];
    for (const search_offer& e : kept) {
        std::snprintf(buf, sizeof buf, "%a %a %a %llu %d %d %d", e.F, e.sig, e.tail,
                      static_cast<unsigned long long>(e.pos), e.n, e.k, e.numfr);
        text += buf;
        for (int j = 0; j < e.numfr; ++j)
            text += " " + std::to_string(e.fr1[j]) + " " + std::to_string(e.fr2[j]);
        for (int j = 0; j < e.k; ++j)
            text += " " + std::to_string(static_cast<unsigned>(e.fact[j]));
        text += '\n';
    }
    return text;
}

// Reads the offers text of one shard (named name in errors) onto offers and adds its hypothesis
// count. Returns 0, or 1 with error "NAME: line N: what".
int read_offers(const std::string& text, const std::string& name, std::vector<search_offer>& offers,
                std::uint64_t& hypotheses, std::string& error) {
    // offers and hypotheses are added to, not reset, so the caller can call this once per shard
    // with the same two variables. After an error they may already hold part of the text.
    std::istringstream f(text);
    std::string line;
    int no = 0;
    auto bad = [&](const char* what) {
        error = name + ": line " + std::to_string(no) + ": " + what;
        return 1;
    };
    ++no;
    if (!std::getline(f, line) || line != "tessarin offers 1") return bad("not an offers file");
    ++no;
    unsigned long long h = 0;
    if (!std::getline(f, line) || std::sscanf(line.c_str(), "hypotheses %llu", &h) != 1)
        return bad("no hypothesis count");
    hypotheses += h;
    while (std::getline(f, line)) {
        ++no;
        std::istringstream in(line);
        // The counts k and numfr are checked against 8 before the loops below use them as bounds
        // for the arrays of e.
        search_offer e{};
        std::string F, sig, tail;
        unsigned long long pos = 0;
        if (!(in >> F >> sig >> tail >> pos >> e.n >> e.k >> e.numfr) || e.k < 1 || e.k > 8 ||
            e.numfr < 0 || e.numfr > 8)
            return bad("bad offer");
        // The %a values are read as words and converted by strtod, which takes hexadecimal
        // floating point; reading them with >> into a double does not do so reliably.
        e.F = std::strtod(F.c_str(), nullptr);
        e.sig = std::strtod(sig.c_str(), nullptr);
        e.tail = std::strtod(tail.c_str(), nullptr);
        e.pos = pos;
        for (int j = 0; j < e.numfr; ++j)
            if (!(in >> e.fr1[j] >> e.fr2[j])) return bad("bad offer");
        for (int j = 0; j < e.k; ++j) {
            unsigned c = 0;
            if (!(in >> c)) return bad("bad offer");
            e.fact[j] = c;
        }
        try {
            offers.push_back(e);
        } catch (const std::bad_alloc&) {
            error = "not enough memory";
            return 1;
        }
    }
    return 0;
}

// How a shared search of several processes meets: the exchange, whether this process merges,
// and whether the exchange was made (every process makes it once, even after a failure).
struct sharing {
    // Borrowed from the caller of batch_run_shared, so it must stay alive until run_search
    // returns.
    const batch_exchange* exchange = nullptr;
    bool merger = false;
    // Read by batch_run_shared after the search to decide whether it still owes the others an
    // exchange.
    bool exchanged = false;
};

// Loads the data, runs the search and ends in one of three ways. With share set, the processes
// exchange offers and the merger writes the outputs; with shards above 1 and no share, the offers
// go to offers_path; otherwise the outputs are written directly. Returns 0, 1 for a failure with
// error set, or the negative status of a search that stopped.
int run_search(const batch_settings& s, int shard, int shards, const std::string& offers_path,
               sharing* share, bool progress, std::string& error) {
    std::string base = join(s.dir, s.data);
    // Removes the extension if the user gave it, because the alignment and the activities share
    // one stem: "set.ALI" leads to set.ALI and set.ACT.
    if (base.size() > 4 && (base.ends_with(".ALI") || base.ends_with(".ali")))
        base.resize(base.size() - 4);
    const std::string ali_path = base + ".ALI", act_path = base + ".ACT";
    const int lines = protein_lines(ali_path);
    if (lines <= 0) {
        error = ali_path + ": cannot be read";
        return 1;
    }
    data_set ds; // the search runs over it as over the program's own
    const int first = s.proteins.first > 0 ? s.proteins.first : 1;
    // An unset range (first is 0) means every protein, and a range past the end is cut: 5-200 in a
    // file of 120 proteins gives 5 to 120.
    const int last = std::min(s.proteins.first > 0 ? s.proteins.second : lines, lines);
    if (size_groups(ds.m, lines) != 0) {
        error = "not enough memory for the protein marks";
        return 1;
    }
    for (int j = first; j <= last; ++j) {
        int g = s.groups.empty() ? 1 : 0;
        // There is no break, so where group ranges overlap the last one in the settings wins. Once
        // any group is given, proteins outside all of them get 0.
        for (const auto& gr : s.groups)
            if (gr.first.first <= j && j <= gr.first.second) g = gr.second;
        // Selection needs a group above 0; the protein's group comes after reading.
        ds.m.marklin1[j - 1] = g > 0 ? g : 1;
    }
    int st = sizali(ds.v1, ds.m, ali_path);
    if (st == 0) st = readali(ds.v1, ds.m, ds.text_ali, ali_path);
    if (st != 0) {
        error = ali_path + ": cannot be read (status " + std::to_string(st) + ")";
        return 1;
    }
    st = readact(ds.v1, ds.m, ds.action, act_path);
    if (st != 0) {
        error = act_path + ": cannot be read (status " + std::to_string(st) + ")";
        return 1;
    }
    // Groups as set, 0 included (read as selected, listed outside every group).
    int p = 0;
    // j counts proteins in the file and p those that were read. With proteins 5-8, j = 5 belongs
    // to p = 0 and j = 8 to p = 3. The group rule must stay the same as in the selection loop
    // above.
    for (int j = first; j <= last && p < static_cast<int>(ds.m.marklin.size()); ++j, ++p) {
        int g = s.groups.empty() ? 1 : 0;
        for (const auto& gr : s.groups)
            if (gr.first.first <= j && j <= gr.first.second) g = gr.second;
        ds.m.marklin[p] = g;
    }
    if (load_scales(s, ds.ppt, error) != 0) return 1;
    // Each fragment takes one mark slot with its first and last column. Slot i matches the
    // zero-based fragment number in the factor codes, so the order must be kept.
    ds.m.nmcol = static_cast<int>(s.fragments.size());
    for (std::size_t i = 0; i < s.fragments.size(); ++i) {
        ds.m.cmcolm[i] = 1;
        ds.m.markcol1[i] = s.fragments[i].first;
        ds.m.markcol2[i] = s.fragments[i].second;
    }
    // Must come before alloc_res1, which is given these settings.
    ds.clc = settings_calc(s);
    if (alloc_res1(ds.res, ds.clc) != 0) {
        error = "not enough memory for the result store";
        return 1;
    }
    ds.res.n_stat = s.analysis;
    ds.res.r_numst = 0;
    ds.nam_fun.assign(NAM_FUN_SIZE, 0);
    def_nam_fun(ds.nam_fun.data(), ds.fun_no_p);
    ds.text_nams.assign(static_cast<std::size_t>(ds.v1.nstrf) * 8 + 8, ' ');
    std::vector<double> prop_rel(442, 0.0);
    ds.sd.colf = 8;
    ds.path_res = s.dir.empty() ? "." : s.dir;
    ds.path_prog = ds.path_res;
    search_engine_set_threads(s.threads);
    // Shard and progress are settings of the engine, not arguments of the search. They are put
    // back directly after it, ahead of every return, so that later searches in this process, such
    // as the shuffled ones, run whole and silent.
    search_engine_set_shard(shard, shards);
    if (progress) search_engine_set_progress(stderr_progress);
    st = calc_var_fact(ds, ds.action.data(), prop_rel.data(), s.factors.data(),
                       static_cast<unsigned>(s.factors.size()), s.analysis, 1, ds.path_prog);
    search_engine_set_progress(nullptr);
    search_engine_set_shard(0, 1);
    if (progress) std::fputs("\n", stderr);
    // An interrupted search is not treated as a failure: what it has stored so far goes on to the
    // outputs.
    if (st < 0 && st != STAT_INTERRUPTED) {
        error = st == -2 && !search_size_refusal().empty()
                    ? search_size_refusal()
                    : "the search stopped with status " + std::to_string(st);
        return st;
    }
    std::uint64_t hypotheses = var_fr_count();
    if (progress && share == nullptr)
        std::fprintf(stderr, "%llu hypotheses evaluated, %d stored\n",
                     static_cast<unsigned long long>(hypotheses), ds.res.r_numst);
    const bool plain = search_engine_last().threads == 0;
    if (share != nullptr) {
        // The plain enumeration ignores the shares: each process then holds the whole list,
        // and the merging process writes its own.
        std::vector<std::string> all;
        // Set before the call, so that an exchange that fails is not made a second time by
        // batch_run_shared.
        share->exchanged = true;
        const std::string mine =
            plain ? std::string() : offers_text(hypotheses, search_engine_kept());
        if ((*share->exchange)(true, mine, all, error) != 0) return 1;
        if (!share->merger) return 0;
        if (!plain) {
            std::vector<search_offer> offers;
            std::uint64_t merged = 0;
            for (std::size_t i = 0; i < all.size(); ++i)
                if (read_offers(all[i], "process " + std::to_string(i), offers, merged, error) != 0)
                    return 1;
            // The list is emptied and rebuilt from the exchanged offers alone, and the count
            // becomes the sum over the shards. Keeping this process's own entries would mix its
            // share with the merged list.
            ds.res.r_numst = 0;
            search_engine_offer(offers, ds.res, ds.clc);
            hypotheses = merged;
        }
        if (progress)
            std::fprintf(stderr, "%llu hypotheses evaluated in %zu processes, %d stored\n",
                         static_cast<unsigned long long>(hypotheses), all.size(), ds.res.r_numst);
    } else if (shards > 1) {
        // Here every shard would hold the complete list, so merging the files would bring in each
        // hypothesis several times.
        if (plain) {
            error = "this search cannot be shared out (it runs the plain enumeration)";
            return 1;
        }
        // OUT names a file of the command line, not of the settings.
        std::string reason;
        if (file_replace(offers_path, offers_text(hypotheses, search_engine_kept()), reason) != 0) {
            error = offers_path + ": cannot be written (" + reason + ")";
            return 1;
        }
        return 0;
    }
    // Comes before the y-randomisation because the report is replaced here and the section is
    // appended to it afterwards. If the randomisation fails, the main results are already on disk.
    st = write_outputs(s, ds.res, ds.ppt, ds.nam_fun.data(), hypotheses, error);
    if (st != 0) return st;
    // The stored count is tested because the comparison value below is read from entry 0 of the
    // list.
    if (s.yrandom > 0 && ds.res.r_numst > 0) {
        // The shuffled searches, compared with the best of this one; their section follows the
        // list in the report (or goes to the standard output without one).
        yrand_result yr;
        // For a regression the tail value of the first entry is compared when there is one,
        // otherwise its statistic.
        const double real =
            s.analysis == 1 && !ds.res.r_tail.empty() ? ds.res.r_tail[0] : ds.res.st[0];
        st = y_randomise(ds, s.factors.data(), static_cast<unsigned>(s.factors.size()), s.analysis,
                         real, s.yrandom, s.yrandom_seed, yr);
        if (st < 0) {
            error = "the y-randomisation stopped with status " + std::to_string(st);
            return st;
        }
        const std::string section = yrand_report_text(yr);
        if (s.report.empty())
            std::fputs(section.c_str(), stdout);
        else if (write_whole(s, s.report, section, true, error) != 0)
            return 1;
    }
    return 0;
}

} // namespace

// The whole search as a single shard, with no exchange and no offers file.
int batch_run(const batch_settings& s, bool progress, std::string& error) {
    return run_search(s, 0, 1, "", nullptr, progress, error);
}

// Runs one share of a regression search and leaves its offers in out for batch_merge. The report,
// JSON and CSV of the settings are not written, and no y-randomisation is made.
int batch_shard(const batch_settings& s, int shard, int shards, const std::string& out,
                bool progress, std::string& error) {
    if (s.analysis != N_STAT_REGRESSION || shards < 1 || shard < 0 || shard >= shards) {
        error = "a shard is one of 0..N-1 of a regression search";
        return 1;
    }
    return run_search(s, shard, std::max(shards, 2), out, nullptr, progress, error);
}

// Runs one process of a shared search; shard 0 merges and writes the outputs, the others return
// once the exchange is made. With fewer than two shards it is an ordinary run.
int batch_run_shared(const batch_settings& s, int shard, int shards, const batch_exchange& exchange,
                     bool progress, std::string& error) {
    const bool merger = shard == 0;
    if (shards < 2) return batch_run(s, progress, error);
    // Only the regression search is shared out; the first process runs any other alone.
    if (s.analysis != N_STAT_REGRESSION) return merger ? batch_run(s, progress, error) : 0;
    if (shard < 0 || shard >= shards) {
        error = "a shard is one of 0..N-1";
        return 1;
    }
    sharing share;
    share.exchange = &exchange;
    share.merger = merger;
    const int st = run_search(s, shard, shards, "", &share, progress, error);
    // Reached without an exchange when, for example, the alignment could not be read. The false
    // flag reports the failure, and the separate string keeps error with its first cause.
    if (!share.exchanged) {
        // This process failed before its search ended: the others still wait for its share.
        std::vector<std::string> all;
        std::string ignored;
        exchange(false, std::string(), all, ignored);
    }
    return st;
}

// Builds the final outputs from the shards' offers files without reading the data set. The counts
// are summed, so a file listed twice is counted twice. The settings must be those of the shards,
// because the factor codes refer to scales by number and their names are looked up here.
int batch_merge(const batch_settings& s, const std::vector<std::string>& files,
                std::string& error) {
    std::vector<search_offer> offers;
    std::uint64_t hypotheses = 0;
    for (const std::string& path : files) {
        std::string text, reason;
        const int r = file_read_all(path, text, reason);
        if (r != 0) {
            // A reason is added for negative results alone; a positive one gives the plain
            // message.
            error = path + ": cannot be read" + (r < 0 ? " (" + reason + ")" : std::string());
            return 1;
        }
        if (read_offers(text, path, offers, hypotheses, error) != 0) return 1;
    }
    proper ppt;
    if (load_scales(s, ppt, error) != 0) return 1;
    calc clc = settings_calc(s);
    res_1 res;
    if (alloc_res1(res, clc) != 0) {
        error = "not enough memory for the result store";
        return 1;
    }
    res.n_stat = N_STAT_REGRESSION;
    res.r_numst = 0;
    // All files are read before this one call, so a bad file ends the merge before any output is
    // replaced.
    search_engine_offer(offers, res, clc);
    std::vector<uchar> nam_fun(NAM_FUN_SIZE, 0);
    int fun_no_p[8];
    def_nam_fun(nam_fun.data(), fun_no_p);
    return write_outputs(s, res, ppt, nam_fun.data(), hypotheses, error);
}
