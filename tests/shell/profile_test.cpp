#include "shell/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/password_hash.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

namespace fs = std::filesystem;

std::string source_text() {
    return test::temp_dir::read(test::fixture("shell/profile_source.json"));
}

// A source with one field replaced (the JSON text of that field).
std::string source_with(const std::string& field_json) {
    return "{" + field_json + R"(, "supplier_lines": ["S"], "customer_lines": ["C"]})";
}

TEST(profile, issue_and_load_keep_every_field) {
    auto p = profile_from_source(source_text());
    ASSERT_TRUE(p.ok()) << p.message();
    test::temp_dir dir;
    ASSERT_TRUE(save_profile(dir.str(), *p).ok());
    auto q = load_profile(dir.str() + "/");
    ASSERT_TRUE(q.ok()) << q.message();
    EXPECT_EQ(q->glob_user_nr, 123);
    EXPECT_EQ(q->glob_adr1, "Dravel Części Sp. z o.o.");
    EXPECT_EQ(q->glob_adr2, "ul. Długa 5");
    EXPECT_EQ(q->glob_adr3, "00-001 Warszawa");
    EXPECT_EQ(q->line_adr1, "Auto-Serwis Nowak");
    EXPECT_EQ(q->line_adr2, "ul. Krótka 1");
    EXPECT_EQ(q->line_adr3, "30-002 Kraków");
    EXPECT_EQ(q->glob_host, "127.0.0.1");
    EXPECT_EQ(q->ftp_port, 2121);
    EXPECT_EQ(q->glob_fol, "/kat/");
    EXPECT_EQ(q->glob_usr, "klient");
    EXPECT_EQ(q->glob_pwd, "Tajne Haslo ") << "the FTP password is kept as given";
    EXPECT_FALSE(q->ftp_tls);
    EXPECT_EQ(q->ftp_connect_timeout, 5);
    EXPECT_EQ(q->ftp_stall_timeout, 12);
    EXPECT_EQ(q->tbh[0].code, "AB");
    EXPECT_EQ(q->tbh[1].surname, "Zielińska");
    EXPECT_TRUE(q->tbh[2].empty());
    EXPECT_TRUE(q->tbh[4].empty());
    EXPECT_TRUE(check_password(q->tbh[0].password_hash, "XYZ123"));
    EXPECT_TRUE(check_password(q->tbh[1].password_hash, "qwerty"));
    EXPECT_FALSE(check_password(q->tbh[1].password_hash, "XYZ123"));
    EXPECT_TRUE(check_password(q->command_password_hash, "abc def"));
}

