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

    data_set ds;
    ds.path_ali = ali;
    for (int j = 0; j < MAX_PROTEINS; ++j)
        ds.m.marklin1[j] = 1 + j % 3;
    std::vector<uchar> expous, strct;
    if (load_ali_set(ds) == 0) {
        ds.v1.flag_exp = 1;
        ds.v1.flag_str = 1;
        readexp(ds.v1, expous, strct, exp);
    }
    read_act_vect(ds.m, ds.vect, fuzz::scratch_dir() + "SET.ACT", ds.flag_vect);
    redtxt1 names;
    std::vector<uchar> list;
    readseq(names, list, fuzz::scratch_dir() + "SET.SEQ");
    return 0;
}
