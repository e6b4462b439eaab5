// A generated basic list for the price-list benchmarks: a data folder whose
// container holds the catalogue's CENY_XX with n items, ZAMIEN with a
// substitute pair for every pair_every-th item, and an empty TAB_KUR. The
// items go in with one prepared insert in one transaction, the tag indexes
// built after. Codes are spread over the key space like a supplier's: two
// letters and seven digits, in an order unrelated to the record order.
#pragma once

#include <string>

namespace orb::bench {

// The code and name of item i (1-based).
std::string item_code(int i);
std::string item_name(int i);

// A new empty folder under the system's temporary folder, ending in "/".
std::string make_temp_dir(const char* tag);

// Fills dir's container; exits the program with a message when it cannot.
void make_basic_list(const std::string& dir, int n, int pair_every = 10);

// The resident set size of this process in kilobytes (0 when unknown).
long rss_kb();

}  // namespace orb::bench
