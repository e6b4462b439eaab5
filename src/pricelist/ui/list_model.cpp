#include "pricelist/ui/list_model.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>

#include "pricelist/substitutes.h"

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

list_model::list_model(QObject* parent) : list_model(options{}, parent) {}

list_model::list_model(options o, QObject* parent) : QAbstractTableModel(parent), opt_(o) {
    opt_.window = std::max(opt_.window, 8);
    opt_.small_list = std::max(opt_.small_list, 1);
    opt_.kept_windows = std::max(opt_.kept_windows, 1);
    // The row space holds the top and bottom windows apart from a jump's.
    opt_.most_rows = std::max(opt_.most_rows, opt_.small_list + 4 * opt_.window);
}

void list_model::bind(store::table* t, const list_type* type, std::string currency,
                      store::table* zamien) {
    beginResetModel();
    t_ = type ? t : nullptr;
    type_ = type;
    currency_ = std::move(currency);
    zamien_ = type && type->substitute_colours ? zamien : nullptr;
    code_field_ = -1;
    right_aligned_.clear();
    if (t_) {
        for (size_t i = 0; i < t_->def().fields.size(); ++i)
            if (t_->def().fields[i].name == "KOD_PROD") code_field_ = static_cast<int>(i);
        for (const grid_column& c : type_->columns)
            right_aligned_.push_back(c.kind == column_kind::gross_cena_d ||
                                     (c.kind == column_kind::field && numeric_field(c.field)));
    }
    rebuild();
    endResetModel();
}

void list_model::clear() {
    bind(nullptr, nullptr, {});
}

void list_model::freeze() {
    // The rows held stay as they are; nothing is read any more.
    t_ = nullptr;
    zamien_ = nullptr;
    fix_pending_ = false;
}

void list_model::refresh() {
    if (!t_ && type_) return;  // frozen: the rows held are all there is
    beginResetModel();
    rebuild();
    endResetModel();
}

// Reads the rows of the list again from its start: the whole list when it is
// small, otherwise its first rows and the ends of the row space.
void list_model::rebuild() {
    windows_.clear();
    fix_pending_ = false;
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
int64_t list_model::span_estimate() const {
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

int list_model::show_current() {
    if (!t_ || t_->recno() == 0) {
        refresh();
        return -1;
    }
    beginResetModel();
    const int64_t here = t_->recno();
    int row = -1;
    if (!virtual_) {
        rebuild();
        if (!virtual_) {
            const auto& rows = windows_.front().rows;
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].recno == here) row = static_cast<int>(i);
            endResetModel();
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
    endResetModel();
    return row;
}

// The keys of the first and last records in the current order, the ends of
// the interpolation of a row's key.
void list_model::read_end_keys() {
    order_ = t_->order();
    desc_ = t_->descending();
    t_->go_top();
    lo_key_ = t_->eof() ? std::string() : t_->key();
    t_->go_bottom();
    hi_key_ = t_->eof() ? std::string() : t_->key();
    if (desc_) std::swap(lo_key_, hi_key_);
}

int64_t list_model::recno_at(int row) const {
    const held_row* h = load_row(row);
    return h ? h->recno : 0;
}

bool list_model::go_row(int row) {
    const held_row* h = load_row(row);
    return h && t_ && t_->go(h->recno);
}

int list_model::held_rows() const {
    int n = 0;
    for (const auto& w : windows_) n += static_cast<int>(w.rows.size());
    return n;
}

int list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : row_count_;
}

int list_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !type_ ? 0 : static_cast<int>(type_->columns.size());
}

QVariant list_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !type_ || index.row() >= row_count_ ||
        index.column() >= static_cast<int>(type_->columns.size()))
        return {};
    const grid_column& c = type_->columns[static_cast<size_t>(index.column())];
    const bool by_row = role == Qt::DisplayRole || role == Qt::BackgroundRole;
    return role_data(by_row ? load_row(index.row()) : nullptr, c, index.column(), role);
}

