#include "shell/check_sys.h"

#include <filesystem>

#include "shell/app_version.h"
#include "shell/settings_groups.h"
#include "shell/work_areas.h"
#include "store/database.h"
#include "store/verify.h"

namespace orb::shell {

namespace {

namespace fs = std::filesystem;

// Passes reports on to the run's handler, except a lock refused while the
// container is being opened: that one CHECK_SYS answers itself.
class open_watch : public error_sink {
  public:
    explicit open_watch(error_sink& next) : next_(next) {}
    error_action report(const error_info& e) override {
        if (watching && (e.number == err::file_locked || e.number == err::file_in_use)) {
            refused = true;
            return error_action::resume;
        }
        return next_.report(e);
    }
    bool watching = true;
    bool refused = false;

  private:
    error_sink& next_;
};

// Closes every table and container, and restores glob_open, on every way out.
struct run_guard {
    context& ctx;
    std::string saved_open;
    ~run_guard() {
        ctx.areas.close_all();
        ctx.glob_open = saved_open;
    }
};

void remove_container_files(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

bool save_version(context& ctx) {
    ctx.settings.set("ver_nr", setting_value::of_text(ap_ver));
    ctx.settings.set("ver_dat", setting_value::of_text(ap_ver_data));
    auto s = save_group_of(ctx.settings, "ver_nr", ctx.cur_dir, ctx.sys_dir);
    if (!s) {
        ctx.note->message("UWAGA", "Nie zapisano pliku VERSION.MEM: " + s.message(),
                          msg_icon::exclamation, msg_buttons::ok, 4000);
        return false;
    }
    return true;
}

}  // namespace

bool CHECK_SYS(context& ctx) {
    close_work_areas(ctx);
    run_guard guard{ctx, ctx.glob_open};
    ctx.glob_open = "SELECT";

    // The watcher must outlive the container, which reports to it.
    open_watch watch(*ctx.errors);
    const std::string path = store::database::container_path(ctx.sys_dir, ctx.glob_sys);
    std::error_code ec;
    // A folder whose container lives on a server has no file to miss.
    const bool on_server = !store::database::server_of(ctx.sys_dir, ctx.glob_sys).empty();
    const bool absent = !on_server && !fs::exists(path, ec);
    const bool empty = !on_server && !absent && fs::file_size(path, ec) == 0 && !ec;
    const bool missing = absent || empty;
    if (missing && fs::exists(ctx.sys_dir + "VERSION.MEM", ec) &&
        ctx.note->message("UWAGA", container_lost_text, msg_icon::exclamation, msg_buttons::yes_no,
                          0) != msg_answer::yes)
        return false;
    if (missing) remove_container_files(path);  // leftovers of an earlier container

    auto db = store::database::open_container(ctx.sys_dir, ctx.glob_sys, store::access::exclusive,
                                              missing, watch);
    watch.watching = false;
    if (!db) {
        if (watch.refused)
            ctx.note->message("Nic z tego...", check_sys_busy_text, msg_icon::exclamation,
                              msg_buttons::ok, 0);
        return false;
    }
    ctx.areas.set_container(std::move(db));

    if (missing) {
        auto s = store::dod_bazy(ctx, ctx.sys_dir);
        if (!s) {
            ctx.areas.close_all();
            remove_container_files(path);
            ctx.note->message("UWAGA",
                              "Nie przeniesiono tabel z folderu danych do bazy: " + s.message(),
                              msg_icon::stop, msg_buttons::ok, 0);
            return false;
        }
    }

    store::verify_report report;
    store::test_dbf(ctx, report);
    ctx.areas.close_all_tables();
    if (report.ended) return false;

    ctx.rep_this = false;
    bool saved = false;
    for (int pass = 1; pass <= 5; ++pass) {
        store::inde_dbf(ctx, 'E', report);
        store::inde_dbf(ctx, 'C', report);
        ctx.areas.close_all_tables();
        saved = save_version(ctx);
        if (pass == 5 || !ctx.rep_this) break;
        ctx.rep_this = false;
    }
    return saved && report.problems.empty();
}

}  // namespace orb::shell
