// Y-randomisation (see y_randomisation.h). Every shuffled search runs in a result store of one
// entry, through the same entry point as the real search, so the engine's column cache and
// threads serve it; the shuffles come from cv_permutation, one stream per shuffle, so that the
// result depends on the seed alone.
#include "analysis/y_randomisation.h"

#include "analysis/cross_validation.h"
#include "analysis/regression_fit.h"
#include "analysis/report_file.h"
#include "analysis/validation_number_entry.h"
#include "analysis/analysis_step.h"
#include "factors/enumeration.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The p-quantile of the beta distribution (a, b >= 0.5) by bisection on beta_inc.
double beta_quantile(double p, double a, double b) {
    // The incomplete beta function rises with x, so the quantile stays between lo and hi. Each
    // pass halves the gap, which falls below 1e-15 after 50 passes; the cap of 200 just bounds the
    // loop.
    double lo = 0, hi = 1;
    for (int it = 0; it < 200 && hi - lo > 1e-15; ++it) {
        const double mid = 0.5 * (lo + hi);
        double I = 0;
        // When beta_inc reports failure the search stops early and the middle of the bracket
        // reached so far is returned; the caller gets no error status.
        if (beta_inc(a, b, mid, &I) != 0) break;
        if (I < p)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// The two analyses that can be shuffled: 1 is regression, where activities are shuffled, and 50 is
// discriminant analysis, where group numbers are.
bool is_search(int n_stat) {
    return n_stat == 1 || n_stat == 50;
}

} // namespace

// Hands out a reference to one static record, so what F5 and F6 write into it is still there the
// next time the screen opens.
yrand_settings& yrand_setup() {
    static yrand_settings s;
    return s;
}

// The bounds are quantiles of two beta distributions, 2.5% being left out at each end. With c = 0
// or c = n one beta parameter would be 0, below what beta_quantile accepts, so that bound is set
// directly. For c = 0, n = 100 lo is 0 and hi is about 0.036. On bad input lo and hi are left
// unwritten.
int binom_interval(int c, int n, double* lo, double* hi) {
    if (n < 1 || c < 0 || c > n) return 1;
    *lo = c == 0 ? 0.0 : beta_quantile(0.025, c, n - c + 1);
    *hi = c == n ? 1.0 : beta_quantile(0.975, c + 1, n - c);
    return 0;
}

void yrand_shuffle(const std::vector<int>& grouped, std::uint64_t seed, int i,
                   std::vector<int>& perm) {
    const int n = static_cast<int>(grouped.size());
    // perm first holds positions within grouped and is then turned in place into protein indices.
    // With grouped {2, 5, 7} and positions {1, 2, 0} it ends as {5, 7, 2}: protein 2 receives the
    // value of protein 5, and so on.
    perm.resize(grouped.size());
    // One stream per shuffle: the seed and the shuffle's number mixed into one state.
    const std::uint64_t state = seed * 0xD1B54A32D192ED03ull + static_cast<std::uint64_t>(i) + 1;
    cv_permutation(n, state, perm.data());
    for (int j = 0; j < n; ++j)
        perm[j] = grouped[perm[j]];
}

namespace {

// The data set a shuffled search runs over: what the search reads of ds, with ds's marks and
// settings copied (the search may change them) and an empty store. Returns 0, or -2 when memory
// runs out.
int search_copy(const data_set& ds, data_set& work) {
    // The activities and the factor list are not copied, because calc_var_fact gets them as
    // arguments. The result store is left out too: the caller must allocate it before searching.
    try {
        work.v1 = ds.v1;
        work.sd = ds.sd;
        work.m = ds.m;
        work.clc = ds.clc;
        work.ppt = ds.ppt;
        work.text_ali = ds.text_ali;
        work.text_nams = ds.text_nams;
        work.text_3str = ds.text_3str;
        work.nam_fun = ds.nam_fun;
        work.path_res = ds.path_res;
        work.path_prog = ds.path_prog;
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::copy(ds.color_sn, ds.color_sn + 4, work.color_sn);
    return 0;
}

// What the searches may change and the caller shares: the name columns and the result path.
void give_back(data_set& ds, data_set& work) {
    ds.sd = work.sd;
    ds.path_res.swap(work.path_res);
}
// Runs give_back from its destructor, so every return after its construction hands the shared
// fields back. Both data sets must outlive it.
struct giving_back {
    data_set& ds;
    data_set& work;
    ~giving_back() { give_back(ds, work); }
};

} // namespace

// Runs the unshuffled search on a private copy of the data set. *best is set to 1.0 first, the
// worst value of both a tail probability and Wilks lambda, so it is defined on every return.
int yrand_search_best(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect, int n_stat,
                      double* best) {
    *best = 1.0;
    if (!is_search(n_stat)) return 1;
    std::unique_ptr<data_set> work;
    std::vector<double> prop_rel;
    try {
        prop_rel.assign(442, 0.0);
        work = std::make_unique<data_set>();
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (search_copy(ds, *work) != 0) return -2;
    int st = 0;
    {
        // The inner block ends the guard's life right after the search, so ds has its fields back
        // before the status is looked at. work itself lives on, and its store is read below.
        const giving_back back{ds, *work};
        // Must come before alloc_res1, which is given these settings. The change is made in the
        // copy, so the user's own store size stays as it was.
        work->clc.amount = 1;
        if (alloc_res1(work->res, work->clc) != 0) return -2;
        work->res.n_stat = n_stat;
        st = calc_var_fact(*work, ds.action.data(), prop_rel.data(), fun_vect, num_fun_vect, n_stat,
                           1, ds.path_prog);
    }
    // An interruption by the user is also negative and is passed on here; yrand_screen tells it
    // apart from real failures.
    if (st < 0) return st;

    // With a store of one entry, index 0 holds the best hypothesis. An empty store leaves *best at
    // 1.0.
    if (work->res.r_numst > 0)
        *best = n_stat == 1 && !work->res.r_tail.empty() ? work->res.r_tail[0] : work->res.st[0];
    return 0;
}

// One working copy and one store serve all the shuffles; the loop resets what the previous search
// left in them. The figures in out are filled as shuffles finish, and the share and its interval
// are computed after the loop.
int y_randomise(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect, int n_stat,
                double real, int permutations, std::uint64_t seed, yrand_result& out) {
    const int nstr = ds.v1.nstrf;
    // Clearing out first means that an early return cannot leave figures of a previous run in it.
    out = yrand_result{};
    out.n_stat = n_stat;
    out.requested = permutations;
    out.seed = seed;
    out.real = real;
    if (!is_search(n_stat)) return 1;
    std::vector<int> grouped, perm;
    std::vector<double> act, prop_rel;
    // Kept as a master copy of the settings: the loop copies it into work before each search,
    // because a search may change its own settings.
    calc c = ds.clc;
    c.amount = 1;
    try {
        // A mark of 0 means no group. Such proteins stay out of the shuffle and keep their own
        // activity and mark.
        for (int p = 0; p < nstr && p < static_cast<int>(ds.m.marklin.size()); ++p)
            if (ds.m.marklin[p] != 0) grouped.push_back(p);
        act.assign(ds.action.data(), ds.action.data() + nstr);
        prop_rel.assign(442, 0.0);
        // Reserving here keeps the push_back in the loop from allocating outside a try block. The
        // max stops a negative count from turning into a huge unsigned size.
        out.best.reserve(static_cast<std::size_t>(std::max(permutations, 0)));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::unique_ptr<data_set> work;
    try {
        work = std::make_unique<data_set>();
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (search_copy(ds, *work) != 0) return -2;
    // Declared after work, so it is destroyed first and still finds the copy alive.
    const giving_back back{ds, *work};
    if (alloc_res1(work->res, c) != 0) return -2;
    for (int i = 0; i < permutations; ++i) {
        try {
            yrand_shuffle(grouped, seed, i, perm);
        } catch (const std::bad_alloc&) {
            return -2;
        }
        // Values are read from ds and written to act or work, so each shuffle starts from the real
        // arrangement and not from the last one. Group numbers just change places, so every group
        // keeps its size.
        for (std::size_t j = 0; j < grouped.size(); ++j)
            if (n_stat == 1)
                act[grouped[j]] = ds.action[perm[j]];
            else
                work->m.marklin[grouped[j]] = ds.m.marklin[perm[j]];
        work->res.n_stat = n_stat;
        // Empties the store. Otherwise the previous shuffle's hypothesis would still count, and a
        // search that stored nothing would be given that one's best.
        work->res.r_numst = 0;
        work->clc = c;
        const int st = calc_var_fact(*work, act.data(), prop_rel.data(), fun_vect, num_fun_vect,
                                     n_stat, 1, ds.path_prog);
        // Must be tested before the general check, as this status is negative too. The unfinished
        // shuffle is not counted, and the finished ones still give a result.
        if (st == STAT_INTERRUPTED) break;
        if (st < 0) return st;
        double best = 1.0;
        if (work->res.r_numst > 0)
            best = n_stat == 1 && !work->res.r_tail.empty() ? work->res.r_tail[0] : work->res.st[0];
        out.best.push_back(best);
        ++out.done;
        // Smaller is better for both measures, and a tie counts as as good. With real 0.01, the
        // bests 0.2, 0.01 and 0.005 give as_good 2.
        if (best <= real) ++out.as_good;
    }
    // The share is taken over finished shuffles, not requested ones: 2 as good out of 40 done
    // gives 0.05 even if 100 were asked for. With none done, share stays 0 and the interval 0 to
    // 1.
    if (out.done > 0) {
        out.share = static_cast<double>(out.as_good) / out.done;
        binom_interval(out.as_good, out.done, &out.lo, &out.hi);
    }
    return 0;
}

namespace {

// Builds the lines for both the screen and the report, so the two show the same figures.
std::vector<std::string> result_lines(const yrand_result& r) {
    std::vector<std::string> l;
    char buf[160];
    std::snprintf(buf, sizeof buf, " Permutations: %d of %d, seed %" PRIu64, r.done, r.requested,
                  r.seed);
    l.push_back(buf);
    if (r.n_stat == 1) {
        l.push_back(" Shuffled: the activities of the grouped proteins.");
        std::snprintf(buf, sizeof buf, " Best of the real search: upper tail of F = %.3e",
                      r.real);
    } else {
        l.push_back(" Shuffled: the group numbers of the grouped proteins.");
        std::snprintf(buf, sizeof buf, " Best of the real search: Wilks lambda = %.6f", r.real);
    }
    l.push_back(buf);
    std::snprintf(buf, sizeof buf, " Shuffled searches at least as good: %d", r.as_good);
    l.push_back(buf);
    if (r.done > 0) {
        std::snprintf(buf, sizeof buf,
                      " Share (p-value of the whole search): %.4f   95%% interval %.4f - %.4f",
                      r.share, r.lo, r.hi);
        l.push_back(buf);
        std::vector<double> s = r.best;
        std::sort(s.begin(), s.end());
        // Picks the nearest rank in the sorted list, which must not be empty. With 100 values
        // q(0.5) computes 0.5 * 99 + 0.5 = 50 and returns s[50]; q(1) gives 99.5, cut to 99, the
        // last one.
        auto q = [&](double f) { return s[static_cast<std::size_t>(f * (s.size() - 1) + 0.5)]; };
        const char* fmt = r.n_stat == 1 ? " Shuffled bests: smallest %.3e, median %.3e, largest %.3e"
                                        : " Shuffled bests: smallest %.6f, median %.6f, largest %.6f";
        std::snprintf(buf, sizeof buf, fmt, q(0), q(0.5), q(1));
        l.push_back(buf);
    }
    return l;
}

// The measure drawn: -log10 of the tail for a regression (larger is better), lambda otherwise.
double drawn(const yrand_result& r, double v) {
    // The floor of 1e-300 keeps a tail of 0 from becoming infinite, so the largest value drawn is
    // 300. A tail of 1e-5 is drawn as 5.
    return r.n_stat == 1 ? -std::log10(std::max(v, 1e-300)) : v;
}

// Draws a histogram of the shuffled bests with a line at the real best, waits for a key and
// returns to the text screen.
void draw_distribution(const yrand_result& r) {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    cleardevice();
    const int W = getmaxx() + 1, H = getmaxy() + 1;
    const int left = 60, right = W - 30, top = 40, bottom = H - 50;
    // The range starts from the real best, so its line falls inside the axes even when it lies far
    // from all the shuffled bests.
    double lo = drawn(r, r.real), hi = lo;
    for (const double v : r.best) {
        lo = std::min(lo, drawn(r, v));
        hi = std::max(hi, drawn(r, v));
    }
    // When all values coincide the span would be 0 and the scaling below would divide by it.
    // Widening by 0.5 on each side puts the value in the middle, in bin 10.
    if (hi - lo < 1e-12) {
        lo -= 0.5;
        hi += 0.5;
    }
    constexpr int BINS = 20;
    int count[BINS] = {};
    int most = 1;
    for (const double v : r.best) {
        int b = static_cast<int>((drawn(r, v) - lo) / (hi - lo) * BINS);
        // The largest value scales to exactly 20, one past the last bin, and is put into bin 19.
        b = std::clamp(b, 0, BINS - 1);
        most = std::max(most, ++count[b]);
    }
    setcolor(15);
    line(left, bottom, right, bottom);
    line(left, top, left, bottom);
    setfillstyle(1, 9);
    const double bw = double(right - left) / BINS;
    for (int b = 0; b < BINS; ++b) {
        if (count[b] == 0) continue;
        const int x1 = left + static_cast<int>(b * bw) + 1;
        const int x2 = left + static_cast<int>((b + 1) * bw) - 1;
        // Heights are relative to the fullest bin, which reaches the top of the axis; most starts
        // at 1, so the divisor is never 0.
        const int y = bottom - static_cast<int>(double(count[b]) / most * (bottom - top));
        bar(x1, y, x2, bottom - 1);
    }
    const int xr = left + static_cast<int>((drawn(r, r.real) - lo) / (hi - lo) * (right - left));
    setcolor(12);
    line(xr, top - 10, xr, bottom);
    // Keeps the label from running off the right side when the real best lies near the end of the
    // axis.
    outtextxy(std::min(xr + 4, right - 80), top - 10, "real best");
    setcolor(15);
    char buf[96];
    outtextxy(left, 10, r.n_stat == 1 ? "Y-randomisation: -log10 of the best upper tail of F"
                                      : "Y-randomisation: the best Wilks lambda");
    std::snprintf(buf, sizeof buf, "%.3g", lo);
    outtextxy(left, bottom + 8, buf);
    std::snprintf(buf, sizeof buf, "%.3g", hi);
    outtextxy(right - textwidth(buf), bottom + 8, buf);
    std::snprintf(buf, sizeof buf, "%d", most);
    outtextxy(left - textwidth(buf) - 4, top, buf);
    std::snprintf(buf, sizeof buf, "share %.4f of %d shuffles, seed %" PRIu64, r.share, r.done,
                  r.seed);
    outtextxy(left, H - 20, buf);
    kbd_getkey();
    closegraph();
}

void draw_hints() {
    static const key_hint hints[] = {
        {2, 3, "F1", true},
        {4, 8, "-Help", false},
        {11, 12, "F2", true},
        {13, 18, "-Write", false},
        {21, 22, "F3", true},
        {23, 28, "-Graph", false},
        {31, 32, "F5", true},
        {33, 45, "-Permutations", false},
        {48, 49, "F6", true},
        {50, 54, "-Seed", false},
        {57, 59, "Esc", true},
        {60, 64, "-Back", false},
    };
    draw_hint_line(hints);
}

// Repaints rows 1 to 24 in full, so nothing of a longer earlier result remains. result_lines gives
// at most six lines, which fill rows 3 to 8.
void draw(const yrand_result& r) {
    fulwind(1, 1, SCREEN_COLS, 24, ' ', 15, 0);
    puttextlin(1, SCREEN_COLS, 1, 15, 0,
               r.n_stat == 1 ? " Y-randomisation of the search: multiple regression"
                             : " Y-randomisation of the search: discriminant analysis");
    int row = 3;
    for (const std::string& l : result_lines(r))
        puttextlin(1, SCREEN_COLS, row++, 15, 0, l);
    draw_hints();
}

int write_report(const yrand_result& r, std::string& path_res, const int* color_sn) {
    int st = setdrivdir(path_res);
    if (st != 0) return st;
    static std::uint8_t screen[4010];
    std::FILE* f = nullptr;
    st = report_open(screen, path_res, color_sn, f);
    // No open file means there is nothing to write; the status is passed on, and the caller leaves
    // the screen just when it is negative.
    if (f == nullptr) return st;
    const std::string text = yrand_report_text(r);
    std::fwrite(text.data(), 1, text.size(), f);
    if (report_close(f, path_res) != 0) return 0;
    prterr("O'K Boss !\n  Result is saved.");
    return 0;
}

} // namespace

std::string yrand_report_text(const yrand_result& r) {
    std::string out = "\n\n Y-randomisation of the search. \n";
    out += r.n_stat == 1 ? " Multiple regression analysis.\n" : " Discriminant analysis.\n";
    for (const std::string& l : result_lines(r))
        out += l + "\n";
    out += " Best of each shuffled search:";
    char buf[32];
    for (std::size_t i = 0; i < r.best.size(); ++i) {
        // A line break goes before values 0, 6, 12 and so on, giving six to a line; the first one
        // also ends the heading line.
        std::snprintf(buf, sizeof buf, i % 6 == 0 ? "\n %.6e" : " %.6e", r.best[i]);
        out += buf;
    }
    out += "\n";
    return out;
}

// Returns at once unless the store holds results of a search that can be shuffled. After the first
// run it loops: draw, wait for a key, act on it.
int yrand_screen(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect) {
    if (!is_search(ds.res.n_stat) || ds.res.r_numst < 1) return 0;
    if (num_fun_vect == 0) {
        prterr("The function or property was not defind");
        return 0;
    }
    // The real best comes from the same search run now, so that it is compared with shuffles of
    // exactly that search (the factor list may have changed since the store was filled).
    double real = 1.0;
    yrand_result r;
    // Used for the first run and again after F5 or F6. The settings are fetched inside, so a
    // repeat sees the new count or seed.
    auto run = [&]() {
        pr_wait("  WAIT !!! \n\r Y-randomisation.");
        int st = yrand_search_best(ds, fun_vect, num_fun_vect, ds.res.n_stat, &real);
        if (st == STAT_INTERRUPTED) return 0;
        if (st < 0) return st;
        const yrand_settings& s = yrand_setup();
        return y_randomise(ds, fun_vect, num_fun_vect, ds.res.n_stat, real, s.permutations, s.seed,
                           r);
    };
    int st = run();
    if (st < 0) return st;
    for (;;) {
        // Redrawn on every turn, because help, the graph, the entry fields and messages all draw
        // over the screen.
        draw(r);
        const int key = blackskr();
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
            case KEY_ENTER:
                return 0;
            case KEY_F1:
                // Writing a report makes the result directory current, so the program's directory
                // is set again before help is opened.
                setdrivdir(ds.path_prog);
                help_run(HELP_TOPIC_Y_RANDOMISATION);
                break;
            case KEY_F2:
                st = write_report(r, ds.path_res, ds.color_sn);
                if (st < 0) return st;
                break;
            case KEY_F3:
                if (r.done > 0) draw_distribution(r);
                break;
            case KEY_F5:
            case KEY_F6: {
                yrand_settings& s = yrand_setup();
                static constexpr count_entry permutations{23, "0123456789", " Permutations:", 1,
                                                          100000, "Permutations: from 1 to 100000"};
                // The key tells the entry routine whether the count or the seed is asked for. On
                // false the searches are not repeated and the present result stays.
                if (!enter_count_or_seed(key, permutations, s.permutations, s.seed)) break;
                st = run();
                if (st < 0) return st;
                break;
            }
            default:
                break;
        }
    }
}
