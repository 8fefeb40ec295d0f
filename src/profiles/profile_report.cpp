// The profile report writer (see profile_report.h): the two layouts, physico-chemical and
// alphabetical, built from the names list, the residue blocks and the value table.
#include "profiles/profile_report.h"

#include "data/unsaved_changes.h"
#include "factors/factor_codes.h"
#include "platform/file_write.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "profiles/profile_computation.h"
#include "ui/message_boxes.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

namespace {

// Marker group of protein k, with 0 for an index outside the marklin table. Since 0 also means no
// group, such a protein drops out of the residue blocks and the names list without a separate
// bounds check.
int group_of(const markbl& m, int k) {
    return k >= 0 && k < static_cast<int>(std::size(m.marklin)) ? m.marklin[k] : 0;
}

// A name record of up to max bytes, up to its first NUL or line end.
void put_field(std::FILE* f, const char* s, std::size_t max) {
    // The bound is tested before s[i] is read, so a record that fills all max bytes needs no
    // terminator.
    for (std::size_t i = 0; i < max && s[i] != 0 && s[i] != '\n' && s[i] != '\r'; ++i)
        std::fputc(static_cast<unsigned char>(s[i]), f);
}

// The name record of protein i, byte by byte at its full length (padding included).
void put_record(std::FILE* f, const uchar* text_nams, const seq_dat& sd, int i) {
    // A width of zero or less must stop here, because the conversion to std::size_t below would
    // turn a negative one into a huge length.
    if (sd.colf <= 0) return;
    const std::size_t at = static_cast<std::size_t>(i) * sd.colf;
    // When sd.size is nonzero, a record reaching past it is dropped whole. The caller has already
    // written the number and still ends the line, so the list keeps its numbering.
    if (sd.size != 0 && at + sd.colf > sd.size) return;
    std::fwrite(text_nams + at, 1, static_cast<std::size_t>(sd.colf), f);
}

// Names list: the proteins that pass keep(i), numbered from 1; group form with their groups.
template <typename Keep>
void names_list(std::FILE* f, const markbl& m, const seq_dat& sd, const uchar* text_nams, int nstr,
                bool group_form, Keep keep) {
    // Counts only the proteins kept, not their index in the alignment. If keep accepts every
    // grouped protein, these numbers match the ones residue_blocks gives the same proteins.
    int n = 0;
    for (int i = 0; i < nstr; ++i) {
        if (!keep(i)) continue;
        ++n;
        if (group_form)
            std::fprintf(f, "%4d. %4d  ", n, group_of(m, i));
        else
            std::fprintf(f, "%4d. ", n);
        put_record(f, text_nams, sd, i);
        std::fputc('\n', f);
    }
}

// Residue blocks of the stretch of L characters starting at column first (0-based) of every
// grouped protein's row: 60 characters a block, L / 60 + 1 blocks.
void residue_blocks(std::FILE* f, const markbl& m, const redtxt1& v1, const uchar* text_ali,
                    int first, int L, bool group_form) {
    // For L = 125 the blocks hold 60, 60 and 5 characters. When L is an exact multiple of 60, the
    // last block has row numbers but no residues.
    for (int b = 0; b <= L / 60; ++b) {
        std::fputc('\n', f);
        // Numbering restarts in every block, so a protein carries the same number in all of them.
        int n = 0;
        for (int i = 0; i < v1.nstrf; ++i) {
            if (group_of(m, i) == 0) continue;
            ++n;
            if (group_form)
                std::fprintf(f, "%4d. %4d ", n, group_of(m, i));
            else
                std::fprintf(f, "%4d. ", n);
            // The rows are packed v1.colf bytes apart. The index is widened before the
            // multiplication so that a large alignment does not overflow int.
            const uchar* row = text_ali + static_cast<std::size_t>(i) * v1.colf;
            for (int c = 60 * b; c < std::min(60 * b + 60, L); ++c) {
                const int col = first + c;
                // A position outside the row prints as a blank instead of being skipped, so the
                // characters after it stay in line with the other rows. This also covers a
                // negative first.
                std::fputc(col >= 0 && col < v1.colf ? row[col] : ' ', f);
            }
            std::fputc('\n', f);
        }
    }
}

// Value table of the columns first..first+K-1 (0-based): 10 a block, K / 10 + 1 blocks.
void value_table(std::FILE* f, const double* vect_prof, int first, int K) {
    // K = 25 gives rows of 10, 10 and 5 values; K = 0 still writes one empty block.
    for (int b = 0; b <= K / 10; ++b) {
        const int end = std::min(10 * b + 10, K);
        // The heading row shows 1-based columns: with first = 4 the first number is 5. Both rows
        // use fields of width 6 plus a space, so a value stands under its column number as long as
        // it fits the field.
        for (int i = 10 * b; i < end; ++i)
            std::fprintf(f, "%6.0f ", static_cast<double>(first + i + 1));
        std::fputc('\n', f);
        for (int i = 10 * b; i < end; ++i)
            std::fprintf(f, "%6.3f ", vect_prof[first + i]);
        std::fputs("\n\n", f);
    }
}

// The physico-chemical layout: the fragment of the data set's first factor, its function and
// property, the names, the residues and the values.
int phys_report(std::FILE* f, const data_set& ds, const double* vect_prof, int n_stat) {
    // Without a factor there is no fragment to describe; nothing is written and the status is
    // still 0.
    if (ds.num_fun_vect == 0) return 0;
    int fr, fun, pr;
    calc_ffp(ds.fun_vect[0], &fr, &fun, &pr);
    // fr indexes the fragment tables on the next line, so a number past their end has to leave
    // first.
    if (fr >= MAX_FRAGMENTS) return 0;
    const int c1 = ds.m.markcol1[fr], c2 = ds.m.markcol2[fr];
    // Both ends are 1-based and inclusive: 10 to 24 gives 15 columns.
    const int L = c2 - c1 + 1;
    const char* title = n_stat == PROF_AVERAGE ? " Average profile for fragment: %d-%d\n"
                        : n_stat == PROF_MIN   ? " Min profile for fragment: %d-%d\n"
                        : n_stat == PROF_MAX   ? " Max profile for fragment: %d-%d\n"
                                               : " Dispersions profile for fragment: %d-%d\n";
    std::fputs("\n\n", f);
    std::fprintf(f, title, c1, c2);
    std::fprintf(f, " Min-max frame: %d-%d\n", ds.clc.min_fr, ds.clc.max_fr);
    std::fputs(" Function: ", f);
    if (fun < N_FUNCTIONS)
        put_field(f, reinterpret_cast<const char*>(ds.nam_fun.data()) + fun * NAM_FUN_RECORD,
                  NAM_FUN_RECORD);
    std::fputc('\n', f);
    if (pr != PR_NONE) {
        std::fputs(" Property: ", f);
        const std::size_t at = static_cast<std::size_t>(pr) * SCALE_NAME_SIZE;
        // The name is written only if its whole fixed-size record lies inside the table; otherwise
        // the label stands alone on its line.
        if (at + SCALE_NAME_SIZE <= ds.ppt.nprt.size())
            put_field(f, ds.ppt.nprt.data() + at, SCALE_NAME_SIZE);
        std::fputc('\n', f);
    }
    std::fputs(" Name sequence:\n", f);
    names_list(f, ds.m, ds.sd, ds.text_nams.data(), ds.v1.nstrf, false,
               [&](int i) { return group_of(ds.m, i) != 0; });
    std::fputs("\n Aligned sequences:\n", f);
    // A reversed fragment gives L <= 0 and ends the report after the aligned-sequences header,
    // again with status 0.
    if (L > 0) {
        residue_blocks(f, ds.m, ds.v1, ds.text_ali.data(), c1 - 1, L, false);
        std::fputs("\n Value profile:\n", f);
        // Only columns of the alignment have values.
        const int first = std::max(c1 - 1, 0);
        // c2 doubles as the exclusive 0-based end. For a fragment 95-110 in an alignment of 100
        // columns, first is 94 and K is 6, while the residue rows still span 16 characters, the
        // last 10 blank.
        const int K = std::min(c2, ds.v1.colf) - first;
        // K is negative when the fragment starts beyond the alignment, hence the floor at 0.
        value_table(f, vect_prof, first, std::max(K, 0));
    }
    return 0;
}

// What differs between the alphabetical reports; alphab_report does the writing. The titles are
// printed in order and bring their own line ends, three_d adds the radius and atom filter lines,
// and current_group_only narrows the names list.
struct alphab_layout {
    std::vector<const char*> titles;
    bool three_d;
    bool smoothing;
    const char* matrix_line;
    const char* names_header;
    bool current_group_only;
};

// Fills a for a known alphabetical code. For any other it returns false and leaves a untouched,
// which makes prof_report_write write nothing.
bool alphab_layout_of(int n_stat, alphab_layout& a) {
    const char* sim = "Matrix of aa similarity:\n";
    const char* hdr = "   N Group     Name sequence\n";
    const char* d3 = " 3D-Structure. \n";
    switch (n_stat) {
        case PROF_CROSS_1D:
            a = {{" Cross groups variation. \n"}, false, false, "Matrix property:\n",
                 "   N Group    Name sequence\n", false};
            return true;
        case PROF_CURRENT_1D:
            a = {
                {" Variation in current group. \n"}, false, false, "Matrix property:\n", hdr, true};
            return true;
        case PROF_SADC_1D:
            a = {{" Current group: Structure-activity determination (SAD profile). \n"},
                 false,
                 true,
                 sim,
                 hdr,
                 true};
            return true;
        case PROF_RESID_3D:
            a = {{" Resid. Disper.  (Max R-square). \n", d3,
                  " Intra group: Residual. Dispersion. \n"},
                 true,
                 true,
                 sim,
                 hdr,
                 true};
            return true;
        case PROF_SADC_3D:
            a = {{d3, " Intra group: Structure-activity determination (SAD profile). \n"},
                 true,
                 true,
                 sim,
                 hdr,
                 true};
            return true;
        case PROF_CROSS_3D:
            a = {{d3, " Cross groups variation. \n"}, true, true, sim, hdr, false};
            return true;
        case PROF_CURRENT_3D:
            a = {{d3, " Variation in current group. \n"}, true, true, sim, hdr, true};
            return true;
        case PROF_NORM_CROSS_3D:
            a = {{d3, " Normal. cross groups variation. \n"}, true, true, sim, hdr, false};
            return true;
        case PROF_COORD_3D:
            a = {{d3, " Finding coordinated changes for spatial site. \n"},
                 true,
                 true,
                 sim,
                 hdr,
                 false};
            return true;
        case PROF_COORD_COUNT_3D:
            a = {{d3, " Number coordinated changes for spatial site. \n"},
                 true,
                 true,
                 sim,
                 hdr,
                 false};
            return true;
        default:
            return false;
    }
}

// The alphabetical layout a of the word profiles: settings, fragments, names, residues, values.
int alphab_report(std::FILE* f, const data_set& ds, const double* vect_prof,
                  const std::string& head1, const std::string& head2, const alphab_layout& a) {
    std::fputs("\n\n", f);
    for (const char* t : a.titles)
        std::fputs(t, f);
    if (a.three_d) {
        std::fprintf(f, " Cutoff radius %f \n", ds.clc.radius);
        std::fprintf(f, " Filter for atoms %d \n", ds.clc.atom);
    }
    if (a.smoothing) std::fprintf(f, " Smoothing %d \n", ds.clc.flag_sm);
    std::fputs(a.matrix_line, f);
    std::fprintf(f, "%s\n", head1.c_str());
    std::fprintf(f, "%s\n", head2.c_str());
    std::fputs("\n Fragments: ", f);
    // Lists the fragments that are switched on and not reversed, so 5-12 and 20-31 print as "
    // 5-12, 20-31,". The second bound keeps k inside the fragment tables whatever nmcol says.
    for (int k = 0; k < ds.m.nmcol && k < MAX_FRAGMENTS; ++k)
        if (ds.m.cmcolm[k] != 0 && ds.m.markcol1[k] <= ds.m.markcol2[k])
            std::fprintf(f, " %d-%d,", ds.m.markcol1[k], ds.m.markcol2[k]);
    std::fprintf(f, "\n Min-max frame: %d-%d\n", ds.clc.min_fr, ds.clc.max_fr);
    std::fputs(a.names_header, f);
    names_list(f, ds.m, ds.sd, ds.text_nams.data(), ds.v1.nstrf, true, [&](int i) {
        const int g = group_of(ds.m, i);
        // The test for g != 0 matters when curmlin is 0: without it, the ungrouped proteins would
        // be listed as the current group.
        return a.current_group_only ? g == ds.m.curmlin && g != 0 : g != 0;
    });
    std::fputs("\n   N Group      Aligned sequences:\n", f);
    int first = 0, L = 0;
    // A single fragment is shown by itself. With any other count the stretch runs from the first
    // column over colf - 1 characters, so it covers the gaps between fragments too.
    if (ds.m.nmcol == 1) {
        // Status 1 comes after the settings, names and header are already in f; sav_prof still
        // saves that part and then tells the user.
        if (ds.m.cmcolm[0] == 0 || ds.m.markcol1[0] > ds.m.markcol2[0]) return 1;
        first = ds.m.markcol1[0] - 1;
        L = ds.m.markcol2[0] - ds.m.markcol1[0] + 1;
    } else {
        L = ds.v1.colf - 1;
        if (L <= 0) return 1;
    }
    residue_blocks(f, ds.m, ds.v1, ds.text_ali.data(), first, L, true);
    std::fputs("\n Value profile:\n", f);
    // Only columns of the alignment have values.
    const int from = std::max(first, 0);
    // first + L is the exclusive end of the stretch. A fragment 0-10 gives first = -1 and L = 11,
    // so from is 0 and K is 10 in a long enough alignment.
    const int K = std::min(first + L, ds.v1.colf) - from;
    value_table(f, vect_prof, from, std::max(K, 0));
    return 0;
}

} // namespace

