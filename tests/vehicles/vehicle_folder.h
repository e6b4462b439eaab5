// A data folder for the vehicle tests: the register BAZA_SPS, the stock
// POJAZDY, the sources ZRODLA and TAB_KUR as the catalogue defines them, a
// clock fixed at 10:30:05 on 17 May 2024, a recording notifier and an error
// sink that remembers every report. With_server gives it a customer profile
// (customer 123, folder "kat/") on a real FTP server on 127.0.0.1. Also a
// complete report that passes every check, and xmllint reading a sent file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "support/ftp_server.h"
#include "support/order_folder.h"
#include "support/send_fixture.h"
#include "vehicles/sale_entry.h"

namespace orb::test {

struct vehicle_folder : data_folder<recording_sink> {
    std::unique_ptr<ftp_server> server;

    explicit vehicle_folder(bool with_server = false)
        : data_folder({"BAZA_SPS", "POJAZDY", "ZRODLA", "TAB_KUR"}) {
        clock.set({2024, 5, 17, 10, 30, 5});
        if (!with_server) return;
        server = std::make_unique<ftp_server>();
        std::filesystem::create_directories(server->home().path() / "kat");
        server->sign_in(ctx.profile, "kat/");
        ctx.profile_loaded = true;
    }

    void stock(const std::string& vin, const std::string& status = "Z-1",
               const std::string& marka = "ORBIS", const std::string& model = "Kometa",
               const std::string& wersja = "1.6 Comfort", const std::string& nr_rej = "") {
        add("POJAZDY", {{{"VIN", vin},
                         {"STATUS", status},
                         {"MARKA", marka},
                         {"MODEL", model},
                         {"WERSJA", wersja},
                         {"NR_REJ_PL", nr_rej}}});
    }

    std::filesystem::path remote_dir() const { return server->home().path() / "kat"; }
    std::filesystem::path staging() const { return dir.path() / "temp"; }
    static std::vector<std::string> files_in(const std::filesystem::path& d) {
        return send_folder::files_in(d);
    }
};

// A report that passes every check.
inline vehicles::sale_entry good_entry(const std::string& vin = "WDB12345678654321") {
    vehicles::sale_entry e;
    e.vin = vin;
    e.marka = "ORBIS";
    e.model = "Kometa";
    e.wersja = "1.6 Comfort";
    e.nr_rej = "KR 12345";
    e.fakt_nr = "FV/2024/77";
    e.fakt_dt = {2024, 5, 16};
    e.wyd_dt = {2024, 5, 17};
    e.przebieg = 12;
    e.n = {"Jan Nowak", "ul. Lipowa 5", "30-001 Kraków", ""};
    e.n_nip = "6770001122";
    e.u = e.n;
    e.u_nip = "6770001122";
    e.u_email = "jan@example.pl";
    e.u_telef = "600 100 200";
    e.zgoda_b = vehicles::consent::checked;
    e.zgoda_e = vehicles::consent::unchecked;
    e.zgoda_f = vehicles::consent::checked;
    e.ass_term = {2025, 5, 16};
    e.gwar_term = {2028, 5, 16};
    e.branza = "HP011";
    e.zrodlo = 7;
    return e;
}

// What xmllint (an XML reader of its own) makes of an XPath expression on a
// file: the string value, in UTF-8.
inline std::string xmllint_string(const std::filesystem::path& file, const std::string& xpath) {
    const std::string cmd =
        "xmllint --xpath 'string(" + xpath + ")' '" + file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();  // xmllint ends the line
    return out;
}

// xmllint's verdict on the records of a sent file against its inline schema:
// the schema is cut out into a file of its own, the rest validated by it.
inline bool xmllint_accepts(const std::filesystem::path& file, const temp_dir& work) {
    const std::string bytes = temp_dir::read(file);
    const size_t from = bytes.find("<xsd:schema");
    const std::string end_tag = "</xsd:schema>";
    const size_t to = bytes.find(end_tag);
    if (from == std::string::npos || to == std::string::npos) return false;
    const size_t decl_end = bytes.find("?>") + 2;
    const std::string decl = bytes.substr(0, decl_end);
    work.write("s.xsd", decl + bytes.substr(from, to + end_tag.size() - from));
    work.write("d.xml", bytes.substr(0, from) + bytes.substr(to + end_tag.size()));
    const std::string cmd = "xmllint --noout --schema '" + (work.path() / "s.xsd").string() +
                            "' '" + (work.path() / "d.xml").string() + "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

}  // namespace orb::test
