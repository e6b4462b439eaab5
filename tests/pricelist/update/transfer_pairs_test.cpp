// The transfer's data-pair downloads against a real FTP server: the update,
// stock and substitutes pairs read into CENY_XX and ZAMIEN, the local files
// of a kind deleted only when the server lists that kind, the remembered
// stamp, the problem messages of a missing file, and a transfer whose every
// connection fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/dates.h"
#include "pricelist/update/read_uzup.h"
#include "pricelist/update/transfer.h"
#include "shell/settings_store.h"
#include "support/transfer_folder.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;
using formats::dbf_field;
using formats::dbf_record;
using pricelist::pair_outcome;

const std::vector<dbf_field> k_update_fields = {
    {"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0}, {"CENAS", 'N', 12, 3}};
const std::vector<dbf_field> k_stock_fields = {
    {"INDEKS", 'N', 8, 0}, {"STAN", 'N', 12, 0}, {"CENA", 'N', 12, 0}};
const std::vector<dbf_field> k_zami_fields = {{"KOD_PROD", 'C', 20, 0}, {"KOD_PROD_Z", 'C', 20, 0}};

struct transfer_pairs : ::testing::Test {
    transfer_folder f;

    void SetUp() override {
        f.add("CENY_XX", {{{"INDEKS", 5.0},
                           {"KOD_PROD", std::string("AB-5")},
                           {"NAZWA", std::string("STARA")},
                           {"CENAS", 1.5},
                           {"CENA", 1.5}}});
        f.add("ZAMIEN", {{{"KOD_PROD", std::string("AB-5")}, {"KOD_PROD_Z", std::string("AB-6")}}});
    }

    void put_update(const std::string& stem) {
        f.put_table("dane/" + stem + ".dbf", k_update_fields,
                    {{false, {5.0, std::string("AB-5"), std::string("NOWA"), 2.25}},
                     {false, {9.0, std::string("CD-9"), std::string("DODANA"), 4.0}},
                     {false, {0.0, std::string("ZERO"), std::string("BEZ INDEKSU"), 1.0}}});
        f.put_text("dane/" + stem + ".drl", "NAZWA\r\nCENAS\r\n");
    }
    void put_stock(const std::string& stem) {
        f.put_table("dane/" + stem + ".dbf", k_stock_fields,
                    {{false, {5.0, 12500.0, 3750.0}}, {false, {77.0, 1000.0, 1000.0}}});
        f.put_text("dane/" + stem + ".drl", "stany\r\n");
    }
    void put_zami(const std::string& stem) {
        f.put_table("dane/" + stem + ".dbf", k_zami_fields,
                    {{false, {std::string("AB-5"), std::string("AB-6")}},
                     {false, {std::string(" CD-9"), std::string("XY-1")}}});
        f.put_text("dane/" + stem + ".drl", "zamienniki\r\n");
    }

    std::map<std::string, store::value> item(double indeks) {
        for (const auto& r : f.rows("CENY_XX"))
            if (number_of(r, "INDEKS") == indeks) return r;
        ADD_FAILURE() << "no item " << indeks;
        return {};
    }

    std::string saved(const std::string& name) {
        shell::settings_store s;
        const std::string path = f.ctx.sys_dir + "AKT_UZUP.MEM";
        if (!fs::exists(path)) return "(no file)";
        EXPECT_TRUE(s.restore(path));
        return name == "akt_uday" ? dtoc(s.date(name)) : s.text(name);
    }
};

TEST_F(transfer_pairs, update_stock_and_substitutes_pairs_end_up_in_the_basic_list_and_zamien) {
    put_update("20260310080000_info");
    put_stock("20260311080000_stan");
    put_zami("20260312080000_zami");
    const auto res =
        pricelist::transfer_data(f.ctx, pricelist::transfer_request{2, std::string(14, ' ')});

    EXPECT_EQ(res.update.outcome, pair_outcome::read);
    EXPECT_EQ(res.update.stem, "20260310080000_info");
    EXPECT_EQ(res.stock.outcome, pair_outcome::read);
    EXPECT_EQ(res.substitutes.outcome, pair_outcome::read);
    EXPECT_TRUE(res.basic_list_changed);
    EXPECT_EQ(res.pole_num, 2);  // the list shown before is shown again

    // The update ran before the stock: item 5 has the update's name and the
    // stock file's price and stock (thousandths); item 9 was added by the
    // update; index 0 and the stock row of an unknown index added nothing.
    const auto rows = f.rows("CENY_XX");
    ASSERT_EQ(rows.size(), 2u);
    const auto i5 = item(5);
    EXPECT_EQ(trimmed(i5.at("NAZWA")), "NOWA");
    EXPECT_DOUBLE_EQ(number_of(i5, "STAN"), 12.5);
    EXPECT_DOUBLE_EQ(number_of(i5, "CENAS"), 3.75);
    EXPECT_DOUBLE_EQ(number_of(i5, "CENA"), 3.75);
    const auto i9 = item(9);
    EXPECT_EQ(trimmed(i9.at("NAZWA")), "DODANA");
    EXPECT_DOUBLE_EQ(number_of(i9, "CENA"), 4.0);

    // The pair already present is not added twice; the new one is trimmed.
    std::vector<std::string> pairs;
    for (const auto& r : f.rows("ZAMIEN"))
        pairs.push_back(trimmed(r.at("KOD_PROD")) + ">" + trimmed(r.at("KOD_PROD_Z")));
    EXPECT_EQ(pairs, (std::vector<std::string>{"AB-5>AB-6", "CD-9>XY-1"}));

    // Files keep their remote names in "import" and stay after the import.
    for (const char* name : {"20260310080000_info.dbf", "20260310080000_info.drl",
                             "20260311080000_stan.dbf", "20260312080000_zami.drl"})
        EXPECT_TRUE(fs::exists(f.local(std::string("import/") + name))) << name;

    EXPECT_EQ(saved("akt_uday"), "2026.03.14");
    const auto texts = f.note.message_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Zakończono transfer plików i aktualizację...");
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
    EXPECT_EQ(f.note.messages().back().timeout_ms, 4000);
    EXPECT_TRUE(std::any_of(f.note.calls.begin(), f.note.calls.end(), [](const recorded& c) {
        return c.kind == "wait" && c.text == "Import cennika, czekaj...";
    }));
}

TEST_F(transfer_pairs, nothing_listed_keeps_local_files_and_a_listed_kind_replaces_them) {
    // Local files of every kind; the server has only a stock pair.
    const std::vector<std::string> old_files = {
        "20250101000000_info.dbf", "20250101000000_stan.dbf", "20250101000000_zami.drl"};
    for (const auto& n : old_files) f.dir.write("import/" + n, "old");
    put_stock("20260311080000_stan");

    EXPECT_EQ(pricelist::get_kat1(f.ctx, "").outcome, pair_outcome::none_listed);
    EXPECT_EQ(pricelist::get_zm(f.ctx, "").outcome, pair_outcome::none_listed);
    EXPECT_EQ(pricelist::get_kat2(f.ctx, "").outcome, pair_outcome::read);

    EXPECT_TRUE(fs::exists(f.local("import/20250101000000_info.dbf")));
    EXPECT_TRUE(fs::exists(f.local("import/20250101000000_zami.drl")));
    EXPECT_FALSE(fs::exists(f.local("import/20250101000000_stan.dbf")));
    EXPECT_TRUE(fs::exists(f.local("import/20260311080000_stan.dbf")));
    // The pair steps do not show the probe's "connection available" notice
    // as a box.
    for (const auto& m : f.note.messages()) EXPECT_NE(m.text, "Połączenie dostępne...");
}

TEST_F(transfer_pairs, a_set_already_read_keeps_its_local_files_until_a_newer_one_comes) {
    put_update("20260310080000_info");
    ASSERT_EQ(pricelist::get_kat1(f.ctx, "").outcome, pair_outcome::read);
    const std::string stamp = f.ctx.settings.text("akt_uzup");
    ASSERT_EQ(stamp, "20260310080000");

    // The next transfer skips the set it has read and keeps its files, so
    // "import cennika" can read it again.
    EXPECT_EQ(pricelist::get_kat1(f.ctx, stamp).outcome, pair_outcome::same_stamp);
    EXPECT_TRUE(fs::exists(f.local("import/20260310080000_info.dbf")));
    EXPECT_TRUE(fs::exists(f.local("import/20260310080000_info.drl")));
    EXPECT_TRUE(pricelist::read_uzup(f.ctx));

    // A newer set replaces the older one's files once it has been fetched.
    fs::remove(f.remote("dane/20260310080000_info.dbf"));
    fs::remove(f.remote("dane/20260310080000_info.drl"));
    put_update("20260312080000_info");
    EXPECT_EQ(pricelist::get_kat1(f.ctx, stamp).outcome, pair_outcome::read);
    EXPECT_FALSE(fs::exists(f.local("import/20260310080000_info.dbf")));
    EXPECT_FALSE(fs::exists(f.local("import/20260310080000_info.drl")));
    EXPECT_TRUE(fs::exists(f.local("import/20260312080000_info.dbf")));
    EXPECT_EQ(f.ctx.settings.text("akt_uzup"), "20260312080000");
}

TEST_F(transfer_pairs, of_several_update_sets_on_the_server_only_the_first_listed_is_fetched) {
    put_update("20260310080000_info");
    put_update("20260312080000_info");
    const auto rep = pricelist::get_kat1(f.ctx, "");
    EXPECT_EQ(rep.outcome, pair_outcome::read);
    ASSERT_FALSE(rep.stem.empty());
    std::vector<std::string> fetched;
    for (const auto& e : fs::directory_iterator(f.local("import")))
        fetched.push_back(e.path().filename().string());
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(fetched, (std::vector<std::string>{rep.stem + ".dbf", rep.stem + ".drl"}));
}

TEST_F(transfer_pairs, a_missing_file_of_a_pair_shows_the_kinds_problem_message) {
    struct case_t {
        pricelist::pair_kind kind;
        const char* present;  // the one file of the pair on the server
        pair_outcome outcome;
        const char* message;
    };
    const case_t cases[] = {
        {pricelist::pair_kind::update, "20260310080000_info.dbf", pair_outcome::first_failed,
         "Problem z importem cennika (plik nr.1), czekaj..."},
        {pricelist::pair_kind::update, "20260310080000_info.drl", pair_outcome::second_failed,
         "Problem z importem cennika (plik nr.2), czekaj..."},
        {pricelist::pair_kind::stock, "20260310080000_stan.dbf", pair_outcome::first_failed,
         "Problem z importem aktualnych stanów (plik nr.1), czekaj..."},
        {pricelist::pair_kind::stock, "20260310080000_stan.drl", pair_outcome::second_failed,
         "Problem z importem aktualnych stanów (plik nr.2), czekaj..."},
        {pricelist::pair_kind::substitutes, "20260310080000_zami.dbf", pair_outcome::first_failed,
         "Problem z importem cennika (plik nr.1), czekaj..."},
        {pricelist::pair_kind::substitutes, "20260310080000_zami.drl", pair_outcome::second_failed,
         "Problem z importem zamienników (plik nr.2), czekaj..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present);
        fs::remove_all(f.remote("dane"));
        fs::create_directories(f.remote("dane"));
        f.put_text(std::string("dane/") + c.present, "x");
        f.note.calls.clear();
        const auto rep = pricelist::get_pair(f.ctx, c.kind, "");
        EXPECT_EQ(rep.outcome, c.outcome);
        bool shown = false;
        for (const auto& m : f.note.messages())
            if (m.text == c.message && m.timeout_ms == 2000) shown = true;
        EXPECT_TRUE(shown);
        // A failed first fetch leaves no file of the kind, a failed second
        // one only the companion.
        const std::string stem = fs::path(c.present).stem().string();
        EXPECT_EQ(fs::exists(f.local("import/" + stem + ".drl")),
                  c.outcome == pair_outcome::second_failed);
        EXPECT_FALSE(fs::exists(f.local("import/" + stem + ".dbf")));
    }
    EXPECT_EQ(f.rows("CENY_XX").size(), 1u);
}

TEST(transfer_offline, every_connection_failing_still_saves_the_day_and_closes) {
    transfer_folder f;
    f.server.stop();
    const auto res =
        pricelist::transfer_data(f.ctx, pricelist::transfer_request{3, std::string(14, ' ')});
    EXPECT_TRUE(res.day_saved);
    EXPECT_FALSE(res.all_ok());
    EXPECT_EQ(res.pole_num, 3);
    EXPECT_EQ(res.update.outcome, pair_outcome::no_connection);
    EXPECT_FALSE(res.confirmations.connected);
    EXPECT_FALSE(res.answers.connected);
    shell::settings_store s;
    ASSERT_TRUE(s.restore(f.ctx.sys_dir + "AKT_UZUP.MEM"));
    EXPECT_EQ(dtoc(s.date("akt_uday")), "2026.03.14");
    const auto msgs = f.note.messages();
    // Every step tried and failed alike: the refusal is shown once, with its
    // cause, and the closing message says the transfer did not work.
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].title, "Nic z tego...");
    EXPECT_EQ(msgs[0].text, "Nie można nawiązać połączenia z serwerem...");
    EXPECT_EQ(msgs[0].detail.source, "ftp");
    EXPECT_NE(msgs[0].detail.text.find("odmówił połączenia"), std::string::npos)
        << msgs[0].detail.text;
    EXPECT_EQ(msgs[1].title, "Są problemy...");
    EXPECT_EQ(msgs[1].text,
              "Zakończono transfer plików z problemami... Nieudane: aktualizacja katalogu, stany "
              "i ceny, zamienniki, potwierdzenia zamówień, odpowiedzi na zapytania.");
    const std::string log = temp_dir::read(f.local("ftp.log"));
    size_t probes = 0;
    for (size_t p = 0; (p = log.find("\tPROBE\t", p)) != std::string::npos; ++p) ++probes;
    EXPECT_EQ(probes, 5u);  // each step still tried
}

}  // namespace
}  // namespace orb::test
