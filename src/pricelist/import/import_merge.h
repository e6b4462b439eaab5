// The merge of "import cennika": takes the records a format reads and writes
// them into the list table through the store's keyed merge (bulk_merge.h).
// For every record: the item whose tag-1 key starts with the upper-cased
// lookup key is updated, or a new item is added with kod_prod (cut to its
// width) and data_rej = the import's date; the format's fields are written
// (texts cut to their field's width), data_upd = the import's date, and,
// when the format names a price field, cena_old = that field's previous
// value. time_rej is never written.
//
// It also keeps the progress label: the records read counted up, or the
// records still to do counted down (with thousands separators for the
// formats that show them), at most once per 1,000 records and at the last.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/clock.h"
#include "common/notifier.h"
#include "pricelist/import/import_format.h"
#include "store/bulk_merge.h"
#include "store/database.h"

namespace orb::pricelist {

class import_merge : public item_sink {
  public:
    // expected: about how many records will come (for the lookup strategy).
    // ending: set by the error handler when it ends the program; the merge
    // stops at once then.
    import_merge(store::database& db, const import_format& f, date_time today, notifier& note,
                 int64_t expected, const bool* ending = nullptr);

    void total(size_t units) override;
    bool unit(import_item* item) override;
    // Commits what is left; false when the import stopped on a failure.
    bool finish();

    // Records merged (added, changed or unchanged) in the batches that were
    // committed: what the list holds of this import.
    int64_t written() const { return merge_ ? merge_->committed().total() : 0; }
    int64_t added() const { return merge_ ? merge_->committed().added : 0; }
    int64_t changed() const { return merge_ ? merge_->committed().changed : 0; }
    bool stopped() const { return stopped_; }
    // The merge could not start (the table is being merged by another copy,
    // or cannot be read): nothing was written.
    bool refused() const { return stopped_ && !merge_; }

  private:
    bool start(const import_item& first);
    void show_progress();

    store::database& db_;
    const import_format& f_;
    date_time today_;
    notifier& note_;
    int64_t expected_;
    const bool* ending_;
    std::unique_ptr<store::bulk_merge> merge_;
    std::optional<store::table_def> def_;
    std::vector<int> widths_;  // width of each item field when it is a text, else -1
    size_t code_width_ = 0;
    size_t total_ = 0;
    bool has_total_ = false;
    size_t units_ = 0;
    bool stopped_ = false;
    std::vector<store::value> values_, inserted_;
    std::string key_;
};

// 12345 -> "12,345".
std::string with_thousands(size_t n);

}  // namespace orb::pricelist
