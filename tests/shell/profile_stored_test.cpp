// Reading a stored profile file from its text: the same rules load_profile
// applies, without the file system and without the FTP password file.
#include <gtest/gtest.h>

#include "shell/password_hash.h"
#include "shell/profile.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

customer_profile issued() {
    auto p = profile_from_source(test::temp_dir::read(test::fixture("shell/profile_source.json")));
    EXPECT_TRUE(p.ok()) << p.message();
    return p.ok() ? *p : customer_profile{};
}

TEST(profile_stored, the_saved_file_text_reads_back_without_the_ftp_password) {
    const customer_profile p = issued();
    test::temp_dir dir;
    ASSERT_TRUE(save_profile(dir.str(), p).ok());
    auto q = profile_from_stored(test::temp_dir::read(dir.path() / profile_file));
    ASSERT_TRUE(q.ok()) << q.message();
    EXPECT_EQ(q->glob_user_nr, 123);
    EXPECT_EQ(q->glob_adr1, "Dravel Części Sp. z o.o.");
    EXPECT_EQ(q->line_adr1, "Auto-Serwis Nowak") << "caption lines are built";
    EXPECT_EQ(q->glob_fol, "/kat/");
    EXPECT_EQ(q->ftp_stall_timeout, 12);
    EXPECT_EQ(q->glob_pwd, "") << "the FTP password is only in its own file";
    EXPECT_TRUE(check_password(q->tbh[0].password_hash, "XYZ123"));
    EXPECT_EQ(q->command_password_hash, p.command_password_hash);
}

TEST(profile_stored, refusals_give_the_reason_and_load_adds_the_file) {
    struct c {
        const char* text;
        const char* reason;  // the whole message of profile_from_stored
    };
    const c cases[] = {
        {"{\"customer_number\": 12", "niepoprawny JSON"},
        {"[1]", "obiekt JSON oczekiwany"},
        {R"({"customer_number": 1, "command_password": "ABC"})",
         "pole \"command_password\": nieznane pole"},
        {R"({"customer_number": 18446744073709551615})",
         "pole \"customer_number\": numer klienta 18446744073709551615 poza zakresem 1..999999"},
        {R"({"customer_number": 5, "ftp": {"password": "x"}})",
         "pole \"ftp.password\": nieznane pole"},
        {R"({"customer_number": 5, "operators": [{"code": "A", "password_hash": "XYZ"}]})",
         "pole \"operators[0].password_hash\": niepoprawny skrót hasła"},
    };
    const customer_profile p = issued();
    for (const auto& x : cases) {
        SCOPED_TRACE(x.text);
        auto q = profile_from_stored(x.text);
        ASSERT_FALSE(q.ok());
        EXPECT_EQ(q.message(), x.reason);

        test::temp_dir dir;
        ASSERT_TRUE(save_profile(dir.str(), p).ok());
        const auto path = dir.write(profile_file, x.text);
        auto loaded = load_profile(dir.str());
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.message(),
                  "Profil klienta " + path.string() + " jest uszkodzony: " + x.reason + ".");
    }
}

}  // namespace
}  // namespace orb::shell
