// Whether items have substitutes, one code or a grid window of codes at a
// time, and the shared ZAMIEN table left where it was.
#include "pricelist/screen/substitutes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "store/access.h"
#include "support/price_folder.h"

namespace orb::pricelist {
namespace {

std::string code(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "C%04d", i);
    return b;
}

struct zam_env : test::price_folder {
    store::table* zmm = nullptr;
    zam_env() {
        std::vector<store::record> pairs;
        // Every tenth code has a pair; C0500 has 200 of them, more than one
        // read of pairs holds.
        for (int i = 0; i < 1000; i += 10)
            pairs.push_back({{"KOD_PROD", code(i)}, {"KOD_PROD_Z", code(i + 1)}});
        for (int k = 0; k < 200; ++k)
            pairs.push_back({{"KOD_PROD", code(500)}, {"KOD_PROD_Z", "Z" + code(k)}});
        pairs.push_back({{"KOD_PROD", "AB"}, {"KOD_PROD_Z", "AB1"}});
        add("ZAMIEN", pairs);
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "ZAMIEN", "S", "ZMM"));
        zmm = ctx.areas.at("ZMM");
    }
};

TEST(substitutes, one_code) {
    zam_env env;
    struct c {
        std::string code;
        bool has;
    } cases[] = {{code(10), true}, {code(11), false}, {code(10) + "   ", true},
                 {"AB", true},     {"A", false},      {"ABC", false},  // a prefix is not the code
                 {"", false},      {"   ", false},    {std::string(21, 'X'), false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(has_substitutes(*env.zmm, k.code), k.has);
    }
}

TEST(substitutes, a_window_of_codes) {
    zam_env env;
    env.zmm->set_order(2);
    env.zmm->go_top();
    env.zmm->skip(3);
    const int64_t here = env.zmm->recno();

    std::vector<std::string> codes;
    for (int i = 990; i >= 400; --i) codes.push_back(code(i));  // out of key order
    codes.push_back("");
    codes.push_back("AB");
    codes.push_back(code(500));  // twice
    const std::vector<bool> has = has_substitutes(*env.zmm, codes);
    ASSERT_EQ(has.size(), codes.size());
    for (size_t k = 0; k < codes.size(); ++k) {
        SCOPED_TRACE(codes[k]);
        const bool want =
            codes[k] == "AB" || (!codes[k].empty() && std::stoi(codes[k].substr(1)) % 10 == 0);
        EXPECT_EQ(has[k], want);
    }
    EXPECT_EQ(env.zmm->order(), 2);
    EXPECT_EQ(env.zmm->recno(), here);
    EXPECT_TRUE(has_substitutes(*env.zmm, std::vector<std::string>{}).empty());
}

}  // namespace
}  // namespace orb::pricelist
