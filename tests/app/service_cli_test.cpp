// service-report and service-histories, run as processes against a real FTP
// server: each of the four messages sent from a JSON file (make and model
// taken from the stock when left out), read back by xmllint; the question
// of an extension answered by --yes and refused without it; bad sources and
// usage; the histories fetched and listed as TSV, a bad one left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "support/ftp_server.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::ftp_server;
using orb::test::temp_dir;

struct service_data : orb::test::profiled_folders {
    ftp_server& srv;
    explicit service_data(ftp_server& s) : profiled_folders(s.port(), "/kat/", true), srv(s) {
        fs::create_directories(srv.home().path() / "kat" / "000123");
        const cli_result r =
            cli({"append", "POJAZDY", "VIN=WDB11111111000001", "MARKA=ORBIS", "MODEL=Kometa Kombi",
                 "WERSJA=1.6", "NR_REJ_PL=KR 11111", "STATUS=S-1"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    cli_result report(const std::string& kind, const std::string& json, bool yes = false) const {
        const fs::path src = start.write("source.json", json);
        std::vector<std::string> args = {"service-report", kind, src.string()};
        if (yes) args.insert(args.begin(), "--yes");
        return cli(args);
    }
    // The one file of the extension on the server ("" when there is not exactly one).
    fs::path sent(const std::string& ext) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(srv.home().path() / "kat"))
            if (e.path().extension() == ext) found.push_back(e.path());
        return found.size() == 1 ? found[0] : fs::path();
    }
};

std::string xpath(const fs::path& file, const std::string& expr) {
    const std::string cmd = "xmllint --xpath 'string(" + expr + ")' '" + file.string() + "'";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST(service_report_cli, the_four_messages_reach_the_server) {
    ftp_server srv;
    service_data d(srv);

    cli_result r = d.report("inspection", R"({"vin": "wdb11111111000001", "zlec_nr": "ZL/1",
        "zlec_dt": "2024.05.16", "przebieg": 15230, "typ_przeg": "Blacharsko-Lakierniczy"})");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Gotowe... | Przegląd został zarejestrowany."), std::string::npos);
    fs::path f = d.sent(".pgl");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.filename().string().substr(14), "_000001_000123.pgl");
    EXPECT_EQ(xpath(f, "/*/s_pgl/marka"), "ORBIS");  // from the stock
    EXPECT_EQ(xpath(f, "/*/s_pgl/nr_rej_pl"), "KR 11111");
    EXPECT_EQ(xpath(f, "/*/s_pgl/zlec_dt"), "2024-05-16");
    EXPECT_EQ(xpath(f, "/*/s_pgl/przebieg"), "15230");
    EXPECT_EQ(xpath(f, "/*/s_pgl/typ_przeg"), "Blacharsko-Lakierniczy");
    const std::string reg = d.cli({"list", "BAZA_SRV", "--fields", "VIN,ZLEC_NR,TYP_PRZEG"}).out;
    EXPECT_EQ(reg, "VIN\tZLEC_NR\tTYP_PRZEG\nWDB11111111000001\tZL/1\tBlacharsko-Lakierniczy\n");

    // The extension asks; without --yes the answer is no and nothing is stored.
    const char* ass =
        R"({"vin": "WDB11111111000001", "model": "Kometa", "ass_term": "2025.05.16"})";
    r = d.report("assistance", ass);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Potwierdzasz przedłużenie Assistance"), std::string::npos) << r.err;
    EXPECT_EQ(d.cli({"list", "BAZA_SPS", "--fields", "VIN"}).out, "VIN\n");
    r = d.report("assistance", ass, true);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    f = d.sent(".ass");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(xpath(f, "/*/s_ass/model"), "Kometa");  // as given
    EXPECT_EQ(xpath(f, "/*/s_ass/marka"), "ORBIS");
    EXPECT_EQ(xpath(f, "/*/s_ass/ass_term"), "2025-05-16");
    EXPECT_EQ(d.cli({"list", "BAZA_SPS", "--fields", "VIN,MARKA,MODEL,ASS_TERM"}).out,
              "VIN\tMARKA\tMODEL\tASS_TERM\nWDB11111111000001\tORBIS\tKometa\t2025.05.16\n");

    r = d.report("block", R"({"vin": "WDB11111111000001", "gwar_term": "2024.05.17",
        "powod": "licznik"})",
                 true);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    f = d.sent(".gwr");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(xpath(f, "/*/s_gwr/powod"), "licznik");
    EXPECT_EQ(xpath(f, "/*/s_gwr/gwar_term"), "2024-05-17");

    r = d.report("history", R"({"vin": "WDB11111111000009"})");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Nic z tego... | Nieznany numer VIN, nie ma sensu pytać..."),
              std::string::npos)
        << r.err;
    r = d.report("history", R"({"vin": "WDB11111111000001"})");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    f = d.sent(".ahs");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(xpath(f, "/*/s_ahs/vin"), "WDB11111111000001");
    EXPECT_TRUE(fs::is_empty(d.data.path() / "temp"));
}

