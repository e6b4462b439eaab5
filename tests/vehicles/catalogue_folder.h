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

#include "shell/error_handler.h"
#include "shell/settings_groups.h"
#include "support/data_folder.h"
#include "support/ftp_server.h"
#include "vehicles/catalogue_xml.h"

namespace orb::test {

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
        server->sign_in(ctx.profile, "kat/");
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