TEST(profile, passwords_are_only_in_the_owner_only_ftp_file) {
    auto p = profile_from_source(source_text());
    ASSERT_TRUE(p.ok());
    test::temp_dir dir;
    ASSERT_TRUE(save_profile(dir.str(), *p).ok());
    std::string main_file = test::temp_dir::read(dir.path() / profile_file);
    std::string secret = test::temp_dir::read(dir.path() / profile_ftp_file);
    for (const char* pw : {"Tajne Haslo", "xyz123", "XYZ123", "QWERTY", "ABC DEF"}) {
        EXPECT_EQ(main_file.find(pw), std::string::npos) << pw;
    }
    EXPECT_NE(secret.find("Tajne Haslo "), std::string::npos);
    for (const char* pw : {"XYZ123", "QWERTY", "ABC DEF"}) {
        EXPECT_EQ(secret.find(pw), std::string::npos) << pw;
    }
    // Both files are the owner's only: one holds the FTP password, the
    // other the operators' password hashes.
    for (const char* file : {profile_ftp_file, profile_file}) {
        struct stat st {};
        ASSERT_EQ(stat((dir.path() / file).c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    std::string shown = profile_show_text(*p);
    for (const char* pw : {"Tajne", "xyz123", "XYZ123", "QWERTY", "ABC DEF", "pbkdf2"}) {
        EXPECT_EQ(shown.find(pw), std::string::npos) << pw;
    }
    EXPECT_NE(shown.find("customer_number: 000123"), std::string::npos) << shown;
}

TEST(profile, caption_lines_are_built_from_the_four_fields) {
    struct c {
        std::array<std::string, 4> fields;
        const char *l1, *l2, *l3;
    };
    const c cases[] = {
        {{"  Firma ", " Nowak  ", " ul. A ", " Miasto "}, "Firma Nowak", "ul. A", "Miasto"},
        {{"Firma", "", "", ""}, "Firma ", "", ""},
        {{"", "", "", ""}, " ", "", ""},
    };
    for (const auto& x : cases) {
        customer_profile p;
        p.caption = x.fields;
        build_caption_lines(p);
        EXPECT_EQ(p.line_adr1, x.l1);
        EXPECT_EQ(p.line_adr2, x.l2);
        EXPECT_EQ(p.line_adr3, x.l3);
    }
}

TEST(profile, widths_are_limits_not_cuts) {
    const std::string w100(100, 'x'), w101(101, 'x');
    struct c {
        std::string json;
        bool ok;
    };
    const c cases[] = {
        {R"("customer_number": 1)", true},
        {R"("customer_number": 999999)", true},
        {R"("customer_number": 0)", false},
        {R"("customer_number": -5)", false},
        {R"("customer_number": 1000000)", false},
        {R"("customer_number": 12.5)", false},
        {R"("customer_number": "123")", false},
        {R"("customer_number": 5, "ftp": {"host": ")" + w100 + R"("})", true},
        {R"("customer_number": 5, "ftp": {"host": ")" + w101 + R"("})", false},
        {R"("customer_number": 5, "ftp": {"folder": "/kat"})", false},
        {R"("customer_number": 5, "ftp": {"port": 0})", false},
        {R"("customer_number": 5, "ftp": {"port": 70000})", false},
        {R"("customer_number": 5, "ftp": {"stall_timeout": 0})", false},
        {R"("customer_number": 5, "ftp": {"tls": "yes"})", false},
        {R"("customer_number": 5, "ftp": {"hots": "x"})", false},
        {R"("customer_number": 5, "operators": [{"code": "ABCD", "password": "123456"}])", true},
        {R"("customer_number": 5, "operators": [{"code": "ABCDE"}])", false},
        {R"("customer_number": 5, "operators": [{"code": "A", "password": "1234567"}])", false},
        {R"("customer_number": 5, "operators": [{"code": "A", "first_name": ")" +
             std::string(21, 'x') + R"("}])",
         false},
        {R"("customer_number": 5, "operators": [{"code": "A", "surname": ")" +
             std::string(30, 'x') + R"("}])",
         true},
        {R"("customer_number": 5, "operators": [{"code": "A", "surname": ")" +
             std::string(31, 'x') + R"("}])",
         false},
        {R"("customer_number": 5, "operators": [{"password": "X"}])", false},
        {R"("customer_number": 5, "operators": [{"code": "a"}, {"code": "A"}])", false},
        {R"("customer_number": 5, "operators": [{}, {}, {}, {}, {}, {}])", false},
        {R"("customer_number": 5, "customerr_lines": []})", false},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.json);
        auto p = profile_from_source(source_with(x.json));
        EXPECT_EQ(p.ok(), x.ok) << p.message();
        if (!x.ok) {
            EXPECT_FALSE(p.message().empty());
        }
    }
    // Widths count characters, not bytes.
    auto pl = profile_from_source(
        source_with(R"("customer_number": 5, "operators": [{"code": "ŻÓŁĆ"}])"));
    EXPECT_TRUE(pl.ok()) << pl.message();
    auto lines =
        profile_from_source(R"({"customer_number": 5, "supplier_lines": ["a","b","c","d"]})");
    EXPECT_FALSE(lines.ok());
}

TEST(profile, a_missing_or_damaged_file_gives_a_message_naming_it) {
    auto p = profile_from_source(source_text());
    ASSERT_TRUE(p.ok());
    struct c {
        const char* file;
        const char* bytes;  // nullptr: remove the file
    };
    const c cases[] = {
        {profile_file, nullptr},
        {profile_file, ""},
        {profile_file, "{\"customer_number\": 12"},
        {profile_file, R"({"customer_number": 0, "format": 1})"},
        {profile_file, R"({"customer_number": 1234567})"},
        {profile_file, R"({"customer_number": 5, "command_password_hash": "ABC DEF"})"},
        {profile_file,
         R"({"customer_number": 5, "operators": [{"code": "A", "password_hash": "XYZ"}]})"},
        {profile_ftp_file, nullptr},
        {profile_ftp_file, "[]"},
        {profile_ftp_file, R"({"password": 5})"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.file) + ": " + (x.bytes ? x.bytes : "(missing)"));
        test::temp_dir dir;
        ASSERT_TRUE(save_profile(dir.str(), *p).ok());
        if (x.bytes) {
            dir.write(x.file, x.bytes);
        } else {
            fs::remove(dir.path() / x.file);
        }
        auto q = load_profile(dir.str());
        ASSERT_FALSE(q.ok());
        EXPECT_NE(q.message().find((dir.path() / x.file).string()), std::string::npos)
            << q.message();
        EXPECT_EQ(q.message().find("Tajne"), std::string::npos);
    }
}

TEST(profile, a_failed_issue_leaves_the_stored_profile) {
    auto p = profile_from_source(source_text());
    ASSERT_TRUE(p.ok());
    test::temp_dir dir;
    ASSERT_TRUE(save_profile(dir.str(), *p).ok());
    std::string before = test::temp_dir::read(dir.path() / profile_file);
    EXPECT_FALSE(save_profile((dir.path() / "no_such_folder").string(), *p).ok());
    EXPECT_EQ(test::temp_dir::read(dir.path() / profile_file), before);
}

}  // namespace
}  // namespace orb::shell
