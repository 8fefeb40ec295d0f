// The F5/F6 number entry of the validation screens (see validation_number_entry.h).
#include "analysis/validation_number_entry.h"

#include "platform/screen.h"
#include "ui/field_editors.h"
#include "ui/keys.h"
#include "ui/message_boxes.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Asks for a number in a field on row `row`; false when the user leaves with Esc or types
// something other than the characters of digits.
bool ask_number(int row, const char* digits, const char* prompt, std::string& text) {
    fulwind(1, row, SCREEN_COLS, row, ' ', 15, 0);
    puttextlin(1, SCREEN_COLS, row, 15, 0, prompt);
    const int lf = static_cast<int>(std::strlen(prompt)) + 2;
    const int len = inpts(lf, row, lf + 20, 21, 15, 1, text);
    if (len <= 0) return false;
    text.resize(static_cast<std::size_t>(len));
    return !text.empty() && text.find_first_not_of(digits) == std::string::npos;
}

} // namespace

bool enter_count_or_seed(int key, const count_entry& e, int& count, std::uint64_t& seed) {
    if (key != KEY_F5 && key != KEY_F6) return false;
    std::string text = key == KEY_F5 ? std::to_string(count) : std::to_string(seed);
    if (!ask_number(e.row, e.digits, key == KEY_F5 ? e.prompt : " Seed:", text)) return false;
    try {
        if (key == KEY_F5) {
            const long v = std::stol(text);
            if (v < e.lo || v > e.hi) {
                prterr(e.range_message);
                return false;
            }
            count = static_cast<int>(v);
        } else {
            seed = std::stoull(text);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
