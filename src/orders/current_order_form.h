// One opening of the current-order form without its window: the button
// states, editing "Ilość", zeroing, registration into ZAM_ARCH / ZAM_PART,
// sending and closing. The changed and registered marks belong to this
// opening and start cleared. Works on ZM of the session (current_order.h).
//
// Registration takes today's date and the moment once for the header and
// every line. The order number is the larger of ZAM_ARCH's record count
// (deleted records included) and the NUM_EWID of its last record in order 1
// (date + number + moment, deleted ones skipped), plus 1; so numbers only
// grow, also after orders have been deleted. Every visible line is
// registered, lines without a product code and lines edited to 0 included,
// numbered 1, 2, 3 ... in ZM order. The number is taken and header and
// lines are written in one transaction that holds off the registrations of
// every other copy on the same data (database::hold_appends): a failure
// leaves no half order behind, and two copies never share a number.
#pragma once

#include <string>

#include "orders/current_order.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* nothing_title = "Nic z tego...";
inline constexpr const char* nothing_to_register_text = "A co właściwie chciałbyś zarejestrować?!";
inline constexpr const char* zero_title = "Tak?!";
inline constexpr const char* zero_question =
    "Czy rzeczywiście chcesz wyzerować bieżące zamówienie?";

class current_order_form {
  public:
    // type_letter names the workbook; supplier goes into DOSTAWCA.
    current_order_form(shell::context& ctx, std::string type_letter, double supplier);

    std::vector<order_line> lines() const;  // the grid's rows
    order_totals totals() const;            // the captions, recalculated

    // Button states.
    bool can_zero() const;      // "Wyzeruj zamówienie": ZM has a line
    bool can_print() const;     // "Wydrukuj": ZM has a line
    bool can_register() const;  // "Zarejestruj": not registered in this opening
    bool can_send() const;      // "Wyślij": a registration wrote at least one line

    // Editing "Ilość" of the line with record number recno: the quantity and
    // time_rej (now) change and the table is marked changed; a quantity of 0
    // stays until closing. false for a record that is not a visible line or
    // a value that does not fit the field (reported by the engine).
    bool set_quantity(int64_t recno, double quantity);

    // "Wyzeruj zamówienie": asks zero_question (Yes / No, title zero_title);
    // on Yes removes every line and marks the table changed. true when it
    // zeroed.
    bool zero();

    // "Zarejestruj". false when there is nothing with a product code (the
    // message nothing_to_register_text, title nothing_title, 4 s) or the
    // archive could not be written (reported by the engine, nothing kept).
    bool register_order();
    int registered_number() const { return num_ewid_; }
    date_time registered_moment() const { return time_rej_; }
    int registered_lines() const { return lines_written_; }
    double registered_value() const { return value_; }

    // "Wyślij": send_zam with the registered number and moment, then closes
    // the form (close()). Returns send_zam's result.
    bool send();

    // Closing (Esc, "Rezygnacja", after "Wyślij"): after a registration every
    // line goes; when changed, ZM is cleaned up and written to the workbook.
    void close();
    bool closed() const { return closed_; }

  private:
    shell::context& ctx_;
    std::string type_;
    double supplier_;
    bool changed_ = false;
    bool registered_ = false;
    bool closed_ = false;
    int num_ewid_ = 0;
    date_time time_rej_;
    int lines_written_ = 0;
    double value_ = 0;
};

// The next order number of ZAM_ARCH (open or opened under ZMA); 0 when the
// table cannot be opened.
int next_order_number(shell::context& ctx);

}  // namespace orb::orders
