// Asking for a service history: a VIN the stock does not hold whole is
// refused (a stock VIN that only begins with it does not count), a known one
// goes out as a one-field ".ahs" file read back by xmllint.
#include "service/history_query.h"

#include <gtest/gtest.h>

#include "service_folder.h"

namespace orb::service {
namespace {

using test::service_folder;
namespace fs = std::filesystem;

TEST(history_query, only_a_whole_vin_of_the_stock_is_asked_about) {
    service_folder f(true);
    f.stock_vehicle("WDB11111111000001XY", "ORBIS", "Kometa", "1.4", "");
    f.stock_vehicle("WDB22222222000002", "MAZUR", "Puszcza", "2.2", "");
    const struct {
        const char* vin;
        const char* text;
    } refused[] = {
        {"WDB11111111000001",
         "Nieznany numer VIN, nie ma sensu pytać..."},  // a longer one begins so
        {"WDB22222222000009", "Nieznany numer VIN, nie ma sensu pytać..."},
        {"WDB2222222200000", "Numer VIN musi mieć dokładnie 17 znaków..."},
        {"WDB2222222200000*", "Numer VIN może zawierać tylko litery i cyfry..."},
    };
    for (const auto& c : refused) {
        f.note.calls.clear();
        const service_outcome r = send_history_query(f.ctx, c.vin);
        EXPECT_TRUE(r.refused) << c.vin;
        EXPECT_EQ(r.focus, service_focus::vin);
        EXPECT_EQ(f.note.message_texts(), std::vector<std::string>{c.text}) << c.vin;
        EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    }
    EXPECT_TRUE(service_folder::files_in(f.remote_dir()).empty());

    f.note.calls.clear();
    const service_outcome r = send_history_query(f.ctx, "  wdb22222222000002 ");
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(f.note.message_texts().back(), "Zapytanie zostało wysłane");
    const char* name = "20240517103005_000002_000123.ahs";
    EXPECT_EQ(service_folder::files_in(f.remote_dir()), std::vector<std::string>{name});
    EXPECT_TRUE(service_folder::files_in(f.staging()).empty());
    const fs::path file = f.remote_dir() / name;
    EXPECT_EQ(test::xmllint_string(file, "/*/s_ahs/vin"), "WDB22222222000002");
    EXPECT_EQ(test::xmllint_string(file, "count(/*/s_ahs/*)"), "1");
    test::temp_dir work;
    EXPECT_TRUE(test::xmllint_accepts(file, work));
}

TEST(history_query, a_server_that_refuses_gets_no_success_message) {
    service_folder f(true);
    f.stock_vehicle("WDB22222222000002", "MAZUR", "Puszcza", "2.2", "");
    f.ctx.profile.glob_pwd = "wrong";
    const service_outcome r = send_history_query(f.ctx, "WDB22222222000002");
    EXPECT_FALSE(r.sent);
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().title, "Transfer nieudany...");
    for (const auto& m : f.note.messages()) EXPECT_NE(m.text, "Zapytanie zostało wysłane");
    EXPECT_TRUE(service_folder::files_in(f.staging()).empty());
    EXPECT_TRUE(service_folder::files_in(f.remote_dir()).empty());
}

}  // namespace
}  // namespace orb::service
