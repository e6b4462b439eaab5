// The generated price files of the import benchmarks: n lines of the "N"
// and "D" formats, and beside each the same rows as a tab-separated file
// (a header line of column names, then one line per row) for the bare
// loaders.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orb::bench {

struct data_set {
    std::string letter, table, file, tsv;
    // Per line: the values the floor and the shell insert, in column order.
    std::vector<std::string> columns;
    std::function<std::vector<std::string>(int)> row;  // as texts; numbers as written
    std::vector<bool> numeric;
};

// Writes dir + "/n.txt" and dir + "/n.tsv" ("d" for the D format).
data_set n_set(const std::string& dir, int lines);
data_set d_set(const std::string& dir, int lines);

}  // namespace orb::bench
