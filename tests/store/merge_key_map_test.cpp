// The merge's key map: every key added is found with its own entry across
// the growth of the table, keys that differ in one byte (a length, a Polish
// letter, a trailing blank) are different keys, and an absent key is absent.
#include "store/merge_key_map.h"

#include <gtest/gtest.h>

#include <string>

namespace orb::test {
namespace {

using store::merge_key_map;
using store::merge_known;

// Distinct for every i below 1000003 (a prime), in no order.
std::string code(int i) {
    return "K" + std::to_string(static_cast<long long>(i) * 7919 % 1000003);
}

TEST(merge_key_map, finds_every_key_it_holds_across_growth) {
    // No reserve: grows from its smallest size to slots on huge pages.
    merge_key_map m;
    const int n = 150000;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(m.find(code(i)), nullptr) << i;
        m.insert(code(i), merge_known{i + 1, static_cast<uint64_t>(i) * 3, 0, 0});
    }
    EXPECT_EQ(m.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const merge_known* k = m.find(code(i));
        ASSERT_NE(k, nullptr) << i;
        EXPECT_EQ(k->recno, i + 1);
        EXPECT_EQ(k->print, static_cast<uint64_t>(i) * 3);
    }
    EXPECT_EQ(m.find("K"), nullptr);
    EXPECT_EQ(m.find("Z1"), nullptr);
}

TEST(merge_key_map, keys_differing_in_one_byte_are_different_keys) {
    const char* const keys[] = {"",         " ",         "A",         "A ",       "a",
                                "ABCDEFGH", "ABCDEFGH ", "ABCDEFGHI", "ŁÓDŹ",     "LÓDŹ",
                                "ĄĆĘ    ",  "ĄĆĘ     ",  "12345678",  "123456789"};
    merge_key_map m;
    m.reserve(4);
    int64_t n = 0;
    for (const char* k : keys) m.insert(k, merge_known{++n, 0, 0, 0});
    n = 0;
    for (const char* k : keys) {
        SCOPED_TRACE(k);
        const merge_known* found = m.find(k);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->recno, ++n);
    }
    // An entry found is the one the merge updates in place.
    m.find("A")->kept_old = 7.5;
    EXPECT_EQ(m.find("A")->kept_old, 7.5);
    EXPECT_EQ(m.find("A ")->kept_old, 0);
}

}  // namespace
}  // namespace orb::test
