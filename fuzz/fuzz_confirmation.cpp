// Fuzzes the confirmation (".zmp") intake's reading over arbitrary bytes:
// the record file read with the intake's own fields (licz_porz N6, kod_prod
// C20, ilosc N15.3, indeks N8). Nothing may crash; a failure must say why;
// every row read holds one value of its field's type per field, texts no
// wider than their field and finite numbers, as the intake then uses them
// without further checks. (A number wider than its field passes the reader;
// the store refuses it when the intake writes it.)
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "orders/confirmations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& fields = orders::z_tmp_fields();
    auto rows = formats::read_record_xml(bytes, fields);
    if (!rows) {
        if (rows.message().empty()) std::abort();
        return 0;
    }
    for (const auto& row : *rows) {
        if (row.size() != fields.size()) std::abort();
        for (size_t i = 0; i < fields.size(); ++i) {
            const auto& f = fields[i];
            if (f.type == 'C') {
                const auto* s = std::get_if<std::string>(&row[i]);
                if (!s || utf8_length(*s) > static_cast<size_t>(f.width)) std::abort();
            } else {
                const auto* d = std::get_if<double>(&row[i]);
                if (!d || !std::isfinite(*d)) std::abort();
            }
        }
    }
    return 0;
}
