// The start-up steps of the desktop program that need no window.
#include "shell/startup.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/paths.h"
#include "shell/app_version.h"
#include "shell/profile_issue.h"
#include "shell/settings_groups.h"
#include "store/database.h"

namespace orb::shell {

namespace fs = std::filesystem;

namespace {

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// A settings number as a pixel count: not finite or far off any screen
// becomes the nearest sane value, so the int conversion is always defined.
int pixels(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), -100000.0, 100000.0));
}

const settings_group& group(const char* file) {
    return *find_group(file);
}

// Starts one settings group; a damaged or unwritable file keeps its defaults.
void start_settings(context& ctx, const char* file, const std::string& data_dir) {
    start_group_keeping_defaults(ctx.settings, group(file), ctx.cur_dir, data_dir, *ctx.note);
}

void refuse(context& ctx, const std::string& text) {
    ctx.note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
}

// Creates dir (and its parents) when missing and checks that files can be
// made in it (permissions and a read-only file system both count). "" on
// success, else the reason.
std::string make_writable_folder(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) return ec.message();
    }
    if (!fs::is_directory(dir, ec)) return "to nie jest folder";
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return std::error_code(errno, std::generic_category()).message();
    return "";
}

bool container_present(const context& ctx) {
    std::error_code ec;
    return !store::database::server_of(ctx.sys_dir, ctx.glob_sys).empty() ||
           fs::exists(store::database::container_path(ctx.sys_dir, ctx.glob_sys), ec);
}

}  // namespace

std::string start_title() {
    return std::string(ap_name) + " " + ap_ver;
}

std::string main_title(const customer_profile& p) {
    std::string t = "CENNIK DOSTAWCY (" + start_title() + ") ";
    bool first = true;
    for (const auto* line : {&p.line_adr1, &p.line_adr2, &p.line_adr3}) {
        std::string l = trimmed(*line);
        if (l.empty()) continue;
        if (!first) t += ' ';
        t += l;
        first = false;
    }
    return t;
}

double vat_rate_on(const date_time& d) {
    return date_time{d.year, d.month, d.day} < date_time{2011, 1, 1} ? 22 : 23;
}

window_geometry restored_geometry(const settings_store& s) {
    window_geometry g;
    g.top = std::max(pixels(s.number("scr_t")), 100);
    g.left = std::max(pixels(s.number("scr_l")), 20);
    g.height = std::max(pixels(s.number("scr_h")), min_window_height);
    g.width = std::max(pixels(s.number("scr_w")), min_window_width);
    return g;
}

window_geometry strip_geometry(window_geometry g) {
    g.height = std::clamp(g.height, min_window_height, strip_height);
    g.width = std::clamp(g.width, min_window_width, strip_width);
    return g;
}

void store_geometry(settings_store& s, const window_geometry& g) {
    s.set("scr_h", setting_value::of_number(g.height));
    s.set("scr_w", setting_value::of_number(g.width));
    s.set("scr_t", setting_value::of_number(g.top));
    s.set("scr_l", setting_value::of_number(g.left));
}

void all_sets(context& ctx) {
    ctx.err_info.clear();
}

startup_report prepare_run(context& ctx, const std::string& start_dir, const startup_hooks& hooks) {
    startup_report rep;
    auto fail = [&](startup_outcome o) {
        rep.outcome = o;
        return rep;
    };

    // The start folder's ORB_CEN.MEM names the data folder.
    ctx.sys_dir.clear();
    ctx.cur_dir = fun_pth(start_dir);
    if (ctx.cur_dir.empty()) ctx.cur_dir = "./";
    start_settings(ctx, "ORB_CEN.MEM", "");
    std::string data = fun_pth(ctx.settings.text("sys_dir"));

    // First start: the selection form, proposing the start folder.
    if (data.empty() && hooks.get_sys_dir) {
        if (auto chosen = hooks.get_sys_dir(ctx)) data = fun_pth(*chosen);
    }
    if (data.empty()) {
        ctx.note->message("Niezdefiniowany folder podstawowy systemu ORB_CEN", "Wcisnij ENTER...",
                          msg_icon::stop, msg_buttons::ok, 0);
        return fail(startup_outcome::no_data_folder);
    }

    // A relative data folder is taken from the start folder.
    fs::path dir(data);
    if (dir.is_relative()) dir = fs::path(ctx.cur_dir) / dir;
    dir = dir.lexically_normal();
    if (std::string why = make_writable_folder(dir); !why.empty()) {
        refuse(ctx,
               "Nie można utworzyć ani zapisać folderu danych " + dir.string() + ": " + why + ".");
        return fail(startup_outcome::folder_failed);
    }
    ctx.sys_dir = fun_pth(dir.string());
    if (hooks.change_dir) {
        std::error_code ec;
        fs::current_path(dir, ec);
    }

    // Common initialisation.
    all_sets(ctx);
    ctx.glob_err = true;
    ctx.glob_open = "SELECT";
    ctx.glob_elp = 0;
    ctx.glob_er_ops.clear();
    start_settings(ctx, "SCR.MEM", ctx.sys_dir);
    ctx.glob_vat_a = vat_rate_on(ctx.clock->now());

    ctx.glob_open = "NOSELECT";
    for (const char* sub : data_sub_folders) {
        if (std::string why = make_writable_folder(dir / sub); !why.empty()) {
            refuse(ctx, "Nie można utworzyć folderu " + (dir / sub).string() + ": " + why + ".");
            return fail(startup_outcome::folder_failed);
        }
    }

    // The customer profile. A new data folder has none yet (it is issued
    // later); a damaged one is reported and the run goes on without it.
    ctx.profile = customer_profile{};
    ctx.profile_loaded = false;
    std::error_code ec;
    if (fs::exists(dir / profile_file, ec)) {
        auto p = load_profile(ctx.sys_dir);
        if (p) {
            ctx.profile = std::move(*p);
            ctx.profile_loaded = true;
        } else {
            refuse(ctx, p.message());
        }
    } else {
        ctx.note->message("Brak profilu klienta", no_profile_text(ctx.sys_dir),
                          msg_icon::exclamation, msg_buttons::ok, 0);
    }

    start_settings(ctx, "AKT_UZUP.MEM", ctx.sys_dir);
    ctx.has_status = true;  // every right of the rights string

    if (!container_present(ctx)) {
        ctx.note->message("System wymaga weryfikacji", "Zacznij od opcji 'weryfikacja struktur'...",
                          msg_icon::exclamation, msg_buttons::ok, 0);
    }

    for (const char* f : {"CEN_ZEW.MEM", "WALUTY.MEM", "CES.MEM"})
        start_settings(ctx, f, ctx.sys_dir);

    ctx.glob_wal.clear();
    ctx.glob_file.clear();
    rep.title = main_title(ctx.profile);
    rep.geometry = strip_geometry(restored_geometry(ctx.settings));
    return rep;
}

}  // namespace orb::shell
