// vehicle-update and vehicle-price, run as processes: the nightly update
// from a real FTP server fills the stock and the catalogue, a price is then
// checked without the window (a version with options, in zloty by the
// stored rate), and a server that cannot be reached or a code the
// catalogue lacks ends with exit 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "support/ftp_server.h"
#include "vehicles/catalogue_xml.h"

namespace {

namespace fs = std::filesystem;
using orb::test::catalogue_xml;
using orb::test::cli_result;
using orb::test::ftp_server;

const std::string A = "20240517080000";

void put(const ftp_server& srv, const std::string& name, const std::string& bytes) {
    srv.home().write("kat/" + name, bytes);
}

void put_delivery(const ftp_server& srv) {
    using namespace orb::test;
    put(srv, A + "_cars.xml",
        catalogue_xml({{{"vin", "WDB11111111000001"}, {"marka", "ORBIS"}, {"status", "Z-1"}}}));
    put(srv, A + "_mar.xml", catalogue_xml({make_rec("ORB", "Orbis")}));
    put(srv, A + "_mod.xml", catalogue_xml({model_rec("ORB", "KM1", "Kometa", 1)}));
    put(srv, A + "_wer.xml",
        catalogue_xml(
            {version_rec("ORB", "KM1", "V1", 1, "1.6", "9500000", "PLN", "10000000", "EUR")}));
    put(srv, A + "_wyp.xml",
        catalogue_xml(
            {option_rec("ORB", "KM1", "V1", "ABS", "ABS", "T", "", "10000", "PLN", "20000", "PLN"),
             option_rec("ORB", "KM1", "V1", "KL1", "Klima", "", "T", "100", "EUR", "100", "EUR"),
             option_rec("ORB", "KM1", "V1", "HAK", "Hak", "", "T", "500", "XXX", "500", "XXX")}));
}

TEST(vehicle_catalogue_cli, updates_from_the_server_and_prices_a_version) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat");
    put_delivery(srv);
    orb::test::profiled_folders d(srv.port(), "/kat/", true);

    cli_result r = d.cli({"vehicle-update"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Gotowe... | Zakończono transfer plików i aktualizację..."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(d.cli({"list", "POJAZDY", "--fields", "VIN"}).out, "VIN\nWDB11111111000001\n");
    EXPECT_EQ(d.cli({"list", "WERSJE", "--fields", "KOD_WR,CENA_R,WALUTA_S"}).out,
              "KOD_WR\tCENA_R\tWALUTA_S\nV1\t95000.00\tEUR\n");
    EXPECT_EQ(d.cli({"get", "ces_k_1"}).out, "ORB\n");

    // The EUR mid rate, as the rate download stores it.
    r = d.cli({"sql",
               "INSERT INTO TAB_KUR (WALUTA, DATA, TABELA, KURS_SR) VALUES "
               "('EUR', '2024-05-16', '094/A/NBP/2024', 4.3215)"});
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The standard ABS always counts; KL1 (1.00 EUR) is marked; HAK has no
    // rate and counts 0.
    r = d.cli({"vehicle-price", "ORB", "KM1", "V1", "KL1", "HAK"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "cena_zakupu\tcena_dealera\tcena_klienta\n0.00\t95104.32\t432354.32\n");
    r = d.cli({"vehicle-price", "ORB", "KM1", "V1"});
    EXPECT_EQ(r.out, "cena_zakupu\tcena_dealera\tcena_klienta\n0.00\t95100.00\t432350.00\n");

    // Codes the catalogue does not offer.
    r = d.cli({"vehicle-price", "ORB", "KM1", "V9"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Brak wersji V9"), std::string::npos) << r.err;
    r = d.cli({"vehicle-price", "ORB", "KM1", "V1", "ZZZ"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(d.cli({"vehicle-price", "ORB"}).exit_code, 2);
}

TEST(vehicle_catalogue_cli, a_server_that_cannot_be_reached_fails_the_update) {
    ftp_server srv;
    orb::test::profiled_folders d(srv.port(), "/kat/", true);
    srv.stop();
    const cli_result r = d.cli({"vehicle-update"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Nie można nawiązać połączenia z serwerem..."), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Zakończono transfer plików i aktualizację..."), std::string::npos);
}

}  // namespace
