// The current order: the work table ZM (a temporary table of the session's
// in-memory database, open under the alias ZM) holding the lines collected
// from the list on display, and its workbook "zam_akt_" + type letter +
// ".XLS" in the data folder, which keeps the working set of each list type
// from one run to the next.
//
// ZM has the fields kod_prod C20, nazwa C50, jedn_miary C6, cena N12,2,
// vat N6,2, ilosc N12,2, time_rej T, prior C1, indeks N8, in this order and
// no index: lines stay in the order they were added, a line is removed by
// its deletion mark and deleted lines are never written to the workbook.
//
// The workbook holds a header row with the field names, then one row per
// visible line. Reading appends every row; the header row (and any row whose
// quantity is not a number) arrives with quantity 0 and goes in the
// clean-up of zero quantities that follows every read and precedes every
// write. A workbook that cannot be read is reported to the error handler
// (err::xls_format, "Plik XLS ma błędny format - nie można go wczytać...")
// and renamed aside ("zam_akt_X.XLS.bad-YYYYMMDDhhmmss"), so the next write
// cannot overwrite the customer's lines; the working set is then empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/clock.h"
#include "orders/order_line.h"
#include "shell/context.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace orb::orders {

inline constexpr const char* zm_alias = "ZM";
inline constexpr const char* xls_bad_text = "Plik XLS ma błędny format - nie można go wczytać...";

// The structure of ZM.
store::table_def zm_def();

// sys_dir + "zam_akt_" + type letter + ".XLS".
std::string order_file_path(const shell::context& ctx, const std::string& type_letter);

// ZM of the session (nullptr when it is not open).
store::table* zm_table(shell::context& ctx);

// Discards ZM, creates it empty under the alias ZM (in the lowest free work
// area; the current area stays current) and reads the workbook of the type
// into it, then cleans up. A missing workbook is an empty working set, not
// an error. false when ZM could not be created or the workbook was unreadable
// (reported and kept aside as above).
bool load_current_order(shell::context& ctx, const std::string& type_letter);

// Marks every line of ZM with a quantity of exactly 0 as deleted.
void clean_up(store::table& zm);

// Cleans up ZM and writes it to the workbook of the type, replacing the file.
// A write that fails goes to the error handler (err::cannot_create) and
// leaves the old file as it was; false then, or when ZM is not open.
bool save_current_order(shell::context& ctx, const std::string& type_letter);

// "Dodaj do zamówienia": appends the line (time_rej now, prior "S"), cleans
// up (so a quantity of 0 leaves no line) and rewrites the workbook. false,
// and nothing done, when ZM is not open, or when the quantity or the price
// could never travel in the order file, or when the order has max_order_lines
// lines already (then after the message "Nic z tego..." naming the limit).
bool add_line(shell::context& ctx, const std::string& type_letter, const new_line& line);

// Shows "Nic z tego..." with the reason and answers true when a line of this
// quantity and price could never be sent; false when it can.
bool refused_for_the_order_file(shell::context& ctx, double quantity, double price);

inline constexpr const char* refusal_title = "Nic z tego...";
// The lines the workbook zam_akt_X.XLS holds below its header row.
inline constexpr size_t max_order_lines = 65535;
inline constexpr int refusal_ms = 4000;

// A visible line of ZM.
struct order_line {
    int64_t recno = 0;
    std::string kod_prod;  // trailing blanks removed, as are those of the texts below
    std::string nazwa;
    std::string jedn_miary;
    double cena = 0;
    double vat = 0;
    double ilosc = 0;
    date_time time_rej;
    std::string prior;
    double indeks = 0;
};

// The visible lines of ZM in their order (empty when ZM is not open).
std::vector<order_line> current_lines(shell::context& ctx);

// The totals of a set of lines and their captions: "ilość pozycji: " + count
// (mask "99,999,999"), "ilość sztuk: " + quantity (mask "99,999,999.99") +
// " szt.", "wartość zamówienia: " + sum of quantity × price (same mask) +
// " zł". The masked numbers come without the leading blanks of the mask;
// a zero shows as "0" and "0.00".
struct order_totals {
    int64_t count = 0;
    double quantity = 0;
    double value = 0;
    std::string count_caption;
    std::string quantity_caption;
    std::string value_caption;
};
order_totals totals_of(const std::vector<order_line>& lines);
order_totals make_totals(int64_t count, double quantity, double value);

}  // namespace orb::orders
