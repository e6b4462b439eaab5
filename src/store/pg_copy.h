// Rows sent to a table on the server by COPY ... FROM STDIN in its text
// form. The rows are handed over in chunks while the caller makes the next
// ones, so that the server stores them meanwhile; finish() waits until it
// has stored them all, or gives its refusal. The values are the stored
// texts of checked values (texts trimmed, dates ISO, logicals 1 and 0).
#pragma once

#include <libpq-fe.h>

#include <functional>
#include <string>

#include "store/pg_engine.h"
#include "store/table.h"

namespace orb::store {

// The stored text of a value ("" and null for an empty date).
struct stored_text {
    bool null = false;
    std::string s;
};

// A number as its stored text: exact, and one text for -0 and 0.
std::string real_text(double d);
// v of field f (checked against it) as it is stored.
stored_text to_stored(const field_def& f, const value& v);

class pg_copy {
  public:
    // sql: the COPY statement, as the server takes it, run on e's
    // connection. on_failure is told of the result the server refused with
    // (nullptr: the connection failed).
    pg_copy(pg_engine& e, std::string sql, std::function<void(const PGresult*)> on_failure);
    // A COPY still open is abandoned, which fails its transaction.
    ~pg_copy();
    pg_copy(const pg_copy&) = delete;
    pg_copy& operator=(const pg_copy&) = delete;

    // The next value of the row being made.
    void add(const stored_text& t);
    void add_number(int64_t n);
    // Ends the row; hands the rows over when enough are waiting. false:
    // failed (reported).
    bool end_row();
    // Ends the COPY: every row made so far is stored, or false (reported).
    // Without rows nothing is sent.
    bool finish();
    // Drops the rows not yet sent and refuses an open COPY.
    void abandon();
    // The COPY is open on the connection: no other statement may run on it
    // until finish() or abandon().
    bool open() const { return open_; }

  private:
    bool send();

    pg_engine& e_;
    std::string sql_;
    std::function<void(const PGresult*)> on_failure_;
    std::string rows_;  // made, not sent yet
    bool open_ = false;
    bool row_started_ = false;
};

}  // namespace orb::store
