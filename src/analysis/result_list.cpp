// The commands on the result store (see result_list.h): the report of the stored list, the list
// window with applying a hypothesis and its detailed analysis, and the two factor-list
// rebuilders. Leans on the file chooser (ui/file_chooser.h) and the Analysis menu's detail runner
// proc_anal_mod (analysis/analysis_menu.h).
#include "analysis/result_list.h"

#include "analysis/equivalent_models.h"
#include "analysis/cross_validation_screen.h"
#include "analysis/y_randomisation.h"

#include "analysis/analysis_menu.h"
#include "analysis/report_file.h"
#include "data/unsaved_changes.h"
#include "factors/factor_codes.h"
#include "formats/csv_save.h"
#include "formats/result_csv.h"
#include "motifs/motif_marking.h"
#include "motifs/motif_search.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/screen_keeper.h"
#include "ui/menus.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Turns the stored hypotheses of an analysis into report text, into rows of a list window, and
// back into the working set-up of marks and factor list. The kind of result, n_stat, decides in
// each function which fields are read. The window and factor arrays are flat: entry j of
// hypothesis k lies at k * SLOTS + j. In the list, Enter applies a hypothesis for good, while F3
// applies it for one detailed analysis and then puts the earlier set-up back. Both set the marks
// first, because the factor list is rebuilt against them.
constexpr int SLOTS = RES_SLOTS;

// Appends the characters of a name record up to its first 0 or newline, at most max of them.
void put_name(std::FILE* f, const char* name, int max) {
    // The bound is tested before the character, so a name that fills its whole record is not read
    // past its end.
    for (int i = 0; i < max && name[i] != 0 && name[i] != '\n'; ++i)
        std::fputc(static_cast<unsigned char>(name[i]), f);
}

// The factor lines of one stored hypothesis.
void put_factor_lines(std::FILE* f, const res_1& res, int i, const proper& ppt,
                      const uchar* nam_fun) {
    // The clamp keeps j inside this hypothesis's own SLOTS entries; a larger count would run on
    // into the factors of the next one.
    const int nfact = std::clamp(res.r_numfact[i], 0, SLOTS);
    for (int j = 0; j < nfact; ++j) {
        int fr, fun, pr;
        calc_ffp(res.r_fact[static_cast<std::size_t>(i) * SLOTS + j], &fr, &fun, &pr);
        // A property number at or above nsprt has no entry in the table, so the factor gets no
        // line. PR_NONE is let through because such a factor consists of a function alone.
        if (!(pr < ppt.nsprt || pr == PR_NONE)) continue;
        // Fragments are numbered from 0 in the code and from 1 in the report, so fragment 0 prints
        // as "1):", followed by the property name and a comma, if there is a property, and the
        // function name.
        std::fprintf(f, "\n %d):", fr + 1);
        if (pr != PR_NONE) {
            const std::size_t at = static_cast<std::size_t>(pr) * SCALE_NAME_SIZE;
            if (at + SCALE_NAME_SIZE <= ppt.nprt.size())
                put_name(f, ppt.nprt.data() + at, SCALE_NAME_SIZE);
            std::fputc(',', f);
        }
        if (fun >= 0 && fun < N_FUNCTIONS)
            put_name(f, reinterpret_cast<const char*>(nam_fun) + fun * NAM_FUN_RECORD,
                     NAM_FUN_RECORD);
    }
}

// Writes each window as first-last with a blank after it, for example "3-7 12-15 ". The count is
// clamped to SLOTS for the same reason as in put_factor_lines.
void put_windows(std::FILE* f, const res_1& res, int i) {
    const int nfr = std::clamp(res.r_numfr[i], 0, SLOTS);
    for (int j = 0; j < nfr; ++j)
        std::fprintf(f, "%d-%d ", res.r_fr1[static_cast<std::size_t>(i) * SLOTS + j],
                     res.r_fr2[static_cast<std::size_t>(i) * SLOTS + j]);
}

// Writes text into field from position at on, never past its end.
void put_at(std::string& field, std::size_t at, const char* text) {
    // Characters of the field beyond the text stay as they are, which lets m_anal_item lay several
    // pieces over one row of blanks.
    for (std::size_t j = 0; text[j] != 0 && at + j < field.size(); ++j)
        field[at + j] = text[j];
}

