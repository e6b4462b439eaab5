// The vehicle screen's "Pobierz / Wyślij dane" in the desktop program
// itself, as a process on the offscreen platform with its real event loop
// and key script: "2 - POJAZDY" opens the screen after the login, the
// button fetches the supplier's stock and catalogue from a real FTP server
// into POJAZDY, the makes, MODELE, WERSJE and WYPOSAZ, and the program ends
// through its menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "app/gui_process.h"
#include "support/ftp_server.h"
#include "vehicles/catalogue_xml.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

TEST(vehicle_catalogue_gui, the_vehicle_screens_transfer_fills_the_stock_and_the_catalogue) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat");
    const std::string A = "20240517080000";
    const auto put = [&](const std::string& name, const std::string& bytes) {
        srv.home().write("kat/" + name, bytes);
    };
    put(A + "_cars.xml", catalogue_xml({{{"vin", "WDB11111111000001"}, {"marka", "ORBIS"}}}));
    put(A + "_mar.xml", catalogue_xml({make_rec("ORB", "Orbis")}));
    put(A + "_mod.xml", catalogue_xml({model_rec("ORB", "KM1", "Kometa", 1)}));
    put(A + "_wer.xml", catalogue_xml({version_rec("ORB", "KM1", "V1", 1, "1.6", "9500000", "PLN",
                                                   "10000000", "EUR")}));
    put(A + "_wyp.xml", catalogue_xml({option_rec("ORB", "KM1", "V1", "ABS", "ABS", "T", "",
                                                  "10000", "PLN", "20000", "PLN")}));
    temp_dir dir;
    const std::string d = dir.str();
    std::string source = ftp_profile_source(srv.port(), "/kat/");
    const std::string operators = R"("operators": [{"code": "AB", "password": "XYZ123"}])";
    source.replace(source.find(operators), operators.size(),
                   R"("operators": [{"code": "ADM", "password": "ADMIN1", "first_name": "Anna",
                                     "surname": "Nowak"}])");
    dir.write("zrodlo.json", source);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"verify"},
                                                 {"set", "sys_dir", d},
                                                 {"profile", "issue", d + "/zrodlo.json"}}) {
        std::vector<std::string> full = {"--data", d};
        full.insert(full.end(), args.begin(), args.end());
        const cli_result r = run_cli_in(d, full);
        ASSERT_EQ(r.exit_code, 0) << args[0] << ": " << r.err;
    }
    fs::remove(dir.path() / "zrodlo.json");

    // The menu's second item, the login, then in the screen back from the
    // VIN field over "Koniec pracy", "opcje", "Kalkulacja ceny pojazdu" and
    // the two lists to "Pobierz / Wyślij dane".
    const std::string keys =
        "@main Alt+S Down Down Return ?Podaj =ADM Tab =ADMIN1 Tab ~1500 "
        "@cen_car Shift+Tab Shift+Tab Shift+Tab Shift+Tab Shift+Tab Shift+Tab Space "
        "?Gotowe Return ~500 @main Alt+K Alt+Z";
    const std::string err = d + "/gui.err";
    gui_process gui(d, {}, {{"ORB_TEST_KEYS", keys}, {"ORB_TEST_KEYS_TRACE", "1"}}, err);
    ASSERT_TRUE(gui.ends_within(90000)) << "still running\n" << temp_dir::read(err);
    EXPECT_EQ(gui.status, 0) << temp_dir::read(err);

    const auto list = [&](const std::vector<std::string>& args) {
        std::vector<std::string> full = {"--data", d};
        full.insert(full.end(), args.begin(), args.end());
        return run_cli_in(d, full).out;
    };
    EXPECT_EQ(list({"list", "POJAZDY", "--fields", "VIN"}), "VIN\nWDB11111111000001\n")
        << temp_dir::read(err);
    EXPECT_EQ(list({"get", "ces_m_1"}), "Orbis\n");
    EXPECT_EQ(list({"list", "WERSJE", "--fields", "KOD_WR,CENA_R"}),
              "KOD_WR\tCENA_R\nV1\t95000.00\n");
    EXPECT_EQ(list({"list", "WYPOSAZ", "--fields", "KOD_WP,CENA_S"}),
              "KOD_WP\tCENA_S\nABS\t200.00\n");
}

}  // namespace
}  // namespace orb::test
