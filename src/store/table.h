// An open table: a cursor over one stored table with a current order (tag
// number, 0 = record order), a direction, an optional filter and a current
// record. Deleted records are skipped unless show_deleted is set; reccount
// counts them. Cursors move with keyset queries on (key, recno), never with
// OFFSET, so they stay fast on a million records.
//
// Writes are checked against the field definitions: texts longer than the
// width (in characters, trailing blanks not counted), numbers that do not fit
// the width with the field's decimals after rounding half away from zero, and
// values of the wrong type are reported as numeric overflow to the error
// handler, and nothing is stored. A field name the table lacks is reported
// as "variable not found" (err::variable_not_found).
//
// A cursor sees other copies' changes when it moves; the values of the
// current record are those read when it became current (and so are the rows
// of a seek window, see set_seek_window).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/catalogue.h"
#include "store/database.h"
#include "store/value.h"

namespace orb::store {

// A filter condition on one field; a filter is the AND of its conditions.
struct condition {
    enum op { eq, ne, lt, le, gt, ge, starts_with, contains };
    std::string field;
    op o = eq;
    value v;
    bool ignore_case = false;  // compare upper-cased texts (Polish letters included)
};

// A row fetched for a grid: its record number and values in field order,
// and its key mark when the table reads one (set_key_mark).
struct row {
    int64_t recno = 0;
    bool deleted = false;
    std::vector<value> values;
    bool marked = false;
};

// A mark read with fetched rows: whether another table of the same database
// has a visible record whose key in its tag number `tag` starts with the
// text of this table's field `field`, trailing blanks dropped and padded to
// `width` characters. A blank text, or one longer than width, is never
// marked.
struct key_mark {
    std::string table;
    int tag = 1;
    std::string field;
    int width = 0;
};

class table {
  public:
    virtual ~table() = default;

    virtual const table_def& def() const = 0;  // the stored structure
    virtual const std::string& name() const = 0;
    virtual access mode() const = 0;
    virtual database& db() const = 0;

    // Order: 0 = record order, n = the n-th tag. false (and the handler's
    // "index tag not found") when the table has no such tag.
    virtual bool set_order(int n, bool descending = false) = 0;
    virtual bool set_order(std::string_view tag, bool descending = false) = 0;
    virtual int order() const = 0;
    virtual bool descending() const = 0;
    virtual void set_filter(std::vector<condition> filter) = 0;
    virtual void set_show_deleted(bool show) = 0;

    // Movement. After a move past the last (first) record eof (bof) is true
    // and there is no current record; on a table with no visible record
    // go_top and go_bottom set both. go reaches a record by its number even
    // when it is deleted or outside the filter.
    virtual void go_top() = 0;
    virtual void go_bottom() = 0;
    virtual bool go(int64_t recno) = 0;  // false when there is no such record
    // Moves n records in the current order (negative: backwards) and returns
    // how many records it passed onto. When fewer than |n| remain it ends
    // past the end (eof) or before the start (bof). From eof a backward skip
    // starts at the last record, from bof a forward one at the first.
    virtual int64_t skip(int64_t n = 1) = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual int64_t recno() const = 0;  // 0 when there is no current record

    // Seek in the current order (order > 0): positions on the first record
    // (in that order, so the greatest matching key when descending) whose key
    // starts with prefix and returns true; otherwise, with near=false, goes
    // to eof and returns false, and with near=true stays on the record that
    // follows in the order (eof when none). Keys are fixed-width texts: a
    // prefix with trailing blanks matches only keys with those blanks. In
    // order 0 seek reports "index tag not found" and returns false.
    virtual bool seek(std::string_view key_prefix, bool near = false) = 0;
    // Rows a grid reads around the record a seek lands on: up to `after`
    // rows from it on (it included) and `before` rows before it are read
    // with the seek, in the same statement, and a fetch from that record
    // answers from them (each direction once) while the cursor stays on it
    // and nothing else has used the database's connection since. A seek
    // that finds nothing (near=false) reads no rows. 0, 0 (the default): a
    // seek reads its record alone.
    virtual void set_seek_window(int before, int after) = 0;
    // Rows fetched from now on (fetch and seek windows) carry the mark,
    // read in the same statement; nullopt: no mark. false, and no mark,
    // when the other table, its tag or the text field is not there.
    virtual bool set_key_mark(const std::optional<key_mark>& mark) = 0;
    // The key of the current record in the current order ("" in order 0).
    virtual std::string key() const = 0;
    // Evaluates a key expression of this table for the current record.
    virtual std::string eval_key(std::string_view expr) const = 0;

    // Fields of the current record. Texts come padded to their width.
    virtual value get(std::string_view field) const = 0;
    virtual std::string text(std::string_view field) const = 0;
    virtual double number(std::string_view field) const = 0;
    virtual date_time date(std::string_view field) const = 0;
    virtual bool logical(std::string_view field) const = 0;
    virtual record current() const = 0;
    virtual bool deleted() const = 0;

    // Writes. replace changes fields of the current record; append adds a
    // record (missing fields blank) and makes it current; append_blank is
    // append of an empty record.
    virtual bool replace(std::string_view field, const value& v) = 0;
    virtual bool replace(const record& fields) = 0;
    virtual bool append(const record& fields) = 0;
    virtual bool append_blank() = 0;
    virtual bool remove() = 0;  // sets the deletion mark of the current record
    virtual bool recall() = 0;  // clears it
    // Exclusive use only (else reported, err::exclusive_required): drop
    // the deleted records, numbering the rest 1..n again / all records.
    virtual bool pack() = 0;
    virtual bool zap() = 0;

    // Every record, deleted ones included (an exact count).
    virtual int64_t reccount() const = 0;

    // Up to n rows from the current record on (it first) in the current
    // order (n < 0: backwards, in the order walked), without moving; from eof
    // a backward window holds the last records. For grids.
    virtual std::vector<row> fetch(int n) const = 0;
    // Up to n rows in the current order from the first record whose key is
    // at or after key (descending: at or before it), without moving; none in
    // record order. A look-up in a table that other screens share.
    virtual std::vector<row> fetch_from(std::string_view key, int n) const = 0;
    // A rough position of the current record in the current order, 0..1,
    // for proportional scroll bars (never a full count).
    virtual double position_estimate() const = 0;
};

}  // namespace orb::store
