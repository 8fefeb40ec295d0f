// Record defaults and the protein window geometry rule.
#include "data/record_defaults.h"

#include <gtest/gtest.h>

namespace {

// Records filled with values no default has, so a test sees every field that is (re)set.
struct Dirty {
    redtxt1 v1;
    seq_dat sd;
    proper ppt;
    markbl m;
    calc clc;
    Dirty() {
        // Every value here has to differ from what the tests expect after a reset. For example, tp
        // becomes 9 and not 28, so a 9 found afterwards proves the call left tp alone. When a
        // default changes, check that it does not now equal the filler.
        v1.line = v1.col = v1.colf = v1.nstrf = 9;
        v1.tp = v1.poscrx = v1.poscry = 9;
        v1.l = v1.t = v1.r = v1.d = v1.bar = v1.cbk = 9;
        v1.color = v1.color0 = v1.color1 = v1.color2 = 9;
        v1.flag = v1.flag_exp = v1.flag_str = 9;
        sd.ls = sd.rs = sd.ld = sd.rd = sd.cols = sd.colf = 9;
        sd.colors0 = sd.colors = sd.colord = 9;
        sd.flag_nseq = sd.flag_dat = sd.flag_curs = sd.flag_dat_c = sd.flag_sort_de = 9;
        sd.lenws = sd.lenwd = 9;
        ppt.vppt = 9;
        // Protein marks get 3, fragment marks 7 and the current positions 5, so a failing check
        // shows which group of marks kept its old value.
        for (int i = 0; i < MAX_PROTEINS; ++i)
            m.marklin[i] = m.marklin1[i] = 3;
        for (int k = 0; k < MAX_FRAGMENTS; ++k)
            m.markcol1[k] = m.markcol2[k] = m.cmcolm[k] = m.mposcrx[k] = 7;
        m.nmcol = m.curmcol = m.curmlin = 5;
        m.flag_mcol = 9;
        clc.amount = clc.min_fr = clc.max_fr = clc.max_n_fact = clc.min_n_fact = 9;
        for (auto &f : clc.flag_fun)
            f = 9;
        clc.flag_gaps = clc.flag_fragm = clc.flag_struct = clc.atom = clc.flag_sm = 9;
        clc.radius = 9.0;
        for (auto &c : clc.coord)
            c = 9;
    }
};

// l, t and tp are left to the callers because the init functions differ there: initdata2 places l
// and t by the display settings, and initdata3 keeps the old tp.
void expect_window_reset(const redtxt1 &v1) {
    EXPECT_EQ(v1.line, 0);
    EXPECT_EQ(v1.col, 0);
    EXPECT_EQ(v1.colf, 0);
    EXPECT_EQ(v1.nstrf, 0);
    EXPECT_EQ(v1.r, 79);
    EXPECT_EQ(v1.d, 23);
    EXPECT_EQ(v1.bar, 3);
    EXPECT_EQ(v1.cbk, 3);
    EXPECT_EQ(v1.color, 0x20);
    EXPECT_EQ(v1.color0, 0x1E);
    EXPECT_EQ(v1.color1, 0x170);
    EXPECT_EQ(v1.color2, 0x3E);
    EXPECT_EQ(v1.poscrx, 1);
    EXPECT_EQ(v1.poscry, 1);
}

// The fragment marks of every fragment slot.
void expect_fragment_marks(const markbl &m, int markcol1, int markcol2, int cmcolm, int mposcrx) {
    for (int k = 0; k < MAX_FRAGMENTS; ++k) {
        // The checks sit in a helper shared by two tests, so the trace adds the slot number to a
        // failure message.
        SCOPED_TRACE(k);
        EXPECT_EQ(m.markcol1[k], markcol1);
        EXPECT_EQ(m.markcol2[k], markcol2);
        EXPECT_EQ(m.cmcolm[k], cmcolm);
        EXPECT_EQ(m.mposcrx[k], mposcrx);
    }
}

} // namespace

