#include "rates/nbp_table.h"

#include <errno.h>
#include <iconv.h>

#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "common/codepage.h"
#include "common/dates.h"

namespace orb::rates {
namespace {

// The largest rate TAB_KUR's fields (19 digits, 8 decimals) can hold.
constexpr double max_rate = 9999999999.0;

std::string trim_ws(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// The encoding the XML declaration names ("" when none is named). White
// space before the declaration is looked past here, so that such a
// document is decoded and then refused for where its declaration stands.
std::string declared_encoding(std::string_view text) {
    const size_t lead = text.find_first_not_of(" \t\r\n");
    if (lead == std::string_view::npos) return {};
    text.remove_prefix(lead);
    if (text.substr(0, 5) != "<?xml") return {};
    const size_t end = text.find("?>");
    if (end == std::string_view::npos) return {};
    const std::string_view decl = text.substr(0, end);
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    size_t i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '=' || decl[i] == '\t')) ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    const char quote = decl[i];
    const size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(i + 1, close - i - 1));
}

bool encoding_name_ok(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

result<std::string> convert(std::string_view bytes, const std::string& from) {
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return status::failure("nieznane kodowanie znaków \"" + from + "\"");
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char* dst = out.data();
    size_t out_left = out.size();
    const size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || in_left != 0)
        return status::failure("znaki niezgodne z kodowaniem \"" + from + "\"");
    out.resize(out.size() - out_left);
    return out;
}

// The text of an element as a document loader gives it: every piece of
// text below it, joined, blanks around removed.
std::string node_text(const pugi::xml_node& n) {
    std::string s;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            s += c.value();
        else if (c.type() == pugi::node_element)
            s += node_text(c);
    }
    return trim_ws(s);
}

std::vector<pugi::xml_node> element_children(const pugi::xml_node& n) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) out.push_back(c);
    }
    return out;
}

bool is_header(const char* name) {
    static constexpr std::string_view headers = "numer_tabeli=data_publikacji";
    const std::string n = ascii_lower(name);
    return !n.empty() && headers.find(n) != std::string_view::npos;
}

std::optional<date_time> iso_date(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    }
    date_time d;
    d.year = std::stoi(s.substr(0, 4));
    d.month = std::stoi(s.substr(5, 2));
    d.day = std::stoi(s.substr(8, 2));
    if (!valid_date(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

// One rate of a position divided by its multiplier; problem set when it
// is not a number that fits.
double unit_rate(const std::string& text, double multiplier, const char* what,
                 std::string& problem) {
    double v = 0;
    if (!parse_rate(text, v)) {
        if (problem.empty()) problem = std::string(what) + " \"" + text + "\" nie jest liczbą";
        return 0;
    }
    const double r = multiplier > 0 ? v / multiplier : 0;
    if (r > max_rate && problem.empty())
        problem = std::string(what) + " \"" + text + "\" jest za duży";
    return r;
}

}  // namespace

bool parse_rate(std::string_view text, double& out) {
    std::string s = trim_ws(text);
    if (const size_t comma = s.find(','); comma != std::string::npos) s[comma] = '.';
    bool digits = false, point = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits || s.front() == '.' || s.back() == '.') return false;
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out);
}

result<std::string> nbp_document_text(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // A byte-order mark says UTF-8 whatever the declaration names.
        return convert(bytes.substr(3), "UTF-8");
    }
    std::string enc = declared_encoding(bytes);
    if (enc.empty()) enc = "UTF-8";
    if (!encoding_name_ok(enc)) return status::failure("nieznane kodowanie znaków \"" + enc + "\"");
    const std::string lower = ascii_lower(enc);
    if (lower.find("16") != std::string::npos || lower.find("32") != std::string::npos ||
        lower.find("ucs") != std::string::npos)
        return status::failure("nieobsługiwane kodowanie znaków \"" + enc + "\"");
    return convert(bytes, enc);
}

result<nbp_table> read_nbp_table(std::string_view bytes, table_kind kind) {
    auto text = nbp_document_text(bytes);
    if (!text) return text.error();

    pugi::xml_document doc;
    const unsigned options = pugi::parse_default | pugi::parse_declaration;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text->data(), text->size(), options, pugi::encoding_utf8);
    if (parsed.status == pugi::status_no_document_element)
        return status::failure("dokument XML nie ma elementu głównego");
    if (!parsed)
        return status::failure(std::string("dokument XML jest uszkodzony (") +
                               parsed.description() + ", znak " + std::to_string(parsed.offset) +
                               ")");
    // An XML declaration is only allowed as the very first thing of a
    // document; and a document has exactly one root element.
    int roots = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration && text->compare(0, 5, "<?xml") != 0)
            return status::failure("dokument XML jest uszkodzony (deklaracja XML nie na początku)");
        if (n.type() == pugi::node_element) ++roots;
    }
    if (roots == 0) return status::failure("dokument XML nie ma elementu głównego");
    if (roots > 1) return status::failure("dokument XML ma więcej niż jeden element główny");

    const size_t need = kind == table_kind::a ? 4 : 5;
    nbp_table t;
    t.kind = kind;
    bool have_number = false, have_date = false;
    for (const pugi::xml_node& child : element_children(doc.document_element())) {
        if (is_header(child.name())) {
            const std::string name = ascii_lower(child.name());
            if (name == "numer_tabeli") {
                t.number = node_text(child);
                have_number = !t.number.empty();
            } else if (name == "data_publikacji") {
                const std::string d = node_text(child);
                auto when = iso_date(d);
                if (!when) return status::failure("data publikacji \"" + d + "\" nie jest datą");
                t.published = *when;
                have_date = true;
            }
            continue;
        }
        const std::vector<pugi::xml_node> parts = element_children(child);
        if (parts.empty()) continue;  // a further header of the bank's (data_notowania)
        if (parts.size() < need)
            return status::failure("pozycja " + std::to_string(t.positions.size() + 1) + " ma " +
                                   std::to_string(parts.size()) + " z " + std::to_string(need) +
                                   " potrzebnych elementów");
        nbp_position p;
        p.name = node_text(parts[0]);
        const std::string multiplier = node_text(parts[1]);
        p.code = utf8_left(node_text(parts[2]), 3);
        if (!parse_rate(multiplier, p.multiplier) || p.multiplier <= 0) {
            p.problem = "przelicznik \"" + multiplier + "\" nie jest liczbą większą od zera";
            p.multiplier = 0;
        }
        if (kind == table_kind::a) {
            p.mid = unit_rate(node_text(parts[3]), p.multiplier, "kurs średni", p.problem);
            if (p.code.empty() && p.problem.empty()) p.problem = "brak kodu waluty";
        } else {
            p.buying = unit_rate(node_text(parts[3]), p.multiplier, "kurs kupna", p.problem);
            p.selling = unit_rate(node_text(parts[4]), p.multiplier, "kurs sprzedaży", p.problem);
            // Positions of table C without a code or a selling rate are not quoted.
            if (p.code.empty()) continue;
            if (p.problem.empty() && p.selling == 0) continue;
        }
        t.positions.push_back(std::move(p));
    }
    if (!have_number) return status::failure("brak numeru tabeli (numer_tabeli)");
    if (!have_date) return status::failure("brak daty publikacji (data_publikacji)");
    return t;
}

}  // namespace orb::rates
