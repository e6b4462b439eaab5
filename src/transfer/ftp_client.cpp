#include "transfer/ftp_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/atomic_file.h"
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

// A request that broke after the server accepted it may have left data.
bool may_have_left_data(const request_outcome& r) {
    return r.bytes > 0 || r.code == CURLE_SEND_ERROR || r.code == CURLE_OPERATION_TIMEDOUT ||
           r.code == CURLE_PARTIAL_FILE || r.code == CURLE_ABORTED_BY_CALLBACK;
}

// Downloads remote into a fresh temporary file beside local and renames it
// into place when complete; on any failure the temporary file is removed.
bool download_to(curl_session& s, const std::string& remote, const std::string& local, bool ascii,
                 std::string& why, std::int64_t& bytes) {
    if (remote.empty() || remote.back() == '/' || !remote_path_ok(remote)) {
        why = "invalid remote name";
        return false;
    }
    if (local.empty()) {
        why = "no local name";
        return false;
    }
    const std::string tmp = temp_name_for(local);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        why = std::string("cannot write: ") + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    const request_outcome r = s.download(remote, f, ascii);
    bytes = r.bytes;
    bool ok = r.ok;
    if (!ok) why = r.error;
    if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0) {
        if (ok) why = std::string("cannot write: ") + std::strerror(errno);
        ok = false;
    }
    if (std::fclose(f) != 0 && ok) {
        why = std::string("cannot write: ") + std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), local.c_str()) != 0) {
        why = "cannot replace " + local + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// Uploads local under remote through a temporary name in the same folder.
bool upload_from(curl_session& s, const std::string& local, const std::string& remote, bool ascii,
                 std::string& why, std::int64_t& bytes) {
    const remote_parts parts = split_remote(remote);
    if (parts.name.empty() || !remote_path_ok(remote)) {
        why = "invalid remote name";
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(local, ec);
    std::FILE* in = ec ? nullptr : std::fopen(local.c_str(), "rb");
    if (!in) {
        why = "cannot read " + local;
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
        why = r.error;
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
    why = r.error;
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
    note_.message(title_refused, text, msg_icon::exclamation, msg_buttons::ok, 4000);
}

bool ftp_client::FtpGet(const std::string& remote_arg, const std::string& local_arg, int type) {
    const std::string remote = trim_blanks(remote_arg);
    const std::string local = trim_blanks(local_arg);
    if (!open_library()) {
        refuse("Brak dostępu do biblioteki WinInet.Dll...");
        log_.write("GET", remote, for_log(local), result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        close();
        refuse("Brak połączenia z serwerem: " + cfg_.host);
        log_.write("GET", remote, for_log(local), result_text(false, c.error), 0);
        return false;
    }
    hftpsession = true;
    note_.wait("Transfer pliku: " + remote + " do: " + local + "...");
    std::string why;
    std::int64_t bytes = 0;
    const bool ok = download_to(*hopen, remote, local, type == 1, why, bytes);
    close();
    note_.wait(ok ? "Gotowe..." : "Nie można pobrać wskazanego pliku...");
    log_.write("GET", remote, for_log(local), result_text(ok, why), bytes);
    return ok;
}

bool ftp_client::connect2ftp() {
    if (!open_library()) {
        refuse("Brak dostępu do biblioteki WinInet.Dll");
        connect_error_ = "library unavailable";
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        close();
        refuse("Brak dostępu do serwera: " + cfg_.host);
        connect_error_ = c.error;
        return false;
    }
    hftpsession = true;
    return true;
}

bool ftp_client::FtpPut(const std::string& local_arg, const std::string& remote_arg, int type) {
    const std::string local = trim_blanks(local_arg);
    const std::string remote = trim_blanks(remote_arg);
    if (!connect2ftp()) {
        log_.write("PUT", remote, for_log(local), result_text(false, connect_error_), 0);
        return false;
    }
    note_.wait("transfer danych, czekaj....");
    std::string why;
    std::int64_t bytes = 0;
    const bool ok = upload_from(*hopen, local, remote, type == 1, why, bytes);
    note_.wait_clear();
    if (ok)
        note_.message("", local + " transfer zakończony.", msg_icon::none, msg_buttons::ok, 2000);
    close();
    log_.write("PUT", remote, for_log(local), result_text(ok, why), bytes);
    return ok;
}

bool ftp_client::FptDelete(const std::string& remote) {
    if (!open_library()) {
        refuse("Brak dostępu do biblioteki WinInet.Dll");
        log_.write("DELETE", remote, "", result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    bool ok = false;
    std::string why = c.error;
    if (c.ok) {
        hftpsession = true;
        const remote_parts parts = split_remote(remote);
        if (parts.name.empty() || !remote_path_ok(remote)) {
            why = "invalid remote name";
        } else {
            const request_outcome d = hopen->commands_in(parts.folder, {"DELE " + parts.name});
            ok = d.ok;
            why = d.error;
        }
    }
    close();
    log_.write("DELETE", remote, "", result_text(ok, why), 0);
    return ok;
}

bool ftp_client::FtpCreateDir(const std::string& remote_dir) {
    if (!open_library()) {
        refuse("Brak dostępu do biblioteki WinInet.DLL...");
        log_.write("MKDIR", remote_dir, "", result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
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
    }
    close();
    log_.write("MKDIR", remote_dir, "", result_text(made, why), 0);
    return true;
}

bool ftp_client::connection_probe() {
    note_.wait("Nawiązywanie połączenia...");
    if (!open_library()) {
        refuse("Nie można nawiązać połączenia z internetem...");
        log_.write("PROBE", "", "", result_text(false, "library unavailable"), 0);
        return false;
    }
    const request_outcome c = hopen->login();
    if (!c.ok) {
        close();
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
