#include "pricelist/screen/row_window.h"

#include <algorithm>
#include <cmath>

#include "pricelist/screen/list_types.h"
#include "pricelist/screen/substitutes.h"

namespace orb::pricelist {

namespace {

// Keys are interpolated over printable ASCII; other bytes count as the top.
constexpr int key_base = 95;
constexpr int key_digits = 8;

int key_digit(unsigned char c) {
    if (c < 32) return 0;
    if (c > 126) return key_base - 1;
    return c - 32;
}

double key_fraction(const std::string& k, size_t from) {
    double f = 0, scale = 1.0 / key_base;
    for (size_t i = from; i < k.size() && i < from + key_digits; ++i) {
        f += key_digit(static_cast<unsigned char>(k[i])) * scale;
        scale /= key_base;
    }
    return f;
}

}  // namespace

row_window::row_window() : row_window(options{}) {}

row_window::row_window(options o) : opt_(o) {
    opt_.window = std::max(opt_.window, 8);
    opt_.small_list = std::max(opt_.small_list, 1);
    opt_.kept_windows = std::max(opt_.kept_windows, 1);
    // The row space holds the top and bottom windows apart from a jump's.
    opt_.most_rows = std::max(opt_.most_rows, opt_.small_list + 4 * opt_.window);
}

void row_window::bind(store::table* t, store::table* zamien) {
    t_ = t;
    zamien_ = t ? zamien : nullptr;
    code_field_ = -1;
    if (t_)
        for (size_t i = 0; i < t_->def().fields.size(); ++i)
            if (t_->def().fields[i].name == code_field) code_field_ = static_cast<int>(i);
    // A search's seek reads the rows show_current places around the item
    // it finds with it, and the rows read say whether their items have
    // substitutes when the list's database can tell in the same read.
    marks_ = false;
    if (t_) {
        t_->set_seek_window(opt_.before_found, opt_.window);
        const auto mark = zamien_ ? substitutes_mark(*t_, *zamien_) : std::nullopt;
        marks_ = t_->set_key_mark(mark) && mark.has_value();
    }
    rebuild();
}

void row_window::freeze() {
    // The rows held stay as they are; nothing is read any more.
    if (t_) {
        t_->set_seek_window(0, 0);
        t_->set_key_mark(std::nullopt);
    }
    marks_ = false;
    t_ = nullptr;
    zamien_ = nullptr;
    fix_wanted_ = false;
}

bool row_window::take_fix_request() {
    const bool wanted = fix_wanted_;
    fix_wanted_ = false;
    return wanted;
}

// Reads the rows of the list again from its start: the whole list when it is
// small, otherwise its first rows and the ends of the row space.
void row_window::rebuild() {
    windows_.clear();
    fix_wanted_ = false;
    virtual_ = false;
    row_count_ = 0;
    lo_key_.clear();
    hi_key_.clear();
    if (!t_) return;

    const int64_t here = t_->recno();
    const bool was_eof = t_->eof();
    order_ = t_->order();
    desc_ = t_->descending();
    // The span of record numbers bounds the rows: a list within small_list
    // is read whole at once, a larger one is only read as it is shown.
    const int64_t span = span_estimate();
    if (span <= opt_.small_list) {
        window w;
        w.first = 0;
        w.at_start = true;
        w.at_end = true;
        t_->go_top();
        if (!t_->eof()) w.rows = read(opt_.small_list + 1);
        row_count_ = static_cast<int>(w.rows.size());
        windows_.push_back(std::move(w));
        restore(here, was_eof);
        return;
    }
    virtual_ = true;
    read_end_keys();
    row_count_ = static_cast<int>(std::min<int64_t>(span, opt_.most_rows));
    restore(here, was_eof);
}

// The span of record numbers: how many records the list can hold at most,
// found with two indexed look-ups (never a count).
int64_t row_window::span_estimate() const {
    const int order = t_->order();
    const bool desc = t_->descending();
    t_->set_order(0);
    t_->go_top();
    const int64_t lo = t_->recno();
    t_->go_bottom();
    const int64_t hi = t_->recno();
    t_->set_order(order, desc);
    constexpr int64_t most_rows = 100000000;  // what a view can page through
    return std::min(most_rows, hi >= lo && lo > 0 ? hi - lo + 1 : 0);
}

int row_window::show_current() {
    if (!t_ || t_->recno() == 0) {
        if (t_) rebuild();
        return -1;
    }
    const int64_t here = t_->recno();
    int row = -1;
    if (!virtual_) {
        rebuild();
        if (!virtual_) {
            const auto& rows = windows_.front().rows;
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].recno == here) row = static_cast<int>(i);
            return row;
        }
    } else if (t_->order() != order_ || t_->descending() != desc_) {
        read_end_keys();
        t_->go(here);
    }
    // A large list: a window around the item, at the row its position in the
    // list suggests (exact when the window meets an end of the list). The
    // reads do not move the cursor.
    window w = read_around(opt_.before_found);
    const int before = w.first;
    const int n = static_cast<int>(w.rows.size());
    if (w.at_start && w.at_end) {
        row_count_ = n;  // the list shrank below its estimate: the row space is exact now
        w.first = 0;
    } else if (w.at_start) {
        w.first = 0;
    } else if (w.at_end) {
        w.first = row_count_ - n;
    } else {
        const double p = fraction_of(t_->key());
        const int at = static_cast<int>(std::lround(p * (row_count_ - 1)));
        // Never onto the ends: the first and last rows belong to the first
        // and last records.
        w.first = std::clamp(at - before, 1, std::max(1, row_count_ - n - 1));
    }
    row = w.first + before;
    windows_.clear();
    windows_.push_back(std::move(w));
    return row;
}

