// Fuzzes the price-list reader of the workbook format (U): any bytes as a workbook file.
// No input may crash a reader or make it read outside the input; what it
// yields is checked by import_fuzz_sink.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import_fuzz_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char letters[] = "U";
    constexpr size_t n = sizeof letters - 1;
    if (n > 1 && size == 0) return 0;
    const char letter = n > 1 ? letters[data[0] % n] : letters[0];
    const size_t skip = n > 1 ? 1 : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + skip, size - skip);
    orb::fuzz::run_reader(letter, bytes, true, false);
    return 0;
}
