// The supplier's vehicle catalogue files as its program writes them, for
// the tests: records of named fields in the record file XML form.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/codepage.h"

namespace orb::test {

// One record of a record file: its fields as element name and text.
using xml_record = std::vector<std::pair<std::string, std::string>>;

// A record file as the supplier's program writes it: a Windows-1250
// declaration, the root, optionally an inline schema, one element per
// record. Texts are written as given (with any padding the caller put in).
inline std::string catalogue_xml(const std::vector<xml_record>& records,
                                 const std::string& schema = "") {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>\r\n<VFPData>\r\n";
    out += schema;
    for (const auto& r : records) {
        out += "\t<rekord>\r\n";
        for (const auto& [name, value] : r) {
            std::string esc;
            for (char c : value) {
                if (c == '&')
                    esc += "&amp;";
                else if (c == '<')
                    esc += "&lt;";
                else
                    esc += c;
            }
            out += "\t\t<" + name + ">" + esc + "</" + name + ">\r\n";
        }
        out += "\t</rekord>\r\n";
    }
    out += "</VFPData>\r\n";
    return to_cp1250(out);
}

inline xml_record make_rec(const std::string& kod, const std::string& name,
                           const std::string& key = "MARKA ") {
    return {{"klucz", key}, {"kod_mr", kod}, {"marka", name}};
}
inline xml_record model_rec(const std::string& mr, const std::string& md, const std::string& name,
                            int pos, const std::string& key = "MODEL ") {
    return {{"klucz", key},
            {"kod_mr", mr},
            {"kod_md", md},
            {"model", name},
            {"pozycja", std::to_string(pos)}};
}
inline xml_record version_rec(const std::string& mr, const std::string& md, const std::string& wr,
                              int pos, const std::string& name, const std::string& cena_r,
                              const std::string& waluta_r, const std::string& cena_s,
                              const std::string& waluta_s) {
    return {{"kod_mr", mr},         {"kod_md", md},
            {"kod_wr", wr},         {"pozycja", std::to_string(pos)},
            {"nazwa", name},        {"cena_r", cena_r},
            {"waluta_r", waluta_r}, {"cena_s", cena_s},
            {"waluta_s", waluta_s}};
}
inline xml_record option_rec(const std::string& mr, const std::string& md, const std::string& wr,
                             const std::string& wp, const std::string& opis,
                             const std::string& standard, const std::string& opcja,
                             const std::string& cena_r, const std::string& waluta_r,
                             const std::string& cena_s, const std::string& waluta_s) {
    return {{"kod_mr", mr},        {"kod_md", md},         {"kod_wr", wr},
            {"kod_wp", wp},        {"opis_1", opis},       {"opis_2", "linia 2"},
            {"wyklucz", ""},       {"standard", standard}, {"opcja", opcja},
            {"cena_r", cena_r},    {"waluta_r", waluta_r}, {"cena_s", cena_s},
            {"waluta_s", waluta_s}};
}

}  // namespace orb::test