void list_model::multiData(const QModelIndex& index, QModelRoleDataSpan roles) const {
    if (!index.isValid() || !type_ || index.row() >= row_count_ ||
        index.column() >= static_cast<int>(type_->columns.size())) {
        for (QModelRoleData& r : roles) r.clearData();
        return;
    }
    const grid_column& c = type_->columns[static_cast<size_t>(index.column())];
    const held_row* h = load_row(index.row());
    for (QModelRoleData& r : roles) r.setData(role_data(h, c, index.column(), r.role()));
}

// One role of a cell of column c, the row (when the role needs one) held.
QVariant list_model::role_data(const held_row* h, const grid_column& c, int column,
                               int role) const {
    switch (role) {
        case Qt::DisplayRole:
            if (!h) return {};
            return QString::fromStdString(cell_text(*type_, c, h->values, currency_));
        case Qt::BackgroundRole:
            if (!type_->substitute_colours || !h) return {};
            return h->substitutes ? substitute_colour() : plain_colour();
        case Qt::TextAlignmentRole: {
            const bool number = static_cast<size_t>(column) < right_aligned_.size() &&
                                right_aligned_[static_cast<size_t>(column)];
            return QVariant::fromValue(
                Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        default:
            return {};
    }
}

QVariant list_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !type_ || section < 0 ||
        section >= static_cast<int>(type_->columns.size()))
        return {};
    return QString::fromStdString(type_->columns[static_cast<size_t>(section)].caption);
}

Qt::ItemFlags list_model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool list_model::numeric_field(const std::string& field) const {
    if (!t_) return false;
    const store::field_def* f = t_->def().field(field);
    return f && f->type == 'N';
}

// ---- reading windows ----

const list_model::held_row* list_model::find_row(int row) const {
    for (const auto& w : windows_) {
        const int i = row - w.first;
        if (i >= 0 && i < static_cast<int>(w.rows.size())) return &w.rows[static_cast<size_t>(i)];
    }
    return nullptr;
}

