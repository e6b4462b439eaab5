#include "pricelist/import/import_merge.h"

#include <algorithm>

#include "common/codepage.h"

namespace orb::pricelist {

namespace {

constexpr size_t progress_every = 1000;

// s cut to its first n characters, in place.
void cut_chars(std::string& s, size_t n) {
    if (s.size() <= n) return;  // no more bytes than n: no more characters
    size_t pos = 0;
    for (size_t i = 0; i < n && pos < s.size(); ++i) utf8_next(s, pos);
    s.resize(pos);
}

// The lookup key of a record into key: its first n characters, upper-cased,
// padded with blanks to n. ASCII (the usual code) is done in place.
void build_key(std::string& key, std::string_view lookup, size_t n) {
    const size_t m = std::min(lookup.size(), n);
    for (size_t i = 0; i < m; ++i)
        if (static_cast<unsigned char>(lookup[i]) >= 0x80) {
            key = upper(utf8_pad(utf8_left(lookup, n), n));
            return;
        }
    key.assign(lookup.data(), m);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    key.append(n - m, ' ');
}

// v made a text holding s.
void set_text(store::value& v, std::string_view s) {
    if (auto* t = std::get_if<std::string>(&v))
        t->assign(s);
    else
        v = std::string(s);
}

}  // namespace

std::string with_thousands(size_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

import_merge::import_merge(store::database& db, const import_format& f, date_time today,
                           notifier& note, int64_t expected, const bool* ending)
    : db_(db), f_(f), today_(today), note_(note), expected_(expected), ending_(ending) {}

void import_merge::total(size_t units) {
    total_ = units;
    has_total_ = true;
    expected_ = static_cast<int64_t>(units);
}

bool import_merge::start(const import_item& first) {
    def_ = db_.stored_structure(f_.table);
    store::merge_spec spec;
    spec.table = std::string(f_.table);
    spec.key_length = f_.key_length;
    for (const auto& fv : first.fields) {
        spec.written.push_back(fv.name);
        const store::field_def* fd = def_ ? def_->field(fv.name) : nullptr;
        widths_.push_back(fd && fd->type == 'C' ? fd->width : -1);
    }
    spec.written.push_back("DATA_UPD");
    if (!f_.old_from.empty()) {
        spec.written.push_back("CENA_OLD");
        spec.old_from = std::string(f_.old_from);
        spec.old_into = "CENA_OLD";
    }
    spec.on_insert = {"KOD_PROD", "DATA_REJ"};
    spec.bulk_load = true;
    if (def_)
        if (const store::field_def* k = def_->field("KOD_PROD")) code_width_ = k->width;
    merge_ = store::bulk_merge::start(db_, std::move(spec), expected_);
    return merge_ != nullptr;
}

void import_merge::show_progress() {
    if (f_.progress == progress_kind::count_up) {
        note_.progress(std::to_string(units_));
        return;
    }
    const size_t left = total_ > units_ ? total_ - units_ : 0;
    note_.progress(f_.progress == progress_kind::count_down_grouped ? with_thousands(left)
                                                                    : std::to_string(left));
}

bool import_merge::unit(import_item* item) {
    if (stopped_) return false;
    // Count down shows what is still to do before this record, count up
    // what has been read with it.
    if (f_.progress != progress_kind::count_up &&
        (units_ % progress_every == 0 || units_ + 1 == total_))
        show_progress();
    ++units_;
    if (f_.progress == progress_kind::count_up && units_ % progress_every == 1) show_progress();
    if (!item) return true;
    if (!merge_ && !start(*item)) {
        stopped_ = true;
        return false;
    }
    const size_t n = item->fields.size();
    if (n != widths_.size()) return true;  // readers give every record the same fields
    // The values change places with the item's, so that the texts' storage
    // goes back to the reader for the next record.
    values_.resize(n + 1 + (f_.old_from.empty() ? 0 : 1));
    for (size_t i = 0; i < n; ++i) {
        store::value& v = values_[i];
        v.swap(item->fields[i].v);
        if (auto* s = std::get_if<std::string>(&v); s && widths_[i] >= 0)
            cut_chars(*s, static_cast<size_t>(widths_[i]));
    }
    values_[n] = today_;
    if (!f_.old_from.empty()) values_[n + 1] = 0.0;
    inserted_.resize(2);
    set_text(inserted_[0], item->code);
    cut_chars(std::get<std::string>(inserted_[0]), code_width_);
    inserted_[1] = today_;
    build_key(key_, item->lookup, f_.key_length);
    switch (merge_->merge(key_, values_, inserted_)) {
        case store::merge_outcome::added:
        case store::merge_outcome::changed:
        case store::merge_outcome::unchanged:
            break;
        case store::merge_outcome::failed:
            if (ending_ && *ending_) stopped_ = true;
            break;
        case store::merge_outcome::ended:
            stopped_ = true;
            break;
    }
    return !stopped_;
}

bool import_merge::finish() {
    if (f_.progress == progress_kind::count_up && units_ % progress_every != 1 && units_ > 0)
        show_progress();
    if (merge_ && !merge_->finish()) stopped_ = true;
    return !stopped_;
}

}  // namespace orb::pricelist
