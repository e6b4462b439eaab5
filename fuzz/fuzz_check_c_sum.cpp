// Fuzzes the data-file checksum over arbitrary bytes, in both modes: it must
// never crash, and its verdict must match the report it is made of.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/checksum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string_view mode : {"", "T"}) {
        const orb::c_sum_report r = orb::c_sum_scan(bytes, mode);
        if (orb::check_c_sum_buffer(bytes, mode) != r.passes()) std::abort();
        if (r.lines < 0 || r.sum < 0 || r.sum > r.lines * 255 * 250) std::abort();
    }
    return 0;
}
