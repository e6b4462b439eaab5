// The set-up of a CLI run on a data folder.
#include "app/cli/run.h"

#include <filesystem>
#include <iostream>

#include "shell/console_notifier.h"
#include "shell/error_handler.h"
#include "shell/settings_groups.h"
#include "store/database.h"

namespace orb::cli {

namespace fs = std::filesystem;

namespace {

std::string with_slash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::unique_ptr<shell::context> refuse(shell::context& ctx, const std::string& text) {
    ctx.note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
    return nullptr;
}

}  // namespace

std::unique_ptr<shell::context> open_run(const env& e, run_options opts) {
    auto ctx = std::make_unique<shell::context>();
    std::string start = e.start_dir.empty() ? fs::current_path().string() : e.start_dir;
    ctx->cur_dir = with_slash(start);
    ctx->own_note = std::make_unique<shell::console_notifier>(e.yes, e.quiet);
    ctx->note = ctx->own_note.get();
    ctx->own_clock = make_system_clock();
    ctx->clock = ctx->own_clock.get();
    ctx->own_errors = std::make_unique<shell::error_handler>(*ctx);
    ctx->errors = ctx->own_errors.get();

    const auto& groups = shell::settings_groups();
    auto group = [&](const char* file) { return *shell::find_group(file); };

    // ORB_CEN.MEM of the start folder names the data folder when --data does not.
    shell::start_group_keeping_defaults(ctx->settings, group("ORB_CEN.MEM"), ctx->cur_dir, "",
                                        *ctx->note);
    std::string data = e.data_dir;
    if (data.empty()) data = ctx->settings.text("sys_dir");
    while (!data.empty() && data.back() == ' ') data.pop_back();
    while (!data.empty() && data.front() == ' ') data.erase(0, 1);
    if (data.empty()) {
        return refuse(*ctx,
                      "Nie wskazano folderu danych: podaj --data FOLDER albo uruchom "
                      "program w folderze, którego plik ORB_CEN.MEM go wskazuje.");
    }
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(data), ec);
    if (ec || !fs::is_directory(dir, ec)) {
        return refuse(*ctx, "Folder danych " + data + " nie istnieje.");
    }
    ctx->sys_dir = with_slash(dir.lexically_normal().string());
    const bool read_only = store::data_folder_read_only(ctx->sys_dir);
    if (read_only && !opts.reads_only) return refuse(*ctx, store::read_only_folder_text);
    // A command that only reads, and any command in a read-only folder,
    // leaves a missing settings file missing: its group keeps its defaults
    // rather than being created. A damaged or unwritable file has had its
    // message; its group keeps its defaults.
    auto start_settings = [&](const shell::settings_group& g) {
        if (!read_only && !opts.reads_only) {
            shell::start_group_keeping_defaults(ctx->settings, g, ctx->cur_dir, ctx->sys_dir,
                                                *ctx->note);
            return;
        }
        shell::set_group_defaults(ctx->settings, g);
        std::error_code exists_ec;
        if (fs::exists(shell::group_path(g, ctx->cur_dir, ctx->sys_dir), exists_ec))
            static_cast<void>(
                shell::restore_group(ctx->settings, g, ctx->cur_dir, ctx->sys_dir, *ctx->note));
    };

    start_settings(group("SCR.MEM"));
    if (opts.need_profile) {
        auto p = shell::load_profile(ctx->sys_dir);
        if (!p) return refuse(*ctx, p.message());
        ctx->profile = std::move(*p);
        ctx->profile_loaded = true;
    }
    for (const auto& g : groups) {
        if (g.file == "ORB_CEN.MEM" || g.file == "SCR.MEM") continue;
        start_settings(g);
    }
    return ctx;
}

}  // namespace orb::cli
