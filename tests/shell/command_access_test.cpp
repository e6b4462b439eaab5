#include "shell/command_access.h"

#include <gtest/gtest.h>

#include "shell/password_hash.h"

namespace orb::shell {
namespace {

TEST(command_access, the_password_is_a_prefix_in_any_letter_case) {
    const std::string stored = hash_password("ABC DEF", 20);
    const std::pair<const char*, bool> cases[] = {
        {"ABC DEF", true},   {"abc def", true},     {"aBc DeF", true},
        {"ABC DEFGH", true},  // whatever follows is ignored
        {"ABC DEF ", true},  {"ABC DEF 123", true}, {"ABC DE", false},  // one character missing
        {"BC DEF", false},   {"ABCDEF", false},     {"ABC  DEF", false},
        {" ABC DEF", false},  // the first characters must be the password
        {"", false},         {"X", false},
    };
    for (const auto& [typed, ok] : cases)
        EXPECT_EQ(command_access_granted(stored, typed), ok) << typed;
}

TEST(command_access, passwords_of_other_lengths_are_found_too) {
    struct row {
        const char* password;
        const char* typed;
        bool ok;
    };
    const row cases[] = {
        {"XY1", "xy1", true},
        {"XY1", "xy1 and more", true},
        {"XY1", "xy", false},
        {"LONGER PW", "longer pw!", true},
        {"LONGER PW", "longer ", false},
        {"LONGER PW", "LONGER P", false},
        {"A", "a", true},
        {"A", "b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_access_granted(hash_password(c.password, 20), c.typed), c.ok)
            << c.password << " / " << c.typed;
    }
}

TEST(command_access, polish_letters_compare_regardless_of_case) {
    const std::string stored = hash_password("ŻÓŁW ŁĄK", 20);
    EXPECT_TRUE(command_access_granted(stored, "żółw łąk"));
    EXPECT_TRUE(command_access_granted(stored, "Żółw łąka"));
    EXPECT_FALSE(command_access_granted(stored, "zolw lak"));
}

TEST(command_access, no_password_set_never_grants) {
    const char* typed[] = {"", " ", "ABC DEF", "pbkdf2-sha256"};
    for (const char* t : typed) {
        EXPECT_FALSE(command_access_granted("", t)) << t;
        EXPECT_FALSE(command_access_granted("not a hash", t)) << t;
    }
}

TEST(command_access, very_long_input_is_judged_by_its_start) {
    const std::string stored = hash_password("ABC DEF", 20);
    EXPECT_TRUE(command_access_granted(stored, "abc def" + std::string(5000, 'x')));
    EXPECT_FALSE(command_access_granted(stored, std::string(5000, 'x') + "abc def"));
}

}  // namespace
}  // namespace orb::shell
