// profile issue SOURCE.json: writes the data folder's customer profile from
// the supplier's source file (passwords hashed, the FTP password kept apart,
// readable by its owner only). A source without an FTP server or without an
// operator with a password is refused; a profile of another customer is
// replaced only with --yes, kept as a dated copy (shell/profile_issue.h).
// A relative ftp.ca_file is taken from the current folder.
// profile show: the profile without passwords.
#include "shell/profile.h"

#include <filesystem>
#include <iostream>

#include "app/cli/profile_source.h"
#include "app/cli/run.h"
#include "shell/profile_issue.h"

namespace orb::cli {

namespace {

int refuse(shell::context& ctx, const std::string& text) {
    ctx.note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
    return exit_failed;
}

int issue(const env& e, const std::string& source) {
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    auto p = read_profile_source(source, ctx->cur_dir);
    if (!p) return refuse(*ctx, p.message());
    auto done = shell::issue_profile(ctx->sys_dir, *p, e.yes, ctx->clock->now());
    if (!done) return refuse(*ctx, done.message());
    std::string text = "Profil klienta " + ctx->sys_dir + shell::profile_file + " zapisany.";
    if (!done->kept_copy.empty()) text += " Poprzedni zachowany jako " + done->kept_copy + ".";
    ctx->note->message("Gotowe...", text, msg_icon::information, msg_buttons::ok, 4000);
    return ctx->ending ? exit_failed : exit_ok;
}

int show(const env& e) {
    auto ctx = open_run(e, {.need_profile = true, .reads_only = true});
    if (!ctx) return exit_failed;
    std::cout << shell::profile_show_text(ctx->profile);
    return ctx->ending ? exit_failed : exit_ok;
}

int run_profile(const env& e, const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "issue") return issue(e, args[1]);
    if (args.size() == 1 && args[0] == "show") return show(e);
    return usage("profile needs \"issue SOURCE.json\" or \"show\"");
}

const command reg{"profile", "profile issue SOURCE.json | profile show",
                  "write the customer profile from a source file (one of another customer is "
                  "replaced only with --yes, kept as a dated copy), or show it without passwords",
                  run_profile};

}  // namespace

}  // namespace orb::cli
