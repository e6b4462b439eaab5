// Fuzz target: the record file XML reader on arbitrary bytes, with fields of
// every type, so every conversion path meets hostile text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/record_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<orb::formats::record_field> fields = {
        {"LICZ_PORZ", 'N', 6, 0}, {"KOD_PROD", 'C', 20, 0}, {"ILOSC", 'N', 12, 3},
        {"DATA", 'D', 8, 0},      {"CZAS", 'T', 8, 0},      {"TAK", 'L', 1, 0},
    };
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto rows = orb::formats::read_record_xml(bytes, fields);
    if (rows.ok()) {
        for (const auto& row : *rows)
            if (row.size() != fields.size()) __builtin_trap();
    }
    return 0;
}
