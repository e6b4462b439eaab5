// Reading the record file XML form into rows of the receiving fields (see
// record_xml.h).
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <pugixml.hpp>

#include "common/codepage.h"
#include "common/dates.h"
#include "common/rounding.h"
#include "formats/record_xml.h"

namespace orb::formats {
namespace {

bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// The encoding the declaration names, lower case; "" when there is none.
std::string declared_encoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return "";
    size_t end = bytes.find("?>");
    std::string_view decl = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end);
    size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return "";
    size_t q = decl.find_first_of("\"'", at);
    if (q == std::string_view::npos) return "";
    size_t q2 = decl.find(decl[q], q + 1);
    if (q2 == std::string_view::npos) return "";
    return lower(decl.substr(q + 1, q2 - q - 1));
}

// The document as UTF-8, or a failure for an encoding we do not read.
result<std::string> to_utf8(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string enc = declared_encoding(bytes);
    if (enc == "utf-8" || enc == "utf8") {
        if (!valid_utf8(bytes)) return status::failure("Tekst nie jest poprawnym UTF-8");
        return std::string(bytes);
    }
    if (enc == "windows-1250" || enc == "cp1250" || enc == "x-cp1250") return from_cp1250(bytes);
    if (enc.empty()) return valid_utf8(bytes) ? std::string(bytes) : from_cp1250(bytes);
    return status::failure("Nieobsługiwane kodowanie: " + enc);
}

bool is_schema(const pugi::xml_node& n) {
    std::string_view name = n.name();
    size_t colon = name.find(':');
    std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    return local == "schema";
}

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n'))
        --b;
    return std::string(s.substr(a, b - a));
}

std::optional<double> parse_number(const std::string& t, int decimals) {
    if (t.empty()) return 0.0;
    std::string_view s = t;
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return round_decimals(v, decimals);
}

int digits(std::string_view s, size_t at, size_t n, bool& ok) {
    int v = 0;
    if (at + n > s.size()) {
        ok = false;
        return 0;
    }
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') ok = false;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// YYYY-MM-DD, optionally followed by Thh:mm:ss (and fractions or a zone,
// ignored); 1899-12-30 is the empty date.
std::optional<date_time> parse_date(const std::string& t, bool with_time) {
    date_time d;
    if (t.empty()) return d;
    bool ok = t.size() >= 10 && t[4] == '-' && t[7] == '-';
    d.year = digits(t, 0, 4, ok);
    d.month = digits(t, 5, 2, ok);
    d.day = digits(t, 8, 2, ok);
    if (t.size() > 10 && t[10] == 'T') {
        ok = ok && t.size() >= 19 && t[13] == ':' && t[16] == ':';
        d.hour = digits(t, 11, 2, ok);
        d.minute = digits(t, 14, 2, ok);
        d.second = digits(t, 17, 2, ok);
    }
    if (!ok) return std::nullopt;
    if (d.year == 1899 && d.month == 12 && d.day == 30) return date_time{};
    if (!valid_date_time(d)) return std::nullopt;
    if (!with_time) d.hour = d.minute = d.second = 0;
    return d;
}

record_value blank(const record_field& f) {
    switch (f.type) {
        case 'N':
            return 0.0;
        case 'D':
        case 'T':
            return date_time{};
        case 'L':
            return false;
        default:
            return std::string();
    }
}

result<record_value> convert(const record_field& f, std::string_view raw) {
    switch (f.type) {
        case 'N': {
            std::optional<double> v = parse_number(trim(raw), f.decimals);
            if (!v) return status::failure("'" + std::string(raw) + "' nie jest liczbą");
            return record_value(*v);
        }
        case 'D':
        case 'T': {
            std::optional<date_time> d = parse_date(trim(raw), f.type == 'T');
            if (!d) return status::failure("'" + std::string(raw) + "' nie jest datą");
            return record_value(*d);
        }
        case 'L': {
            std::string t = lower(trim(raw));
            if (t == "true" || t == "1") return record_value(true);
            if (t == "false" || t == "0" || t.empty()) return record_value(false);
            return status::failure("'" + std::string(raw) + "' nie jest wartością logiczną");
        }
        default: {
            const size_t width = static_cast<size_t>(f.width < 0 ? 0 : f.width);
            // A text of no more bytes than the width has no more characters.
            std::string t = raw.size() <= width ? std::string(raw) : utf8_left(raw, width);
            size_t n = t.size();
            while (n > 0 && t[n - 1] == ' ') --n;
            t.resize(n);
            return record_value(t);
        }
    }
}

}  // namespace

namespace {

// Whether an element's name is the field name (given in lower case), in any
// case of the ASCII letters, without building a string per element.
bool same_name(const char* element, const std::string& lower_name) {
    size_t i = 0;
    for (; element[i] != '\0'; ++i) {
        if (i >= lower_name.size()) return false;
        char c = element[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_name[i]) return false;
    }
    return i == lower_name.size();
}

}  // namespace

status for_each_record_xml(std::string_view bytes, const std::vector<record_field>& fields,
                           const std::function<bool(record_xml_row&)>& on_row) {
    result<std::string> text = to_utf8(bytes);
    if (!text) return text.error();
    pugi::xml_document doc;
    // parse_default skips a DOCTYPE without reading its declarations, so no
    // entity of the document's own is expanded and nothing is fetched. The
    // converted text is parsed in place and the text of a field is kept in
    // its element, which keeps a large document's tree small.
    pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        text->data(), text->size(), pugi::parse_default | pugi::parse_embed_pcdata,
        pugi::encoding_utf8);
    if (!parsed)
        return status::failure(std::string("Błędny dokument XML: ") + parsed.description() +
                               " (pozycja " + std::to_string(parsed.offset) + ")");
    pugi::xml_node root = doc.document_element();
    if (!root) return status::failure("Dokument XML bez elementu głównego");

    std::vector<std::string> names;
    for (const record_field& f : fields) names.push_back(lower(f.name));

    record_xml_row row;
    for (pugi::xml_node rec : root.children()) {
        if (rec.type() != pugi::node_element || is_schema(rec)) continue;
        ++row.number;
        row.values.clear();
        for (const record_field& f : fields) row.values.push_back(blank(f));
        row.present.assign(fields.size(), false);
        // The fields mostly come in their order: the one after the last
        // match is tried first.
        size_t next = 0;
        for (pugi::xml_node e : rec.children()) {
            if (e.type() != pugi::node_element) continue;
            const char* element = e.name();
            for (size_t k = 0; k < names.size(); ++k) {
                const size_t i = (next + k) % names.size();
                if (!same_name(element, names[i])) continue;
                next = i + 1;
                result<record_value> v = convert(fields[i], e.text().get());
                if (!v)
                    return status::failure("Rekord " + std::to_string(row.number) + ", pole " +
                                           names[i] + ": " + v.message());
                row.values[i] = std::move(v.value());
                row.present[i] = true;
                break;
            }
        }
        if (!on_row(row)) break;
    }
    return status::success();
}

result<std::vector<record_row>> read_record_xml(std::string_view bytes,
                                                const std::vector<record_field>& fields) {
    std::vector<record_row> rows;
    status st = for_each_record_xml(bytes, fields, [&](record_xml_row& r) {
        rows.push_back(std::move(r.values));
        return true;
    });
    if (!st) return st;
    return rows;
}

}  // namespace orb::formats
