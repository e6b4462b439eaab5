#include "store/access.h"

#include <filesystem>
#include <system_error>

#include "common/codepage.h"
#include "formats/dbf.h"
#include "store/database_impl.h"
#include "store/dbf_load.h"

namespace orb::store {

namespace fs = std::filesystem;

namespace {

// The engine's number for "no table is open in the current work area".
constexpr int no_table_open = 52;
// How often a report answered with retry is followed before giving up, so
// a handler that keeps answering retry cannot hang the opening.
constexpr int max_retries = 10;

error_sink& sink(store_context& ctx) {
    static thread_local null_error_sink fallback;
    return ctx.errors ? *ctx.errors : fallback;
}

error_action report(store_context& ctx, int number, std::string message, std::string operation,
                    const char* procedure, int line) {
    return sink(ctx).report({number, std::move(message), std::move(operation), procedure, line});
}

access mode_of(const std::string& a) {
    return a == "S" ? access::shared : access::exclusive;
}

// Sets glob_err to false for the lifetime of the guard.
struct opening_guard {
    explicit opening_guard(store_context& c) : ctx(c) { ctx.glob_err = false; }
    ~opening_guard() { ctx.glob_err = true; }
    store_context& ctx;
};

// Passes the reports of one opening on to the handler and notes whether it
// answered end: the run is over then and no further attempt is made.
class answer_watch : public error_sink {
  public:
    answer_watch(database& db, error_sink& handler) : db_(db), handler_(handler) {
        db_.internals().errors = this;
    }
    ~answer_watch() override { db_.internals().errors = &handler_; }
    error_action report(const error_info& e) override {
        const error_action a = handler_.report(e);
        if (a == error_action::end) ended = true;
        return a;
    }
    bool ended = false;

  private:
    database& db_;
    error_sink& handler_;
};

// The table file of open_dbf: path as given, relative names below the data
// folder, ".DBF" or ".dbf" added (any case of the extension on disk).
std::optional<fs::path> find_dbf(const store_context& ctx, const std::string& file) {
    fs::path p(file);
    if (p.is_relative() && !ctx.sys_dir.empty()) p = fs::path(ctx.sys_dir) / p;
    std::error_code ec;
    for (const char* ext : {".DBF", ".dbf"}) {
        fs::path c = p;
        c += ext;
        if (fs::is_regular_file(c, ec)) return c;
    }
    // A name that already carries the extension, or one in mixed case.
    if (upper(p.extension().string()) == ".DBF" && fs::is_regular_file(p, ec)) return p;
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string want = upper(p.filename().string() + ".dbf");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (upper(it->path().filename().string()) == want && it->is_regular_file(ec))
            return it->path();
    }
    return std::nullopt;
}

}  // namespace

database* use_container(store_context& ctx, const std::string& container) {
    // The folder's own file, or the server it names.
    const std::string server = database::server_of(ctx.sys_dir, container);
    const std::string source =
        server.empty() ? database::container_path(ctx.sys_dir, container) : server;
    std::error_code ec;
    if (server.empty() && !fs::exists(source, ec)) return nullptr;
    database* db = ctx.areas.container();
    if (db && db->source() == source) return db;
    ctx.areas.set_container(
        database::open_container(ctx.sys_dir, container, access::shared, false, sink(ctx)));
    if (database* opened = ctx.areas.container()) opened->set_notifier(ctx.note);
    return ctx.areas.container();
}

