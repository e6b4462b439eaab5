// Supplier price-list files of any length, for tests that need many
// records: count records of one format, each with its own code
// ("K0000001", "K0000002" ...), a name and a price that the format accepts.
// The workbook format "U" is written with the project's own workbook writer.
#pragma once

#include <cstdio>
#include <string>

#include "formats/xls_write.h"

namespace orb::test {

// The code of record i (1-based) of a generated list.
inline std::string generated_code(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%07d", i);
    return buf;
}

// The bytes of a list of the format letter with count records; "" for a
// letter that has no generator.
inline std::string price_list_file(char letter, int count) {
    if (letter == 'U') {
        formats::xls_sheet sheet;
        for (int i = 1; i <= count; ++i) {
            auto text = [](std::string s) {
                formats::xls_cell c;
                c.kind = formats::xls_cell::text;
                c.text_value = std::move(s);
                return c;
            };
            auto number = [](double v) {
                formats::xls_cell c;
                c.kind = formats::xls_cell::number;
                c.number_value = v;
                return c;
            };
            sheet.rows.push_back({text(generated_code(i)), text("Towar " + std::to_string(i)),
                                  number(12.5), number(0), number(5), number(9.99), number(11)});
        }
        auto bytes = formats::xls_workbook_bytes(sheet);
        return bytes ? *bytes : std::string();
    }
    std::string out;
    for (int i = 1; i <= count; ++i) {
        const std::string code = generated_code(i);
        const std::string name = "Towar " + std::to_string(i);
        // A line of width blanks with texts put at their columns (0-based).
        auto line = [&](size_t width, std::initializer_list<std::pair<size_t, std::string>> put) {
            std::string l(width, ' ');
            for (const auto& [at, text] : put) l.replace(at, text.size(), text);
            return l + "\r\n";
        };
        switch (letter) {
            case 'N':
                out += line(201, {{0, code}, {38, name}, {129, "     12345"}, {149, "23"}});
                break;
            case 'Z':
                out += line(84, {{0, "2026.03.01 10:00:00"},
                                 {22, code},
                                 {35, name},
                                 {61, "      12.50"},
                                 {73, "       9.99"}});
                break;
            case 'V':
                out += line(124, {{0, code}, {12, code}, {20, name}, {114, "     12,50"}});
                break;
            case 'D':
                out += line(150, {{1, code}, {19, "0000001250"}, {54, name}});
                break;
            case 'F':
                out += line(293, {{0, code}, {17, "000001250"}, {47, name}});
                break;
            case 'P':
            case 'C':
                out += line(268, {{0, code}, {46, name}, {89, "       45,99"}});
                break;
            case 'M':
                out += line(146, {{1, code}, {21, name}, {87, "         15.50"}});
                break;
            case 'S':
                out += "\"" + code + "\";\"" + name + "\";9.99;12.5;\"\";\"G1\";1\r\n";
                break;
            default:
                return "";
        }
    }
    return out;
}

}  // namespace orb::test
