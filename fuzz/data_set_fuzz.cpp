// Fuzzing the protein data set readers: one input holds the ".ALI", ".SEQ", ".ACT" and ".EXP"
// files cut at 0x1E bytes; every protein is selected, the set is loaded as "Prepr data" loads it,
// then the exposure lines, and the names list as the names editor reads it.
#include <cstdint>

#include "data/protein_set_files.h"
#include "data/data_set_loader.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto p = fuzz::parts(data, size, 4);
    const std::string ali = fuzz::write_file("SET.ALI", p[0]);
    fuzz::write_file("SET.SEQ", p[1]);
    fuzz::write_file("SET.ACT", p[2]);
    const std::string exp = fuzz::write_file("SET.EXP", p[3]);

    redtxt1 v1;
    markbl m;
    seq_dat sd;
    for (int j = 0; j < MAX_PROTEINS; ++j)
        m.marklin1[j] = 1 + j % 3;
    std::vector<double> action, vect;
    std::vector<uchar> text_ali, text_nams, expous, strct;
    uchar fa = 0, fc = 0, fn = 0, fv = 0;
    if (load_ali_set(ali, v1, m, sd, action, text_ali, text_nams, fa, fc, fn) == 0) {
        v1.flag_exp = 1;
        v1.flag_str = 1;
        readexp(v1, expous, strct, exp);
    }
    read_act_vect(m, vect, fuzz::scratch_dir() + "SET.ACT", fv);
    redtxt1 names;
    std::vector<uchar> list;
    readseq(names, list, fuzz::scratch_dir() + "SET.SEQ");
    return 0;
}
