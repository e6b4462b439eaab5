// send-order NUM, run as a process against a real FTP server: the latest
// registration of the order is sent, a second sending is refused, a failed
// upload leaves the order unsent.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "support/ftp_server.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::ftp_server;
using orb::test::temp_dir;

struct order_data : orb::test::profiled_folders {
    explicit order_data(int port) : profiled_folders(port, "/kat/", true) {
        // Order 7 registered twice (the second registration is the one sent),
        // order 8 once.
        add_order("7", "2012.03.02", "2012.03.02 09:05:03", "2.5", "12.34");
        add_order("7", "2012.03.05", "2012.03.05 10:00:00", "3", "1.5");
        add_order("8", "2012.03.05", "2012.03.05 10:00:00", "1", "1");
    }
    void add_order(const std::string& num, const std::string& day, const std::string& at,
                   const std::string& qty, const std::string& price) {
        expect_ok(cli({"append", "ZAM_ARCH", "DATA=" + day, "NUM_EWID=" + num, "TIME_REJ=" + at}));
        expect_ok(cli({"append", "ZAM_PART", "DATA=" + day, "NUM_EWID=" + num, "TIME_REJ=" + at,
                       "LICZ_PORZ=1", "KOD_PROD=K-" + num, "ILOSC=" + qty, "CENA=" + price,
                       "PRIOR=S", "INDEKS=5"}));
    }
    static void expect_ok(const cli_result& r) { EXPECT_EQ(r.exit_code, 0) << r.err; }
    std::string sent_column() const {
        return cli({"list", "ZAM_ARCH", "--fields", "NUM_EWID,TIME_REJ,TIME_WYS,RODZ_WYS"}).out;
    }
};

TEST(send_order_cli, sends_the_latest_registration_once) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat");
    order_data d(srv.port());

    cli_result r = d.cli({"send-order", "7"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Gotowe... | Zamówienie nr: 7 zostało wysłane..."), std::string::npos)
        << r.err;
    const fs::path file = srv.home().path() / "kat" / "20120305100000_000007_000123.zmc";
    ASSERT_TRUE(fs::exists(file));
    const std::string xml = temp_dir::read(file);
    EXPECT_NE(xml.find("<ilosc>3000</ilosc>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<cena>1500</cena>"), std::string::npos) << xml;
    EXPECT_FALSE(fs::exists(srv.home().path() / "kat" / "20120302090503_000007_000123.zmc"));
    EXPECT_TRUE(fs::is_empty(d.data.path() / "temp"));

    // Only the latest registration of order 7 carries the sending mark.
    const std::string list = d.sent_column();
    EXPECT_NE(list.find("7\t2012.03.02 09:05:03\t\t\n"), std::string::npos) << list;
    EXPECT_NE(list.find("7\t2012.03.05 10:00:00\t20"), std::string::npos) << list;
    EXPECT_NE(list.find("\tA\n"), std::string::npos) << list;

    cli_result again = d.cli({"send-order", "7"});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.err.find("Nic z tego... | Zamówienie było już raz wysłane ("),
              std::string::npos)
        << again.err;
}

TEST(send_order_cli, refusals_and_bad_usage) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat");
    order_data d(srv.port());
    cli_result missing = d.cli({"send-order", "9"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("Nic z tego... | Nie znaleziono wskazanego zamówienia..."),
              std::string::npos)
        << missing.err;
    for (std::vector<std::string> bad : {std::vector<std::string>{"send-order"},
                                         {"send-order", "x7"},
                                         {"send-order", "0"},
                                         {"send-order", "1000000"},
                                         {"send-order", "7", "8"}})
        EXPECT_EQ(d.cli(bad).exit_code, 2) << bad.size();
    EXPECT_TRUE(fs::is_empty(srv.home().path() / "kat"));
}

TEST(send_order_cli, a_failed_upload_leaves_the_order_unsent) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat");
    order_data d(srv.port());
    srv.stop();
    cli_result r = d.cli({"send-order", "8"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Transfer nieudany... | Spróbuj ponownie (zamówienie nr: 8)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(d.sent_column().find("\tA\n"), std::string::npos) << d.sent_column();
    EXPECT_TRUE(fs::is_empty(d.data.path() / "temp"));
}

}  // namespace