// Only these two kinds have their factor codes reported and turned back into a factor list; kinds
// 2 and 3 are handled through their windows alone.
bool is_factor_store(int n_stat) {
    return n_stat == 1 || n_stat == 50;
}

// The analyses whose stored hypotheses are windows of the alignment (motif results are not).
bool is_window_store(int n_stat) {
    return n_stat == 1 || n_stat == 2 || n_stat == 3 || n_stat == 50;
}

// Everything the detailed analysis changes and puts back afterwards.
struct saved_setup {
    int cmcolm[MAX_FRAGMENTS], markcol1[MAX_FRAGMENTS], markcol2[MAX_FRAGMENTS];
    int mposcrx[MAX_FRAGMENTS];
    int nmcol, curmcol;
    int min_fr, max_fr, min_n_fact, max_n_fact;
    uchar flag_fragm;
    // The factor list is not part of each_setup_field: m_anal_view copies it only when
    // flag_fun_vect is set, and put_old_fun puts it back with its own size and memory checks.
    std::vector<factor_code> fun_vect;
    unsigned num_fun_vect = 0;
    uchar flag_fun_vect = 0;
};

// Hands every field pair (the set-up's, the saved one) to copy, so that saving and putting back
// name the fields once.
template <class Markbl, class Calc, class Saved, class Copy>
void each_setup_field(Markbl& m, Calc& clc, Saved& s, Copy copy) {
    // All slots are copied, not just the first nmcol, because res_set_marks may write more slots
    // than were in use before.
    for (int i = 0; i < MAX_FRAGMENTS; ++i) {
        copy(m.cmcolm[i], s.cmcolm[i]);
        copy(m.markcol1[i], s.markcol1[i]);
        copy(m.markcol2[i], s.markcol2[i]);
        copy(m.mposcrx[i], s.mposcrx[i]);
    }
    copy(m.nmcol, s.nmcol);
    copy(m.curmcol, s.curmcol);
    copy(clc.min_fr, s.min_fr);
    copy(clc.max_fr, s.max_fr);
    copy(clc.min_n_fact, s.min_n_fact);
    copy(clc.max_n_fact, s.max_n_fact);
    copy(clc.flag_fragm, s.flag_fragm);
}

// The live set-up is const here and the saved one is const in restore_setup, so a copy in the
// wrong direction does not compile.
void save_setup(saved_setup& s, const markbl& m, const calc& clc) {
    each_setup_field(m, clc, s, [](const auto& live, auto& kept) { kept = live; });
}

// Puts back marks and limits only. The factor list needs put_old_fun afterwards, which relies on
// the marks restored here.
void restore_setup(const saved_setup& s, markbl& m, calc& clc) {
    each_setup_field(m, clc, s, [](auto& live, const auto& kept) { live = kept; });
}

// The list window of m_anal_view: frame, title, header and the items.
void draw_list_window(const res_1& res) {
    const char* title = "";
    const char* header = "";
    switch (res.n_stat) {
        case 1:
            title = " Multiple regression analysis ";
            header = "   St    Sign  N_fact N_frag       Position fragments";
            break;
        case 50:
            title = " Discriminant analysis ";
            header = "   St    Sign  N_fact N_frag       Position fragments";
            break;
        case 2:
            title = " Cross groups variation";
            header = "Number resemble pairs   N_frag       Position fragments";
            break;
        case 3:
            title = " Amino acid conservation ";
            header = "Number resemble pairs   N_frag       Position fragments";
            break;
        case 30:
            title = "Find motif";
            header = " Length Frequency    Sequence of motifs";
            break;
        default:
            break;
    }
    // The frame lies one cell outside the filled area: columns 4 to 76 around 5 to 75, rows 6 to
    // 18 around 7 to 17. The header takes row 7, which is why m_anal_view starts its menu at row
    // 8.
    fulwind(5, 7, 75, 17, ' ', 7, 7);
    ramputtext(4, 6, 76, 18, FRAME_SINGLE, 0, 7);
    ptxtcenr(4, 76, 6, 15, 1, title);
    puttextlin(6, 74, 7, 14, 7, header);
}

} // namespace

