// Type "S": delimited lines staged through IMP_SAAB. Values are separated by
// ";" and texts enclosed in double quotes, in the order of the staging
// table's fields: code, name, purchase price, retail price, additional
// code, group, packaging quantity. A value passes through the staging
// field, so a text is cut to that field's width.
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "S";
constexpr std::string_view table = "CENY_SB";

// The values of one line. A quoted value runs to its closing quote (a ";"
// inside it is text); what follows the closing quote up to the next ";"
// belongs to it too. An unclosed quote takes the rest of the line.
void split_values(std::string_view l, std::vector<std::string_view>& out) {
    out.clear();
    size_t i = 0;
    for (;;) {
        size_t start = i;
        while (start < l.size() && l[start] == ' ') ++start;
        if (start < l.size() && l[start] == '"') {
            const size_t close = l.find('"', start + 1);
            if (close == std::string_view::npos) {
                out.push_back(l.substr(start + 1));
                return;
            }
            out.push_back(l.substr(start + 1, close - start - 1));
            const size_t semi = l.find(';', close + 1);
            if (semi == std::string_view::npos) return;
            i = semi + 1;
        } else {
            const size_t semi = l.find(';', i);
            out.push_back(l.substr(i, semi == std::string_view::npos ? l.size() - i : semi - i));
            if (semi == std::string_view::npos) return;
            i = semi + 1;
        }
    }
}

// Value i cut to width characters (a byte of the line is a character).
void value_text(std::string& out, const std::vector<std::string_view>& v, size_t i, size_t width) {
    decode_into(out, i < v.size() ? v[i].substr(0, width) : std::string_view(), codepage::cp1250);
}

double value_number(const std::vector<std::string_view>& v, size_t i) {
    return i < v.size() ? read_number(v[i]) : 0.0;
}

read_outcome read_s(std::string_view data, const read_env&, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    std::vector<std::string_view> v;
    for_each_line(data, [&](std::string_view l) {
        split_values(l, v);
        value_text(it.code, v, 0, 20);
        it.lookup = it.code;
        field_writer w(it.fields);
        w.number("CENA", value_number(v, 3));
        value_text(w.text("NAZWA"), v, 1, 50);
        value_text(w.text("KOD_BIS"), v, 4, 15);
        w.number("CENA_T", value_number(v, 2));
        value_text(w.text("GRUPA"), v, 5, 6);
        w.number("PAKOW", value_number(v, 6));
        w.done();
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_s{
    letters, table, "IMP_SAAB", false, "", 15, progress_kind::count_down, read_s};

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"}, {"Nazwa", "NAZWA"},
                                        {"Kod.dodat.", "KOD_BIS"},  {"Cena zak.", "CENA_T"},
                                        {"Cena det.", "CENA"},      {"Grupa", "GRUPA"},
                                        {"Pakow.", "PAKOW"}};

}  // namespace

extern const list_type_spec list_s{letters, table, false, grid_columns, &format_s};

}  // namespace orb::pricelist