TEST(service_report_cli, bad_sources_usage_and_a_stopped_server) {
    ftp_server srv;
    service_data d(srv);
    const struct {
        const char* kind;
        const char* json;
        const char* message;
    } cases[] = {
        {"inspection", "{\"vin\": ", "nie jest poprawnym JSON"},
        {"inspection", "[1, 2]", "jeden obiekt JSON"},
        {"inspection", R"({"przebieg": -1})", "Pole przebieg"},
        {"inspection", R"({"typ_przeg": "Roczny"})", "Pole typ_przeg"},
        {"inspection", R"({"zlec_dt": "2024.02.30"})", "Pole zlec_dt"},
        {"assistance", R"({"powod": "x"})", "Nieznane pole powod"},
        {"history", R"({"marka": "ORBIS"})", "Nieznane pole marka"},
        {"block", R"({"vin": "WDB1111111100000/"})", "tylko litery i cyfry"},
    };
    for (const auto& c : cases) {
        const cli_result r = d.report(c.kind, c.json, true);
        EXPECT_EQ(r.exit_code, 1) << c.json;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.json << ": " << r.err;
    }
    EXPECT_EQ(d.cli({"service-report", "przeglad", "x.json"}).exit_code, 2);
    EXPECT_EQ(d.cli({"service-report", "inspection"}).exit_code, 2);
    EXPECT_EQ(d.cli({"service-histories", "x"}).exit_code, 2);
    EXPECT_EQ(d.cli({"list", "BAZA_SRV", "--fields", "VIN"}).out, "VIN\n");

    // A stopped server: the inspection stays registered and unsent, exit 1.
    srv.stop();
    const cli_result r = d.report("inspection", R"({"vin": "WDB11111111000001", "zlec_nr": "Z",
        "zlec_dt": "2024.05.16"})");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Transfer nieudany... | Spróbuj ponownie..."), std::string::npos) << r.err;
    EXPECT_EQ(d.cli({"list", "BAZA_SRV", "--fields", "VIN,TIME_WYS"}).out,
              "VIN\tTIME_WYS\nWDB11111111000001\t\n");
    EXPECT_TRUE(fs::is_empty(d.data.path() / "temp"));
}

TEST(service_histories_cli, fetches_and_lists_the_histories) {
    ftp_server srv;
    service_data d(srv);
    const fs::path c = srv.home().path() / "kat" / "000123";
    auto put = [](const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    };
    put(c / "20240516093015_000002_000123.anh",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><h><r><linia>WDB22222222000002 MAZUR</linia>"
        "</r><r><linia>2023.04.11 przegląd</linia></r></h>");
    put(c / "20240517080000_000003_000123.anh", "\x01\x02 nie XML");
    cli_result r = d.cli({"service-histories"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "PLIK\tVIN\tTIME_REJ\n"
              "20240516093015_000002_000123.anh\tWDB22222222000002\t2024.05.16 09:30:15\n");
    EXPECT_NE(r.err.find("20240517080000_000003_000123.anh"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(c));

    // Listed again from the copies; a stopped server fails the fetch, not the list.
    srv.stop();
    r = d.cli({"service-histories"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "PLIK\tVIN\tTIME_REJ\n"
              "20240516093015_000002_000123.anh\tWDB22222222000002\t2024.05.16 09:30:15\n");
}

}  // namespace
