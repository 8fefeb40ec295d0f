// Fuzzing the amino-acid similarity matrix reader (".MAT"): its size check, then the full read
// into a buffer of the size the callers give.
#include <cstdint>
#include <vector>

#include "data/matrix_files.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::write_file("SIMILAR.MAT", {reinterpret_cast<const char*>(data), size});
    int n = 0, m = 0;
    chk_mat(path, n, m);
    std::vector<double> y(22 * 22 + 1);
    std::string head1, head2;
    read_mat_rel(std::span<double>(y), path, head1, head2, n, m);
    return 0;
}