const list_model::held_row* list_model::load_row(int row) const {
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

void list_model::extend_after(window& w) const {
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
    if (w.at_end && w.first + static_cast<int>(w.rows.size()) != row_count_) request_fix();
    if (w.first + static_cast<int>(w.rows.size()) > row_count_) request_fix();
    trim(w, false);
}

void list_model::extend_before(window& w) const {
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
    if ((w.at_start && w.first != 0) || w.first < 0) request_fix();
    trim(w, true);
}

// Keeps a window that has grown by scrolling within what the model holds:
// rows far from the side being read are dropped.
void list_model::trim(window& w, bool keep_front) const {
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
list_model::window list_model::read_around(int before) const {
    window w;
    std::vector<held_row> after = read(opt_.window);
    std::vector<held_row> back = read(-(before + 1));
    if (!back.empty()) back.erase(back.begin());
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
void list_model::place_jump(int row) const {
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
        if (w.at_end && static_cast<int>(w.rows.size()) != row_count_) request_fix();
    } else if (row >= row_count_ - opt_.window) {
        t_->go_bottom();
        const int want = row_count_ - row + opt_.window;
        if (!t_->eof()) w.rows = read(-want);
        std::reverse(w.rows.begin(), w.rows.end());
        w.first = row_count_ - static_cast<int>(w.rows.size());
        w.at_end = true;
        w.at_start = static_cast<int>(w.rows.size()) < want;
        if (w.at_start && w.first != 0) request_fix();
    } else {
        double f = static_cast<double>(row) / (row_count_ - 1);
        if (t_->descending()) f = 1 - f;
        if (!t_->seek(seek_key_for(f), true) && t_->eof()) t_->go_bottom();
        if (!t_->eof() && t_->recno() > 0) {
            w = read_around(half);
            const int n = static_cast<int>(w.rows.size());
            w.first = row - w.first;
            if (w.at_start && w.first != 0) request_fix();
            if (w.at_end && w.first + n != row_count_) request_fix();
        }
    }
    restore(here, was_eof);
    if (w.rows.empty()) return;
    adopt(std::move(w));
}

// Takes a new window in, dropping held windows it overlaps and the least
// recently used beyond the number kept.
void list_model::adopt(window w) const {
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

std::vector<list_model::held_row> list_model::read(int n) const {
    std::vector<held_row> out;
    std::vector<store::row> rows = t_->fetch(n);
    rows_read_ += static_cast<int64_t>(rows.size());
    if (n != 0) ++windows_read_;
    out.reserve(rows.size());
    for (auto& r : rows) {
        held_row h;
        h.recno = r.recno;
        h.values = std::move(r.values);
        out.push_back(std::move(h));
    }
    if (zamien_ && code_field_ >= 0) {
        std::vector<std::string> codes;
        codes.reserve(out.size());
        for (const auto& h : out) {
            const auto* s =
                static_cast<size_t>(code_field_) < h.values.size()
                    ? std::get_if<std::string>(&h.values[static_cast<size_t>(code_field_)])
                    : nullptr;
            codes.push_back(s ? *s : std::string());
        }
        const std::vector<bool> has = has_substitutes(*zamien_, codes);
        for (size_t i = 0; i < out.size(); ++i) out[i].substitutes = has[i];
    }
    return out;
}

void list_model::restore(int64_t recno, bool eof) const {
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
double list_model::fraction_of(const std::string& key) const {
    size_t common = 0;
    while (common < lo_key_.size() && common < hi_key_.size() && lo_key_[common] == hi_key_[common])
        ++common;
    const double a = key_fraction(lo_key_, common), b = key_fraction(hi_key_, common);
    if (b <= a) return 0;
    const double f = std::clamp((key_fraction(key, common) - a) / (b - a), 0.0, 1.0);
    return desc_ ? 1 - f : f;
}

std::string list_model::seek_key_for(double fraction) const {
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

// ---- corrections of the row space ----

void list_model::request_fix() const {
    if (fix_pending_) return;
    fix_pending_ = true;
    auto* self = const_cast<list_model*>(this);
    QMetaObject::invokeMethod(
        self, [self] { self->apply_fix(); }, Qt::QueuedConnection);
}

// Brings the row space in line with what the windows found: the first record
// in row 0, the last record in the last row.
void list_model::apply_fix() {
    fix_pending_ = false;
    if (!t_ || !virtual_ || windows_.empty()) return;

    // The front: a window that holds the first record decides (windows
    // above it are dropped); otherwise a window reaching above row 0 needs
    // rows inserted.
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
    if (front > 0) {
        beginRemoveRows(QModelIndex(), 0, front - 1);
        for (auto& w : windows_) w.first -= front;
        row_count_ -= front;
        endRemoveRows();
    } else if (front < 0) {
        beginInsertRows(QModelIndex(), 0, -front - 1);
        for (auto& w : windows_) w.first -= front;
        row_count_ -= front;
        endInsertRows();
    }

    // The end, likewise.
    int end = -1;
    for (const auto& w : windows_)
        if (w.at_end) end = std::max(end, w.first + static_cast<int>(w.rows.size()));
    if (end < 0) {
        for (const auto& w : windows_)
            end = std::max(end, w.first + static_cast<int>(w.rows.size()));
        end = std::max(end, row_count_);
    } else {
        std::deque<window> kept;
        for (auto& w : windows_)
            if (w.at_end || w.first + static_cast<int>(w.rows.size()) <= end)
                kept.push_back(std::move(w));
        windows_ = std::move(kept);
    }
    if (end < row_count_) {
        beginRemoveRows(QModelIndex(), end, row_count_ - 1);
        row_count_ = end;
        endRemoveRows();
    } else if (end > row_count_) {
        beginInsertRows(QModelIndex(), row_count_, end - 1);
        row_count_ = end;
        endInsertRows();
    }
}

}  // namespace orb::pricelist
