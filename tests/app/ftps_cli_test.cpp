// FTP over explicit TLS to a server with a certificate of its own (made by
// the test server for 127.0.0.1, signed by nobody the system trusts): the
// profile's ftp.ca_file makes it trusted; without it the failure is named as
// an untrusted certificate; a CA file that is missing is refused when the
// profile is issued, and one inside the data folder is kept relative to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"
#include "support/ftp_server.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

std::string tls_source(int port, const std::string& ca_file) {
    return R"({"customer_number": 123,
 "ftp": {"host": "127.0.0.1", "port": )" +
           std::to_string(port) + R"(, "folder": "/kat/", "user": ")" + ftp_server::user +
           R"(", "password": ")" + ftp_server::password +
           R"(", "tls": true, "connect_timeout": 5, "stall_timeout": 5)" +
           (ca_file.empty() ? std::string() : ", \"ca_file\": \"" + ca_file + "\"") +
           R"(}, "operators": [{"code": "AB", "password": "XYZ123"}]})";
}

struct tls_folder {
    temp_dir start, data;
    cli_result issue(const std::string& source_text, const std::string& cwd = "") {
        const auto source = start.write("zrodlo.json", source_text);
        return run_cli_in(cwd.empty() ? start.str() : cwd,
                          {"--data", data.str(), "--yes", "profile", "issue", source.string()});
    }
    cli_result cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    }
};

TEST(ftps_cli, the_profiles_ca_file_makes_the_servers_own_certificate_trusted) {
    ftp_server srv({.tls = true});
    srv.home().write("kat/cennik.txt", "pozycja 1\r\n");
    tls_folder f;
    ASSERT_EQ(f.issue(tls_source(srv.port(), srv.ca_file())).exit_code, 0);
    EXPECT_NE(f.cli({"profile", "show"}).out.find("ftp_ca_file: " + srv.ca_file()),
              std::string::npos);
    auto probe = f.cli({"ftp-probe"});
    EXPECT_EQ(probe.exit_code, 0) << probe.err;
    const std::string local = f.start.str() + "/cennik.txt";
    auto got = f.cli({"ftp-get", "kat/cennik.txt", local, "2"});
    ASSERT_EQ(got.exit_code, 0) << got.err;
    EXPECT_EQ(temp_dir::read(local), "pozycja 1\r\n");

    // The same server without the CA file: refused, and said why.
    ASSERT_EQ(f.issue(tls_source(srv.port(), "")).exit_code, 0);
    auto untrusted = f.cli({"ftp-get", "kat/cennik.txt", f.start.str() + "/x.txt", "2"});
    EXPECT_EQ(untrusted.exit_code, 1);
    EXPECT_NE(untrusted.err.find("ftp | Szyfrowane połączenie (TLS) odrzucone: certyfikat serwera"),
              std::string::npos)
        << untrusted.err;
    EXPECT_FALSE(fs::exists(f.start.path() / "x.txt"));
    // A file that is no certificate is named as the profile's CA file.
    const auto junk = f.data.write("zly.pem", "to nie jest certyfikat\n");
    ASSERT_EQ(f.issue(tls_source(srv.port(), junk.string())).exit_code, 0);
    auto bad = f.cli({"ftp-probe"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("ftp.ca_file"), std::string::npos) << bad.err;
}

TEST(ftps_cli, a_missing_ca_file_is_refused_and_one_inside_the_folder_is_kept_relative) {
    ftp_server srv({.tls = true});
    tls_folder f;
    auto missing = f.issue(tls_source(srv.port(), "/nie/ma/takiego.pem"));
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("ftp.ca_file"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(f.data.path() / "profile.json"));

    // Given relative to the folder the command runs in: here the data folder.
    fs::copy_file(srv.ca_file(), f.data.path() / "dostawca.pem");
    ASSERT_EQ(f.issue(tls_source(srv.port(), "dostawca.pem"), f.data.str()).exit_code, 0);
    EXPECT_NE(temp_dir::read(f.data.path() / "profile.json").find("\"ca_file\": \"dostawca.pem\""),
              std::string::npos);
    // The folder copied elsewhere reaches the server with its own copy.
    temp_dir moved;
    fs::copy(f.data.path(), moved.path(), fs::copy_options::recursive);
    fs::remove(f.data.path() / "dostawca.pem");
    auto probe = run_cli_in(f.start.str(), {"--data", moved.str(), "ftp-probe"});
    EXPECT_EQ(probe.exit_code, 0) << probe.err;
}

}  // namespace
}  // namespace orb::test
