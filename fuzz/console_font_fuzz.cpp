// Fuzzing the PSF console font reader (version 1 and 2 fonts with their Unicode tables), from
// memory and, for the gzip path, from a file.
#include <cstdint>

#include "fuzz_files.h"
#include "platform/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PsfFont font;
    psf_parse(data, size, font);
    const std::string path =
        fuzz::write_file("font.psf.gz", {reinterpret_cast<const char*>(data), size});
    PsfFont from_file;
    psf_load(path, from_file);
    return 0;
}
