// Writing the record file XML form (see record_xml.h).
#include "formats/record_xml.h"

#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

#include "common/codepage.h"
#include "common/dates.h"
#include "common/text.h"

namespace orb::formats {
namespace {

constexpr const char* xsd_ns = "http://www.w3.org/2001/XMLSchema";

std::string rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return std::string(s.substr(0, n));
}

// Control characters other than tab, line feed and carriage return cannot
// appear in XML 1.0 at all, not even as references.
std::string xml_safe(std::string s) {
    for (char& c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') c = '?';
    }
    return s;
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}

std::string date_text(const date_time& d) {
    if (d.empty()) return "1899-12-30";
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return b;
}

std::string date_time_text(const date_time& d) {
    if (d.empty()) return "1899-12-30T00:00:00";
    return date_text(d) + "T" + two(d.hour) + ":" + two(d.minute) + ":" + two(d.second);
}

// The value as the element's text, or a failure message.
result<std::string> value_text(const record_field& f, const record_value& v) {
    switch (f.type) {
        case 'C': {
            const auto* s = std::get_if<std::string>(&v);
            if (!s) return status::failure("wartość nie jest tekstem");
            std::string t = rtrim(*s);
            if (static_cast<int>(utf8_length(t)) > f.width)
                return status::failure("tekst dłuższy niż " + std::to_string(f.width) + " znaków");
            return xml_safe(t);
        }
        case 'N': {
            const auto* d = std::get_if<double>(&v);
            if (!d) return status::failure("wartość nie jest liczbą");
            bool negative = false;
            std::string digits = decimal_text(*d, f.decimals, negative);
            if (digits.empty()) return status::failure("liczba nieskończona lub nieokreślona");
            std::string t = (negative ? "-" : "") + digits;
            if (static_cast<int>(t.size()) > f.width)
                return status::failure("liczba nie mieści się w " + std::to_string(f.width) +
                                       " znakach");
            return t;
        }
        case 'D':
        case 'T': {
            const auto* d = std::get_if<date_time>(&v);
            if (!d) return status::failure("wartość nie jest datą");
            if (!d->empty() && !valid_date_time(*d)) return status::failure("błędna data");
            return f.type == 'D' ? date_text(*d) : date_time_text(*d);
        }
        case 'L': {
            const auto* b = std::get_if<bool>(&v);
            if (!b) return status::failure("wartość nie jest wartością logiczną");
            return std::string(*b ? "true" : "false");
        }
        default:
            return status::failure(std::string("nieznany typ pola ") + f.type);
    }
}

void add_restriction(pugi::xml_node element, const char* base) {
    pugi::xml_node r = element.append_child("xsd:simpleType").append_child("xsd:restriction");
    r.append_attribute("base") = base;
}

void add_facet(pugi::xml_node element, const char* facet, int v) {
    pugi::xml_node r = element.child("xsd:simpleType").child("xsd:restriction");
    r.append_child(facet).append_attribute("value") = v;
}

void add_schema(pugi::xml_node root, const std::string& record_name,
                const std::vector<record_field>& fields) {
    pugi::xml_node schema = root.append_child("xsd:schema");
    schema.append_attribute("id") = record_xml_root;
    schema.append_attribute("xmlns:xsd") = xsd_ns;
    pugi::xml_node top = schema.append_child("xsd:element");
    top.append_attribute("name") = record_xml_root;
    pugi::xml_node choice = top.append_child("xsd:complexType").append_child("xsd:choice");
    choice.append_attribute("minOccurs") = "0";
    choice.append_attribute("maxOccurs") = "unbounded";
    pugi::xml_node rec = choice.append_child("xsd:element");
    rec.append_attribute("name") = record_name.c_str();
    pugi::xml_node seq = rec.append_child("xsd:complexType").append_child("xsd:sequence");
    for (const record_field& f : fields) {
        pugi::xml_node e = seq.append_child("xsd:element");
        e.append_attribute("name") = lower(f.name).c_str();
        switch (f.type) {
            case 'C':
                add_restriction(e, "xsd:string");
                add_facet(e, "xsd:maxLength", f.width);
                break;
            case 'N':
                add_restriction(e, "xsd:decimal");
                add_facet(e, "xsd:totalDigits", f.width);
                add_facet(e, "xsd:fractionDigits", f.decimals);
                break;
            case 'D':
                add_restriction(e, "xsd:date");
                break;
            case 'T':
                add_restriction(e, "xsd:dateTime");
                break;
            default:
                add_restriction(e, "xsd:boolean");
                break;
        }
    }
}

}  // namespace

result<std::string> write_record_xml(const record_table& table) {
    std::string record_name = lower(table.name);
    if (record_name.empty()) return status::failure("Tabela bez nazwy");
    for (const record_field& f : table.fields)
        if (f.name.empty() || f.width < 0 || f.decimals < 0 ||
            std::string("CNDTL").find(f.type) == std::string::npos)
            return status::failure("Błędna definicja pola '" + f.name + "'");

    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "Windows-1250";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child(record_xml_root);
    add_schema(root, record_name, table.fields);

    for (size_t r = 0; r < table.rows.size(); ++r) {
        const record_row& row = table.rows[r];
        if (row.size() != table.fields.size())
            return status::failure("Rekord " + std::to_string(r + 1) + ": zła liczba pól");
        pugi::xml_node rec = root.append_child(record_name.c_str());
        for (size_t i = 0; i < row.size(); ++i) {
            const record_field& f = table.fields[i];
            result<std::string> text = value_text(f, row[i]);
            if (!text)
                return status::failure("Rekord " + std::to_string(r + 1) + ", pole " +
                                       lower(f.name) + ": " + text.message());
            pugi::xml_node e = rec.append_child(lower(f.name).c_str());
            if (!text->empty()) e.text().set(text->c_str());
        }
    }
    std::ostringstream out;
    // Our own declaration node is saved; no automatic one is added.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    // The markup is ASCII, so encoding the whole text encodes only the values.
    return to_cp1250(out.str());
}

}  // namespace orb::formats
