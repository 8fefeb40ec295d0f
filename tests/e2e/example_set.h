// The example data set (examples/HIVPR: 400 HIV-1 protease sequences, their lopinavir class in
// each name) loaded in the test process as the File menu and the protein window leave it, with
// two fragments marked, for the end-to-end tests that drive the Analysis menu with a key script;
// and the reading of the hypotheses its searches store. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_menu.h"
#include "data/protein_set_files.h"
#include "data/data_set_loader.h"
#include "data/property_files.h"
#include "e2e/run_program.h"
#include "factors/factor_codes.h"
#include "platform/headless.h"
#include "support/menu_test_support.h"
#include "ui/file_chooser.h"

namespace e2e {

inline const std::string EXAMPLES = std::string(TESSARIN_SOURCE_DIR) + "/examples/";

// The code of the factor of function fun and loaded scale pr over fragment fr (all 0-based).
inline factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// The factors the searches are given, both "Average for a fragment": 0 over fragment 1 with
// scale 1, 1 over fragment 2 with scale 2.
inline factor_code ref_code(int f) {
    return f == 0 ? code(0, 0, 0) : code(1, 0, 1);
}

// The lopinavir class ("S", "I" or "R") of every protein of HIVPR.SEQ in file order (at most
// MAX_PROTEINS), read from the DE lines without the program's readers.
inline std::vector<std::string> lopinavir_classes() {
    std::ifstream seq(EXAMPLES + "HIVPR.SEQ");
    std::vector<std::string> v;
    for (std::string line; v.size() < MAX_PROTEINS && std::getline(seq, line);) {
        if (line.rfind("DE", 0) != 0) continue;
        std::istringstream w(line.substr(2));
        std::string id, cls;
        w >> id >> cls;
        v.push_back(cls);
    }
    return v;
}

// Stored entry k: its statistic, its factors as ref_code numbers (-1 for any other factor) and
// its windows.
struct stored_hyp {
    double st;
    std::vector<int> factors;
    std::vector<std::pair<int, int>> windows;
};

inline stored_hyp stored(const res_1& res, int k) {
    stored_hyp h{res.st[k], {}, {}};
    for (int i = 0; i < res.r_numfact[k]; ++i)
        h.factors.push_back(res.r_fact[k * 8 + i] == ref_code(0)   ? 0
                            : res.r_fact[k * 8 + i] == ref_code(1) ? 1
                                                                   : -1);
    for (int i = 0; i < res.r_numfr[k]; ++i)
        h.windows.emplace_back(res.r_fr1[k * 8 + i], res.r_fr2[k * 8 + i]);
    return h;
}

// Compares the stored list with ref[0..n) tie class by tie class. A class is a run of references
// that same(a, b) calls one fit: their statistics differ only by rounding, so their order is not
// a property of the search and the class must hold the same factors and windows as a multiset.
// each(i, s) checks stored entry i, s, on its own.
template <class Ref, class Same, class Each>
void expect_by_tie_class(const res_1& res, const Ref* ref, int n, Same same, Each each) {
    for (int k = 0; k < n;) {
        int e = k;
        while (e < n && same(ref[e], ref[k]))
            ++e;
        std::multiset<std::string> want, got;
        for (int i = k; i < e; ++i) {
            const stored_hyp s = stored(res, i);
            each(i, s);
            want.insert(::testing::PrintToString(ref[i].factors) +
                        ::testing::PrintToString(ref[i].windows));
            got.insert(::testing::PrintToString(s.factors) + ::testing::PrintToString(s.windows));
        }
        EXPECT_EQ(got, want) << "tie class from entry " << k;
        k = e;
    }
}

// The loaded example set and the Analysis pull-down run on it in the test process. A test's SetUp
// puts the groups into m.marklin1 and the search's factor counts into clc, then calls
// load_marked; results and the program directory are a scratch directory.
// The pull-down takes the data set whole.
struct analysis_set : ::testing::Test, menu_support::data_set_names {
    scratch d;
    uchar &flag_ali = ds.flag_ali, &flag_act = ds.flag_act, &flag_nams = ds.flag_nams;
    analysis_set() {
        nam_fun.assign(NAM_FUN_SIZE, 0);
        path_ali = EXAMPLES + "HIVPR.ALI";
        motifs.assign(MOTIFS_SIZE, 0);
        num_motif.assign(NUM_MOTIF_SIZE, 0);
    }

    // Every protein in the group of its class: S 1, I 2, R 3.
    void group_by_class() {
        const std::vector<std::string> cls = lopinavir_classes();
        ASSERT_EQ(cls.size(), 400u);
        for (std::size_t j = 0; j < cls.size(); ++j)
            m.marklin1[j] = cls[j] == "S" ? 1 : cls[j] == "I" ? 2 : 3;
    }

    // Loads HIVPR.ALI with the groups of m.marklin1 (n_loaded proteins), with scales 1 and 2 of
    // SCALES.PPT if with_scales; marks fragments 82-86 and 46-50 and sets windows of 3 to 5
    // columns over the merged fragments, `amount` hypotheses kept.
    void load_marked(int n_loaded, bool with_scales, int amount) {
        def_nam_fun(nam_fun.data(), fun_no_p);
        ASSERT_EQ(load_ali_set(ds), 0);
        ASSERT_EQ(v1.nstrf, n_loaded);
        if (with_scales) {
            markbl scales;
            scales.marklin1[0] = scales.marklin1[1] = 1;
            ASSERT_EQ(readprtnv(scales, ppt, EXAMPLES + "SCALES.PPT"), 0);
            ASSERT_EQ(ppt.nsprt, 2);
        }
        vect = action;
        m.markcol1[0] = 82, m.markcol2[0] = 86, m.cmcolm[0] = 1;
        m.markcol1[1] = 46, m.markcol2[1] = 50, m.cmcolm[1] = 1;
        m.nmcol = 2;
        clc.min_fr = 3;
        clc.max_fr = 5;
        clc.flag_fragm = 1;
        clc.amount = amount;
        ASSERT_EQ(alloc_res1(res, clc), 0);
        path_prog = path_res = d.dir.string() + "/";
    }

    // Runs the Analysis pull-down on the loaded set with the key script; its status.
    int pulldown(const std::string& script) {
        headless_set_throw_on_out_of_keys(true);
        headless_start(script);
        snortali_reset();
        return men_analysis(ds);
    }
};

} // namespace e2e
