// The expected-cell files of the workbook fixtures (NAME.cells, written by
// scripts/make_xls_fixtures.py): "rows R columns C", then one line per cell
// that is not empty: row, column, kind and value, tab-separated.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>
#include <string>

#include "formats/xls_read.h"

namespace orb::formats {

struct expected_sheet {
    size_t rows = 0, columns = 0;
    std::map<std::pair<size_t, size_t>, xls_cell> cells;
};

inline std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char e = s[++i];
        out.push_back(e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e);
    }
    return out;
}

inline expected_sheet parse_cells(std::istream& in) {
    expected_sheet ex;
    std::string line;
    std::getline(in, line);
    std::sscanf(line.c_str(), "rows %zu columns %zu", &ex.rows, &ex.columns);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string r, c, kind, value;
        std::getline(f, r, '\t');
        std::getline(f, c, '\t');
        std::getline(f, kind, '\t');
        std::getline(f, value);
        xls_cell cell;
        if (kind == "text") {
            cell.kind = xls_cell::text;
            cell.text_value = unescape(value);
        } else {
            cell.kind = kind == "number"    ? xls_cell::number
                        : kind == "boolean" ? xls_cell::boolean
                                            : xls_cell::error;
            cell.number_value = std::strtod(value.c_str(), nullptr);
        }
        ex.cells[{std::stoul(r), std::stoul(c)}] = cell;
    }
    return ex;
}

inline expected_sheet load_cells(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return parse_cells(in);
}

// Every cell of got is the one ex lists (or empty where it lists none), and
// the sheet has ex's rows and columns.
inline void expect_cells(const xls_sheet& got, const expected_sheet& ex, const std::string& name) {
    ASSERT_EQ(got.rows.size(), ex.rows) << name;
    for (size_t r = 0; r < ex.rows; ++r) {
        ASSERT_EQ(got.rows[r].size(), ex.columns) << name << " row " << r;
        for (size_t c = 0; c < ex.columns; ++c) {
            const xls_cell& g = got.rows[r][c];
            auto it = ex.cells.find({r, c});
            const std::string at = name + " " + std::to_string(r) + "," + std::to_string(c);
            if (it == ex.cells.end()) {
                EXPECT_EQ(g.kind, xls_cell::empty) << at;
                continue;
            }
            EXPECT_EQ(g.kind, it->second.kind) << at;
            if (g.kind == xls_cell::text)
                EXPECT_EQ(g.text_value, it->second.text_value) << at;
            else
                EXPECT_EQ(g.number_value, it->second.number_value) << at;
        }
    }
}

}  // namespace orb::formats
