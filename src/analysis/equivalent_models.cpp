// Equivalent hypotheses of the result store (see equivalent_models.h). Each stored hypothesis
// is fitted again on its recomputed factor values; entries are compared in rank order, so the
// first entry of a model is its best one.
#include "analysis/equivalent_models.h"

#include "analysis/cross_validation.h"
#include "analysis/cross_validation_screen.h"
#include "factors/factor_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Decides which stored hypotheses amount to the same model and renders a model as one fixed-width
// text line. res_models walks the store in rank order, has fit_entry refit each entry, and lets
// same_model compare the result with the first entry of each earlier model. The outcome is the
// vector model_of, which model_item reads to count and merge the entries of a model, so res_models
// has to succeed on the same store first. No state is kept between calls. Per-entry factor and
// window arrays are read with a stride of SLOTS, so entry 2 begins at index 16.
constexpr int SLOTS = 8;
constexpr int ITEM = 70;
constexpr int FACTORS_AT = 28; // where the factor names start in an item

// The fit of one entry: which proteins take part and the fitted values, target after target.
struct entry_fit {
    bool ok = false;
    std::vector<uchar> part;
    std::vector<double> fit;
    double scale = 0; // the largest fitted value
};

int group_of(const markbl& m, int p) {
    return line_group(m, p);
}

// Fits the stored hypothesis h again on the factor values of d and its activities (or groups).
int fit_entry(const res_1& res, int h, const hypothesis_data& d, entry_fit& e) {
    const double* action = d.action;
    const int nstr = d.in.nstr;
    const markbl& mb = d.in.mb;
    std::vector<double> mat;
    // The factor values are requested with a null action, since the activities serve only as
    // regression targets further down. mat comes back with one row of nstr values per factor, and
    // e.part flags the proteins that take part.
    const int st = res_hypothesis_values(res, h, hypothesis_data{nullptr, d.in}, mat, e.part);
    // A negative status travels up and ends res_models. A positive one leaves e.ok false, which
    // makes the entry a model of its own.
    if (st != 0) return st < 0 ? st : 0;
    const int k = std::clamp(res.r_numfact[h], 1, SLOTS);
    std::vector<int> obs;
    for (int p = 0; p < nstr; ++p)
        if (e.part[p]) obs.push_back(p);
    const int n = static_cast<int>(obs.size());
    std::vector<double> x(static_cast<std::size_t>(k) * n), y(static_cast<std::size_t>(n)),
        f(static_cast<std::size_t>(n));
    // Squeezes out the proteins that take no part. With nstr = 5 and proteins 0, 2 and 4 taking
    // part, n is 3, and factor 1 of protein 4 moves from mat[9] to x[5].
    for (int i = 0; i < k; ++i)
        for (int o = 0; o < n; ++o)
            x[static_cast<std::size_t>(i) * n + o] = mat[static_cast<std::size_t>(i) * nstr + obs[o]];
    const double* X[SLOTS];
    for (int i = 0; i < k; ++i)
        X[i] = x.data() + static_cast<std::size_t>(i) * n;
    // The targets: the activities, or an indicator for every group in order of appearance.
    std::vector<int> groups;
    // Regression has a single target, so the 0 pushed here only makes the loop below run once and
    // is not compared with a group.
    if (res.n_stat == 1) {
        groups.push_back(0);
    } else {
        // Order of appearance depends only on which proteins take part, so two entries with equal
        // part list their targets in the same order and their fits can be compared element by
        // element.
        for (int o = 0; o < n; ++o) {
            const int g = group_of(mb, obs[o]);
            if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
        }
    }
    for (const int g : groups) {
        for (int o = 0; o < n; ++o)
            y[o] = res.n_stat == 1 ? action[obs[o]] : (group_of(mb, obs[o]) == g ? 1.0 : 0.0);
        const int r = cv_fitted(n, k, X, y.data(), f.data());
        if (r == -2) return -2;
        // An entry whose fit fails on some target stays not ok, even though e.fit may already hold
        // earlier targets.
        if (r != 0) return 0;
        e.fit.insert(e.fit.end(), f.begin(), f.end());
    }
    for (const double v : e.fit)
        e.scale = std::max(e.scale, std::fabs(v));
    e.ok = true;
    return 0;
}

bool same_model(const entry_fit& a, const entry_fit& b) {
    // Positions in fit count participating proteins, so they mean the same protein only when part
    // is equal; that is tested before any value.
    if (!a.ok || !b.ok || a.part != b.part || a.fit.size() != b.fit.size()) return false;
    // The tolerance is relative: with a largest fitted value of 50 it is 5e-8.
    const double tol = MODEL_SAME_SHARE * std::max(a.scale, b.scale);
    // Written as a negated <= so that a NaN in either fit counts as a difference.
    for (std::size_t i = 0; i < a.fit.size(); ++i)
        if (!(std::fabs(a.fit[i] - b.fit[i]) <= tol)) return false;
    return true;
}

