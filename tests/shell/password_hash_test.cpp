#include "shell/password_hash.h"

#include <gtest/gtest.h>

namespace orb::shell {
namespace {

TEST(password_hash, the_upper_case_typed_text_matches) {
    std::string stored = hash_password("xyz123", 50);
    ASSERT_TRUE(is_password_hash(stored));
    const std::pair<const char*, bool> typed[] = {
        {"XYZ123", true}, {"xyz123", true},   {"Xyz123", true}, {"XYZ123 ", true},
        {"XYZ12", false}, {"XYZ1234", false}, {"", false},      {"ABC123", false},
    };
    for (const auto& [t, ok] : typed) EXPECT_EQ(check_password(stored, t), ok) << t;
}

TEST(password_hash, polish_letters_compare_upper_cased) {
    std::string stored = hash_password("żółw", 50);
    EXPECT_TRUE(check_password(stored, "ŻÓŁW"));
    EXPECT_TRUE(check_password(stored, "żółw"));
    EXPECT_FALSE(check_password(stored, "ZOLW"));
}

TEST(password_hash, each_hash_has_its_own_salt_and_hides_the_password) {
    std::string a = hash_password("SECRET", 50), b = hash_password("SECRET", 50);
    EXPECT_NE(a, b);
    EXPECT_TRUE(check_password(a, "SECRET"));
    EXPECT_TRUE(check_password(b, "SECRET"));
    EXPECT_EQ(a.find("SECRET"), std::string::npos);
    EXPECT_EQ(a.find("secret"), std::string::npos);
}

TEST(password_hash, the_iteration_count_is_part_of_the_stored_form) {
    std::string stored = hash_password("ABC", 7);
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$7$", 0), 0u) << stored;
    EXPECT_TRUE(check_password(stored, "ABC"));
    std::string other = stored;
    other.replace(14, 1, "8");  // same salt and hash, another count
    EXPECT_FALSE(check_password(other, "ABC"));
}

TEST(password_hash, malformed_stored_forms_never_match) {
    std::string good = hash_password("ABC", 10);
    auto dollar = good.rfind('$');
    const std::string bad[] = {
        "",
        "ABC",
        "pbkdf2-sha256$10$",
        "md5$10$00$00",
        good.substr(0, good.size() - 2),                      // hash cut short
        good.substr(0, dollar) + "$" + std::string(64, 'g'),  // not hex
        "pbkdf2-sha256$0" + good.substr(good.find('$', 14)),  // no iterations
        "pbkdf2-sha256$-1" + good.substr(good.find('$', 14)),
    };
    for (const auto& s : bad) {
        EXPECT_FALSE(is_password_hash(s)) << s;
        EXPECT_FALSE(check_password(s, "ABC")) << s;
        EXPECT_FALSE(check_password(s, "")) << s;
    }
}

TEST(password_hash, an_empty_password_is_no_password) {
    EXPECT_EQ(hash_password(""), "");
    EXPECT_EQ(hash_password("   "), "");
    EXPECT_FALSE(check_password("", ""));
}

}  // namespace
}  // namespace orb::shell
