// The ftp-* commands of orb-tarif-cli, run as processes against a real FTP
// server with a profile issued for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "support/ftp_server.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::ftp_server;
using orb::test::run_cli_in;
using orb::test::temp_dir;

struct ftp_folders : orb::test::profiled_folders {
    explicit ftp_folders(int port, const std::string& password = ftp_server::password)
        : profiled_folders(port, "/kat/", false, password) {}
};

TEST(ftp_cli, probe_list_get_put_del_against_the_profile_server) {
    ftp_server srv;
    srv.home().write("kat/000123/20240101120000_00000001_000123.zmp", "one");
    srv.home().write("kat/000123/20240102120000_00000002_000123.zmp", "two");
    srv.home().write("kat/000123/other.txt", "x");
    ftp_folders f(srv.port());

    auto probe = f.cli({"ftp-probe"});
    EXPECT_EQ(probe.exit_code, 0) << probe.err;
    EXPECT_NE(probe.err.find("Połączenie dostępne..."), std::string::npos) << probe.err;

    auto list = f.cli({"ftp-list", "kat/000123/", "*_000123.zmp"});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    std::vector<std::string> names;
    for (size_t p = 0, e; (e = list.out.find('\n', p)) != std::string::npos; p = e + 1)
        names.push_back(list.out.substr(p, e - p));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"20240101120000_00000001_000123.zmp",
                                               "20240102120000_00000002_000123.zmp"}));

    auto get = f.cli({"ftp-get", "kat/000123/20240101120000_00000001_000123.zmp", "got.zmp", "1"});
    ASSERT_EQ(get.exit_code, 0) << get.err;
    EXPECT_EQ(temp_dir::read(f.start.path() / "got.zmp"), "one");

    f.start.write("o.zmc", "<order/>");
    auto put = f.cli({"ftp-put", "o.zmc", "kat/000123/o.zmc", "1"});
    ASSERT_EQ(put.exit_code, 0) << put.err;
    EXPECT_NE(put.err.find("o.zmc transfer zakończony."), std::string::npos) << put.err;
    EXPECT_EQ(temp_dir::read(srv.home().path() / "kat/000123/o.zmc"), "<order/>");

    auto del = f.cli({"ftp-del", "kat/000123/o.zmc"});
    EXPECT_EQ(del.exit_code, 0) << del.err;
    EXPECT_FALSE(fs::exists(srv.home().path() / "kat/000123/o.zmc"));
    auto del_again = f.cli({"ftp-del", "kat/000123/o.zmc"});
    EXPECT_EQ(del_again.exit_code, 1);

    // Every operation left its line in the transfer log, without the password.
    const std::string log = temp_dir::read(f.data.path() / "ftp.log");
    for (const char* op : {"\tPROBE\t", "\tLIST\t", "\tGET\t", "\tPUT\t", "\tDELETE\t"})
        EXPECT_NE(log.find(op), std::string::npos) << op << "\n" << log;
    EXPECT_EQ(log.find(ftp_server::password), std::string::npos);
    // Local names are logged in full, whatever folder the command ran in.
    const std::string got = (fs::canonical(f.start.path()) / "got.zmp").string();
    EXPECT_NE(
        log.find("\tGET\tkat/000123/20240101120000_00000001_000123.zmp\t" + got + "\tok\t3\n"),
        std::string::npos)
        << log;
}

TEST(ftp_cli, refused_login_fails_with_the_message_and_no_password) {
    ftp_server srv;
    srv.home().write("a.dbf", "x");
    ftp_folders f(srv.port(), "Zle-Haslo-77");
    struct {
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {{"ftp-probe"}, "Nic z tego... | Nie można nawiązać połączenia z serwerem..."},
        {{"ftp-list", "", "*"}, "Nic z tego... | Brak połączenia z serwerem: 127.0.0.1"},
        {{"ftp-get", "a.dbf", "a.dbf", "2"},
         "Nic z tego... | Brak połączenia z serwerem: 127.0.0.1"},
        {{"ftp-put", "source.json", "s.json", "2"},
         "Nic z tego... | Brak dostępu do serwera: 127.0.0.1"},
        {{"ftp-del", "a.dbf"}, "Nic z tego... | Nie można usunąć pliku a.dbf na serwerze..."},
    };
    for (const auto& c : cases) {
        auto r = f.cli(c.args);
        EXPECT_EQ(r.exit_code, 1) << c.args[0] << "\n" << r.err;
        // The message, then its cause on a line of its own.
        EXPECT_NE(r.err.find(std::string(c.shown) +
                             "\nftp | Serwer 127.0.0.1 odrzucił logowanie: sprawdź użytkownika i "
                             "hasło w profilu klienta (odpowiedź serwera 530).\n"),
                  std::string::npos)
            << c.args[0] << r.err;
        EXPECT_EQ(r.err.find("Zle-Haslo-77"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Zle-Haslo-77"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(fs::exists(srv.home().path() / "a.dbf"));
    EXPECT_FALSE(fs::exists(f.start.path() / "a.dbf"));
    EXPECT_EQ(temp_dir::read(f.data.path() / "ftp.log").find("Zle-Haslo-77"), std::string::npos);
}

TEST(ftp_cli, every_failure_is_shown_with_its_cause_and_exits_1) {
    ftp_server srv;
    srv.home().write("kat/a.dbf", "x");
    ftp_folders f(srv.port());
    struct {
        std::vector<std::string> args;
        const char* shown;
        const char* cause;
    } cases[] = {
        {{"ftp-del", "kat/brak.dbf"},
         "Nic z tego... | Nie można usunąć pliku kat/brak.dbf na serwerze...",
         "ftp | Serwer odrzucił polecenie (odpowiedź serwera 550)."},
        {{"ftp-get", "kat/brak.dbf", "brak.dbf", "2"},
         "Nic z tego... | Nie można pobrać pliku kat/brak.dbf...",
         "ftp | Serwer nie ma takiego pliku"},
        {{"ftp-put", "nie_ma.zmc", "kat/nie_ma.zmc", "1"},
         "Transfer nieudany... | Nie można wysłać pliku nie_ma.zmc jako kat/nie_ma.zmc...",
         "ftp | Nie można odczytać pliku nie_ma.zmc do wysłania"},
        {{"ftp-list", "nie_ma/", "*"},
         "Nic z tego... | Nie można odczytać listy plików folderu nie_ma/...",
         "ftp | Na serwerze nie ma folderu \"nie_ma/\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto r = f.cli(c.args);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(r.out, "");
        const size_t at = r.err.find(c.shown);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(std::string("\n") + c.cause, at), at + std::string(c.shown).size())
            << r.err;
    }
    EXPECT_FALSE(fs::exists(f.start.path() / "brak.dbf"));
}

TEST(ftp_cli, bad_usage) {
    temp_dir start;
    struct {
        std::vector<std::string> args;
    } cases[] = {{{"ftp-get", "a", "b"}},      {{"ftp-get", "a", "b", "3"}},
                 {{"ftp-put", "a", "b", "x"}}, {{"ftp-del"}},
                 {{"ftp-list", "kat/"}},       {{"ftp-probe", "extra"}}};
    for (const auto& c : cases) {
        EXPECT_EQ(run_cli_in(start.str(), c.args).exit_code, 2) << c.args[0];
    }
}

TEST(ftp_cli, a_data_folder_without_a_profile_is_refused) {
    temp_dir start, data;
    auto r = run_cli_in(start.str(), {"--data", data.str(), "ftp-probe"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Nic z tego..."), std::string::npos) << r.err;
}

}  // namespace
