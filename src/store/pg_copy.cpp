/*
 * Builds rows of COPY text in memory and streams them to the server over the engine's own
 * connection. Values pass through to_stored() into add() or add_number(), and end_row() closes the
 * row and calls send() once a chunk is full. send() starts the COPY when the first rows go out;
 * finish() sends the rest and reads the server's verdict. A COPY left open by a failure or an
 * early exit is refused by abandon(), which the destructor also calls.
 */
#include "store/pg_copy.h"

#include <cstdio>

#include "store/field_codec.h"

namespace orb::store {

namespace {

// Rows handed to the connection at a time.
constexpr size_t chunk = 256u << 10;

// A value of COPY's text format: backslash, tab and line ends escaped.
void copy_value(std::string& out, const stored_text& t) {
    // An unescaped \N is null. A text that really holds those two characters goes out as \\N, so
    // the two cannot be confused.
    if (t.null) {
        out += "\\N";
        return;
    }
    for (char c : t.s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

std::string real_text(double d) {
    if (d == 0) d = 0;  // -0 and 0 are one value
    char buf[40];
    // 17 significant digits bring back the same double: 0.1 becomes 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

stored_text to_stored(const field_def& f, const value& v) {
    stored_text t;
    switch (f.type) {
        case 'N':
            t.s = real_text(std::get<double>(v));
            break;
        case 'D':
        case 'T': {
            auto s = f.type == 'D' ? iso_date(std::get<date_time>(v))
                                   : iso_date_time(std::get<date_time>(v));
            if (s)
                t.s = *s;
            else
                t.null = true;
            break;
        }
        case 'L':
            t.s = std::get<bool>(v) ? "1" : "0";
            break;
        default: {
            // Only trailing spaces go: "AB  " is stored as "AB", and a text of spaces alone as "",
            // which is not null.
            std::string s = std::get<std::string>(v);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            t.s = std::move(s);
        }
    }
    return t;
}

pg_copy::pg_copy(pg_engine& e, std::string sql, std::function<void(const PGresult*)> on_failure)
    : e_(e), sql_(std::move(sql)), on_failure_(std::move(on_failure)) {}

pg_copy::~pg_copy() {
    abandon();
}

void pg_copy::add(const stored_text& t) {
    // The tab goes before each value but the first, so a row has no trailing separator.
    if (row_started_) rows_ += '\t';
    row_started_ = true;
    copy_value(rows_, t);
}

void pg_copy::add_number(int64_t n) {
    if (row_started_) rows_ += '\t';
    row_started_ = true;
    rows_ += std::to_string(n);
}

bool pg_copy::end_row() {
    rows_ += '\n';
    row_started_ = false;
    // True may mean only that the row is waiting; its refusal can come from a later end_row() or
    // from finish().
    return rows_.size() < chunk || send();
}

bool pg_copy::send() {
    if (rows_.empty()) return true;
    // Opened here and not in the constructor, so a load without rows runs no statement.
    if (!open_) {
        PGresult* r = PQexec(e_.connection(), sql_.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COPY_IN;
        if (!ok) {
            on_failure_(r);
            rows_.clear();
        }
        PQclear(r);
        if (!ok) return false;
        open_ = true;
    }
    const bool sent =
        PQputCopyData(e_.connection(), rows_.data(), static_cast<int>(rows_.size())) == 1;
    rows_.clear();
    if (!sent) on_failure_(nullptr);
    return sent;
}

bool pg_copy::finish() {
    if (!send()) return false;
    if (!open_) return true;
    // Cleared before the end is sent, so that a later abandon() does not end the COPY twice.
    open_ = false;
    const bool sent = PQputCopyEnd(e_.connection(), nullptr) == 1;
    bool ok = sent;
    // libpq takes no new command until the results are read up to the null one.
    while (PGresult* r = PQgetResult(e_.connection())) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            if (ok) on_failure_(r);
            ok = false;
        }
        PQclear(r);
    }
    if (!sent && ok) on_failure_(nullptr);
    return ok;
}

void pg_copy::abandon() {
    rows_.clear();
    row_started_ = false;
    if (!open_) return;
    open_ = false;
    // An error text instead of nullptr makes the server fail the COPY and store none of its rows.
    if (PQputCopyEnd(e_.connection(), "abandoned") == 1)
        while (PGresult* r = PQgetResult(e_.connection())) PQclear(r);
}

}  // namespace orb::store
