// Fuzzing the reader of the headless front end's key scripts (key names, "text", raw codes,
// dump:/attrs:/png: items, sleep:, close, ~, comments).
#include <cstdint>
#include <string>

#include "platform/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    headless_script_valid(std::string(reinterpret_cast<const char*>(data), size), problem);
    return 0;
}