// The keys of the first and last records in the current order, the ends of
// the interpolation of a row's key.
void row_window::read_end_keys() {
    order_ = t_->order();
    desc_ = t_->descending();
    t_->go_top();
    lo_key_ = t_->eof() ? std::string() : t_->key();
    t_->go_bottom();
    hi_key_ = t_->eof() ? std::string() : t_->key();
    if (desc_) std::swap(lo_key_, hi_key_);
}

int row_window::held_rows() const {
    int n = 0;
    for (const auto& w : windows_) n += static_cast<int>(w.rows.size());
    return n;
}

const row_window::held_row* row_window::find_row(int row) const {
    for (const auto& w : windows_) {
        const int i = row - w.first;
        if (i >= 0 && i < static_cast<int>(w.rows.size())) return &w.rows[static_cast<size_t>(i)];
    }
    return nullptr;
}

const row_window::held_row* row_window::row(int row) {
    if (row < 0 || row >= row_count_) return nullptr;
    if (const held_row* h = find_row(row)) return h;
    if (!t_ || !virtual_) return nullptr;  // frozen: only the rows held
    // Next to a held window: continue it, except into the first or last
    // window of rows, which always show the ends of the list (in a row space
    // capped below the list's size a window continued there would never
    // reach them).
    const bool top = row < opt_.window, bottom = row >= row_count_ - opt_.window;
    for (size_t i = 0; i < windows_.size(); ++i) {
        const window& near = windows_[i];
        const int end = near.first + static_cast<int>(near.rows.size());
        const bool after = !near.at_end && !bottom && row >= end && row < end + opt_.window;
        const bool before =
            !near.at_start && !top && row < near.first && row >= near.first - opt_.window;
        if (!after && !before) continue;
        window w = std::move(windows_[i]);
        windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(i));
        if (after)
            while (!w.at_end && row >= w.first + static_cast<int>(w.rows.size())) extend_after(w);
        else
            while (!w.at_start && row < w.first) extend_before(w);
        adopt(std::move(w));
        return find_row(row);
    }
    place_jump(row);
    return find_row(row);
}

void row_window::extend_after(window& w) {
    const int64_t here = t_->recno();
    const bool was_eof = t_->eof();
    std::vector<held_row> more;
    if (t_->go(w.rows.back().recno)) {
        t_->skip(1);
        if (!t_->eof()) more = read(opt_.window);
    }
    restore(here, was_eof);
    if (static_cast<int>(more.size()) < opt_.window) w.at_end = true;
    for (auto& r : more) w.rows.push_back(std::move(r));
    if (w.at_end && w.first + static_cast<int>(w.rows.size()) != row_count_) fix_wanted_ = true;
    if (w.first + static_cast<int>(w.rows.size()) > row_count_) fix_wanted_ = true;
    trim(w, false);
}

