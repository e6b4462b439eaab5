// Type "S": delimited lines staged through IMP_SAAB. Values are separated by
// ";" and texts enclosed in double quotes, in the order of the staging
// table's fields: code, name, purchase price, retail price, additional
// code, group, packaging quantity. A value passes through the staging
// field, so a text is cut to that field's width.
#include "common/codepage.h"
#include "pricelist/import_format.h"
#include "pricelist/import_text.h"

namespace orb::pricelist {

namespace {

// The values of one line. A quoted value runs to its closing quote (a ";"
// inside it is text); what follows the closing quote up to the next ";"
// belongs to it too. An unclosed quote takes the rest of the line.
std::vector<std::string_view> split_values(std::string_view l) {
    std::vector<std::string_view> out;
    size_t i = 0;
    for (;;) {
        size_t start = i;
        while (start < l.size() && l[start] == ' ') ++start;
        if (start < l.size() && l[start] == '"') {
            const size_t close = l.find('"', start + 1);
            if (close == std::string_view::npos) {
                out.push_back(l.substr(start + 1));
                return out;
            }
            out.push_back(l.substr(start + 1, close - start - 1));
            const size_t semi = l.find(';', close + 1);
            if (semi == std::string_view::npos) return out;
            i = semi + 1;
        } else {
            const size_t semi = l.find(';', i);
            out.push_back(l.substr(i, semi == std::string_view::npos ? l.size() - i : semi - i));
            if (semi == std::string_view::npos) return out;
            i = semi + 1;
        }
    }
}

std::string value_text(const std::vector<std::string_view>& v, size_t i, size_t width) {
    return i < v.size() ? utf8_left(from_cp1250(v[i]), width) : std::string();
}

double value_number(const std::vector<std::string_view>& v, size_t i) {
    return i < v.size() ? read_number(v[i]) : 0.0;
}

read_outcome read_s(std::string_view data, const read_env&, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    for_each_line(data, [&](std::string_view l) {
        const auto v = split_values(l);
        it.code = value_text(v, 0, 20);
        it.lookup = utf8_pad(utf8_left(it.code, 15), 15);
        it.fields = {{"CENA", value_number(v, 3)},      {"NAZWA", value_text(v, 1, 50)},
                     {"KOD_BIS", value_text(v, 4, 15)}, {"CENA_T", value_number(v, 2)},
                     {"GRUPA", value_text(v, 5, 6)},    {"PAKOW", value_number(v, 6)}};
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_s{
    "S", "CENY_SB", "IMP_SAAB", false, "", 15, progress_kind::count_down, read_s};

}  // namespace orb::pricelist
