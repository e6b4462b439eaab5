// What the rate download and the rate form read from and write to TAB_KUR,
// one record per currency and publication date (order 2: date + currency).
// Each works through a cursor of its own, so the order, position and filter
// of a TAB_KUR that a form shows are never disturbed; every write goes to
// the error handler when the engine refuses it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "rates/nbp_table.h"
#include "store/database.h"
#include "store/table.h"

namespace orb::rates {

// The newest stored record: its date (empty when only undated records
// exist) and the sequence number of its table (see table_number).
struct newest_entry {
    date_time date;
    int number = 0;
};
newest_entry newest_stored(store::database& db);

// The newest record dated before day in day's year, as newest_stored gives
// it; an empty entry when that year has none before day.
newest_entry newest_before(store::database& db, const date_time& day);

// The sequence number at the start of a table name as TABELA holds it: its
// first three characters when the third is a digit, else its first two when
// the second is one, else its first character; 0 when that is no number.
int table_number(std::string_view tabela);

// Writes the usable positions of a table into TAB_KUR, finding the record of
// the publication date and code or appending it: table A sets KURS_SR and
// TABELA (the number, cut to the field's 15 characters), table C KURS_KD and
// KURS_SD. A record downloaded again is overwritten. All positions go in
// one transaction: when a write fails nothing of the table stays. Answers
// how many positions were written, or -1 when the table was not written.
int store_table(store::database& db, const nbp_table& t);

// The same through one cursor kept for many tables (a download's walk).
class rate_writer {
  public:
    explicit rate_writer(store::database& db);
    ~rate_writer();
    rate_writer(const rate_writer&) = delete;
    rate_writer& operator=(const rate_writer&) = delete;
    int store(const nbp_table& t);

  private:
    store::database& db_;
    std::unique_ptr<store::table> cursor_;
};

// The codes of the records of the newest stored date, in order 2
// descending (codes descending), at most max of them; empty when only
// undated records exist.
std::vector<std::string> newest_codes(store::database& db, size_t max = 48);

}  // namespace orb::rates
