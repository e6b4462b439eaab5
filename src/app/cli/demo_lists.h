// The demo's sample price-list files for lists 1 to 4, one per format:
//   "D"  fixed-width lines of 150 characters  (table CENY_DB)
//   "P"  blocks of 268 characters + CR LF      (table CENY_PG)
//   "M"  blocks of 146 characters + CR LF      (table CENY_MB)
//   "V"  fixed-width lines of 124 characters   (table CENY_VL)
// Written in Windows-1250 with CR LF line ends, each ending in a "C_SUM="
// trailer line over its lines. Every format's reading passes the trailer
// over: in "D" its columns 53-122 are blank, in "P" and "M" it is a block
// that comes short, in "V" its price columns are blank (price 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb::cli::demo {

struct sample_list {
    int number;            // list 1..4
    std::string type;      // type letter, cen_frmN
    std::string name;      // cen_nazN
    std::string file;      // cen_plkN
    std::string currency;  // cen_walN
    int supplier;          // cen_dstN
    std::string table;     // the list table, given as cen_trgN
    std::string bytes;     // the file's content (Windows-1250)
    size_t records = 0;    // records the file holds (the trailer not counted)
};

// The four sample lists, deterministic for a seed, records items each.
std::vector<sample_list> make_sample_lists(size_t records, uint64_t seed);

// Appends the "C_SUM=" trailer for the lines of body (CR LF ended):
// the count of data lines as six digits, "|C_SUM=", the sum of their bytes.
std::string with_c_sum_trailer(std::string body);

}  // namespace orb::cli::demo
