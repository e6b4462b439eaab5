// Fuzzes the value of the technical-break signal file's content. It must
// never crash, stays within what two characters can hold, is 0 for an empty
// or over-long file, and reads back the same from its own two-character form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/stop_signal_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    const int v = orb::shell::stop_value(content);
    if (v < -9 || v > 99) std::abort();
    if ((content.empty() || content.size() >= 127) && v != 0) std::abort();
    const std::string two = orb::shell::stop_two_chars(v);
    if (two.size() != 2 || orb::shell::stop_value(two) != v) std::abort();
    return 0;
}
