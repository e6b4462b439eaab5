// The vehicle catalogue update end to end against a real FTP server on
// 127.0.0.1: the five download steps with their masks, the local files
// they replace, the imports they run, and what a missing server, a missing
// file and a table another copy holds do to it.
#include "vehicles/catalogue_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "orders/supplier_ftp.h"
#include "shell/settings_store.h"
#include "store/access.h"
#include "transfer/ftp_dir.h"
#include "vehicles/catalogue_folder.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;
using vehicles::download_outcome;
using vehicles::step_outcome;

const std::string A = "20240517080000";
const std::string B = "20240601090000";

std::vector<xml_record> makes(const std::string& suffix = "") {
    return {make_rec("ORB", "Orbis" + suffix), make_rec("KOM", "Kometa")};
}
std::vector<xml_record> models(const std::string& suffix = "") {
    return {model_rec("ORB", "KM1", "Kometa" + suffix, 1),
            model_rec("ORB", "XXX", "Marka", 2, "MARKA ")};
}
std::vector<xml_record> versions() {
    return {version_rec("ORB", "KM1", "V1", 1, "1.6", "9500000", "PLN", "11000000", "PLN"),
            version_rec("ORB", "KM1", "V3", 3, "2.0", "12345678", "EUR", "14000000", "EUR")};
}
std::vector<xml_record> options() {
    return {
        option_rec("ORB", "KM1", "V1", "ABS", "ABS", "T", "", "0", "PLN", "0", "PLN"),
        option_rec("ORB", "KM1", "V1", "KLI", "Klima", "", "T", "350000", "PLN", "420000", "PLN"),
        option_rec("ORB", "KM1", "V3", "KLI", "Klima", "", "T", "350000", "PLN", "420000", "PLN")};
}
std::string stock() {
    return catalogue_xml({{{"vin", "VIN0000000000000A"}, {"marka", "ORBIS"}, {"status", "Z-1"}},
                          {{"vin", "VIN0000000000000B"}, {"marka", "ORBIS"}, {"status", "S-1"}}});
}

void fill_old(catalogue_folder& f) {
    f.add("MODELE", {{{"KOD_MR", "OLD"}, {"KOD_MD", "M0"}, {"POZYCJA", 1.0}}});
    f.add("WERSJE", {{{"KOD_MR", "OLD"}, {"KOD_MD", "M0"}, {"KOD_WR", "W0"}, {"POZYCJA", 1.0}}});
    f.add("WYPOSAZ", {{{"KOD_MR", "OLD"}, {"KOD_MD", "M0"}, {"KOD_WR", "W0"}}});
    f.add("POJAZDY", {{{"VIN", "OLDVIN0000000001"}}});
}

std::vector<std::string> texts(const recording_notifier& n) {
    std::vector<std::string> out;
    for (const auto& m : n.messages()) out.push_back(m.text);
    return out;
}

bool waited(const recording_notifier& n, const std::string& text) {
    for (const auto& c : n.calls)
        if (c.kind == "wait" && c.text == text) return true;
    return false;
}

TEST(CatalogueUpdate, FetchesTheStockAndTheCatalogueAndReadsThemIn) {
    catalogue_folder f(true);
    fill_old(f);
    f.put_remote(A + "_cars.zip", "the stock as the supplier packs it");
    f.put_remote(A + "_cars.xml", stock());
    f.put_delivery(A, makes(), models(), versions(), options());
    // Files of the customer's own folder are not the update's.
    f.put_remote("000123/" + B + "_mar.xml", catalogue_xml(makes(" (klient)")));
    // Older local files of each kind and the local "*.sps" files go.
    f.put_local("20200101000000_wer.xml", "stara");
    f.put_local("20200101000000_cars.xml", "stara");
    f.put_local("zgloszenie.sps", "x");

    const auto rep = vehicles::update_catalogue(f.ctx);
    EXPECT_TRUE(rep.ok());
    EXPECT_EQ(rep.stock.name, A + "_cars.xml");
    EXPECT_EQ(rep.stock_import.vehicles, 2);
    EXPECT_TRUE(rep.catalogue.ok());

    // Only the closing message, after the import notices.
    EXPECT_EQ(texts(f.note),
              std::vector<std::string>{"Zakończono transfer plików i aktualizację..."});
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
    EXPECT_TRUE(waited(f.note, "Import katalogu, czekaj..."));
    EXPECT_EQ(f.note.current_wait, "");

    EXPECT_EQ(f.setting("ces_m_1"), "Orbis");
    EXPECT_EQ(f.count("POJAZDY"), 2u);
    EXPECT_EQ(f.count("MODELE"), 1u);  // the "MARKA" record is no model
    const auto wr = f.rows("WERSJE", 1);
    ASSERT_EQ(wr.size(), 2u);
    EXPECT_DOUBLE_EQ(catalogue_folder::number(wr[1], "CENA_R"), 123456.78);
    EXPECT_EQ(catalogue_folder::number(wr[1], "POZYCJA"), 3);
    EXPECT_EQ(f.count("WYPOSAZ"), 3u);

    // The day of the update is recorded in AKT_UZUP.MEM.
    shell::settings_store saved;
    ASSERT_TRUE(saved.restore(f.ctx.sys_dir + "AKT_UZUP.MEM"));
    EXPECT_EQ(saved.date("akt_uday"), (date_time{2024, 5, 17}));
    // Local files: the fetched ones; the older ones and the .sps are gone.
    EXPECT_FALSE(fs::exists(f.import_dir() / "20200101000000_wer.xml"));
    EXPECT_FALSE(fs::exists(f.import_dir() / "20200101000000_cars.xml"));
    EXPECT_FALSE(fs::exists(f.import_dir() / "zgloszenie.sps"));
    EXPECT_TRUE(fs::exists(f.import_dir() / (A + "_wyp.xml")));
    // Nothing was deleted on the server.
    EXPECT_TRUE(fs::exists(f.server->home().path() / "kat" / (A + "_mar.xml")));
}

