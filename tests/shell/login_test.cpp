#include "shell/login.h"

#include <gtest/gtest.h>

#include "shell/password_hash.h"

namespace orb::shell {
namespace {

operator_account account(const char* code, const char* password, const char* first,
                         const char* surname) {
    return {code, *password ? hash_password(password, 20) : "", first, surname};
}

// Two accounts share the code "AB"; one code is stored in lower case; row 4
// is empty.
customer_profile profile() {
    customer_profile p;
    p.tbh[0] = account("AB", "XYZ123", "Jan", "Kowalski");
    p.tbh[1] = account("AB", "QQQ", "Anna", "Nowak");
    p.tbh[2] = account("cd", "PASS", "Ewa", "Mała");
    p.tbh[3] = {};
    p.tbh[4] = account("ŁK", "ŻÓŁW", "Łucja", "Kęs");
    return p;
}

TEST(login, name_label_follows_the_typed_code) {
    const customer_profile p = profile();
    const std::pair<const char*, const char*> cases[] = {
        {"", " "},  // the empty row's code is "": its (empty) names
        {"A", "???"},
        {"AB", "Jan Kowalski"},   // the first account of a shared code
        {"AB ", "Jan Kowalski"},  // a trailing blank is trimmed
        {" AB", "Jan Kowalski"},
        {"CD", "???"},  // stored in lower case: never typed
        {"ŁK", "Łucja Kęs"},
        {"ABC", "???"},
    };
    for (const auto& [typed, label] : cases) EXPECT_EQ(login_name_label(p, typed), label) << typed;
}

TEST(login, an_empty_code_shows_no_name_when_every_row_is_in_use) {
    customer_profile p = profile();
    p.tbh[3] = account("EF", "X", "Olga", "Wiśniewska");
    EXPECT_EQ(login_name_label(p, ""), "???");
    EXPECT_EQ(login_name_label(p, "  "), "???");
    EXPECT_EQ(find_login(p, "", ""), nullptr);
}

TEST(login, accounts_match_by_code_and_password) {
    const customer_profile p = profile();
    struct row {
        const char* code;
        const char* password;
        int account;  // index into tbh, -1 = no login
    };
    const row cases[] = {
        {"AB", "XYZ123", 0},  {"AB", "QQQ", 1},    // either password of the shared code
        {"AB ", "XYZ123", 0},                      // trailing blank of the code
        {"AB", "XYZ12", -1},  {"AB", "PASS", -1},  // another account's password
        {"CD", "PASS", -1},                        // lower-case stored code never matches
        {"", "", -1},                              // the empty row logs nobody in
        {"ŁK", "ŻÓŁW", 4},    {"XX", "XYZ123", -1},
    };
    for (const auto& c : cases) {
        const operator_account* a = find_login(p, c.code, c.password);
        if (c.account < 0)
            EXPECT_EQ(a, nullptr) << c.code << "/" << c.password;
        else
            EXPECT_EQ(a, &p.tbh[c.account]) << c.code << "/" << c.password;
    }
}

TEST(login, apply_sets_the_operator_of_the_given_password) {
    context ctx;
    ctx.profile = profile();
    EXPECT_TRUE(apply_login(ctx, "AB", "QQQ"));
    EXPECT_EQ(ctx.glob_log, "AB");
    EXPECT_EQ(ctx.glob_im, "Anna");
    EXPECT_EQ(ctx.glob_naz, "Nowak");

    // A failed attempt leaves nobody logged in, whoever was before.
    EXPECT_FALSE(apply_login(ctx, "AB", "WRONG"));
    EXPECT_EQ(ctx.glob_log, "");
    EXPECT_EQ(ctx.glob_im, "");
    EXPECT_EQ(ctx.glob_naz, "");
}

TEST(login, names_are_trimmed_when_set) {
    context ctx;
    ctx.profile.tbh[2] = {" AB ", hash_password("X1", 20), " Jan ", " Kowalski "};
    EXPECT_TRUE(apply_login(ctx, "AB", "X1"));
    EXPECT_EQ(ctx.glob_log, "AB");
    EXPECT_EQ(ctx.glob_im, "Jan");
    EXPECT_EQ(ctx.glob_naz, "Kowalski");
    EXPECT_EQ(login_name_label(ctx.profile, "AB"), "Jan Kowalski");
}

}  // namespace
}  // namespace orb::shell
