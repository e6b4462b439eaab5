// Fuzzes the service messages a workshop's management system hands over
// (JSON) for each of the four kinds: nothing may crash; a refusal says why;
// an accepted source builds a register record and message records that fit
// every field of BAZA_SRV and of the message's record table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "service/history_query.h"
#include "service/service_source.h"
#include "store/catalogue.h"

namespace {

void check_fits(const orb::store::record& r, const orb::store::table_def& def) {
    for (const auto& f : r) {
        const orb::store::field_def* fd = def.field(f.name);
        if (!fd) std::abort();
        if (const auto* s = std::get_if<std::string>(&f.v)) {
            if (fd->type != 'C' || orb::utf8_length(*s) > static_cast<size_t>(fd->width))
                std::abort();
        }
        if (const auto* d = std::get_if<double>(&f.v))
            if (fd->type != 'N' || *d < 0 || *d > 99999999) std::abort();
    }
}

void check_message(const orb::service::service_message& m) {
    check_fits(m.record, m.kind->def);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb::service;
    if (size == 0) return 0;
    // The first byte picks the kind, the rest is the source.
    const source_kind kinds[] = {source_kind::inspection, source_kind::assistance,
                                 source_kind::block, source_kind::history};
    const source_kind kind = kinds[data[0] % 4];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto s = source_from_json(kind, text);
    if (!s) {
        if (s.message().empty()) std::abort();
        return 0;
    }
    switch (kind) {
        case source_kind::inspection:
            check_fits(inspection_record(s->inspection), *orb::store::find_table("BAZA_SRV"));
            check_message(inspection_message(s->inspection));
            break;
        case source_kind::assistance:
            check_message(assistance_message(s->term));
            break;
        case source_kind::block:
            check_message(block_message(s->term));
            break;
        case source_kind::history:
            check_message(history_query_message(s->term.vin));
            break;
    }
    return 0;
}