bool open_dbc(store_context& ctx, const std::string& container, const std::string& table_name,
              const std::string& access_mode, const std::string& alias) {
    database* db = use_container(ctx, container);
    if (!db) return false;
    ctx.err_info = alias;
    const std::string want = upper(table_name);
    const bool select_mode = ctx.glob_open != "NOSELECT";

    answer_watch watch(*db, db->errors());
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened && !watch.ended; ++attempt) {
        if (select_mode) ctx.areas.close_area(ctx.areas.current_area());
        if (!db->has_table(want)) {
            if (ctx.note)
                ctx.note->message("Błąd wywołania...", "Brak pliku: " + table_name, msg_icon::none,
                                  msg_buttons::ok, 100);
            return false;
        }
        {
            opening_guard guard(ctx);
            int area = 0;
            if (select_mode) {
                area = ctx.areas.current_area();
                // The alias names a table in another area: the engine refuses
                // a second table under it.
                if (auto other = ctx.areas.area_of(alias); other && *other != area) {
                    watch.report({err::alias_in_use, "Alias name is already in use",
                                  "USE " + table_name + " ALIAS " + alias, "open_dbc", __LINE__});
                    continue;
                }
            } else {
                ctx.areas.close(alias);
                area = ctx.areas.lowest_free_area();
            }
            if (auto t = db->open(want, mode_of(access_mode)))
                ctx.areas.put(area, alias, std::move(t));
        }
        // Success only when the alias holds the table asked for.
        if (table* t = ctx.areas.at(alias); t && upper(t->name()) == want) {
            ctx.areas.select(alias);
            opened = true;
        }
    }
    if (!opened) return false;
    ctx.glob_elp = 0;
    return true;
}

bool open_dbf(store_context& ctx, const std::string& file, const std::string& access_mode,
              const std::string& alias) {
    if (auto a = ctx.areas.area_of(alias)) {
        ctx.areas.select(*a);
        ctx.areas.close_area(*a);
    }
    const bool select_mode = ctx.glob_open != "NOSELECT";
    {
        opening_guard guard(ctx);
        int area = 0;
        if (select_mode) {
            area = ctx.areas.current_area();
            ctx.areas.close_area(area);
        } else {
            area = ctx.areas.lowest_free_area();
        }
        const std::string operation = "USE " + file + " ALIAS " + alias;
        for (int round = 0; round <= max_retries; ++round) {
            error_action act = error_action::resume;
            auto path = find_dbf(ctx, file);
            if (!path) {
                act = report(ctx, err::file_not_found,
                             "File '" + fs::path(file).filename().string() + ".DBF' does not exist",
                             operation, "open_dbf", __LINE__);
            } else {
                auto read = formats::read_dbf(path->string());
                if (!read) {
                    std::error_code ec;
                    const auto perms = fs::status(*path, ec).permissions();
                    const bool unreadable =
                        !ec && (perms & fs::perms::owner_read) == fs::perms::none;
                    act = unreadable
                              ? report(ctx, err::access_denied,
                                       "File access is denied: '" + path->filename().string() + "'",
                                       operation, "open_dbf", __LINE__)
                              : report(ctx, err::table_damaged,
                                       "Plik '" + path->filename().string() +
                                           "' jest uszkodzony: " + read.message(),
                                       operation, "open_dbf", __LINE__);
                } else {
                    database& temp = ctx.areas.temp(sink(ctx));
                    if (temp.has_table(alias) && !ctx.areas.is_free_copy(alias)) {
                        // A work table of the program has this name: keep it.
                        act = report(ctx, err::file_in_use,
                                     "Temporary table '" + upper(alias) + "' is in use", operation,
                                     "open_dbf", __LINE__);
                    } else if (auto t = load_dbf(temp, *read, alias, mode_of(access_mode))) {
                        ctx.areas.note_free_copy(alias);
                        ctx.areas.put(area, alias, std::move(t));
                        break;
                    } else {
                        break;
                    }
                }
            }
            if (act != error_action::retry) break;
        }
    }
    if (ctx.areas.used(alias)) return true;
    return select_mode && ctx.areas.current() != nullptr;
}

void app_bl(store_context& ctx) {
    table* t = ctx.areas.current();
    if (!t) {
        report(ctx, no_table_open, "No table is open in the current work area", "APPEND BLANK",
               "app_bl", __LINE__);
        return;
    }
    t->append_blank();
}

}  // namespace orb::store
