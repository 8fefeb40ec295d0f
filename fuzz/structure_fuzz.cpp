// Fuzzing the 3D structure reader (".PDB"): the whole first model with every atom filter, then a
// residue range; the structure is released after each input.
#include <cstdint>

#include "data/structure.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::write_file("MODEL.PDB", {reinterpret_cast<const char*>(data), size});
    for (int flag = 1; flag <= 3; ++flag) {
        read_coord_range(path, flag, 1, 100000);
        free_3d_str();
    }
    read_coord_range(path, 1, 5, 20);
    free_3d_str();
    return 0;
}
