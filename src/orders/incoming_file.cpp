#include "orders/incoming_file.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "orders/bad_files.h"
#include "orders/supplier_ftp.h"
#include "transfer/ftp_client.h"

namespace orb::orders {

namespace {

constexpr int problem_ms = 2000;

void show_problem(shell::context& ctx, const std::string& text, const std::string& cause) {
    ctx.note->message_detail("", text, {"ftp", cause}, msg_icon::exclamation, msg_buttons::ok,
                             problem_ms);
}

// Fetches every part of the entry; false (failed_part set) at the first
// part that does not arrive.
bool fetch_parts(shell::context& ctx, transfer::ftp_client& ftp, const incoming_kind& kind,
                 const std::string& folder, incoming_file& file) {
    const std::vector<incoming_part> parts = kind.parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string local = ctx.sys_dir + kind.local_folder() + file.stem + parts[i].ext;
        if (!ftp.FtpGet(folder + file.stem + parts[i].ext, local, parts[i].type)) {
            if (!parts[i].problem.empty())
                show_problem(ctx, parts[i].problem, ftp.last_failure().cause);
            file.failed_part = static_cast<int>(i);
            return false;
        }
        file.local.push_back(local);
    }
    return true;
}

// Deletes every part on the server; true when all went.
bool delete_parts(transfer::ftp_client& ftp, const incoming_kind& kind, const std::string& folder,
                  const incoming_file& file) {
    bool all = true;
    for (const incoming_part& p : kind.parts())
        all = ftp.FptDelete(folder + file.stem + p.ext) && all;
    return all;
}

// One wanted entry from fetch to read.
void take_one(shell::context& ctx, transfer::ftp_client& ftp, incoming_kind& kind,
              const std::string& folder, incoming_file& file) {
    file.why = kind.skip(ctx, file.stem);
    if (!file.why.empty()) return;  // skipped
    if (!fetch_parts(ctx, ftp, kind, folder, file)) {
        file.outcome = incoming_outcome::fetch_failed;
        return;
    }
    const server_copy policy = kind.on_server();
    if (policy == server_copy::deleted) {
        file.remote_deleted = delete_parts(ftp, kind, folder, file);
        if (!file.remote_deleted) {
            file.outcome = incoming_outcome::delete_failed;
            return;
        }
    }
    const incoming_verdict v = kind.check(ctx, file);
    if (v.is == incoming_verdict::what::damaged) {
        std::error_code ec;
        for (const std::string& p : file.local) std::filesystem::remove(p, ec);
        file.outcome = incoming_outcome::damaged;
        return;
    }
    if (policy == server_copy::deleted_after_check)
        file.remote_deleted = delete_parts(ftp, kind, folder, file);
    if (v.is == incoming_verdict::what::bad) {
        ctx.note->wait_clear();
        file.moved = set_aside(ctx, v.moved.empty() ? file.local : v.moved, kind.name(), v.reason);
        file.why = v.reason;
        file.outcome = incoming_outcome::set_aside;
        return;
    }
    file.outcome = incoming_outcome::taken;
    file.read_ok = kind.read(ctx, file);
}

}  // namespace

std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int incoming_report::count(incoming_outcome o) const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [o](const auto& f) { return f.outcome == o; }));
}

int incoming_report::fetched() const {
    return static_cast<int>(files.size()) - count(incoming_outcome::skipped) -
           count(incoming_outcome::fetch_failed);
}

int incoming_report::remote_deleted() const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const auto& f) { return f.remote_deleted; }));
}

int incoming_report::moved() const {
    int n = 0;
    for (const incoming_file& f : files) n += static_cast<int>(f.moved.size());
    return n;
}

incoming_summary incoming_report::summary() const {
    incoming_summary s;
    s.connected = connected;
    s.listing_failed = listing_failed;
    s.listed = static_cast<int>(files.size());
    s.fetched = fetched();
    s.set_aside = moved();
    s.remote_deleted = remote_deleted();
    return s;
}

incoming_report fetch_incoming(shell::context& ctx, incoming_kind& kind) {
    incoming_report rep;
    const transfer::ftp_config cfg = supplier_ftp(ctx);
    transfer::ftp_client ftp(cfg, *ctx.note, ctx.clock);
    if (!ftp.connection_probe()) return rep;
    rep.connected = true;
    if (kind.clear_probe_text()) ctx.note->wait_clear();

    const std::string folder = kind.remote_folder(ctx);
    std::string cause;
    // The scanner's login stays open (dir alive) while the files are fetched
    // and deleted.
    std::unique_ptr<transfer::TftpDir> dir =
        transfer::TftpDir::make(cfg, folder, kind.remote_mask(ctx), ctx.clock, &cause);
    if (dir) {
        dir->ScanFiles();
        cause = dir->failure_cause();
    }
    if (!dir || dir->failed()) {
        rep.listing_failed = true;
        if (kind.show_listing_failure()) {
            ctx.note->wait_clear();
            show_listing_failure(ctx, cause);
        }
        return rep;
    }
    for (const transfer::cs_result_row& row : dir->csResult) {
        if (!kind.wanted(row)) continue;
        incoming_file file;
        file.listed = row.fpath;
        file.stem = stem_of(row.fpath);
        rep.files.push_back(std::move(file));
        if (kind.first_only()) break;
    }
    std::error_code ec;
    std::filesystem::create_directories(ctx.sys_dir + kind.local_folder(), ec);
    for (incoming_file& file : rep.files) take_one(ctx, ftp, kind, folder, file);
    return rep;
}

}  // namespace orb::orders
