/*
 * Checks mask_match against whole names, where * may stand for nothing, ? takes exactly one
 * character, and case is ignored even for Polish letters.
 */
#include "common/mask.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(mask, table_of_cases) {
    struct {
        const char* mask;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "CENY.ZIP", true},   {"*.ZIP", "ceny.zip", true},  {"*.ZIP", "ceny.zi", false},
        {"ZAM?.TXT", "ZAM1.TXT", true}, {"ZAM?.TXT", "ZAM.TXT", false}, {"ZAM?.TXT", "ZAM12.TXT", false},
        {"*", "", true},             {"", "", true},               {"", "A", false},
        {"A*B*C", "AxxBxxC", true},  {"A*B*C", "AxxCxxB", false},  {"*ł*", "ŁÓDŹ", true},
        {"?ÓDŹ", "łódź", true},      {"**", "x", true},            {"*a", "aaaa", true},
    };
    for (const auto& c : cases) EXPECT_EQ(mask_match(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

// The name has no b, so no match exists. A matcher that retried every earlier star would face an
// explosion of combinations; this one has to return.
TEST(mask, long_pathological_mask_finishes) {
    std::string name(5000, 'a');
    std::string mask;
    for (int i = 0; i < 100; ++i) mask += "*a";
    mask += "b";
    EXPECT_FALSE(mask_match(mask, name));
}

}  // namespace
}  // namespace orb
