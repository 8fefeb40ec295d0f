// The data set the allocation tests search: a random alignment in which every protein has
// NCOL - 1 residues (about 4% gaps), two scales and two marked fragments of the alignment.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_test_support.h"
#include "data/records.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "support/lent_data_set.h"


constexpr int NCOL = 41;

struct search_data {
    int nstr;
    std::vector<uchar> ali, names, nam_fun = std::vector<uchar>(NAM_FUN_SIZE);
    std::vector<double> action;
    proper ppt;
    markbl m;
    calc clc;
    res_1 res;
    seq_dat sd;
    std::string path_res = "./", path_prog = "./";
    int color_sn[4] = {0, 7, 15, 0};

    // nstr proteins drawn from seed; group_of(p) is protein p's group (0: none), scale(i) value i
    // of the 40 scale values. Store of 10, windows of 5 columns, 2 factors.
    search_data(int n, std::uint32_t seed, int (*group_of)(int), double (*scale)(int)) : nstr(n) {
        std::uint32_t x = seed;
        for (int p = 0; p < nstr; ++p) {
            for (int c = 0; c < NCOL - 1; ++c) {
                x = x * 1103515245u + 12345u;
                const unsigned r = (x >> 16) % 100;
                ali.push_back(r < 4 ? '-' : static_cast<uchar>(AMINO_ALPHABET[r % 20]));
            }
            ali.push_back('\n');
            action.push_back(std::sin(p) + 0.1 * p);
            m.marklin[p] = group_of(p);
        }
        names.assign(static_cast<std::size_t>(nstr) * 8, 'n');
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        for (int i = 0; i < 40; ++i)
            ppt.vprt.push_back(scale(i));
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 2, m.markcol2[0] = 16;
        m.markcol1[1] = 20, m.markcol2[1] = 34;
        clc.amount = 10;
        clc.min_fr = clc.max_fr = 5;
        clc.min_n_fact = clc.max_n_fact = 2;
        alloc_res1(res, clc);
    }

    // A whole search of analysis n_stat over the list; returns the hypotheses analysed.
    std::uint64_t search(const std::vector<factor_code>& list, int n_stat) {
        std::vector<double> prop_rel(442, 0.0);
        res.n_stat = n_stat;
        res.r_numst = 0;
        on_lent_data_set([&](data_set& ds) { trade(ds); },
                         [&](data_set& ds) {
                             return calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                                                  static_cast<unsigned>(list.size()), n_stat, 1,
                                                  path_prog);
                         });
        return var_fr_count();
    }
    // Swaps these records with those of a data set, either way.
    void trade(data_set& ds) {
        std::swap(ds.v1.nstrf, nstr);
        ds.v1.colf = NCOL;
        ds.text_ali.swap(ali);
        ds.text_nams.swap(names);
        ds.nam_fun.swap(nam_fun);
        std::swap(ds.color_sn, color_sn);
        ds.path_res.swap(path_res);
        std::swap(ds.ppt, ppt);
        std::swap(ds.m, m);
        std::swap(ds.clc, clc);
        std::swap(ds.res, res);
        std::swap(ds.sd, sd);
    }
};
