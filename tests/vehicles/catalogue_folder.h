// A data folder for the vehicle catalogue tests: POJAZDY, MODELE, WERSJE,
// WYPOSAZ, TAB_KUR (and the vehicle screen's BAZA_SPS and ZRODLA) as the catalogue defines them,
// the settings at their defaults (CES.MEM's makes included), the program's own error handler, a
// recording notifier and a fixed clock; with_server adds a real FTP server
// on 127.0.0.1 whose shared folder "kat/" is glob_fol. Helpers write the
// supplier's record files (catalogue_xml) on the server or into "import".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/codepage.h"
#include "shell/error_handler.h"
#include "shell/settings_groups.h"
#include "support/data_folder.h"
#include "support/ftp_server.h"

namespace orb::test {

// One record of a record file: its fields as element name and text.
using xml_record = std::vector<std::pair<std::string, std::string>>;

// A record file as the supplier's program writes it: a Windows-1250
// declaration, the root, optionally an inline schema, one element per
// record. Texts are written as given (with any padding the caller put in).
inline std::string catalogue_xml(const std::vector<xml_record>& records,
                                 const std::string& schema = "") {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>\r\n<VFPData>\r\n";
    out += schema;
    for (const auto& r : records) {
        out += "\t<rekord>\r\n";
        for (const auto& [name, value] : r) {
            std::string esc;
            for (char c : value) {
                if (c == '&')
                    esc += "&amp;";
                else if (c == '<')
                    esc += "&lt;";
                else
                    esc += c;
            }
            out += "\t\t<" + name + ">" + esc + "</" + name + ">\r\n";
        }
        out += "\t</rekord>\r\n";
    }
    out += "</VFPData>\r\n";
    return to_cp1250(out);
}

inline xml_record make_rec(const std::string& kod, const std::string& name,
                           const std::string& key = "MARKA ") {
    return {{"klucz", key}, {"kod_mr", kod}, {"marka", name}};
}
inline xml_record model_rec(const std::string& mr, const std::string& md, const std::string& name,
                            int pos, const std::string& key = "MODEL ") {
    return {{"klucz", key},
            {"kod_mr", mr},
            {"kod_md", md},
            {"model", name},
            {"pozycja", std::to_string(pos)}};
}
inline xml_record version_rec(const std::string& mr, const std::string& md, const std::string& wr,
                              int pos, const std::string& name, const std::string& cena_r,
                              const std::string& waluta_r, const std::string& cena_s,
                              const std::string& waluta_s) {
    return {{"kod_mr", mr},         {"kod_md", md},
            {"kod_wr", wr},         {"pozycja", std::to_string(pos)},
            {"nazwa", name},        {"cena_r", cena_r},
            {"waluta_r", waluta_r}, {"cena_s", cena_s},
            {"waluta_s", waluta_s}};
}
inline xml_record option_rec(const std::string& mr, const std::string& md, const std::string& wr,
                             const std::string& wp, const std::string& opis,
                             const std::string& standard, const std::string& opcja,
                             const std::string& cena_r, const std::string& waluta_r,
                             const std::string& cena_s, const std::string& waluta_s) {
    return {{"kod_mr", mr},        {"kod_md", md},         {"kod_wr", wr},
            {"kod_wp", wp},        {"opis_1", opis},       {"opis_2", "linia 2"},
            {"wyklucz", ""},       {"standard", standard}, {"opcja", opcja},
            {"cena_r", cena_r},    {"waluta_r", waluta_r}, {"cena_s", cena_s},
            {"waluta_s", waluta_s}};
}

struct catalogue_folder : data_folder<null_error_sink> {
    std::unique_ptr<ftp_server> server;
    // The program's own handler answers every report of the steps.
    shell::error_handler handler{ctx};

    explicit catalogue_folder(bool with_server = false)
        : data_folder({"POJAZDY", "MODELE", "WERSJE", "WYPOSAZ", "TAB_KUR", "BAZA_SPS", "ZRODLA"}) {
        ctx.errors = &handler;
        clock.set({2024, 5, 17, 10, 30, 5});
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
        std::filesystem::create_directories(import_dir());
        if (!with_server) return;
        server = std::make_unique<ftp_server>();
        std::filesystem::create_directories(server->home().path() / "kat" / "000123");
        shell::customer_profile& p = ctx.profile;
        p.glob_user_nr = 123;
        p.glob_host = server->host();
        p.glob_fol = "kat/";
        p.glob_usr = ftp_server::user;
        p.glob_pwd = ftp_server::password;
        p.ftp_connect_timeout = 3;
        p.ftp_stall_timeout = 3;
        ctx.profile_loaded = true;
    }

    std::filesystem::path import_dir() const { return dir.path() / "import"; }
    void put_remote(const std::string& name, const std::string& bytes) {
        server->home().write("kat/" + name, bytes);
    }
    void put_local(const std::string& name, const std::string& bytes) {
        dir.write("import/" + name, bytes);
    }
    // The four files of a delivery with the given stamp.
    void put_delivery(const std::string& stamp, const std::vector<xml_record>& makes,
                      const std::vector<xml_record>& models,
                      const std::vector<xml_record>& versions,
                      const std::vector<xml_record>& options, bool remote = true) {
        auto put = [&](const std::string& n, const std::string& b) {
            remote ? put_remote(n, b) : put_local(n, b);
        };
        put(stamp + "_mar.xml", catalogue_xml(makes));
        put(stamp + "_mod.xml", catalogue_xml(models));
        put(stamp + "_wer.xml", catalogue_xml(versions));
        put(stamp + "_wyp.xml", catalogue_xml(options));
    }
    std::string setting(const std::string& name) { return ctx.settings.text(name); }
    size_t count(const std::string& table) { return rows(table).size(); }
    // The value of a field of a record, as text without trailing blanks.
    static std::string field(const store::record& r, const std::string& name) {
        for (const auto& f : r)
            if (f.name == name) {
                if (auto* s = std::get_if<std::string>(&f.v)) {
                    std::string t = *s;
                    while (!t.empty() && t.back() == ' ') t.pop_back();
                    return t;
                }
            }
        return {};
    }
    static double number(const store::record& r, const std::string& name) {
        for (const auto& f : r)
            if (f.name == name)
                if (auto* d = std::get_if<double>(&f.v)) return *d;
        return -1;
    }
};

}  // namespace orb::test