// Writes to an already open stream and neither opens nor closes it, so the caller keeps ownership
// of f. An n_stat without a case writes nothing, and the result is 0 for every kind.
int m_anal_write_r(std::FILE* f, const res_1& res, const proper& ppt, const uchar* nam_fun,
                   const uchar* motifs) {
    // The stored count is held to the size of st, so a count larger than the array cannot lead the
    // loops past its end.
    const int count = std::clamp(res.r_numst, 0, static_cast<int>(res.st.size()));
    switch (res.n_stat) {
        case 1:
        case 50:
            std::fputs("\n\n", f);
            std::fputs(res.n_stat == 1 ? " Multiple regression analysis. "
                                       : " Discriminant analysis. ",
                       f);
            for (int i = 0; i < count; ++i) {
                std::fprintf(f, "\n__ Number item: %d __", i);
                std::fprintf(f, "\n Statistic %f  Sign %f", res.st[i], res.sign[i]);
                std::fputs("\n Fragments: ", f);
                put_windows(f, res, i);
                std::fputs("\n Factors: ", f);
                put_factor_lines(f, res, i, ppt, nam_fun);
            }
            break;
        case 2:
        case 3:
            std::fputs("\n\n", f);
            std::fputs(res.n_stat == 2 ? " Cross groups variation."
                                       : " Amino acid conservation (in current group).",
                       f);
            for (int i = 0; i < count; ++i) {
                std::fprintf(f, "\n__ Number item: %d __", i + 1);
                std::fprintf(f, "\n Number of proteins pairs with resemble sites %f", res.st[i]);
                std::fputs("\n Fragments: ", f);
                put_windows(f, res, i);
            }
            break;
        case 30:
            std::fputs("\n\n", f);
            std::fputs(" Search motifs. ", f);
            std::fputs("Number item   Length of peptide    Frequency    Sequence", f);
            for (int i = 0; i < count; ++i) {
                std::string pep;
                view_pep(i, res, motifs, pep);
                // In a motif store st holds the peptide length and r_numfr the frequency, so
                // r_numfr must not be taken for a number of windows here.
                std::fprintf(f, "\n%d        %5d %20d           %s", i + 1,
                             static_cast<int>(res.st[i]), res.r_numfr[i], pep.c_str());
            }
            break;
        default:
            break;
    }
    return 0;
}

int m_anal_save_r(data_set& ds) {
    // The report folder has to be current before report_open, which builds the full file name from
    // the current directory.
    const int st = setdrivdir(ds.path_res);
    if (st != 0) return st;

    std::vector<std::uint8_t> screen;
    try {
        // report_open saves 80 x 25 cells of two bytes, 4000 in all, and asks for 4010. When
        // memory runs out the user has seen the box, and 0 lets the program carry on.
        screen.assign(4010, 0);
    } catch (const std::bad_alloc&) {
        prterr("ERROR \n Not enough room memory.");
        return 0;
    }
    std::FILE* f = nullptr;
    const int r = report_open(screen.data(), ds.path_res, ds.color_sn, f);
    // A null f covers both a negative status, which is passed on, and a 0 after no choice or an
    // error box.
    if (f == nullptr) return r;
    m_anal_write_r(f, ds.res, ds.ppt, ds.nam_fun.data(), ds.motifs.data());
    // report_close has already shown its own box on failure. Leaving here skips mark_saved, so the
    // results are not recorded as saved when nothing reached the file.
    if (report_close(f, ds.path_res) != 0) return 0;
    mark_saved(UNSAVED_RESULTS);
    switch (ds.res.n_stat) {
        case 1:
        case 2:
        case 3:
        case 30:
        case 50:
            prterr("O'K Boss !\n  Result is saved.");
            break;
        default:
            break;
    }
    return 0;
}

