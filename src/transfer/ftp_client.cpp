#include "transfer/ftp_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "transfer/download_temp.h"
#include "transfer/ftp_cause.h"
#include "transfer/ftp_path.h"

namespace orb::transfer {
namespace {

// The suffix of the temporary remote name an upload is written under.
constexpr const char* upload_suffix = ".part";

// The local name as the log shows it: absolute, so that a line still says
// where the file went when read from another folder.
std::string for_log(const std::string& local) {
    if (local.empty()) return local;
    std::error_code ec;
    const auto abs = std::filesystem::absolute(local, ec);
    return ec ? local : abs.lexically_normal().string();
}

std::string result_text(bool ok, const std::string& why) {
    return ok ? "ok" : "failed: " + why;
}

// A failure as the log writes it and as the user reads it.
struct failure_text {
    std::string log;
    std::string cause;
};

// A request that broke after the server accepted it may have left data.
bool may_have_left_data(const request_outcome& r) {
    return r.bytes > 0 || r.code == CURLE_SEND_ERROR || r.code == CURLE_OPERATION_TIMEDOUT ||
           r.code == CURLE_PARTIAL_FILE || r.code == CURLE_ABORTED_BY_CALLBACK;
}

// Downloads remote into a fresh temporary file in local's folder and renames
// it into place when complete; on any failure the temporary file is removed.
bool download_to(curl_session& s, const std::string& remote, const std::string& local, bool ascii,
                 failure_text& why, std::int64_t& bytes) {
    if (remote.empty() || remote.back() == '/' || !remote_path_ok(remote)) {
        why = {"invalid remote name", "Nieprawidłowa nazwa pliku na serwerze: " + remote + "."};
        return false;
    }
    if (local.empty()) {
        why = {"no local name", "Nie podano nazwy pliku lokalnego."};
        return false;
    }
    const std::string folder = std::filesystem::path(local).parent_path().string();
    auto tmp = make_download_temp(folder);
    if (!tmp) {
        why = {tmp.message(), "Nie można utworzyć pliku w folderze " +
                                  (folder.empty() ? std::string(".") : folder) + "."};
        return false;
    }
    std::FILE* f = ::fdopen(tmp->fd, "wb");
    if (!f) {
        why = {std::string("cannot write: ") + std::strerror(errno),
               "Nie można zapisać pobieranego pliku " + local + "."};
        ::close(tmp->fd);
        ::unlink(tmp->path.c_str());
        return false;
    }
    const request_outcome r = s.download(remote, f, ascii);
    bytes = r.bytes;
    bool ok = r.ok;
    if (!ok) why = {r.error, failure_cause(r, s.config().host)};
    const auto write_failed = [&] {
        why = {std::string("cannot write: ") + std::strerror(errno),
               "Nie można zapisać pobieranego pliku " + local + " (" + std::strerror(errno) + ")."};
    };
    if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0) {
        if (ok) write_failed();
        ok = false;
    }
    // Renamed while the lock is still held, so no cleanup takes the file
    // for a killed run's.
    if (ok && ::rename(tmp->path.c_str(), local.c_str()) != 0) {
        why = {"cannot replace " + local + ": " + std::strerror(errno),
               "Nie można zapisać pliku " + local + " (" + std::strerror(errno) + ")."};
        ok = false;
    }
    if (!ok) ::unlink(tmp->path.c_str());
    // The content is on disk (fsync above); closing releases the lock.
    std::fclose(f);
    return ok;
}

// Uploads local under remote through a temporary name in the same folder.
bool upload_from(curl_session& s, const std::string& local, const std::string& remote, bool ascii,
                 failure_text& why, std::int64_t& bytes) {
    const remote_parts parts = split_remote(remote);
    if (parts.name.empty() || !remote_path_ok(remote)) {
        why = {"invalid remote name", "Nieprawidłowa nazwa pliku na serwerze: " + remote + "."};
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(local, ec);
    std::FILE* in = ec ? nullptr : std::fopen(local.c_str(), "rb");
    if (!in) {
        why = {"cannot read " + local, "Nie można odczytać pliku " + local + " do wysłania (" +
                                           (ec ? ec.message() : std::strerror(errno)) + ")."};
        return false;
    }
    const std::string tmp = parts.name + upload_suffix;
    const auto file_size = static_cast<std::int64_t>(size);
    request_outcome r =
        s.upload(parts.folder + tmp, in, file_size, ascii, {"RNFR " + tmp, "RNTO " + parts.name});
    bytes = r.bytes;
    if (r.ok) {
        std::fclose(in);
        return true;
    }
    // The server took the file but refused the rename, or refused the
    // temporary name itself: store it under the final name directly.
    const bool renamed_refused = r.code == CURLE_QUOTE_ERROR;
    const bool name_refused = r.code == CURLE_UPLOAD_FAILED && r.bytes == 0;
    if (!renamed_refused && !name_refused) {
        why = {r.error, failure_cause(r, s.config().host)};
        if (may_have_left_data(r)) s.commands_in(parts.folder, {"*DELE " + tmp});
        std::fclose(in);
        return false;
    }
    std::rewind(in);
    std::vector<std::string> after;
    if (renamed_refused) after.push_back("*DELE " + tmp);
    r = s.upload(remote, in, file_size, ascii, after);
    std::fclose(in);
    bytes = r.bytes;
    if (r.ok) return true;
    why = {r.error, failure_cause(r, s.config().host)};
    if (r.code != CURLE_UPLOAD_FAILED && may_have_left_data(r))
        s.commands_in(parts.folder, {"*DELE " + parts.name});
    return false;
}

}  // namespace

ftp_client::ftp_client(ftp_config cfg, notifier& note, const clock_source* clock)
    : cfg_(std::move(cfg)), note_(note), log_(cfg_.data_dir, clock, trim_blanks(cfg_.password)) {
    cfg_.host = trim_blanks(cfg_.host);
}

ftp_client::~ftp_client() {
    close();
}

std::unique_ptr<curl_session> ftp_client::open_session() {
    auto s = std::make_unique<curl_session>(cfg_);
    if (!s->ok()) return nullptr;
    return s;
}

bool ftp_client::open_library() {
    close();
    hopen = open_session();
    return hopen != nullptr;
}

void ftp_client::close() {
    hftpsession = false;
    hopen.reset();  // closing the handle logs out and closes the connection
}

void ftp_client::refuse(const std::string& text) {
    failure_.shown = true;
    note_.message_detail(title_refused, text, {"ftp", failure_.cause}, msg_icon::exclamation,
                         msg_buttons::ok, 4000);
}

void ftp_client::fail(std::string cause) {
    failure_.failed = true;
    failure_.cause = std::move(cause);
}

bool ftp_client::FtpGet(const std::string& remote_arg, const std::string& local_arg, int type) {
    failure_ = {};
    const std::string remote = trim_blanks(remote_arg);
    const std::string local = trim_blanks(local_arg);
    if (!open_library()) {
        fail(cause_library);
        refuse("Brak dostępu do biblioteki WinInet.Dll...");
        log_.write("GET", remote, for_log(local), result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        close();
        fail(failure_cause(c, cfg_.host));
        refuse("Brak połączenia z serwerem: " + cfg_.host);
        log_.write("GET", remote, for_log(local), result_text(false, c.error), 0);
        return false;
    }
    hftpsession = true;
    note_.wait("Transfer pliku: " + remote + " do: " + local + "...");
    failure_text why;
    std::int64_t bytes = 0;
    const bool ok = download_to(*hopen, remote, local, type == 1, why, bytes);
    close();
    if (!ok) fail(why.cause);
    note_.wait(ok ? "Gotowe..." : "Nie można pobrać wskazanego pliku...");
    log_.write("GET", remote, for_log(local), result_text(ok, why.log), bytes);
    return ok;
}

bool ftp_client::connect2ftp() {
    if (!open_library()) {
        fail(cause_library);
        refuse("Brak dostępu do biblioteki WinInet.Dll");
        connect_error_ = "library unavailable";
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        close();
        fail(failure_cause(c, cfg_.host));
        refuse("Brak dostępu do serwera: " + cfg_.host);
        connect_error_ = c.error;
        return false;
    }
    hftpsession = true;
    return true;
}

bool ftp_client::FtpPut(const std::string& local_arg, const std::string& remote_arg, int type) {
    failure_ = {};
    const std::string local = trim_blanks(local_arg);
    const std::string remote = trim_blanks(remote_arg);
    if (!connect2ftp()) {
        log_.write("PUT", remote, for_log(local), result_text(false, connect_error_), 0);
        return false;
    }
    note_.wait("transfer danych, czekaj....");
    failure_text why;
    std::int64_t bytes = 0;
    const bool ok = upload_from(*hopen, local, remote, type == 1, why, bytes);
    note_.wait_clear();
    if (ok)
        note_.message("", local + " transfer zakończony.", msg_icon::none, msg_buttons::ok, 2000);
    else
        fail(why.cause);
    close();
    log_.write("PUT", remote, for_log(local), result_text(ok, why.log), bytes);
    return ok;
}

bool ftp_client::FptDelete(const std::string& remote) {
    failure_ = {};
    if (!open_library()) {
        fail(cause_library);
        refuse("Brak dostępu do biblioteki WinInet.Dll");
        log_.write("DELETE", remote, "", result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    bool ok = false;
    std::string why = c.error;
    if (!c.ok) fail(failure_cause(c, cfg_.host));
    if (c.ok) {
        hftpsession = true;
        const remote_parts parts = split_remote(remote);
        if (parts.name.empty() || !remote_path_ok(remote)) {
            why = "invalid remote name";
            fail("Nieprawidłowa nazwa pliku na serwerze: " + remote + ".");
        } else {
            const request_outcome d = hopen->commands_in(parts.folder, {"DELE " + parts.name});
            ok = d.ok;
            why = d.error;
            if (!ok) fail(failure_cause(d, cfg_.host));
        }
    }
    close();
    log_.write("DELETE", remote, "", result_text(ok, why), 0);
    return ok;
}

bool ftp_client::FtpCreateDir(const std::string& remote_dir) {
    failure_ = {};
    if (!open_library()) {
        fail(cause_library);
        refuse("Brak dostępu do biblioteki WinInet.DLL...");
        log_.write("MKDIR", remote_dir, "", result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        fail(failure_cause(c, cfg_.host));
        refuse("Brak dostępu do serwera FTP...");
        close();
        log_.write("MKDIR", remote_dir, "", result_text(false, c.error), 0);
        return true;
    }
    hftpsession = true;
    std::string dir = remote_dir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const remote_parts parts = split_remote(dir);
    std::string why = "invalid remote name";
    bool made = false;
    if (!parts.name.empty() && remote_path_ok(dir)) {
        const request_outcome m = hopen->commands_in(parts.folder, {"MKD " + parts.name});
        made = m.ok;
        why = m.error;
        if (!made) fail(failure_cause(m, cfg_.host));
    } else {
        fail("Nieprawidłowa nazwa folderu na serwerze: " + remote_dir + ".");
    }
    close();
    log_.write("MKDIR", remote_dir, "", result_text(made, why), 0);
    return true;
}

bool ftp_client::connection_probe() {
    failure_ = {};
    note_.wait("Nawiązywanie połączenia...");
    if (!open_library()) {
        fail(cause_library);
        refuse("Nie można nawiązać połączenia z internetem...");
        log_.write("PROBE", "", "", result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        close();
        fail(failure_cause(c, cfg_.host));
        refuse("Nie można nawiązać połączenia z serwerem...");
        log_.write("PROBE", "", "", result_text(false, c.error), 0);
        return false;
    }
    hftpsession = true;
    note_.wait("Połączenie dostępne...");
    close();
    log_.write("PROBE", "", "", "ok", 0);
    return true;
}

}  // namespace orb::transfer