// What each step takes when the server holds two deliveries: the name the
// server lists first for the mask, which the test asks the server for too.
TEST(CatalogueUpdate, TwoDeliveriesOnTheServerTakeEachKindsFirstListedFile) {
    catalogue_folder f(true);
    fill_old(f);
    f.put_delivery(A, makes(" A"), models(" A"), versions(), options());
    f.put_delivery(B, makes(" B"), models(" B"), versions(), options());
    std::vector<std::string> first;
    for (auto kind : {vehicles::vehicle_file::makes, vehicles::vehicle_file::models,
                      vehicles::vehicle_file::versions, vehicles::vehicle_file::equipment}) {
        auto dir = transfer::TftpDir::make(orders::supplier_ftp(f.ctx), "kat/",
                                           vehicles::vehicle_mask(kind));
        ASSERT_TRUE(dir);
        dir->ScanFiles();
        ASSERT_EQ(dir->csResult.size(), 2u);
        first.push_back(dir->csResult.front().fpath);
    }

    const auto rep = vehicles::update_catalogue(f.ctx);
    EXPECT_EQ(rep.makes.name, first[0]);
    EXPECT_EQ(rep.equipment.name, first[3]);
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    const std::string stamp = sorted.back().substr(0, 14);
    const char* kinds[] = {"marki", "modele", "wersje", "wyposażenie"};
    int missing = -1;
    for (int k = 0; k < 4 && missing < 0; ++k)
        if (first[size_t(k)].substr(0, 14) != stamp) missing = k;
    if (missing < 0) {
        EXPECT_TRUE(rep.catalogue.ok());
        EXPECT_EQ(f.setting("ces_m_1"), "Orbis " + std::string(stamp == A ? "A" : "B"));
    } else {
        const std::string text =
            std::string("Brak plików z uzupełnieniem katalogu (") + kinds[missing] + ")...";
        const auto t = texts(f.note);
        EXPECT_NE(std::find(t.begin(), t.end(), text), t.end()) << text;
        EXPECT_FALSE(rep.catalogue.ok());
    }
}

TEST(CatalogueUpdate, AServerThatCannotBeReachedIsToldInEveryStepAndChangesNothing) {
    catalogue_folder f(true);
    fill_old(f);
    f.server->stop();
    const auto rep = vehicles::update_catalogue(f.ctx);
    EXPECT_FALSE(rep.ok());
    const auto msgs = f.note.messages();
    ASSERT_EQ(msgs.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(msgs[i].title, "Nic z tego...");
        EXPECT_EQ(msgs[i].text, "Nie można nawiązać połączenia z serwerem...");
    }
    EXPECT_EQ(msgs[5].text, "Zakończono transfer plików i aktualizację...");
    EXPECT_EQ(f.count("WERSJE"), 1u);
    EXPECT_EQ(f.count("POJAZDY"), 1u);
    // The day is recorded whatever the steps achieved.
    EXPECT_TRUE(rep.day_saved);
}

TEST(CatalogueUpdate, AFileThatCannotBeFetchedIsNotImported) {
    catalogue_folder f(true);
    fill_old(f);
    // The stock is listed by a name whose ".xml" the server does not have.
    f.put_remote(A + "_cars.zip", "x");
    const auto rep = vehicles::update_catalogue(f.ctx);
    EXPECT_EQ(rep.stock.outcome, download_outcome::fetch_failed);
    EXPECT_EQ(rep.stock_import.outcome, step_outcome::not_run);
    EXPECT_EQ(rep.makes.outcome, download_outcome::none_listed);
    const auto msgs = f.note.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, "Problem z importem katalogu, czekaj...");
    EXPECT_EQ(msgs[0].timeout_ms, 2000);
    EXPECT_EQ(f.count("POJAZDY"), 1u);
    EXPECT_FALSE(fs::exists(f.import_dir() / (A + "_cars.xml")));
}

TEST(CatalogueUpdate, VersionsHeldByAnotherCopyKeepTheirContentsWhileTheRestIsReplaced) {
    catalogue_folder f(true);
    fill_old(f);
    f.put_delivery(A, makes(), models(), versions(), options());
    null_error_sink quiet;
    auto other =
        store::database::open_container(f.ctx.sys_dir, "CEN", store::access::shared, false, quiet);
    ASSERT_TRUE(other);
    auto held = other->open("WERSJE", store::access::shared);
    ASSERT_TRUE(held);
    const auto rep = vehicles::update_catalogue(f.ctx);
    EXPECT_EQ(rep.catalogue.versions, step_outcome::in_use);
    EXPECT_EQ(f.setting("ces_k_1"), "ORB");
    EXPECT_EQ(f.count("MODELE"), 1u);
    EXPECT_EQ(catalogue_folder::field(f.rows("MODELE")[0], "KOD_MD"), "KM1");
    const auto wr = f.rows("WERSJE");
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ(catalogue_folder::field(wr[0], "KOD_WR"), "W0");
    EXPECT_EQ(f.count("WYPOSAZ"), 3u);
    EXPECT_FALSE(rep.ok());
}

}  // namespace
}  // namespace orb::test
