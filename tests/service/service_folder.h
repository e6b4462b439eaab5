// A data folder for the service tests: the inspection register BAZA_SRV,
// the sales register BAZA_SPS, the stock POJAZDY and TAB_KUR as the
// catalogue defines them, a clock fixed at 10:30:05 on 17 May 2024, a
// recording notifier and an error sink that remembers every report
// (vehicle_folder.h). With_server gives it a customer profile (customer 123,
// folder "kat/", its own folder "kat/000123/") on a real FTP server on
// 127.0.0.1. Also history answer files written by hand, as the supplier's
// program writes them.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "vehicles/vehicle_folder.h"

namespace orb::test {

struct service_folder : vehicle_folder {
    explicit service_folder(bool with_server = false) : vehicle_folder(with_server) {
        create_catalogued(db(), {"BAZA_SRV"});
        if (server) std::filesystem::create_directories(remote_dir() / "000123");
    }

    // A stock vehicle with its warranty end.
    void stock_vehicle(const std::string& vin, const std::string& marka, const std::string& model,
                       const std::string& wersja, const std::string& nr_rej,
                       const date_time& gwar_term = {}) {
        add("POJAZDY", {{{"VIN", vin},
                         {"STATUS", std::string("S-1")},
                         {"MARKA", marka},
                         {"MODEL", model},
                         {"WERSJA", wersja},
                         {"NR_REJ_PL", nr_rej},
                         {"GWAR_TERM", gwar_term}}});
    }

    std::filesystem::path customer_dir() const { return remote_dir() / "000123"; }
    std::filesystem::path import_dir() const { return dir.path() / "import"; }
};

// Writes a file whole, creating its folder.
inline void put(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// An answer document in the supplier's form: one record per line, the
// element linia, in Windows-1250 unless the declaration says otherwise
// (the lines are given in UTF-8 and converted when the encoding is
// Windows-1250).
inline std::string answer_xml(const std::vector<std::string>& lines,
                              const std::string& encoding = "Windows-1250") {
    std::string body;
    for (const std::string& l : lines) body += "  <ans_hst><linia>" + l + "</linia></ans_hst>\n";
    const std::string doc = "<?xml version=\"1.0\" encoding=\"" + encoding +
                            "\" standalone=\"yes\"?>\n<historia>\n" + body + "</historia>\n";
    return encoding == "Windows-1250" ? to_cp1250(doc) : doc;
}

}  // namespace orb::test