// Returns exactly 70 characters in every case, blanks for an index out of range or an unknown
// kind. m_anal_view joins the rows without separators and gives the menu 70 as the row width, so
// one row of another length would shift all those after it.
std::string m_anal_item(const res_1& res, int k, const uchar* motifs) {
    std::string field(70, ' ');
    if (k < 0 || k >= static_cast<int>(res.st.size())) return field;
    char buf[160];
    bool windows = true;
    switch (res.n_stat) {
        case 1:
        case 50:
            std::snprintf(buf, sizeof buf, "%6.2f %5.3f %5d %5d", res.st[k], res.sign[k],
                          res.r_numfact[k], res.r_numfr[k]);
            break;
        case 2:
        case 3:
            std::snprintf(buf, sizeof buf, "%6.2f             %5d  ", res.st[k], res.r_numfr[k]);
            break;
        case 30: {
            std::string pep;
            view_pep(k, res, motifs, pep);
            std::snprintf(buf, sizeof buf, "%2d %7d %s", static_cast<int>(res.st[k]),
                          res.r_numfr[k], pep.c_str());
            windows = false;
            break;
        }
        default:
            return field;
    }
    put_at(field, 0, buf);
    if (windows) {
        // Five windows are the most that fit. Each takes 8 characters from position 28 on, so the
        // fifth covers 60 to 67, while a sixth would end at 75, past the 70 of the row. The report
        // lists up to SLOTS windows.
        const int nfr = std::clamp(res.r_numfr[k], 0, 5);
        for (int j = 0; j < nfr; ++j) {
            std::snprintf(buf, sizeof buf, " %3d-%3d",
                          res.r_fr1[static_cast<std::size_t>(k) * SLOTS + j],
                          res.r_fr2[static_cast<std::size_t>(k) * SLOTS + j]);
            put_at(field, 28 + 8 * static_cast<std::size_t>(j), buf);
        }
    }
    return field;
}

// Gives the place of alignment column c within a view of w columns, keeping c near the middle
// except close to either end. With w 80 and colf 200, h is 40: column 10 stays at 10, column 100
// lands at 40, and column 190 at 190 + 80 - 200 = 70. If the whole alignment fits, c is returned
// unchanged.
int res_mposcrx(const redtxt1& v1, int c) {
    const int w = v1.r - v1.l + 1;
    const int colf = v1.colf;
    if (w >= colf) return c;
    const int h = w / 2;
    if (c < h) return c;
    if (c + h <= colf) return h;
    return c + w - colf;
}

// Replaces the current marks by the windows of hypothesis k. k is not checked here, so the caller
// must pass a stored index, as m_anal_view does by testing it against count.
int res_set_marks(const redtxt1& v1, markbl& m, const res_1& res, int k) {
    // The old marks are switched off while nmcol still holds their number. Going from five marks
    // to two windows, slots 0 and 1 are filled again below and slots 2 to 4 stay off.
    for (int i = 0; i < m.nmcol && i < MAX_FRAGMENTS; ++i)
        m.cmcolm[i] = 0;
    const int nfr = std::clamp(res.r_numfr[k], 0, SLOTS);
    for (int i = 0; i < nfr; ++i) {
        const std::size_t at = static_cast<std::size_t>(k) * SLOTS + i;
        m.cmcolm[i] = 1;
        m.markcol1[i] = res.r_fr1[at];
        m.markcol2[i] = res.r_fr2[at];
        m.mposcrx[i] = res_mposcrx(v1, res.r_fr1[at]);
    }
    m.nmcol = nfr;
    m.curmcol = 1;
    return 0;
}