TEST(record_defaults, init_option_sets_display_and_calculation_defaults) {
    Dirty d;
    EXPECT_EQ(init_option(d.v1, d.sd, d.ppt, d.m, d.clc), 0);
    EXPECT_EQ(d.v1.flag, 0);
    EXPECT_EQ(d.v1.flag_exp, 1);
    EXPECT_EQ(d.v1.flag_str, 1);
    EXPECT_EQ(d.sd.flag_nseq, 1);
    EXPECT_EQ(d.sd.flag_dat, 1);
    EXPECT_EQ(d.sd.lenws, 12);
    EXPECT_EQ(d.sd.lenwd, 6);
    EXPECT_EQ(d.sd.flag_sort_de, 1);
    EXPECT_EQ(d.ppt.vppt, 1);
    EXPECT_EQ(d.m.flag_mcol, 0);
    EXPECT_EQ(d.clc.amount, 25);
    EXPECT_EQ(d.clc.min_fr, 1);
    EXPECT_EQ(d.clc.max_fr, 5);
    // Functions 0 to 10 start switched on and those from 11 up switched off. Dirty put 9 in each
    // slot, so the zeros must be written too.
    for (int k = 0; k < N_FUNCTIONS; ++k)
        EXPECT_EQ(d.clc.flag_fun[k], k <= 10 ? 1 : 0) << "function " << k;
    EXPECT_EQ(d.clc.radius, 5.0);
    EXPECT_EQ(d.clc.atom, 1);
    EXPECT_EQ(d.clc.max_n_fact, 1);
    EXPECT_EQ(d.clc.min_n_fact, 1);
    EXPECT_EQ(d.clc.flag_struct, 1);
    EXPECT_EQ(d.clc.flag_gaps, 1);
    EXPECT_EQ(d.clc.flag_fragm, 1);
    EXPECT_EQ(d.clc.flag_sm, 0);
    EXPECT_EQ(d.clc.coord[0], 8);
    EXPECT_EQ(d.clc.coord[1], 5);
    EXPECT_EQ(d.clc.coord[2], 74);
    EXPECT_EQ(d.clc.coord[3], 17);
    // Not a display or calculation default: left alone.
    EXPECT_EQ(d.m.curmlin, 5);
    // init_option sets the flags and widths that decide the window position but does not place the
    // window; that takes a later rd_data2 or initdata2.
    EXPECT_EQ(d.v1.l, 9);
}

TEST(record_defaults, initdata1_clears_marks_and_resets_window) {
    Dirty d;
    EXPECT_EQ(initdata1(d.v1, d.m), 0);
    for (int i = 0; i < MAX_PROTEINS; ++i) {
        // ASSERT stops at the first wrong protein instead of reporting each one in turn.
        ASSERT_EQ(d.m.marklin[i], 0) << i;
        ASSERT_EQ(d.m.marklin1[i], 0) << i;
    }
    EXPECT_EQ(d.m.curmlin, 1);
    EXPECT_EQ(d.m.nmcol, 1);
    EXPECT_EQ(d.m.curmcol, 1);
    expect_fragment_marks(d.m, 1, 1, 0, 1);
    expect_window_reset(d.v1);
    // initdata1 gets no seq_dat, so it uses the fixed corner 4, 4, the same place the geometry
    // rule gives with both columns hidden.
    EXPECT_EQ(d.v1.l, 4);
    EXPECT_EQ(d.v1.t, 4);
    EXPECT_EQ(d.v1.tp, 28);
}

TEST(record_defaults, initdata3_clears_only_marklin1) {
    Dirty d;
    EXPECT_EQ(initdata3(d.v1, d.m), 0);
    for (int i = 0; i < MAX_PROTEINS; ++i) {
        ASSERT_EQ(d.m.marklin1[i], 0) << i;
        // 3 is the filler from Dirty: marklin must survive while marklin1 is cleared.
        ASSERT_EQ(d.m.marklin[i], 3) << i;
    }
    expect_fragment_marks(d.m, 7, 7, 7, 7); // untouched
    EXPECT_EQ(d.m.nmcol, 5);
    EXPECT_EQ(d.m.curmcol, 5);
    expect_window_reset(d.v1);
    EXPECT_EQ(d.v1.l, 4);
    EXPECT_EQ(d.v1.t, 4);
    // Still the filler value, where initdata1 and initdata2 set 28.
    EXPECT_EQ(d.v1.tp, 9);
}

