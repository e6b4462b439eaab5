// The formats: the readers the list types name (list_types.h), in their
// order.
#include "common/codepage.h"
#include "pricelist/import/import_format.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

const std::vector<const import_format*>& import_formats() {
    static const std::vector<const import_format*> all = [] {
        std::vector<const import_format*> v;
        for (const list_type& t : list_types())
            if (t.format) v.push_back(t.format);
        return v;
    }();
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
