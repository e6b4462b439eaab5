// The catalogue and stock imports on the files of the data folder's
// "import" folder: what each file fills, the make entries, the refusals of
// a delivery that is not complete, a table another copy holds, and files
// that cannot be read, which leave their table exactly as it was.
#include "vehicles/catalogue_import.h"

#include <gtest/gtest.h>

#include "shell/settings_store.h"
#include "store/access.h"
#include "vehicles/catalogue_folder.h"
#include "vehicles/stock_import.h"

namespace orb::test {
namespace {

using vehicles::step_outcome;

const std::string A = "20240517080000";
const std::string B = "20240601090000";

std::vector<xml_record> two_makes() {
    return {make_rec("ORB", "Orbis"), make_rec("KOM", "Kometa")};
}
std::vector<xml_record> models() {
    return {model_rec("ORB", "KM1", "Kometa", 1), model_rec("ORB", "ST1", "Strzała", 2),
            // A make record in the models file is not a model.
            model_rec("ORB", "XXX", "Nie model", 3, "MARKA ")};
}
std::vector<xml_record> versions() {
    return {version_rec("ORB", "KM1", "V1", 1, "1.6 Comfort", "9500000", "PLN", "11000000", "PLN"),
            version_rec("ORB", "KM1", "V3", 3, "2.0 Sport", "12345678", "EUR", "14000000", "EUR")};
}
std::vector<xml_record> options() {
    return {option_rec("ORB", "KM1", "V1", "ABS", "System ABS", "T", "", "0", "PLN", "0", "PLN"),
            option_rec("ORB", "KM1", "V1", "KLI", "Klimatyzacja", "", "T", "350000", "PLN",
                       "420000", "PLN")};
}

// Old contents, to see what a step keeps.
void fill_old(catalogue_folder& f) {
    f.add("MODELE", {{{"KOD_MR", "OLD"}, {"KOD_MD", "M0"}, {"NAZWA", "Stary"}, {"POZYCJA", 1.0}}});
    f.add("WERSJE", {{{"KOD_MR", "OLD"}, {"KOD_MD", "M0"}, {"KOD_WR", "W0"}, {"POZYCJA", 1.0}}});
    f.add("WYPOSAZ", {{{"KOD_MR", "OLD"}, {"KOD_MD", "M0"}, {"KOD_WR", "W0"}, {"KOD_WP", "P0"}}});
    f.add("POJAZDY", {{{"VIN", "OLDVIN0000000001"}, {"MARKA", "Stara"}}});
}

bool told(const recording_notifier& n, const std::string& title, const std::string& text) {
    for (const auto& m : n.messages())
        if (m.title == title && m.text.find(text) != std::string::npos) return true;
    return false;
}

TEST(CatalogueImport, FillsMakesModelsVersionsAndEquipment) {
    catalogue_folder f;
    fill_old(f);
    // The makes file carries the sender's schema and values padded to the
    // widths it declares.
    const std::string schema =
        "<xsd:schema id=\"VFPData\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<xsd:element name=\"rekord\"/></xsd:schema>\r\n";
    f.put_local(
        A + "_mar.xml",
        catalogue_xml({make_rec("OR ", "Orbis Motors    "), make_rec("KOM", "Kometa")}, schema));
    f.put_local(A + "_mod.xml", catalogue_xml(models()));
    f.put_local(A + "_wer.xml", catalogue_xml(versions()));
    f.put_local(A + "_wyp.xml", catalogue_xml(options()));

    const auto rep = vehicles::import_catalogue(f.ctx);
    EXPECT_TRUE(rep.ok());
    EXPECT_EQ(rep.stamp, A);
    EXPECT_TRUE(f.note.messages().empty());
    EXPECT_EQ(f.setting("ces_k_1"), "OR");
    EXPECT_EQ(f.setting("ces_m_1"), "Orbis Motors");
    EXPECT_EQ(f.setting("ces_k_2"), "KOM");
    // CES.MEM holds the new makes.
    shell::settings_store saved;
    ASSERT_TRUE(saved.restore(f.ctx.sys_dir + "CES.MEM"));
    EXPECT_EQ(saved.text("ces_m_2"), "Kometa");

    const auto md = f.rows("MODELE", 1);
    ASSERT_EQ(md.size(), 2u);
    EXPECT_EQ(catalogue_folder::field(md[1], "NAZWA"), "Strzała");
    EXPECT_EQ(catalogue_folder::number(md[1], "POZYCJA"), 2);

    const auto wr = f.rows("WERSJE", 1);
    ASSERT_EQ(wr.size(), 2u);
    EXPECT_EQ(catalogue_folder::field(wr[1], "KOD_WR"), "V3");
    EXPECT_EQ(catalogue_folder::number(wr[1], "POZYCJA"), 3);
    EXPECT_DOUBLE_EQ(catalogue_folder::number(wr[1], "CENA_R"), 123456.78);
    EXPECT_EQ(catalogue_folder::field(wr[1], "WALUTA_R"), "EUR");
    EXPECT_DOUBLE_EQ(catalogue_folder::number(wr[1], "CENA_S"), 140000.00);
    EXPECT_EQ(catalogue_folder::number(wr[1], "CENA_Z"), 0);

    const auto wp = f.rows("WYPOSAZ");
    ASSERT_EQ(wp.size(), 2u);
    EXPECT_EQ(catalogue_folder::field(wp[1], "OPIS_1"), "Klimatyzacja");
    EXPECT_EQ(catalogue_folder::field(wp[1], "OPCJA"), "T");
    EXPECT_DOUBLE_EQ(catalogue_folder::number(wp[1], "CENA_R"), 3500.00);
    EXPECT_DOUBLE_EQ(catalogue_folder::number(wp[1], "CENA_S"), 4200.00);
    // The tables are open shared again under their aliases.
    EXPECT_TRUE(f.ctx.areas.at("MD") && f.ctx.areas.at("WR") && f.ctx.areas.at("WP"));
}

TEST(CatalogueImport, MakeEntriesAreSetInFileOrderUpToSeven) {
    struct case_ {
        int before, in_file;
        std::vector<std::string> codes;  // ces_k_1..7 after
    };
    const case_ cases[] = {
        {5, 3, {"N1", "N2", "N3", "O4", "O5", "", ""}},
        {0, 9, {"N1", "N2", "N3", "N4", "N5", "N6", "N7"}},
    };
    for (const auto& c : cases) {
        catalogue_folder f;
        for (int n = 1; n <= 7; ++n) {
            const std::string v = n <= c.before ? "O" + std::to_string(n) : "";
            f.ctx.settings.set("ces_k_" + std::to_string(n), shell::setting_value::of_text(v));
            f.ctx.settings.set("ces_m_" + std::to_string(n), shell::setting_value::of_text(v));
        }
        std::vector<xml_record> makes;
        for (int n = 1; n <= c.in_file; ++n)
            makes.push_back(make_rec("N" + std::to_string(n), "Nowa " + std::to_string(n)));
        f.put_delivery(A, makes, models(), versions(), options(), false);
        const auto rep = vehicles::import_catalogue(f.ctx);
        EXPECT_TRUE(rep.ok());
        EXPECT_EQ(rep.makes_read, c.in_file);
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(f.setting("ces_k_" + std::to_string(n)), c.codes[size_t(n - 1)])
                << c.in_file << " makes, entry " << n;
    }
}

TEST(CatalogueImport, ADeliveryThatIsNotCompleteStopsWhereItsFileIsMissing) {
    struct case_ {
        const char* name;
        std::vector<std::string> files;  // in "import"
        const char* title;
        const char* text;
        bool makes_set, models_set, versions_set;
    };
    const char* none = "Brak plików z uzupełnieniem katalogu...";
    const case_ cases[] = {
        // An extra makes file of another stamp makes five matches.
        {"five",
         {A + "_mar.xml", A + "_mod.xml", A + "_wer.xml", A + "_wyp.xml", B + "_mar.xml"},
         "Nic z tego...",
         none,
         false,
         false,
         false},
        {"three",
         {A + "_mar.xml", A + "_mod.xml", A + "_wer.xml"},
         "Nic z tego...",
         none,
         false,
         false,
         false},
        // The last name sorted is B's: B has no makes file.
        {"mixed",
         {A + "_mar.xml", A + "_mod.xml", B + "_wer.xml", A + "_wyp.xml"},
         "Wykonaj transfer ponownie...",
         "Brak plików z uzupełnieniem katalogu (marki)...",
         false,
         false,
         false},
        // The versions file of the stamp is missing (an equipment file of
        // another name stands in for it): makes and models are replaced.
        {"no versions",
         {A + "_mar.xml", A + "_mod.xml", A + "_xyz.xml", A + "_wyp.xml"},
         "Wykonaj transfer ponownie...",
         "Brak plików z uzupełnieniem katalogu (wersje)...",
         true,
         true,
         false},
    };
    for (const auto& c : cases) {
        catalogue_folder f;
        fill_old(f);
        for (const auto& name : c.files) {
            const std::string kind = name.substr(15, 3);
            const auto& recs = kind == "mar"   ? two_makes()
                               : kind == "mod" ? models()
                               : kind == "wer" ? versions()
                                               : options();
            f.put_local(name, catalogue_xml(recs));
        }
        vehicles::import_catalogue(f.ctx);
        EXPECT_TRUE(told(f.note, c.title, c.text)) << c.name;
        EXPECT_EQ(f.setting("ces_k_1") == "ORB", c.makes_set) << c.name;
        EXPECT_EQ(f.count("MODELE"), c.models_set ? 2u : 1u) << c.name;
        EXPECT_EQ(f.count("WERSJE"), c.versions_set ? 2u : 1u) << c.name;
        EXPECT_EQ(f.count("WYPOSAZ"), 1u) << c.name;  // never reached
    }
}

TEST(CatalogueImport, AVersionsFileThatCannotBeReadLeavesTheVersionsAsTheyWere) {
    const std::string good = catalogue_xml(versions());
    struct case_ {
        const char* name;
        std::string bytes;
        const char* says;  // part of the message
    };
    auto with = [&](const std::string& field, const std::string& value) {
        auto v = versions();
        for (auto& [n, text] : v[1])
            if (n == field) text = value;
        return catalogue_xml(v);
    };
    auto without = [&](const std::string& field) {
        auto v = versions();
        xml_record r;
        for (auto& e : v[1])
            if (e.first != field) r.push_back(e);
        v[1] = r;
        return catalogue_xml(v);
    };
    const case_ cases[] = {
        // The file broke off in the middle of its second record.
        {"broken off", good.substr(0, good.size() * 3 / 4), "Błędny dokument XML"},
        {"not a number", with("cena_r", "12x45"), "pole cena_r: '12x45' nie jest liczbą"},
        {"too wide a position", with("pozycja", "1000"), "pole pozycja"},
        {"too long a name", with("nazwa", std::string(41, 'N')), "pole nazwa"},
        {"no version code", without("kod_wr"), "rekord 2 nie ma pola kod_wr"},
        {"not XML", "to nie jest XML", "Błędny dokument XML"},
    };
    for (const auto& c : cases) {
        catalogue_folder f;
        fill_old(f);
        f.put_delivery(A, two_makes(), models(), {}, options(), false);
        f.put_local(A + "_wer.xml", c.bytes);
        const auto rep = vehicles::import_catalogue(f.ctx);
        EXPECT_EQ(rep.versions, step_outcome::bad_file) << c.name;
        // The message names the file and the fault.
        bool found = false;
        for (const auto& m : f.note.messages())
            found = found || (m.title == "Nic z tego..." &&
                              m.text.find(A + "_wer.xml") != std::string::npos &&
                              m.text.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.name;
        const auto wr = f.rows("WERSJE");
        ASSERT_EQ(wr.size(), 1u) << c.name;
        EXPECT_EQ(catalogue_folder::field(wr[0], "KOD_WR"), "W0") << c.name;
        // The earlier steps stay done; the equipment is not reached.
        EXPECT_EQ(f.count("MODELE"), 2u) << c.name;
        EXPECT_EQ(f.count("WYPOSAZ"), 1u) << c.name;
    }
}

TEST(CatalogueImport, ATableAnotherCopyHasOpenKeepsItsRecordsAndTheRestIsReplaced) {
    catalogue_folder f;
    fill_old(f);
    f.put_delivery(A, two_makes(), models(), versions(), options(), false);
    null_error_sink quiet;
    auto other =
        store::database::open_container(f.ctx.sys_dir, "CEN", store::access::shared, false, quiet);
    ASSERT_TRUE(other);
    auto held = other->open("WERSJE", store::access::shared);
    ASSERT_TRUE(held);

    const auto rep = vehicles::import_catalogue(f.ctx);
    EXPECT_EQ(rep.versions, step_outcome::in_use);
    EXPECT_EQ(rep.options, step_outcome::done);
    EXPECT_EQ(f.setting("ces_k_1"), "ORB");
    EXPECT_EQ(f.count("MODELE"), 2u);
    EXPECT_EQ(f.count("WERSJE"), 1u);
    EXPECT_EQ(f.count("WYPOSAZ"), 2u);
    // Our own run still has the versions open, shared.
    EXPECT_TRUE(f.ctx.areas.at("WR"));
}

xml_record car(const std::string& vin, const std::string& extra_name = "",
               const std::string& extra_value = "") {
    xml_record r = {{"pozycja", "12"},    {"status", "Z-1"},
                    {"marka", "ORBIS"},   {"model", "Kometa"},
                    {"vin", vin},         {"data_fakt", "2024-05-02"},
                    {"rok_prod", "2024"}, {"nieznane", "pominięte"},
                    {"gwar_km", "100000"}};
    if (!extra_name.empty()) r.push_back({extra_name, extra_value});
    return r;
}

TEST(StockImport, ReplacesTheStockFromTheNewestFileByFieldName) {
    catalogue_folder f;
    fill_old(f);
    f.put_local(A + "_cars.xml", catalogue_xml({car("VINA0000000000001")}));
    f.put_local(B + "_CARS.XML",
                catalogue_xml({car("VINB0000000000001"), car("VINB0000000000002")}));
    // A name of the kind with another extension sorts after B's .XML: its
    // stem's .XML is the file read.
    f.put_local(B + "_cars.zip", "x");
    const auto rep = vehicles::import_stock(f.ctx);
    EXPECT_EQ(rep.outcome, step_outcome::done);
    EXPECT_EQ(rep.file, B + "_CARS.XML");
    const auto pj = f.rows("POJAZDY");
    ASSERT_EQ(pj.size(), 2u);
    EXPECT_EQ(catalogue_folder::field(pj[0], "VIN"), "VINB0000000000001");
    EXPECT_EQ(catalogue_folder::field(pj[0], "MODEL"), "Kometa");
    EXPECT_EQ(catalogue_folder::number(pj[0], "GWAR_KM"), 100000);
    EXPECT_EQ(catalogue_folder::number(pj[0], "ROK_PROD"), 2024);
    for (const auto& fv : pj[0])
        if (fv.name == "DATA_FAKT") {
            EXPECT_EQ(std::get<date_time>(fv.v), (date_time{2024, 5, 2}));
        }
    EXPECT_TRUE(f.ctx.areas.at("PJK"));
}

TEST(StockImport, MissingOrUnreadableStockLeavesTheVehiclesAsTheyWere) {
    struct case_ {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* title;
        const char* says;
    };
    const std::string good = catalogue_xml({car("VINB0000000000001"), car("VINB0000000000002")});
    const case_ cases[] = {
        {"none", {}, "Nic z tego...", "Brak plików z uzupełnieniem katalogu..."},
        {"no xml",
         {{B + "_cars.zip", "x"}},
         "Wykonaj transfer ponownie...",
         "Brak plików z uzupełnieniem katalogu..."},
        {"broken off",
         {{B + "_cars.xml", good.substr(0, good.size() - 40)}},
         "Nic z tego...",
         "Błędny dokument XML"},
        {"bad date",
         {{B + "_cars.xml", catalogue_xml({car("V1"), car("V2", "data_wyd", "2024-13-01")})}},
         "Nic z tego...",
         "pole data_wyd"},
        {"no vin",
         {{B + "_cars.xml", catalogue_xml({{{"marka", "ORBIS"}}})}},
         "Nic z tego...",
         "nie ma pola vin"},
        {"too wide",
         {{B + "_cars.xml", catalogue_xml({car("V1", "rok_prod", "20245")})}},
         "Nic z tego...",
         "pole rok_prod"},
    };
    for (const auto& c : cases) {
        catalogue_folder f;
        fill_old(f);
        for (const auto& [n, b] : c.files) f.put_local(n, b);
        const auto rep = vehicles::import_stock(f.ctx);
        EXPECT_NE(rep.outcome, step_outcome::done) << c.name;
        EXPECT_TRUE(told(f.note, c.title, c.says)) << c.name;
        const auto pj = f.rows("POJAZDY");
        ASSERT_EQ(pj.size(), 1u) << c.name;
        EXPECT_EQ(catalogue_folder::field(pj[0], "VIN"), "OLDVIN0000000001") << c.name;
        EXPECT_TRUE(f.ctx.areas.at("PJK")) << c.name;
    }
}

}  // namespace
}  // namespace orb::test
