// register-sale and list-cars, run as processes: a sale from a JSON file
// registered and its report on a real FTP server, a refused report and a
// damaged source storing nothing, a failed upload leaving the sale
// registered with exit 1, and the two vehicle lists as TSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "support/ftp_server.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::ftp_server;
using orb::test::temp_dir;

const char* const sale_json = R"({"vin": "wdb12345678654321", "marka": "ORBIS",
  "model": "Kometa", "wersja": "1.6", "fakt_nr": "FV/1", "fakt_dt": "2024.05.16",
  "wyd_dt": "2024.05.17", "przebieg": 12, "n_nazwa_1": "Jan Nowak", "u_nazwa_1": "Jan Nowak",
  "zgoda_a": true, "zgoda_b": true, "zgoda_e": false, "zgoda_f": null,
  "assist_typ": "1", "assist_un": true, "ass_term": "", "gwar_typ": "1",
  "gwar_term": "2028.05.16", "finans_typ": "L", "branza": "HP011", "zrodlo": 7})";

struct sale_data : orb::test::profiled_folders {
    explicit sale_data(int port) : profiled_folders(port, "/kat/", true) {}
    fs::path source(const std::string& json) const { return start.write("sale.json", json); }
    std::string sales() const {
        return cli({"list", "BAZA_SPS", "--fields", "VIN,ZGODA_F,ASSIST_UN,ZRODLO,TIME_WYS"}).out;
    }
};

std::string with_follow_up(const std::string& json) {
    std::string s = json;
    s.replace(s.find("\"zgoda_f\": null"), 15, "\"zgoda_f\": true");
    return s;
}

TEST(register_sale_cli, registers_and_sends_the_report) {
    ftp_server srv;
    fs::create_directories(srv.home().path() / "kat");
    sale_data d(srv.port());

    // Follow-up undetermined: refused, nothing stored.
    cli_result r = d.cli({"register-sale", d.source(sale_json).string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Nic z tego... | Musisz określić status zgody"), std::string::npos)
        << r.err;
    EXPECT_EQ(d.sales(), "VIN\tZGODA_F\tASSIST_UN\tZRODLO\tTIME_WYS\n");

    r = d.cli({"register-sale", d.source(with_follow_up(sale_json)).string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Gotowe... | Pojazd został zarejestrowany."), std::string::npos) << r.err;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(srv.home().path() / "kat"))
        files.push_back(e.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].size(), std::string("20240517103005_654321_000123.wyd").size());
    EXPECT_EQ(files[0].substr(14), "_654321_000123.wyd");
    const std::string xml = temp_dir::read(srv.home().path() / "kat" / files[0]);
    EXPECT_NE(xml.find("<zrodlo>  7</zrodlo>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<assist_un>U</assist_un>"), std::string::npos);
    EXPECT_NE(xml.find("<ass_term>1899-12-30</ass_term>"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(d.data.path() / "temp"));
    const std::string list = d.sales();
    EXPECT_NE(list.find("WDB12345678654321\tT\tT\t7\t20"), std::string::npos) << list;

    // The same VIN again: the duplicate check refuses it.
    r = d.cli({"register-sale", d.source(with_follow_up(sale_json)).string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("został już kiedyś zarejestrowany."), std::string::npos) << r.err;
}

TEST(register_sale_cli, a_failed_upload_leaves_the_sale_registered_and_unsent) {
    ftp_server srv;
    sale_data d(srv.port());
    srv.stop();
    const cli_result r = d.cli({"register-sale", d.source(with_follow_up(sale_json)).string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Transfer nieudany... | Spróbuj ponownie..."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Gotowe... | Pojazd został zarejestrowany."), std::string::npos);
    EXPECT_NE(d.sales().find("WDB12345678654321\tT\tT\t7\t\n"), std::string::npos) << d.sales();
    EXPECT_TRUE(fs::is_empty(d.data.path() / "temp"));
}

TEST(register_sale_cli, bad_sources_and_usage) {
    ftp_server srv;
    sale_data d(srv.port());
    struct c {
        const char* json;
        const char* message;
    } cases[] = {{"{\"vin\": ", "nie jest poprawnym JSON"},
                 {R"({"przebieg": 1.5})", "Pole przebieg"},
                 {R"({"kolor": "czarny"})", "Nieznane pole kolor"}};
    for (const auto& x : cases) {
        const cli_result r = d.cli({"register-sale", d.source(x.json).string()});
        EXPECT_EQ(r.exit_code, 1) << x.json;
        EXPECT_NE(r.err.find(x.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(d.cli({"register-sale", (d.start.path() / "missing.json").string()}).exit_code, 1);
    EXPECT_EQ(d.cli({"register-sale"}).exit_code, 2);
    EXPECT_EQ(d.sales(), "VIN\tZGODA_F\tASSIST_UN\tZRODLO\tTIME_WYS\n");
}

TEST(list_cars_cli, free_and_sold_vehicles_as_tsv) {
    ftp_server srv;
    sale_data d(srv.port());
    int n = 0;
    for (const char* s : {"S-2", "S-1", "S", "Z-1", "M", ""}) {
        const cli_result r = d.cli({"append", "POJAZDY", std::string("STATUS=") + s,
                                    "VIN=VIN" + std::to_string(++n), "MARKA=ORBIS"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
    // The status and VIN cells of each listed row.
    auto listed = [&](const char* kind) {
        const cli_result r = d.cli({"list-cars", kind});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::vector<std::string> out;
        std::istringstream lines(r.out);
        std::string line;
        for (bool header = true; std::getline(lines, line); header = false) {
            std::vector<std::string> cells;
            std::istringstream in(line);
            for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
            if (header) {
                EXPECT_EQ(cells.size(), 27u);
                EXPECT_EQ(cells[13], "VIN");
                continue;
            }
            out.push_back(cells[1] + "/" + cells[13]);
        }
        return out;
    };
    EXPECT_EQ(listed("S"), (std::vector<std::string>{"S-1/VIN2", "S/VIN3"}));
    EXPECT_EQ(listed("W"), (std::vector<std::string>{"Z-1/VIN4", "M/VIN5", "/VIN6"}));
    EXPECT_EQ(d.cli({"list-cars", "X"}).exit_code, 2);
}

}  // namespace
