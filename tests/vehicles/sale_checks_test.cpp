// The six checks of a release report, their order, messages and focus.
#include "vehicles/sale_checks.h"

#include <gtest/gtest.h>

#include "vehicle_folder.h"

namespace orb::vehicles {
namespace {

using test::good_entry;

const char* const vin_len = "Numer VIN musi mieć dokładnie 17 znaków...";
const char* const consents = "Musisz określić status zgody na przetwarzanie i marketing...";

TEST(check_sale, refusals_in_their_order_with_the_focus) {
    test::vehicle_folder f;
    f.add("BAZA_SPS", {{{"VIN", std::string("REGISTERED0000017")}}});
    struct c {
        const char* name;
        void (*change)(sale_entry&);
        const char* text;  // "" = accepted
        sale_focus focus;
    } cases[] = {
        {"complete", [](sale_entry&) {}, "", sale_focus::none},
        {"marketing undetermined before a bad VIN",
         [](sale_entry& e) {
             e.zgoda_b = consent::undetermined;
             e.vin = "SHORT";
         },
         consents, sale_focus::none},
        {"e-mail marketing undetermined", [](sale_entry& e) { e.zgoda_e = consent::undetermined; },
         consents, sale_focus::none},
        {"follow-up undetermined", [](sale_entry& e) { e.zgoda_f = consent::undetermined; },
         consents, sale_focus::none},
        {"data processing is not checked", [](sale_entry& e) { e.zgoda_a = consent::undetermined; },
         "", sale_focus::none},
        {"VIN of 16", [](sale_entry& e) { e.vin = "WDB1234567865432"; }, vin_len, sale_focus::vin},
        {"VIN of 18", [](sale_entry& e) { e.vin = "WDB123456786543210"; }, vin_len,
         sale_focus::vin},
        {"VIN of 17 with trailing and leading blanks",
         [](sale_entry& e) { e.vin = "  WDB12345678654321   "; }, "", sale_focus::none},
        {"VIN typed in lower case", [](sale_entry& e) { e.vin = "wdb12345678654321"; }, "",
         sale_focus::none},
        {"VIN with a dash", [](sale_entry& e) { e.vin = "WDB-2345678654321"; },
         "Numer VIN może zawierać tylko litery i cyfry...", sale_focus::vin},
        {"VIN with a Polish letter", [](sale_entry& e) { e.vin = "WDBŁ2345678654321"; },
         "Numer VIN może zawierać tylko litery i cyfry...", sale_focus::vin},
        {"duplicate before the invoice, release and buyer checks",
         [](sale_entry& e) {
             e.vin = "REGISTERED0000017";
             e.fakt_nr.clear();
             e.fakt_dt = {};
             e.wyd_dt = {};
             e.n[0].clear();
         },
         "Pojazd o numerze REGISTERED0000017    został już kiedyś zarejestrowany.",
         sale_focus::none},
        {"invoice number empty", [](sale_entry& e) { e.fakt_nr = "   "; },
         "Określ datę i numer faktury...", sale_focus::fakt_nr},
        {"invoice date empty, release date too",
         [](sale_entry& e) {
             e.fakt_dt = {};
             e.wyd_dt = {};
         },
         "Określ datę i numer faktury...", sale_focus::fakt_nr},
        {"release date empty", [](sale_entry& e) { e.wyd_dt = {}; },
         "Określ datę wydania pojazdu...", sale_focus::wyd_dt},
        {"first buyer line blank, others filled", [](sale_entry& e) { e.n[0] = "  "; },
         "Określ dane nabywcy...", sale_focus::n1},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        sale_entry e = good_entry();
        x.change(e);
        const sale_check r = check_sale(f.ctx, e);
        EXPECT_EQ(r.ok, std::string(x.text).empty());
        EXPECT_EQ(r.text, x.text);
        EXPECT_EQ(r.focus, x.focus);
    }
    EXPECT_TRUE(f.errors.reports.empty());
}

}  // namespace
}  // namespace orb::vehicles
