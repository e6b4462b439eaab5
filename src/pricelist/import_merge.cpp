#include "pricelist/import_merge.h"

#include "common/codepage.h"

namespace orb::pricelist {

namespace {
constexpr size_t progress_every = 1000;
}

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
    if (item->fields.size() != widths_.size())
        return true;  // readers give every record the same fields
    values_.clear();
    for (size_t i = 0; i < item->fields.size(); ++i) {
        store::value& v = item->fields[i].v;
        if (auto* s = std::get_if<std::string>(&v); s && widths_[i] >= 0 &&
                                                    s->size() > static_cast<size_t>(widths_[i]))
            *s = utf8_left(*s, static_cast<size_t>(widths_[i]));
        values_.push_back(std::move(v));
    }
    values_.push_back(today_);
    if (!f_.old_from.empty()) values_.push_back(0.0);
    inserted_ = {utf8_left(item->code, code_width_), today_};
    const std::string key = upper(utf8_pad(utf8_left(item->lookup, f_.key_length), f_.key_length));
    switch (merge_->merge(key, values_, inserted_)) {
        case store::merge_outcome::added:
            ++added_;
            ++written_;
            break;
        case store::merge_outcome::changed:
            ++changed_;
            ++written_;
            break;
        case store::merge_outcome::unchanged:
            ++written_;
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
