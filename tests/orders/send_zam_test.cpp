// Sending a registered order to a real FTP server: the file on the server,
// the order stamped as sent, refusals and a failed upload.
#include "orders/send_zam.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "formats/record_xml.h"
#include "support/send_fixture.h"

namespace orb::orders {
namespace {

using test::num;
using test::send_folder;
using test::txt;
using test::when;

const date_time registered{2012, 3, 2, 9, 5, 3};
const char* const file_name = "20120302090503_000007_000123.zmc";

void add_order(send_folder& f, int number, const date_time& at, double q1, double q2) {
    const date_time day{at.year, at.month, at.day};
    f.add("ZAM_ARCH", {{{"DATA", day},
                        {"NUM_EWID", double(number)},
                        {"TIME_REJ", at},
                        {"WARTOSC", 31.35},
                        {"FORMAT", std::string("D")}}});
    // Line 2 stored first: the file follows the line numbers, not the storage.
    f.add("ZAM_PART", {{{"DATA", day},
                        {"NUM_EWID", double(number)},
                        {"TIME_REJ", at},
                        {"KOD_PROD", std::string("B-2")},
                        {"NAZWA", std::string("Pasek")},
                        {"CENA", 0.5},
                        {"ILOSC", q2},
                        {"LICZ_PORZ", 2.0},
                        {"PRIOR", std::string("S")},
                        {"INDEKS", 22.0}},
                       {{"DATA", day},
                        {"NUM_EWID", double(number)},
                        {"TIME_REJ", at},
                        {"KOD_PROD", std::string("A-1")},
                        {"NAZWA", std::string("Filtr łożyska")},
                        {"CENA", 12.34},
                        {"ILOSC", q1},
                        {"LICZ_PORZ", 1.0},
                        {"PRIOR", std::string("S")},
                        {"INDEKS", 12345678.0}}});
}

const std::vector<formats::record_field> zmc_fields = {
    {"LICZ_PORZ", 'N', 6, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0},
    {"ILOSC", 'N', 10, 0},    {"CENA", 'N', 12, 0},     {"PRIOR", 'C', 1, 0},
    {"INDEKS", 'N', 8, 0}};

std::vector<formats::record_row> remote_lines(const send_folder& f) {
    result<std::string> bytes = read_file(f.remote(file_name).string());
    EXPECT_TRUE(bytes.ok()) << bytes.message();
    if (!bytes) return {};
    auto rows = formats::read_record_xml(*bytes, zmc_fields);
    EXPECT_TRUE(rows.ok()) << rows.message();
    return rows.ok() ? *rows : std::vector<formats::record_row>{};
}

TEST(send_zam, the_order_reaches_the_server_in_thousandths_and_is_stamped_sent) {
    send_folder f;
    add_order(f, 7, registered, 2.5, 1);
    add_order(f, 8, registered, 9, 9);  // another order at the same moment stays behind
    ASSERT_TRUE(send_zam(f.ctx, 7, registered));

    auto lines = remote_lines(f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::get<double>(lines[0][0]), 1);
    EXPECT_EQ(std::get<std::string>(lines[0][1]), "A-1");
    EXPECT_EQ(std::get<std::string>(lines[0][2]), "Filtr łożyska");
    EXPECT_EQ(std::get<double>(lines[0][3]), 2500);
    EXPECT_EQ(std::get<double>(lines[0][4]), 12340);
    EXPECT_EQ(std::get<std::string>(lines[0][5]), "S");
    EXPECT_EQ(std::get<double>(lines[0][6]), 12345678);
    EXPECT_EQ(std::get<double>(lines[1][0]), 2);
    EXPECT_EQ(std::get<std::string>(lines[1][1]), "B-2");
    EXPECT_EQ(std::get<double>(lines[1][3]), 1000);
    EXPECT_EQ(std::get<double>(lines[1][4]), 500);

    auto headers = f.rows("ZAM_ARCH");
    EXPECT_EQ(when(headers[0], "TIME_WYS"), (date_time{2012, 7, 2, 9, 0, 0}));  // the clock's now
    EXPECT_EQ(txt(headers[0], "RODZ_WYS"), "A");
    EXPECT_TRUE(when(headers[1], "TIME_WYS").empty());
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
    EXPECT_EQ(f.note.messages().back().text, "Zamówienie nr: 7 zostało wysłane...");
    EXPECT_EQ(f.note.messages().back().timeout_ms, 4000);
    EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
}

TEST(send_zam, an_order_of_zero_quantities_is_still_sent) {
    send_folder f;
    add_order(f, 7, registered, 0, 0);
    ASSERT_TRUE(send_zam(f.ctx, 7, registered));
    auto lines = remote_lines(f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::get<double>(lines[0][3]), 0);
    EXPECT_EQ(std::get<double>(lines[1][3]), 0);
}

TEST(send_zam, refusals_upload_nothing) {
    struct refusal {
        const char* what;
        int number;
        date_time at;
        const char* text;
    } cases[] = {
        {"no such number", 9, registered, "Nie znaleziono wskazanego zamówienia..."},
        {"same number, another moment",
         7,
         {2012, 3, 2, 9, 5, 4},
         "Nie znaleziono wskazanego zamówienia..."},
        {"already sent", 7, registered, "Zamówienie było już raz wysłane (2012.07.02 09:00:00)..."},
    };
    send_folder f;
    add_order(f, 7, registered, 1, 1);
    ASSERT_TRUE(send_zam(f.ctx, 7, registered));
    std::filesystem::remove(f.remote(file_name));
    f.clock.set({2012, 7, 3, 10, 0, 0});
    for (const refusal& c : cases) {
        f.note.calls.clear();
        EXPECT_FALSE(send_zam(f.ctx, c.number, c.at)) << c.what;
        ASSERT_EQ(f.note.messages().size(), 1u) << c.what;
        EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...") << c.what;
        EXPECT_EQ(f.note.messages()[0].text, c.text) << c.what;
        EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000) << c.what;
    }
    EXPECT_TRUE(send_folder::files_in(f.server.home().path() / "kat").empty());
    // The first sending moment stays.
    EXPECT_EQ(when(f.rows("ZAM_ARCH")[0], "TIME_WYS"), (date_time{2012, 7, 2, 9, 0, 0}));
}

TEST(send_zam, a_failed_upload_leaves_the_order_unsent_and_no_staged_file) {
    send_folder f;
    add_order(f, 7, registered, 2.5, 1);
    f.server.stop();
    EXPECT_FALSE(send_zam(f.ctx, 7, registered));
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().title, "Transfer nieudany...");
    EXPECT_EQ(f.note.messages().back().text, "Spróbuj ponownie (zamówienie nr: 7)");
    auto headers = f.rows("ZAM_ARCH");
    EXPECT_TRUE(when(headers[0], "TIME_WYS").empty());
    EXPECT_EQ(txt(headers[0], "RODZ_WYS"), "");
    EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
    EXPECT_EQ(num(headers[0], "NUM_EWID"), 7);
}

}  // namespace
}  // namespace orb::orders
