// Fuzzing the reader of the replacement i,i+3 energy table (the file TESSARIN_I3_TABLE names);
// the built-in table is put back after each input.
#include <cstdint>
#include <string>

#include "factors/energy.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::write_file("I3.TAB", {reinterpret_cast<const char*>(data), size});
    std::string message;
    load_i3_table(path, message);
    reset_i3_table();
    return 0;
}
