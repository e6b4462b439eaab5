#include "pricelist/import/import_cennika.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "common/codepage.h"
#include "common/paths.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_merge.h"
#include "pricelist/import/import_read_ahead.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_switch.h"
#include "pricelist/update/read_uzup.h"
#include "store/access.h"
#include "store/merge_lock.h"

namespace orb::pricelist {

namespace {

const char* const k_title_done = "Gotowe...";
constexpr int k_done_ms = 4000;
// Files of at least this many lines are loaded into an empty list in bulk.
constexpr int64_t k_bulk_records = 50000;

// A source file mapped read-only for the readers; empty when the file is
// empty. ok is false when the file cannot be opened.
class mapped_file {
  public:
    explicit mapped_file(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
        ok_ = true;
        if (st.st_size == 0) return;
        size_ = static_cast<size_t>(st.st_size);
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
        if (p == MAP_FAILED) {
            ok_ = false;
            size_ = 0;
            return;
        }
        data_ = static_cast<const char*>(p);
        ::madvise(p, size_, MADV_SEQUENTIAL);
    }
    ~mapped_file() {
        if (data_) ::munmap(const_cast<char*>(data_), size_);
        if (fd_ >= 0) ::close(fd_);
    }
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;
    bool ok() const { return ok_; }
    std::string_view bytes() const { return {data_ ? data_ : "", size_}; }

  private:
    int fd_ = -1;
    bool ok_ = false;
    const char* data_ = nullptr;
    size_t size_ = 0;
};

// Opens a table in the lowest free work area, whatever glob_open says, so
// that opening it leaves the current area's table alone.
bool open_aside(shell::context& ctx, const std::string& table, const std::string& access,
                const std::string& alias) {
    const std::string saved = ctx.glob_open;
    ctx.glob_open = "NOSELECT";
    const bool ok = store::open_dbc(ctx, ctx.glob_sys, table, access, alias);
    ctx.glob_open = saved;
    return ok;
}

// Holds a staging table exclusively for the import; it is left empty and
// closed.
class staging_hold {
  public:
    staging_hold(shell::context& ctx, std::string_view table) : ctx_(ctx), alias_(table) {}
    bool open() {
        if (!open_aside(ctx_, alias_, "E", alias_)) return false;
        held_ = true;
        if (store::table* t = ctx_.areas.at(alias_)) t->zap();
        return true;
    }
    ~staging_hold() {
        if (!held_) return;
        if (store::table* t = ctx_.areas.at(alias_)) t->zap();
        ctx_.areas.close(alias_);
    }

  private:
    shell::context& ctx_;
    std::string alias_;
    bool held_ = false;
};

size_t newline_count(std::string_view data) {
    size_t n = 0;
    for (const char *p = data.data(), *end = p + data.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
        ++n;
    return n;
}

void done(shell::context& ctx, const std::string& text) {
    ctx.note->message(k_title_done, text, msg_icon::information, msg_buttons::ok, k_done_ms);
}

bool import_list(shell::context& ctx, int list, const date_time& today) {
    const std::string n = std::to_string(list);
    const std::string path =
        fun_pth(ctx.settings.text("cen_src" + n)) + rtrim(ctx.settings.text("cen_plk" + n));
    const import_format* f = find_import_format(trim(list_letter(ctx, list)));
    if (!f) {
        ctx.note->wait_clear();
        done(ctx, "Pozycji zaktualizowanych: 0");
        return true;
    }

    // One import of a list table at a time across every copy, whatever the
    // format: held from before the staging table to the closing message.
    store::database* container = store::use_container(ctx, ctx.glob_sys);
    if (!container) {
        ctx.note->wait_clear();
        return false;
    }
    ctx.glob_file = std::string(f->table);
    auto import_lock = store::merge_lock::acquire(*container, f->table);
    if (!import_lock) {
        ctx.note->wait_clear();
        return false;
    }

    std::optional<staging_hold> staging;
    if (!f->staging_table.empty()) {
        staging.emplace(ctx, f->staging_table);
        if (!staging->open()) {
            ctx.note->wait_clear();
            return false;
        }
    }
    mapped_file file(path);
    // A source that is missing or cannot be read is refused whatever the
    // format: a scheduled import must not look like one that found nothing.
    if (!file.ok()) {
        ctx.note->wait_clear();
        ctx.note->message("Nic z tego...", "Nie mogę otworzyć pliku źródłowego...", msg_icon::stop,
                          msg_buttons::ok, 0);
        return false;
    }
    if (!open_aside(ctx, std::string(f->table), "S", "CEN_ZEW")) {
        ctx.note->wait_clear();
        return false;
    }
    store::table* list_table = ctx.areas.at("CEN_ZEW");
    store::database& db = list_table->db();

    const auto expected = static_cast<int64_t>(newline_count(file.bytes()));
    // A big file into an empty list: the list's cursor steps aside so that
    // the merge can hold the table for a bulk load (it does so only when no
    // other copy has the list open); the cursor comes back afterwards.
    const std::string table_name(f->table);
    if (list_table->reccount() == 0 && expected >= k_bulk_records) {
        ctx.areas.close("CEN_ZEW");
        list_table = nullptr;
    }

    if (f->progress == progress_kind::count_down_grouped) ctx.note->progress("czekaj...");
    import_merge merge(db, *f, today, *ctx.note, expected, &ctx.ending);
    read_env env;
    env.glob_vat_a = ctx.glob_vat_a;
    const read_outcome r = f->reads_ahead ? read_ahead(*f, file.bytes(), env, merge)
                                          : f->read(file.bytes(), env, merge);
    const bool finished = merge.finish();
    ctx.note->progress("");
    if (merge.refused()) {
        ctx.note->wait_clear();
        return false;
    }
    if (!r.ok) {
        ctx.note->wait_clear();
        if (ctx.errors)
            ctx.errors->report(
                {err::xls_format, r.message, "IMPORT " + path, "import_cennika", __LINE__});
        return false;
    }
    if (!list_table) {
        if (!open_aside(ctx, table_name, "S", "CEN_ZEW")) {
            ctx.note->wait_clear();
            return false;
        }
        list_table = ctx.areas.at("CEN_ZEW");
    }
    ctx.areas.select("CEN_ZEW");
    list_table->set_order(1);
    list_table->go_top();
    ctx.note->wait_clear();
    done(ctx, "Pozycji zaktualizowanych: " + std::to_string(merge.written()));
    return finished && !merge.stopped() && !ctx.ending;
}

}  // namespace

bool import_cennika(shell::context& ctx, int list) {
    const date_time now = ctx.clock->now();
    const date_time today{now.year, now.month, now.day, 0, 0, 0};
    if (ctx.note->message("Aktualizacja cennika", "Czy rzeczywiście chcesz zaktualizować cennik?",
                          msg_icon::question, msg_buttons::yes_no, 0) != msg_answer::yes)
        return false;
    ctx.note->wait("Import cennika, czekaj...");
    if (list == 0) {
        const bool read = read_uzup(ctx);
        ctx.note->wait_clear();
        done(ctx, "Aktualizacja zakończona...");
        return read && !ctx.ending;
    }
    return import_list(ctx, list, today);
}

}  // namespace orb::pricelist
