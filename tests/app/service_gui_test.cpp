// The service screen in the desktop program itself, as a process on the
// offscreen platform with its real event loop and key script: "3 - SERWIS"
// opens it after the login, an inspection typed into it reaches a real FTP
// server as a .pgl file and is stored in BAZA_SRV, and the program ends
// through its menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "app/gui_process.h"
#include "support/ftp_server.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

TEST(service_gui, serwis_opens_the_screen_and_an_inspection_reaches_the_server) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat" / "000123");
    temp_dir dir;
    const std::string d = dir.str();
    std::string source = ftp_profile_source(srv.port(), "/kat/");
    const std::string operators = R"("operators": [{"code": "AB", "password": "XYZ123"}])";
    source.replace(source.find(operators), operators.size(),
                   R"("operators": [{"code": "ADM", "password": "ADMIN1", "first_name": "Anna",
                                     "surname": "Nowak"}])");
    dir.write("zrodlo.json", source);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"verify"},
          {"set", "sys_dir", d},
          {"profile", "issue", d + "/zrodlo.json"},
          {"append", "POJAZDY", "VIN=WDB11111111000001", "MARKA=ORBIS", "MODEL=Kometa",
           "WERSJA=1.6", "NR_REJ_PL=KR 11111", "STATUS=S-1"}}) {
        std::vector<std::string> full = {"--data", d};
        full.insert(full.end(), args.begin(), args.end());
        const cli_result r = run_cli_in(d, full);
        ASSERT_EQ(r.exit_code, 0) << args[0] << ": " << r.err;
    }
    fs::remove(dir.path() / "zrodlo.json");

    // The menu's third item, the login, then in the screen: the VIN's first
    // characters completed on leaving the field, three fields on to the
    // order number, four more to "Wyślij zgłoszenie".
    const std::string keys =
        "@main Alt+S Down Down Down Return ?Podaj =ADM Tab =ADMIN1 Tab ~1500 "
        "@cen_ser =WDB11 Tab Tab Tab Tab =ZL/1 Tab Tab Tab Tab Tab Space ?Gotowe Return ~500 "
        "@main Alt+K Alt+Z";
    const std::string err = d + "/gui.err";
    gui_process gui(d, {}, {{"ORB_TEST_KEYS", keys}, {"ORB_TEST_KEYS_TRACE", "1"}}, err);
    ASSERT_TRUE(gui.ends_within(60000)) << "still running\n" << temp_dir::read(err);
    EXPECT_EQ(gui.status, 0) << temp_dir::read(err);

    std::vector<std::string> sent;
    for (const auto& e : fs::directory_iterator(srv.home().path() / "kat"))
        if (e.is_regular_file()) sent.push_back(e.path().filename().string());
    ASSERT_EQ(sent.size(), 1u) << temp_dir::read(err);
    EXPECT_EQ(sent[0].substr(14), "_000001_000123.pgl");
    const std::string xml = temp_dir::read(srv.home().path() / "kat" / sent[0]);
    EXPECT_NE(xml.find("<vin>WDB11111111000001</vin>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<zlec_nr>ZL/1</zlec_nr>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<marka>ORBIS</marka>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<typ_przeg>Okresowy</typ_przeg>"), std::string::npos) << xml;
    const cli_result list =
        run_cli_in(d, {"--data", d, "list", "BAZA_SRV", "--fields", "VIN,ZLEC_NR,NR_REJ_PL"});
    EXPECT_EQ(list.out, "VIN\tZLEC_NR\tNR_REJ_PL\nWDB11111111000001\tZL/1\tKR 11111\n");
}

}  // namespace
}  // namespace orb::test
