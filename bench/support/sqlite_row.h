// The bare SQLite side of the benchmarks: reading a result row as a cursor
// that shows it does.
#pragma once

#include <sqlite3.h>

#include <cstddef>

namespace orb::bench {

// Reads every column of s's current row as text; returns the bytes read.
inline size_t read_row(sqlite3_stmt* s) {
    size_t n = 0;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        n += t ? static_cast<size_t>(sqlite3_column_bytes(s, i)) : 0;
    }
    return n;
}

}  // namespace orb::bench
