// Fuzzing the property scale reader (".PPT"): the names list of the property window, then the
// values of every other entry.
#include <cstdint>

#include "data/property_files.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::write_file("SCALES.PPT", {reinterpret_cast<const char*>(data), size});
    redtxt1 s;
    std::vector<uchar> names;
    readprt(s, path, names);
    markbl m;
    for (int j = 0; j < MAX_PROTEINS; j += 2)
        m.marklin1[j] = 1;
    proper ppt;
    readprtnv(m, ppt, path);
    return 0;
}
