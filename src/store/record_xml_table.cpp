#include "store/record_xml_table.h"

namespace orb::store {
namespace {

std::vector<formats::record_field> fields_of(const table_def& def) {
    std::vector<formats::record_field> out;
    for (const field_def& f : def.fields) out.push_back({f.name, f.type, f.width, f.decimals});
    return out;
}

}  // namespace

formats::record_table record_table_of(table& t) {
    formats::record_table out;
    out.name = t.name();
    out.fields = fields_of(t.def());
    for (t.go_top(); !t.eof(); t.skip(1)) {
        formats::record_row row;
        for (const field_def& f : t.def().fields) row.push_back(t.get(f.name));
        out.rows.push_back(std::move(row));
    }
    return out;
}

status append_record_xml(table& t, std::string_view bytes) {
    const std::vector<formats::record_field> fields = fields_of(t.def());
    result<std::vector<formats::record_row>> rows = formats::read_record_xml(bytes, fields);
    if (!rows) return rows.error();
    for (size_t r = 0; r < rows->size(); ++r) {
        record rec;
        for (size_t i = 0; i < fields.size(); ++i) rec.push_back({fields[i].name, (*rows)[r][i]});
        if (!t.append(rec))
            return status::failure("Rekord " + std::to_string(r + 1) + " nie został zapisany w " +
                                   t.name());
    }
    return status::success();
}

}  // namespace orb::store
