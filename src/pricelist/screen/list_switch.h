// The list switch of the price-list screen, without windows: setting the
// current list number n (pole_num) takes the list's settings (cen_ group of
// ctx.settings; list 0 is the basic list, type "X", currency "PLN"), works
// out the caption, the currency and its rate, opens the list table shared
// under the alias CEN_ZEW and finds whether "import cennika" can run. It
// answers with everything the window shows; the window paints it, binds its
// grid to CEN_ZEW, rebuilds the current order of the type letter and runs
// the record display and the order summary.
//
// Outcomes:
//  - n outside 0..4: nothing else is done; the window empties the grid.
//  - a type letter the screen does not know: the message "Niewłaściwy
//    format cennika - skoryguj 'opcje'..." (title "Nic z tego...", no
//    time-out); CEN_ZEW stays as it was, so the previous rows stay usable.
//  - a list table that cannot be opened: "Nie mogę otworzyć pliku z
//    cennikiem dostawcy" (title "Nic z tego", no time-out); CEN_ZEW is
//    closed and the window empties the grid.
// In the last two the caption, currency and rate texts are already set.
//
// CEN_ZEW is reopened in the work area it had (or the lowest free one), so
// no other table of the session is closed by the switch. glob_wal becomes
// the list's currency code.
#pragma once

#include <array>
#include <string>

#include "pricelist/screen/list_types.h"
#include "rates/rate_lookup.h"
#include "shell/context.h"

namespace orb::pricelist {

inline constexpr const char* cen_zew_alias = "CEN_ZEW";
inline constexpr const char* unknown_type_title = "Nic z tego...";
inline constexpr const char* unknown_type_text = "Niewłaściwy format cennika - skoryguj 'opcje'...";
inline constexpr const char* cannot_open_title = "Nic z tego";
inline constexpr const char* cannot_open_text = "Nie mogę otworzyć pliku z cennikiem dostawcy";
inline constexpr const char* update_label_prefix = "Dostępna aktualizacja z dnia: ";

enum class switch_outcome { shown, out_of_range, unknown_type, cannot_open };

struct list_state {
    switch_outcome outcome = switch_outcome::out_of_range;
    int pole_num = 0;
    std::string type_letter;          // "X" on list 0; "" when n is out of range
    const list_type* type = nullptr;  // nullptr unless the letter is known
    std::string folder;               // cen_srcN ("" on list 0)
    std::string file;                 // cen_plkN ("" on list 0)
    double supplier = 0;              // cen_dstN / cen_dst0
    std::string caption;              // the window caption
    rates::rate_info rate;            // currency "PLN" and rate 1 for zloty codes
    std::string currency_label;       // the currency code shown next to the net price
    std::string rate_text;            // "4.123400 zł / EUR"
    std::string rate_table_text;      // "tab.001/A/NBP/2012 z dn.2012.01.02" or ""
    double vat = 0;                   // "VAT:" after clearing the details: glob_vat_a
    bool query_enabled = false;       // "Wyślij zapytanie": list 0 only
    bool import_enabled = false;      // "import cennika"
    bool import_green = false;        // list 0: the found stamp differs from akt_uzup
    std::string update_text;          // the label "aktualizacja" ("" unless list 0 found one)
    std::string source_path;          // lists 1..4: fun_pth(folder) + file
};

// Runs the switch to list n. The basic list's update files are looked for in
// the folder "import" of the data folder.
list_state list_switch(shell::context& ctx, int n);

// The type letter of list n: "X" for the basic list (0), the setting
// cen_frmN for lists 1..4 (as set, blank when none is set), "" for any
// other n.
std::string list_letter(const shell::context& ctx, int n);

// Whether the switch to list n closes the list table (CEN_ZEW) first, so a
// grid over it lets go of it before: for a number outside 0..4 and for a
// list whose letter names a known type. A list of a letter the screen does
// not know keeps the previous rows.
bool switch_closes_list(const shell::context& ctx, int n);

// The shared tables the screen reads beside its list, each opened shared
// unless its alias is in use: TAB_KUR and ZAMIEN (alias ZMM). false when
// one cannot be opened (open_dbc has said why).
bool open_screen_tables(shell::context& ctx);

// The list buttons as the screen opens: button 0 always enabled with the
// caption cen_naz0; button N shown when cen_frmN is not blank, enabled and
// captioned cen_nazN when cen_trgN is not blank too ("Cennik - N" and
// disabled otherwise).
struct list_button {
    std::string caption;
    bool shown = true;
    bool enabled = false;
};
std::array<list_button, 5> list_buttons(const shell::context& ctx);

// The window caption of a list: "Cennik dostawcy nr: [000123]" for lists
// 1..4; for list 0 the customer's name lines, cen_dst0 and akt_uzup when it
// is not blank.
std::string list_caption(const shell::context& ctx, int n, double supplier);

}  // namespace orb::pricelist