// A function name shortened to its kind: up to " for ", without ",", " value" and
// " periodicity".
std::string short_function(const uchar* nam_fun, int fun) {
    if (nam_fun == nullptr || fun < 0 || fun >= N_FUNCTIONS) return "?";
    std::string s;
    const char* name = reinterpret_cast<const char*>(nam_fun) + fun * NAM_FUN_RECORD;
    for (int i = 0; i < NAM_FUN_RECORD && name[i] != 0 && name[i] != '\n'; ++i)
        s += name[i];
    // Each cut works on what the previous one left: "Average value for x" becomes "Average value",
    // then "Average".
    for (const char* cut : {" for ", " (", " periodicity", " value"}) {
        const std::size_t at = s.find(cut);
        if (at != std::string::npos) s.resize(at);
    }
    // model_item joins functions with commas, so one inside a name would read as a separator.
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string short_property(const proper& ppt, int pr) {
    if (pr < 0 || pr >= ppt.nsprt) return "";
    const std::size_t at = static_cast<std::size_t>(pr) * SCALE_NAME_SIZE;
    if (at + SCALE_NAME_SIZE > ppt.nprt.size()) return "";
    std::string s;
    for (int i = 0; i < 12 && ppt.nprt[at + i] != 0 && ppt.nprt[at + i] != '\n'; ++i)
        s += ppt.nprt[at + i];
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

int res_models(const res_1& res, const hypothesis_data& d, std::vector<int>& model_of) {
    const int count = std::clamp(res.r_numst, 0, static_cast<int>(res.st.size()));
    try {
        // Usable only when 0 is returned: after an early return the entries not yet reached still
        // hold 0.
        model_of.assign(static_cast<std::size_t>(count), 0);
        std::vector<entry_fit> fits(static_cast<std::size_t>(count));
        for (int h = 0; h < count; ++h) {
            model_of[h] = h;
            // For other statistics no fit is made, and each entry remains its own model.
            if (res.n_stat != 1 && res.n_stat != 50) continue;
            const int st = fit_entry(res, h, d, fits[h]);
            if (st < 0) return st;
            // Only first entries (model_of[j] == j) are candidates. Closeness within a tolerance
            // is not transitive, so members are measured against the first entry and not against
            // each other.
            for (int j = 0; j < h; ++j)
                if (model_of[j] == j && same_model(fits[j], fits[h])) {
                    model_of[h] = j;
                    break;
                }
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return 0;
}

std::string model_header() {
    return "   St    Sign  N_eq  Window   Factors of the equivalent entries";
}

std::string model_item(const res_1& res, const std::vector<int>& model_of, int h,
                       const uchar* nam_fun, const proper& ppt) {
    std::string field(ITEM, ' ');
    if (h < 0 || h >= static_cast<int>(model_of.size())) return field;
    int members = 0;
    for (const int m : model_of)
        members += m == model_of[h];
    char buf[96];
    const std::size_t base = static_cast<std::size_t>(h) * SLOTS;
    // At their normal widths these columns take 26 characters, which leaves a gap before the
    // factors at column 28. An entry without windows shows 0-0.
    const int len = std::snprintf(buf, sizeof buf, "%6.2f %5.3f %4d  %3d-%3d", res.st[h],
                                  res.sign[h], members, res.r_numfr[h] > 0 ? res.r_fr1[base] : 0,
                                  res.r_numfr[h] > 0 ? res.r_fr2[base] : 0);
    if (len > 0) field.replace(0, std::min(len, FACTORS_AT - 1), buf);

    // Factor position i over all entries of the model: its functions, gathered by property.
    std::string text;
    const int k = std::clamp(res.r_numfact[h], 0, SLOTS);
    for (int i = 0; i < k; ++i) {
        std::vector<std::pair<int, std::vector<int>>> by_prop; // property, functions
        for (int e = 0; e < static_cast<int>(model_of.size()); ++e) {
            // Entries of one model may have different numbers of factors; those too short for
            // position i add nothing to it.
            if (model_of[e] != model_of[h] || i >= res.r_numfact[e]) continue;
            int fr, fun, pr;
            calc_ffp(res.r_fact[static_cast<std::size_t>(e) * SLOTS + i], &fr, &fun, &pr);
            auto it = std::find_if(by_prop.begin(), by_prop.end(),
                                   [&](const auto& p) { return p.first == pr; });
            if (it == by_prop.end()) {
                by_prop.push_back({pr, {}});
                // push_back may reallocate and invalidate it, so the iterator is taken afresh.
                it = by_prop.end() - 1;
            }
            // Entries that differ only in their window repeat a function, which is listed once.
            if (std::find(it->second.begin(), it->second.end(), fun) == it->second.end())
                it->second.push_back(fun);
        }
        if (i > 0) text += "; ";
        for (std::size_t q = 0; q < by_prop.size(); ++q) {
            if (q > 0) text += " / ";
            for (std::size_t f = 0; f < by_prop[q].second.size(); ++f) {
                if (f > 0) text += ",";
                text += short_function(nam_fun, by_prop[q].second[f]);
            }
            if (by_prop[q].first != PR_NONE) text += ":" + short_property(ppt, by_prop[q].first);
        }
    }
    const std::size_t room = ITEM - FACTORS_AT;
    // The room is 70 - 28 = 42 characters; a longer text keeps 41 and ends in ">", so the item
    // stays within its width.
    if (text.size() > room) text = text.substr(0, room - 1) + ">";
    field.replace(FACTORS_AT, text.size(), text);
    return field;
}