void row_window::extend_before(window& w) {
    const int64_t here = t_->recno();
    const bool was_eof = t_->eof();
    std::vector<held_row> more;
    if (t_->go(w.rows.front().recno)) more = read(-(opt_.window + 1));
    restore(here, was_eof);
    if (!more.empty()) more.erase(more.begin());  // the window's own first row
    if (static_cast<int>(more.size()) < opt_.window) w.at_start = true;
    std::reverse(more.begin(), more.end());
    w.first -= static_cast<int>(more.size());
    w.rows.insert(w.rows.begin(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
    if ((w.at_start && w.first != 0) || w.first < 0) fix_wanted_ = true;
    trim(w, true);
}

// Keeps a window that has grown by scrolling within what the model holds:
// rows far from the side being read are dropped.
void row_window::trim(window& w, bool keep_front) const {
    const size_t most = static_cast<size_t>(opt_.window) * static_cast<size_t>(opt_.kept_windows);
    if (w.rows.size() <= most) return;
    const size_t drop = w.rows.size() - most;
    if (keep_front) {
        w.rows.erase(w.rows.end() - static_cast<std::ptrdiff_t>(drop), w.rows.end());
        w.at_end = false;
    } else {
        w.rows.erase(w.rows.begin(), w.rows.begin() + static_cast<std::ptrdiff_t>(drop));
        w.first += static_cast<int>(drop);
        w.at_start = false;
    }
}

// Reads the rows around the cursor's record: up to `before` rows before it
// and a window from it on. first holds how many rows precede the record.
row_window::window row_window::read_around(int before) {
    window w;
    std::vector<held_row> after = read_rows(opt_.window);
    std::vector<held_row> back = read_rows(-(before + 1));
    if (!back.empty()) back.erase(back.begin());
    mark_substitutes(after, back);
    w.at_start = static_cast<int>(back.size()) < before;
    w.at_end = static_cast<int>(after.size()) < opt_.window;
    std::reverse(back.begin(), back.end());
    w.first = static_cast<int>(back.size());
    w.rows = std::move(back);
    for (auto& r : after) w.rows.push_back(std::move(r));
    return w;
}

// Reads a window for a row no held window reaches. Rows near the top are
// read from the first record and rows near the bottom back from the last,
// so the ends of the row space always show the ends of the list; a row in
// between is found by its fraction of the row space.
void row_window::place_jump(int row) {
    const int64_t here = t_->recno();
    const bool was_eof = t_->eof();
    const int half = opt_.window / 2;
    window w;
    if (row < opt_.window) {
        t_->go_top();
        const int want = row + 1 + opt_.window;
        if (!t_->eof()) w.rows = read(want);
        w.first = 0;
        w.at_start = true;
        w.at_end = static_cast<int>(w.rows.size()) < want;
        if (w.at_end && static_cast<int>(w.rows.size()) != row_count_) fix_wanted_ = true;
    } else if (row >= row_count_ - opt_.window) {
        t_->go_bottom();
        const int want = row_count_ - row + opt_.window;
        if (!t_->eof()) w.rows = read(-want);
        std::reverse(w.rows.begin(), w.rows.end());
        w.first = row_count_ - static_cast<int>(w.rows.size());
        w.at_end = true;
        w.at_start = static_cast<int>(w.rows.size()) < want;
        if (w.at_start && w.first != 0) fix_wanted_ = true;
    } else {
        double f = static_cast<double>(row) / (row_count_ - 1);
        if (t_->descending()) f = 1 - f;
        // The seek reads the rows around the place it lands on with it.
        t_->set_seek_window(half, opt_.window);
        const bool found = t_->seek(seek_key_for(f), true);
        t_->set_seek_window(opt_.before_found, opt_.window);
        if (!found && t_->eof()) t_->go_bottom();
        if (!t_->eof() && t_->recno() > 0) {
            w = read_around(half);
            const int n = static_cast<int>(w.rows.size());
            w.first = row - w.first;
            if (w.at_start && w.first != 0) fix_wanted_ = true;
            if (w.at_end && w.first + n != row_count_) fix_wanted_ = true;
        }
    }
    restore(here, was_eof);
    if (w.rows.empty()) return;
    adopt(std::move(w));
}

// Takes a new window in, dropping held windows it overlaps and the least
// recently used beyond the number kept.
void row_window::adopt(window w) {
    const int a = w.first, b = w.first + static_cast<int>(w.rows.size());
    for (auto it = windows_.begin(); it != windows_.end();) {
        const int c = it->first, d = it->first + static_cast<int>(it->rows.size());
        if (c < b && a < d)
            it = windows_.erase(it);
        else
            ++it;
    }
    windows_.push_front(std::move(w));
    while (static_cast<int>(windows_.size()) > opt_.kept_windows) windows_.pop_back();
}

std::vector<row_window::held_row> row_window::read(int n) {
    std::vector<held_row> out = read_rows(n);
    std::vector<held_row> none;
    mark_substitutes(out, none);
    return out;
}

std::vector<row_window::held_row> row_window::read_rows(int n) {
    std::vector<held_row> out;
    std::vector<store::row> rows = t_->fetch(n);
    rows_read_ += static_cast<int64_t>(rows.size());
    if (n != 0) ++windows_read_;
    out.reserve(rows.size());
    for (auto& r : rows) {
        held_row h;
        h.recno = r.recno;
        h.values = std::move(r.values);
        h.substitutes = marks_ && r.marked;
        out.push_back(std::move(h));
    }
    return out;
}

// Marks the rows of a and b whose items have substitutes, with one look-up
// for both.
void row_window::mark_substitutes(std::vector<held_row>& a, std::vector<held_row>& b) const {
    if (marks_ || !zamien_ || code_field_ < 0 || (a.empty() && b.empty())) return;
    std::vector<std::string> codes;
    codes.reserve(a.size() + b.size());
    for (const auto* rows : {&a, &b})
        for (const auto& h : *rows) {
            const auto* s =
                static_cast<size_t>(code_field_) < h.values.size()
                    ? std::get_if<std::string>(&h.values[static_cast<size_t>(code_field_)])
                    : nullptr;
            codes.push_back(s ? *s : std::string());
        }
    const std::vector<bool> has = has_substitutes(*zamien_, codes);
    size_t i = 0;
    for (auto* rows : {&a, &b})
        for (auto& h : *rows) h.substitutes = has[i++];
}

void row_window::restore(int64_t recno, bool eof) const {
    if (recno > 0 && t_->go(recno)) return;
    if (eof) {
        t_->go_bottom();
        if (!t_->eof()) t_->skip(1);
        return;
    }
    t_->go_top();
    if (!t_->eof()) t_->skip(-1);
}

// Where a key lies between the first and last keys, 0..1: the inverse of
// seek_key_for, so a found item lands on the row a jump there would read.
double row_window::fraction_of(const std::string& key) const {
    size_t common = 0;
    while (common < lo_key_.size() && common < hi_key_.size() && lo_key_[common] == hi_key_[common])
        ++common;
    const double a = key_fraction(lo_key_, common), b = key_fraction(hi_key_, common);
    if (b <= a) return 0;
    const double f = std::clamp((key_fraction(key, common) - a) / (b - a), 0.0, 1.0);
    return desc_ ? 1 - f : f;
}

std::string row_window::seek_key_for(double fraction) const {
    size_t common = 0;
    while (common < lo_key_.size() && common < hi_key_.size() && lo_key_[common] == hi_key_[common])
        ++common;
    const double a = key_fraction(lo_key_, common), b = key_fraction(hi_key_, common);
    double x = a + std::clamp(fraction, 0.0, 1.0) * (b - a);
    std::string key = lo_key_.substr(0, common);
    for (int i = 0; i < key_digits; ++i) {
        x *= key_base;
        const int d = std::clamp(static_cast<int>(x), 0, key_base - 1);
        key.push_back(static_cast<char>(32 + d));
        x -= d;
    }
    return key;
}

// ---- settling the row space ----

// Brings the front of the row space in line with what the windows found:
// the first record in row 0. A window that holds the first record decides
// (windows above it are dropped); otherwise a window reaching above row 0
// needs rows inserted.
int row_window::settle_front() {
    int front = 0;
    int start = -1;
    for (size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].at_start &&
            (start < 0 || windows_[i].first < windows_[static_cast<size_t>(start)].first))
            start = static_cast<int>(i);
    if (start >= 0) {
        front = windows_[static_cast<size_t>(start)].first;
        std::deque<window> kept;
        for (size_t i = 0; i < windows_.size(); ++i)
            if (static_cast<int>(i) == start || windows_[i].first >= front)
                kept.push_back(std::move(windows_[i]));
        windows_ = std::move(kept);
    } else {
        for (const auto& w : windows_) front = std::min(front, w.first);
    }
    return front;
}

void row_window::shift_front(int rows) {
    for (auto& w : windows_) w.first -= rows;
    row_count_ -= rows;
}

// The end likewise: the last record in the last row.
int row_window::settle_end() {
    int end = -1;
    for (const auto& w : windows_)
        if (w.at_end) end = std::max(end, w.first + static_cast<int>(w.rows.size()));
    if (end < 0) {
        for (const auto& w : windows_)
            end = std::max(end, w.first + static_cast<int>(w.rows.size()));
        return std::max(end, row_count_);
    }
    std::deque<window> kept;
    for (auto& w : windows_)
        if (w.at_end || w.first + static_cast<int>(w.rows.size()) <= end)
            kept.push_back(std::move(w));
    windows_ = std::move(kept);
    return end;
}

void row_window::set_end_keys(std::string lo, std::string hi, bool descending) {
    lo_key_ = std::move(lo);
    hi_key_ = std::move(hi);
    desc_ = descending;
}

}  // namespace orb::pricelist
