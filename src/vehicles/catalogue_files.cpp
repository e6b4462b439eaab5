#include "vehicles/catalogue_files.h"

#include <functional>
#include <optional>

#include "common/rounding.h"
#include "formats/record_xml.h"
#include "store/bulk_append.h"

namespace orb::vehicles {

namespace {

using formats::record_field;
using formats::record_xml_row;

// Texts are read whole, so a value wider than its field is found and
// refused rather than cut.
constexpr int whole_text = 1 << 20;

record_field text(const char* name) {
    return {name, 'C', whole_text, 0};
}
record_field number(const char* name) {
    return {name, 'N', 30, 6};
}

// How one file field becomes one table field.
struct mapping {
    size_t from;         // index among the file's fields
    const char* to;      // the table's field
    double divisor = 0;  // a price in hundredths: divided by 100
};

const std::string& text_at(const record_xml_row& r, size_t i) {
    return std::get<std::string>(r.values[i]);
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string lower_name(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string record_text(size_t number) {
    return "rekord " + std::to_string(number);
}

// The first required field the record lacks, as a failure.
status require(const record_xml_row& r, const std::vector<record_field>& fields,
               const std::vector<size_t>& required) {
    for (size_t i : required)
        if (!r.present[i])
            return status::failure(record_text(r.number) + " nie ma pola " +
                                   lower_name(fields[i].name));
    return status::success();
}

// The table record of a file record by the mappings, values in mapping
// order (the appender checks them against their fields).
void build(record_xml_row& r, const std::vector<mapping>& maps, std::vector<store::value>& out) {
    out.clear();
    for (const mapping& m : maps) {
        formats::record_value& v = r.values[m.from];
        if (m.divisor != 0)
            out.emplace_back(round_decimals(std::get<double>(v) / m.divisor, 2));
        else
            out.push_back(std::visit([](auto&& x) -> store::value { return std::move(x); }, v));
    }
}

// Reads the document and appends a record per file record that keep()
// accepts (all when keep is empty).
status append_all(std::string_view bytes, const std::vector<record_field>& fields,
                  const std::vector<size_t>& required, const std::vector<mapping>& maps,
                  const std::function<bool(const record_xml_row&)>& keep, store::table& t,
                  int64_t& appended) {
    std::vector<std::string> names;
    for (const mapping& m : maps) names.emplace_back(m.to);
    auto loader = store::bulk_append::start(t, names);
    if (!loader) return loader.error();
    status failed = status::success();
    std::vector<store::value> rec;
    status read = formats::for_each_record_xml(bytes, fields, [&](record_xml_row& r) {
        if (keep && !keep(r)) return true;
        failed = require(r, fields, required);
        if (!failed) return false;
        build(r, maps, rec);
        failed = (*loader)->add(rec);
        if (!failed) {
            failed = status::failure(record_text(r.number) + ", pole " + failed.message());
            return false;
        }
        ++appended;
        return true;
    });
    if (!read) return read;
    return failed;
}

bool keyed(const record_xml_row& r, const char* key) {
    return r.present[0] && rtrim(text_at(r, 0)) == key;
}

}  // namespace

result<std::vector<make_entry>> read_makes(std::string_view bytes) {
    const std::vector<record_field> fields = {text("klucz"), text("kod_mr"), text("marka")};
    std::vector<make_entry> makes;
    status failed = status::success();
    status read = formats::for_each_record_xml(bytes, fields, [&](record_xml_row& r) {
        if (!keyed(r, "MARKA")) return true;
        failed = require(r, fields, {1, 2});
        if (!failed) return false;
        makes.push_back({rtrim(text_at(r, 1)), rtrim(text_at(r, 2))});
        return true;
    });
    if (!read) return read;
    if (!failed) return failed;
    return makes;
}

status append_models(std::string_view bytes, store::table& t, int64_t& appended) {
    const std::vector<record_field> fields = {text("klucz"), text("kod_mr"), text("kod_md"),
                                              text("model"), number("pozycja")};
    const std::vector<mapping> maps = {{1, "KOD_MR"}, {2, "KOD_MD"}, {3, "NAZWA"}, {4, "POZYCJA"}};
    return append_all(
        bytes, fields, {1, 2, 3, 4}, maps,
        [](const record_xml_row& r) { return keyed(r, "MODEL"); }, t, appended);
}

status append_versions(std::string_view bytes, store::table& t, int64_t& appended) {
    const std::vector<record_field> fields = {
        text("kod_mr"),   text("kod_md"),   text("kod_wr"),   number("pozycja"), text("nazwa"),
        number("cena_r"), text("waluta_r"), number("cena_s"), text("waluta_s")};
    const std::vector<mapping> maps = {{0, "KOD_MR"},   {1, "KOD_MD"},        {2, "KOD_WR"},
                                       {3, "POZYCJA"},  {4, "NAZWA"},         {5, "CENA_R", 100.0},
                                       {6, "WALUTA_R"}, {7, "CENA_S", 100.0}, {8, "WALUTA_S"}};
    return append_all(bytes, fields, {0, 1, 2, 3, 4, 5, 6, 7, 8}, maps, {}, t, appended);
}

status append_options(std::string_view bytes, store::table& t, int64_t& appended) {
    const std::vector<record_field> fields = {
        text("kod_mr"),   text("kod_md"),   text("kod_wr"),   text("kod_wp"), text("opis_1"),
        text("opis_2"),   text("wyklucz"),  text("standard"), text("opcja"),  number("cena_r"),
        text("waluta_r"), number("cena_s"), text("waluta_s")};
    const std::vector<mapping> maps = {
        {0, "KOD_MR"},   {1, "KOD_MD"},        {2, "KOD_WR"},    {3, "KOD_WP"},
        {4, "OPIS_1"},   {5, "OPIS_2"},        {6, "WYKLUCZ"},   {7, "STANDARD"},
        {8, "OPCJA"},    {9, "CENA_R", 100.0}, {10, "WALUTA_R"}, {11, "CENA_S", 100.0},
        {12, "WALUTA_S"}};
    return append_all(bytes, fields, {0, 1, 2, 3, 7, 8, 9, 10, 11, 12}, maps, {}, t, appended);
}

status append_stock(std::string_view bytes, store::table& t, int64_t& appended) {
    const store::table_def& def = t.def();
    std::vector<record_field> fields;
    std::vector<mapping> maps;
    std::vector<size_t> required;
    for (const store::field_def& f : def.fields) {
        record_field rf{f.name, f.type, f.type == 'C' ? whole_text : f.width, f.decimals};
        // Numbers are read with room to spare, so one too wide is refused by
        // the field check rather than rounded away by the reader.
        if (f.type == 'N') rf = {f.name, 'N', 30, 6};
        if (f.name == "VIN") required.push_back(fields.size());
        maps.push_back({fields.size(), f.name.c_str()});
        fields.push_back(rf);
    }
    return append_all(bytes, fields, required, maps, {}, t, appended);
}

}  // namespace orb::vehicles