// Replaces the factor list by the factors of one stored hypothesis. An index out of range, or
// fewer marks than the hypothesis has windows, returns 0 with the list untouched, so res_set_marks
// has to run first. The new list is built aside and swapped in at the end, so a -2 also leaves the
// old one whole.
int put_fun_vect(const markbl& m, const proper& ppt, const calc& clc, const res_1& res, int nkey,
                 std::vector<factor_code>& fun_vect, unsigned& num_fun_vect) {
    if (nkey < 0 || nkey >= static_cast<int>(res.r_numfr.size())) return 0;
    if (m.nmcol < res.r_numfr[nkey]) return 0;
    const int nfact = std::clamp(res.r_numfact[nkey], 0, SLOTS);
    std::vector<factor_code> list;
    try {
        // Room for SLOTS codes is taken here, inside the try, so the push_back calls below never
        // need to allocate.
        list.reserve(SLOTS);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (int i = 0; i < nfact; ++i) {
        int fr, fun, pr;
        calc_ffp(res.r_fact[static_cast<std::size_t>(nkey) * SLOTS + i], &fr, &fun, &pr);
        // Factors whose function is switched off, or whose property is not in the table, are
        // dropped, yet i still counts them. Outside merge mode, three factors with the second one
        // dropped therefore get fragments 0 and 2, not 0 and 1.
        if (fun < 0 || fun >= N_FUNCTIONS || clc.flag_fun[fun] == 0) continue;
        if (!(pr < ppt.nsprt || pr == PR_NONE)) continue;
        factor_code code;
        // A merge-mode hypothesis keeps its codes: all carry fragment 0, and the merged windows
        // are the marks; re-packing them would name fragments the merge enumeration never uses.
        calc_n_fact(&code, res.r_fragm == 0 ? fr : i, fun, pr);
        list.push_back(code);
    }
    fun_vect.swap(list);
    num_fun_vect = static_cast<unsigned>(fun_vect.size());
    return 0;
}

// Brings back a factor list saved earlier. It sizes the list from the marks in m, so these must
// already be the restored ones.
int put_old_fun(const markbl& m, const proper& ppt, const calc& clc,
                std::vector<factor_code>& fun_vect, unsigned& num_fun_vect, uchar& flag_fun_vect,
                const std::vector<factor_code>& fun_vect_old, unsigned num_fun_v_old) {
    (void)clc;
    long long nf = 0;
    for (int i = 0; i < m.nmcol && i < MAX_FRAGMENTS; ++i)
        if (m.cmcolm[i] != 0 && m.markcol2[i] >= m.markcol1[i]) ++nf;
    // The list may hold 16 codes per property plus 8 for each active mark with a non-empty window.
    // With 10 properties and 2 such marks that is 168 * 2 = 336. With no such mark the room is 0
    // and the current list stays as it is.
    const long long room = (16LL * std::max(ppt.nsprt, 0) + 8) * nf;
    if (room == 0) return 0;
    // Swapping with an empty vector gives the memory back before the new block is requested. The
    // count and flag are cleared along with it, so running out of memory leaves an empty list that
    // is marked as not in use.
    std::vector<factor_code>().swap(fun_vect);
    num_fun_vect = 0;
    flag_fun_vect = 0;
    // The smallest of the saved count, the saved vector's real size and the room is used, so the
    // copy cannot read past the saved list or exceed the room.
    const std::size_t n =
        std::min<std::size_t>({static_cast<std::size_t>(num_fun_v_old), fun_vect_old.size(),
                               static_cast<std::size_t>(room)});
    try {
        fun_vect.reserve(static_cast<std::size_t>(room) + 10);
        fun_vect.assign(fun_vect_old.begin(), fun_vect_old.begin() + static_cast<long>(n));
    } catch (const std::bad_alloc&) {
        std::vector<factor_code>().swap(fun_vect);
        return -2;
    }
    num_fun_vect = static_cast<unsigned>(n);
    flag_fun_vect = 1;
    return 0;
}

// Runs the list window until a key ends it. Returns 0 after Esc or on Enter without an entry, the
// status of the applied hypothesis after Enter, the key code for Left, Right or a key not handled
// here, and a negative value on failure. The remaining commands come back to the list.
int m_anal_view(data_set& ds) {
    const int count = std::clamp(ds.res.r_numst, 0, static_cast<int>(ds.res.st.size()));
    std::string f_name;
    std::vector<char> status;
    try {
        f_name.reserve(static_cast<std::size_t>(count) * 70);
        for (int k = 0; k < count; ++k)
            f_name += m_anal_item(ds.res, k, ds.motifs.data());
        // One element more than the rows keeps the array non-empty for an empty list. It serves
        // the compact view too, which never has more than count rows.
        status.assign(static_cast<std::size_t>(count) + 1, 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }

    // The compact view (Alt+M) shows each model of equivalent entries once; shown[r] is the
    // stored entry of row r there.
    bool compact = false;
    std::vector<int> shown;
    int rows = count;

    int nwhite = 1;
    for (;;) {
        draw_list_window(ds.res);
        if (compact) puttextlin(6, 74, 7, 14, 7, model_header());
        std::string keyword;
        int nkey = 0;
        // The layout is built anew on each pass because Alt+M exchanges the row text and the
        // number of rows.
        const menu_layout layout{{f_name, rows, 70, status.data()}, 5, 8, 75, 17, ds.color};
        const int key =
            menu(keyword, layout, nwhite, nkey, {KEY_F4, KEY_ALT_V, KEY_ALT_M, KEY_ALT_Y});
        if (key < 0) return key;
        // nwhite counts rows from 1 and nkey from 0. It is taken before nkey is translated, so the
        // highlight returns to the same row of the view shown.
        nwhite = nkey + 1;
        // From here on nkey is a stored entry, not a row: with shown holding 0, 3 and 5, row 2
        // becomes entry 5. Without this step the commands below would act on the wrong hypothesis
        // in the compact view.
        if (compact && nkey >= 0 && nkey < static_cast<int>(shown.size())) nkey = shown[nkey];
        if (key == KEY_ALT_M) {
            if (ds.res.n_stat != 1 && ds.res.n_stat != 50) continue;
            std::vector<int> model_of;
            std::string items;
            std::vector<int> reps;
            const int st = compact
                               ? 0
                               : res_models(ds.res,
                                            hypothesis_data{ds.action.data(), ds.text_ali.data(),
                                                            ds.text_3str.data(), ds.v1.nstrf,
                                                            ds.v1.colf, ds.ppt, ds.m, ds.clc},
                                            model_of);
            if (st < 0) return st;
            try {
                // An entry stands for its model when model_of gives its own index. With model_of
                // 0, 0, 2, 0 the compact view has two rows, for entries 0 and 2. On the way back
                // to the full list model_of is empty and is not read.
                for (int k = 0; k < count; ++k)
                    if (compact) {
                        items += m_anal_item(ds.res, k);
                    } else if (model_of[k] == k) {
                        items += model_item(ds.res, model_of, k, ds.nam_fun.data(), ds.ppt);
                        reps.push_back(k);
                    }
            } catch (const std::bad_alloc&) {
                return -2;
            }
            // The view changes only after all its rows have been built. The highlight goes back to
            // the first row, since row numbers mean different entries in the two views.
            compact = !compact;
            f_name.swap(items);
            shown.swap(reps);
            rows = compact ? static_cast<int>(shown.size()) : count;
            nwhite = 1;
            continue;
        }
        if (key == KEY_ESC) return 0;
        if (key == KEY_LEFT || key == KEY_RIGHT) return key;
        if (key == KEY_F1) {
            setdrivdir(ds.path_prog);
            help_run(HELP_TOPIC_RES_VIEW);
            continue;
        }
        if (key == KEY_ENTER) {
            if (nkey < 0 || nkey >= count) return 0;
            if (ds.res.n_stat == N_STAT_MOTIFS) {
                std::string pep;
                view_pep(nkey, ds.res, ds.motifs.data(), pep);
                return set_motif(ds.v1, ds.m, ds.text_ali.data(), ds.path_prog, pep.c_str(),
                                 static_cast<int>(pep.size()), ds.num_motif.data(), ds.color_sn);
            }
            if (!is_window_store(ds.res.n_stat)) return 0;
            // No copy of the old marks is kept here: Enter makes the windows of the hypothesis the
            // current ones. Kinds 2 and 3 are finished after this step.
            res_set_marks(ds.v1, ds.m, ds.res, nkey);
            if (!is_factor_store(ds.res.n_stat)) return 0;
            // A hypothesis found in merge mode (r_fragm 0) switches the set-up to that mode, and
            // does so before redef_fun is handed the settings.
            if (ds.res.r_fragm == 0) ds.clc.flag_fragm = 0;
            int st =
                redef_fun(ds.m, ds.ppt, ds.clc, ds.fun_vect, ds.num_fun_vect, ds.flag_fun_vect);
            if (st < 0) return st;
            // The flag is read after redef_fun, which receives it together with the list, so only
            // a list still in use is narrowed to the factors of this hypothesis.
            if (ds.flag_fun_vect != 0)
                st = put_fun_vect(ds.m, ds.ppt, ds.clc, ds.res, nkey, ds.fun_vect, ds.num_fun_vect);
            return st;
        }
        if (key == KEY_F4) {
            std::string text;
            try {
                std::vector<std::string> motif_texts;
                if (ds.res.n_stat == N_STAT_MOTIFS)
                    for (int k = 0; k < count; ++k) {
                        std::string pep;
                        view_pep(k, ds.res, ds.motifs.data(), pep);
                        motif_texts.push_back(pep);
                    }
                text = result_list_csv(ds.res, ds.ppt, ds.nam_fun.data(), motif_texts);
            } catch (const std::bad_alloc&) {
                return -2;
            }
            const int st = csv_save(text, ds.path_res, ds.color_sn);
            // A status of -1 from the save keeps the user in the list; only lower values end it.
            if (st < -1) return st;
            continue;
        }
        if (key == KEY_F3) {
            if (nkey < 0 || nkey >= count) continue;
            // Motif results carry no windows; their detailed analysis does nothing.
            if (!is_window_store(ds.res.n_stat)) continue;
            saved_setup saved;
            std::vector<std::uint8_t> screen;
            try {
                if (ds.flag_fun_vect != 0) saved.fun_vect = ds.fun_vect;
                screen.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
            } catch (const std::bad_alloc&) {
                return -2;
            }
            saved.num_fun_vect = ds.num_fun_vect;
            saved.flag_fun_vect = ds.flag_fun_vect;
            // The copy has to be taken before the limits and marks are overwritten below, or F3
            // would put back the temporary values.
            save_setup(saved, ds.m, ds.clc);

            // Lower and upper limits are made equal, so the fragment length and the number of
            // factors each have one value: the full column count and the stored number of factors.
            ds.clc.min_fr = ds.v1.colf;
            ds.clc.max_fr = ds.v1.colf;
            ds.clc.min_n_fact = ds.res.r_numfact[nkey];
            ds.clc.max_n_fact = ds.res.r_numfact[nkey];
            // The hypothesis is analysed again in the mode it was found in.
            if (is_factor_store(ds.res.n_stat)) ds.clc.flag_fragm = ds.res.r_fragm;
            res_set_marks(ds.v1, ds.m, ds.res, nkey);
            if (ds.flag_fun_vect != 0) {
                int st =
                    redef_fun(ds.m, ds.ppt, ds.clc, ds.fun_vect, ds.num_fun_vect, ds.flag_fun_vect);
                if (st < 0) {
                    // No memory for the pruned list: put everything back and stay in the list.
                    restore_setup(saved, ds.m, ds.clc);
                    if (saved.flag_fun_vect != 0)
                        put_old_fun(ds.m, ds.ppt, ds.clc, ds.fun_vect, ds.num_fun_vect,
                                    ds.flag_fun_vect, saved.fun_vect, saved.num_fun_vect);
                    continue;
                }
                if (ds.flag_fun_vect != 0) {
                    st = put_fun_vect(ds.m, ds.ppt, ds.clc, ds.res, nkey, ds.fun_vect,
                                      ds.num_fun_vect);
                    if (st < 0) return st;
                }
            }
            // The detailed analysis runs with the text screen saved around it, and the screen is
            // put back before its status is looked at, so it returns on failure too.
            scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
            int st = proc_anal_mod(ds, ds.res.n_stat);
            scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
            if (st < 0) return st;
            // Marks come back before the factor list because put_old_fun counts them. With the one
            // or two windows of a hypothesis still set, the room could be too small and cut the
            // saved list short.
            restore_setup(saved, ds.m, ds.clc);
            if (saved.flag_fun_vect != 0) {
                st = put_old_fun(ds.m, ds.ppt, ds.clc, ds.fun_vect, ds.num_fun_vect,
                                 ds.flag_fun_vect, saved.fun_vect, saved.num_fun_vect);
                if (st < 0) return st;
            }
            continue;
        }
        if (key == KEY_ALT_Y || key == KEY_ALT_V) {
            // The y-randomisation or the cross-validation screen, with the list's screen kept.
            const unsigned nfun =
                ds.flag_fun_vect != 0
                    ? std::min<unsigned>(ds.num_fun_vect, static_cast<unsigned>(ds.fun_vect.size()))
                    : 0;
            int st;
            {
                // The keeper lives only in this inner block, so it is gone before st is tested and
                // the list is drawn again.
                screen_keeper keep;
                if (!keep.ok) return -2;
                st = key == KEY_ALT_Y ? yrand_screen(ds, ds.fun_vect.data(), nfun)
                                      : res_validation_screen(ds);
            }
            if (st < 0) return st;
            continue;
        }
        return key;
    }
}
