// Fuzzes the release report a dealer's management system hands over (JSON):
// it may not crash; a refusal says why; an accepted report keeps its numbers
// in range, and the register record and the report built from it fit every
// field of the register and of S_WYD.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "store/catalogue.h"
#include "vehicles/sale_register.h"
#include "vehicles/sale_report.h"
#include "vehicles/sale_source.h"

namespace {

void check_fits(const orb::store::record& r, const orb::store::table_def& def) {
    for (const auto& f : r) {
        const orb::store::field_def* fd = def.field(f.name);
        if (!fd) std::abort();
        if (const auto* s = std::get_if<std::string>(&f.v)) {
            if (fd->type != 'C' || orb::utf8_length(*s) > static_cast<size_t>(fd->width))
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto e = orb::vehicles::sale_from_json(text);
    if (!e) {
        if (e.message().empty()) std::abort();
        return 0;
    }
    if (e->przebieg < 0 || e->przebieg > 99999999 || e->zrodlo < 0 || e->zrodlo > 99) std::abort();
    if (e->assist_typ != 1 && e->assist_typ != 2) std::abort();
    if (e->gwar_typ != 1 && e->gwar_typ != 2) std::abort();
    check_fits(orb::vehicles::register_record(*e), *orb::store::find_table("BAZA_SPS"));
    check_fits(orb::vehicles::report_record(*e), orb::vehicles::s_wyd_def());
    return 0;
}