int prof_report_write(std::FILE* f, const data_set& ds, const double* vect_prof,
                      const std::string& head1, const std::string& head2, int n_stat) {
    switch (n_stat) {
        case PROF_AVERAGE:
        case PROF_MIN:
        case PROF_MAX:
        case PROF_DISPERSION:
            return phys_report(f, ds, vect_prof, n_stat);
        default: {
            alphab_layout a;
            if (!alphab_layout_of(n_stat, a)) return 0;
            return alphab_report(f, ds, vect_prof, head1, head2, a);
        }
    }
}

int sav_prof(data_set& ds, std::uint8_t* bufscr, const double* vect_prof, const std::string& head1,
             const std::string& head2, int n_stat, uchar flag_v_prof, std::string& name_res) {
    if (flag_v_prof == 0 || n_stat == 0) return 0;
    // The directory is changed before the chooser runs, and the current directory is read back
    // after it to update ds.path_res.
    const int d = setdrivdir(ds.path_res);
    if (d != 0) return d;

    // bufscr must hold a full screen. The picture is put back right after the chooser, before its
    // status is looked at, so a failed or cancelled choice restores the screen too.
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, bufscr);
    int flgs = SN_RES;
    std::string ext = ".RES";
    name_res.clear();
    const int r = snortali(bufscr, name_res, flgs, ext, ds.color_sn);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, bufscr);
    if (r < 0) return r;
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    // Stored even when no file was chosen, so the next save starts where the user last browsed.
    ds.path_res = drive + dir;
    if (r != 0 || flgs != 0 || name_res.empty()) return 0; // nothing chosen

    // The report is collected in memory and appended whole: a failed write leaves the file as
    // it was and names the file and the reason.
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* f = ::open_memstream(&buf, &len);
    if (f == nullptr) {
        const int e = prterr("ERROR \n Result was not write");
        return e < 0 ? e : 0;
    }
    const int w = prof_report_write(f, ds, vect_prof, head1, head2, n_stat);
    // buf and len are valid only once the stream is closed. A failed close means the text is
    // incomplete, and then nothing is appended.
    const bool collected = std::fclose(f) == 0;
    const std::string target = drive + dir + name_res;
    // Preset for the case where collecting failed, since file_append is then not called and cannot
    // give a reason.
    std::string reason = "Not enough memory";
    const bool saved = collected && file_append(target, std::string_view(buf, len), reason) == 0;
    // The stream's buffer belongs to the caller. It is freed only after file_append, which reads
    // it through a string_view.
    std::free(buf);
    if (!saved) {
        const int e = prterr(write_failure_text(target, reason));
        return e < 0 ? e : 0;
    }
    // Reached only after a successful append, so a failed write leaves the profile marked as
    // unsaved.
    mark_saved(UNSAVED_PROFILE);
    if (w == 1) {
        const int e = prterr("Fragment was not defind.");
        if (e < 0) return e;
    }
    // r is 0 here, as every other chooser result has returned above.
    return r;
}
