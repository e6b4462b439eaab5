#include "transfer/ftp_dir.h"

#include "common/mask.h"
#include "transfer/ftp_cause.h"
#include "transfer/ftp_listing.h"
#include "transfer/ftp_path.h"

namespace orb::transfer {
namespace {

// Replies by which a server says it does not know a command, as opposed to
// a folder it cannot open.
bool command_unknown(long reply) {
    return reply == 500 || reply == 501 || reply == 502 || reply == 504;
}

cs_result_row make_row(std::string name, bool is_dir, std::int64_t size) {
    cs_result_row row;
    row.fpath = std::move(name);
    row.isfile = !is_dir;
    row.fileattr = is_dir ? attr_directory : attr_normal;
    row.filesize = size;
    // A file needs no further work; a directory waits to be entered.
    row.processed = !is_dir;
    return row;
}

}  // namespace

TftpDir::TftpDir(const ftp_config& cfg, const clock_source* clock)
    : host_(trim_blanks(cfg.host)), log_(cfg.data_dir, clock, trim_blanks(cfg.password)) {}

std::unique_ptr<TftpDir> TftpDir::make(const ftp_config& cfg, std::string folder, std::string mask,
                                       const clock_source* clock, std::string* cause) {
    std::unique_ptr<TftpDir> dir(new TftpDir(cfg, clock));
    dir->my_fol = std::move(folder);
    dir->plk_typ = std::move(mask);
    dir->hinternet = std::make_unique<curl_session>(cfg);
    if (!dir->hinternet->ok()) {
        dir->log_.write("LIST", dir->my_fol + dir->plk_typ, "", "failed: library unavailable", 0);
        if (cause) *cause = cause_library;
        return nullptr;
    }
    const request_outcome c = dir->hinternet->login();
    if (!c.ok) {
        dir->log_.write("LIST", dir->my_fol + dir->plk_typ, "", "failed: " + c.error, 0);
        if (cause) *cause = transfer::failure_cause(c, dir->host_);
        return nullptr;
    }
    dir->hconnect = true;
    return dir;
}

TftpDir::~TftpDir() {
    hconnect = false;
    hinternet.reset();
}

std::string TftpDir::GetCurrentDir() const {
    if (!hinternet || !hinternet->entry_path()) return "#error#";
    return cur_dir_;
}

void TftpDir::ScanFiles() {
    csResult.clear();
    cause_.clear();
    EnumFiles();
    for (;;) {
        const int step = NextNode();
        if (step == -1) break;
        if (step == 1) EnumFiles();
    }
}

bool TftpDir::add_from_names(const std::string& folder, const std::vector<std::string>& names,
                             std::vector<cs_result_row>& rows) {
    // A server that stops answering half-way ends the scan at once, instead
    // of costing a time-out for every name still to be asked about.
    for (const auto& name : names) {
        std::optional<std::int64_t> size;
        const request_outcome s = hinternet->size_of(folder + name, size);
        if (s.connection_failed()) {
            rows.clear();
            return false;
        }
        if (size) {
            rows.push_back(make_row(name, false, *size));
            continue;
        }
        const request_outcome d = hinternet->commands_in(folder + name, {});
        if (d.connection_failed()) {
            rows.clear();
            return false;
        }
        rows.push_back(make_row(name, d.ok, 0));  // entered: a directory
    }
    return true;
}

void TftpDir::EnumFiles() {
    const std::string cur = GetCurrentDir();
    const std::string folder = cur + trim_blanks(my_fol);
    std::string mask = trim_blanks(plk_typ);
    if (mask.empty()) mask = "*";
    std::vector<cs_result_row> rows;
    std::string result = "ok";
    if (cur == "#error#" || !remote_path_ok(folder)) {
        result = "failed: no current directory";
        cause_ = "Serwer nie podał folderu, do którego loguje, albo nazwa folderu \"" + my_fol +
                 "\" jest nieprawidłowa.";
    } else {
        std::string body;
        request_outcome r = hinternet->list(folder, true, body);
        if (r.ok) {
            for (auto& e : parse_mlsd(body)) {
                if (!listing_name_ok(e.name) || !mask_match(mask, e.name)) continue;
                rows.push_back(make_row(std::move(e.name), e.is_dir, e.size.value_or(0)));
            }
        } else if (command_unknown(r.response)) {
            // A server without machine-readable listings: bare names, then
            // the size (files have one) or a change into it (directories).
            r = hinternet->list(folder, false, body);
            // Some servers answer a bare-name listing of an empty folder with
            // 450 "no files found".
            if (!r.ok && r.response == 450 && !r.connection_failed()) {
                r.ok = true;
                body.clear();
            }
            if (r.ok) {
                std::vector<std::string> names;
                for (auto& n : parse_nlst(body))
                    if (listing_name_ok(n) && mask_match(mask, n)) names.push_back(std::move(n));
                if (!add_from_names(folder, names, rows)) {
                    result = "failed: connection lost";
                    cause_ = "Połączenie z serwerem " + host_ +
                             " zostało przerwane w czasie odczytu listy plików.";
                }
            }
        }
        if (!r.ok) {
            result = "failed: " + r.error;
            if (r.response == 550 || r.response == 450)
                cause_ = "Na serwerze nie ma folderu \"" + folder +
                         "\" albo serwer nie daje do niego dostępu (odpowiedź serwera " +
                         std::to_string(r.response) + ").";
            else
                cause_ = transfer::failure_cause(r, host_);
        }
    }
    int files = 0, dirs = 0;
    for (const auto& row : rows) (row.isfile ? files : dirs)++;
    for (auto& row : rows) csResult.push_back(std::move(row));
    // The listing is complete: every row carries its counts and is processed.
    for (auto& row : csResult) {
        row.filecount = files;
        row.dircount = dirs;
        row.processed = true;
    }
    if (result == "ok") result += ": " + std::to_string(files + dirs) + " entries";
    log_.write("LIST", folder + mask, "", result, 0);
}

int TftpDir::NextNode() {
    for (auto& row : csResult) {
        if (row.processed) continue;
        const std::string target = cur_dir_ + trim_blanks(row.fpath);
        if (!hinternet->commands_in(target, {}).ok) {
            row.processed = true;
            row.accesserr = true;
            return 0;
        }
        cur_dir_ = target + "/";
        return 1;
    }
    return -1;
}

}  // namespace orb::transfer