// The sequence window's top row and left column for each display setting.
TEST(record_defaults, geometry_rule_places_sequence_window) {
    struct Case {
        uchar names, acts, exp, str;
        int lenws, lenwd;
        int want_l, want_t;
    };
    // Left column: 4 with nothing shown, otherwise the shown widths plus 5 for one column or plus
    // 6 for both, so 20 + 8 + 6 = 34. Top row: 4, or 5 as soon as exp or str is set; both together
    // still add one row.
    const Case cases[] = {
        {0, 0, 0, 0, 12, 6, 4, 4},  // both columns hidden
        {1, 1, 1, 1, 12, 6, 24, 5}, // both shown at the default widths: 12 + 6 + 6
        {1, 0, 1, 0, 12, 6, 17, 5}, // names only: lenws + 5
        {0, 1, 0, 1, 12, 6, 11, 5}, // activities only: lenwd + 5
        {1, 1, 0, 0, 20, 8, 34, 4}, // no line above the window
        {0, 0, 0, 0, 30, 30, 4, 4}, // widths do not matter when hidden
    };
    for (const Case &c : cases) {
        seq_dat sd;
        sd.flag_nseq = c.names;
        sd.flag_dat = c.acts;
        sd.lenws = c.lenws;
        sd.lenwd = c.lenwd;
        redtxt1 v1;
        v1.flag_exp = c.exp;
        v1.flag_str = c.str;
        v1.r = 50; // rd_data2 changes only t and l
        v1.line = 6;
        EXPECT_EQ(rd_data2(v1, sd), 0);
        // The casts make the flags print as numbers; a uchar would be streamed as a character.
        EXPECT_EQ(v1.l, c.want_l) << int(c.names) << int(c.acts) << " " << c.lenws;
        EXPECT_EQ(v1.t, c.want_t) << int(c.exp) << int(c.str);
        EXPECT_EQ(v1.r, 50);
        EXPECT_EQ(v1.line, 6);

        // initdata2 must reach the same corner as rd_data2 from the same settings, but it also
        // resets the rest of the window, hence the dirty record.
        Dirty d;
        d.v1.flag_exp = c.exp;
        d.v1.flag_str = c.str;
        EXPECT_EQ(initdata2(d.v1, sd), 0);
        EXPECT_EQ(d.v1.l, c.want_l);
        EXPECT_EQ(d.v1.t, c.want_t);
        expect_window_reset(d.v1);
        EXPECT_EQ(d.v1.tp, 28);
        EXPECT_EQ(d.m.marklin[0], 3); // marks untouched
    }
}

TEST(record_defaults, seq_dat_columns_follow_the_widths) {
    struct Case {
        uchar names;
        int lenws, lenwd;
        int ls, rs, ld, rd;
    };
    // With names shown, rs = 2 + lenws, ld = rs + 1 and rd = ld + lenwd: 2 + 12 = 14, 15, 15 + 6 =
    // 21. With names hidden, rs and ld fall back to 2 and rd is 2 + 6 = 8, whatever lenws holds.
    const Case cases[] = {
        {1, 12, 6, 2, 14, 15, 21},
        {0, 12, 6, 2, 2, 2, 8},
        {1, 20, 9, 2, 22, 23, 32},
    };
    for (const Case &c : cases) {
        Dirty d;
        d.sd.flag_nseq = c.names;
        d.sd.lenws = c.lenws;
        d.sd.lenwd = c.lenwd;
        EXPECT_EQ(init_seq_dat(d.sd), 0);
        EXPECT_EQ(d.sd.ls, c.ls);
        EXPECT_EQ(d.sd.rs, c.rs);
        EXPECT_EQ(d.sd.ld, c.ld);
        EXPECT_EQ(d.sd.rd, c.rd);
        EXPECT_EQ(d.sd.colors0, 0x1E);
        EXPECT_EQ(d.sd.colors, 0x20);
        EXPECT_EQ(d.sd.colord, 0x1E);
        EXPECT_EQ(d.sd.cols, 0);
        EXPECT_EQ(d.sd.colf, 0);
        EXPECT_EQ(d.sd.flag_curs, 0);
        EXPECT_EQ(d.sd.flag_dat_c, 0);

        // A second dirty record, so that rd_seq_dat cannot pass on columns already computed by
        // init_seq_dat.
        Dirty e;
        e.sd.flag_nseq = c.names;
        e.sd.lenws = c.lenws;
        e.sd.lenwd = c.lenwd;
        EXPECT_EQ(rd_seq_dat(e.sd), 0);
        EXPECT_EQ(e.sd.rs, c.rs);
        EXPECT_EQ(e.sd.ld, c.ld);
        EXPECT_EQ(e.sd.rd, c.rd);
        EXPECT_EQ(e.sd.colord, 0x1E);
        EXPECT_EQ(e.sd.cols, 9); // only the columns and attributes
        EXPECT_EQ(e.sd.flag_curs, 9);
    }
}
