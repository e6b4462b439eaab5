// Fuzzes the parsing of TSV cells into field values: the first three bytes
// choose the field (type, width, decimals), the rest is the cell. Parsing
// must never crash; a refusal must say why; an accepted value must fit its
// field and read back equal from its own TSV form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/codepage.h"
#include "store/tsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const char types[] = {'C', 'N', 'D', 'T', 'L'};
    orb::store::field_def f;
    f.name = "F";
    f.type = types[data[0] % 5];
    f.width = f.type == 'C' ? 1 + data[1] % 254 : f.type == 'N' ? 1 + data[1] % 20 : 8;
    f.decimals = f.type == 'N' && f.width > 2 ? data[2] % (f.width - 1) : 0;
    if (f.type == 'L') f.width = 1;
    std::string_view cell(reinterpret_cast<const char*>(data) + 3, size - 3);

    auto v = orb::store::tsv_parse(f, cell);
    if (!v.ok()) {
        if (v.message().empty()) std::abort();
        return 0;
    }
    const std::string text = orb::store::tsv_format(f, *v);
    if (text.find_first_of("\t\r\n") != std::string::npos) std::abort();
    if (f.type == 'C' && static_cast<int>(orb::utf8_length(text)) > f.width) std::abort();
    if (f.type == 'N' && static_cast<int>(text.size()) > f.width) std::abort();
    if (cell.find_first_of("\t\r\n") != std::string_view::npos) return 0;
    auto back = orb::store::tsv_parse(f, text);
    if (!back.ok() || !(*back == *v)) std::abort();
    return 0;
}
