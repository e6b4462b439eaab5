// The list of formats: the one place that names them all.
#include "common/codepage.h"
#include "pricelist/import_format.h"

namespace orb::pricelist {

extern const import_format format_n, format_p, format_m, format_d, format_s, format_z, format_v,
    format_u, format_f;

const std::vector<const import_format*>& import_formats() {
    static const std::vector<const import_format*> all = {&format_n, &format_p, &format_m,
                                                          &format_d, &format_s, &format_z,
                                                          &format_v, &format_u, &format_f};
    return all;
}

const import_format* find_import_format(std::string_view letter) {
    const std::string l = upper(letter);
    if (l.size() != 1) return nullptr;
    for (const import_format* f : import_formats())
        if (f->letters.find(l[0]) != std::string_view::npos) return f;
    return nullptr;
}

}  // namespace orb::pricelist
