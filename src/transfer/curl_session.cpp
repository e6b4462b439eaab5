/*
 * Runs FTP requests over one libcurl easy handle kept for the whole session, so that a live
 * connection can serve several of them. Each request calls prepare, which resets the handle and
 * sets the common options, then adds its own options and ends in perform, which turns the result
 * into a request_outcome. The order is fixed: options set before prepare would be wiped by its
 * reset. Handle and error buffer are shared by all requests, so a session serves one thread at a
 * time.
 */
#include "transfer/curl_session.h"

#include <curl/curl.h>

#include <mutex>

#include "transfer/ftp_path.h"
#include "transfer/text_upload.h"

namespace orb::transfer {
namespace {

// libcurl may write up to CURL_ERROR_SIZE bytes into the buffer given as CURLOPT_ERRORBUFFER.
static_assert(CURL_ERROR_SIZE <= 256, "error buffer too small");

// 64 shifted by 20 bits is 67,108,864 bytes, the most to_string collects for one listing.
constexpr size_t max_listing_bytes = 64u << 20;

// Owns a libcurl string list. libcurl keeps only the pointer, so the object must live until
// perform returns; copying is off because two owners would free the list twice. No items leave
// head null.
struct curl_list {
    curl_slist* head = nullptr;
    explicit curl_list(const std::vector<std::string>& items) {
        for (const auto& s : items) head = curl_slist_append(head, s.c_str());
    }
    ~curl_list() { curl_slist_free_all(head); }
    curl_list(const curl_list&) = delete;
    curl_list& operator=(const curl_list&) = delete;
};

size_t to_string(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (body->size() + n > max_listing_bytes) return 0;  // the library then fails the request
    body->append(data, n);
    return n;
}

// Reports all data as taken. Without a write function libcurl would print what it receives to
// standard output.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Returning 0 tells libcurl the text is complete, so a read error has to become an abort or a cut
// file would pass as a full upload.
size_t read_text(char* buffer, size_t size, size_t count, void* user) {
    const long n = static_cast<text_upload_reader*>(user)->read(buffer, size * count);
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

}  // namespace

// Separates a lost, refused or unusable connection from a request the server turned down, such as
// a missing file, which gives false. A stalled transfer ends as CURLE_OPERATION_TIMEDOUT and so
// counts as a connection failure.
bool request_outcome::connection_failed() const {
    switch (static_cast<CURLcode>(code)) {
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_LOGIN_DENIED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_USE_SSL_FAILED:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
            return true;
        default:
            return false;
    }
}

// The global set-up runs once per process, with concurrent first callers waiting for it. A failure
// is remembered and not tried again.
bool curl_library_ready() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

curl_session::curl_session(ftp_config cfg) : cfg_(std::move(cfg)) {
    cfg_.host = trim_blanks(cfg_.host);
    cfg_.user = trim_blanks(cfg_.user);
    cfg_.password = trim_blanks(cfg_.password);
    // Checked once here, after the blanks are gone; perform refuses each request when the name is
    // not acceptable.
    host_ok_ = host_name_ok(split_host(cfg_.host, cfg_.port).host);
    if (!curl_library_ready()) return;
    handle_ = curl_easy_init();
}

curl_session::~curl_session() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

void curl_session::prepare(std::string_view path) {
    CURL* h = static_cast<CURL*>(handle_);
    // A reset keeps the live connection, so the next request reuses the login.
    curl_easy_reset(h);
    // Emptied so that perform can tell whether libcurl wrote a message for this request.
    errbuf_[0] = 0;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf_);
    const std::string url = ftp_url(cfg_, path);
    // libcurl copies string options, so url may go out of scope before the transfer.
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, cfg_.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, cfg_.password.c_str());
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // direct, whatever the environment says
    // Keeps libcurl from using signals for its timeouts, which matters in a program with threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "ORB_DRL");
    // Zero or negative settings fall back to 15 and 30 seconds.
    const long connect_s = cfg_.connect_timeout_s > 0 ? cfg_.connect_timeout_s : 15;
    const long stall_s = cfg_.stall_timeout_s > 0 ? cfg_.stall_timeout_s : 30;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connect_s);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stall_s);
    curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, stall_s * 1000);
    // Under 1 byte per second for stall_s seconds ends the transfer. No limit is set on the total
    // time, so a slow but moving transfer may run on.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stall_s);
    // The data connection goes to the host of the control connection, not to the address in the
    // PASV reply, which is often a private one behind address translation.
    curl_easy_setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    if (cfg_.tls) {
        // Demands TLS for both control and data connections; a server that does not offer it fails
        // the request instead of going on in plain text.
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        if (!cfg_.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, cfg_.ca_file.c_str());
    }
}

request_outcome curl_session::perform() {
    CURL* h = static_cast<CURL*>(handle_);
    request_outcome out;
    if (!host_ok_) {
        out.code = static_cast<int>(CURLE_URL_MALFORMAT);
        out.error = "invalid host name";
        return out;
    }
    const CURLcode rc = curl_easy_perform(h);
    out.code = static_cast<int>(rc);
    out.ok = rc == CURLE_OK;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.response);
    curl_off_t down = 0, up = 0;
    curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &up);
    out.bytes = static_cast<std::int64_t>(down + up);
    // The buffer holds the more exact text; the general one for the code is used when it stayed
    // empty.
    if (!out.ok) out.error = errbuf_[0] ? errbuf_ : curl_easy_strerror(rc);
    return out;
}

// An empty path and no body leave just connecting and logging in, which tests the account without
// a transfer.
request_outcome curl_session::login() {
    prepare("");
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_WRITEFUNCTION, discard);
    return perform();
}

request_outcome curl_session::download(std::string_view path, std::FILE* out, bool ascii) {
    prepare(path);
    CURL* h = static_cast<CURL*>(handle_);
    // With no write function set after the reset, libcurl writes to this FILE with fwrite. It is
    // neither flushed nor closed here.
    curl_easy_setopt(h, CURLOPT_WRITEDATA, out);
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    return perform();
}

request_outcome curl_session::upload(std::string_view path, std::FILE* in, std::int64_t size,
                                     bool ascii, const std::vector<std::string>& postquote) {
    prepare(path);
    CURL* h = static_cast<CURL*>(handle_);
    // The list and the reader are handed over as pointers, so both must stay alive until perform
    // has returned. size is used in binary mode only.
    curl_list after(postquote);
    text_upload_reader text(in);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    if (ascii) {
        // The size on the wire differs from the file's: left unknown.
        curl_easy_setopt(h, CURLOPT_READFUNCTION, read_text);
        curl_easy_setopt(h, CURLOPT_READDATA, &text);
        curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_READDATA, in);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    }
    if (after.head) curl_easy_setopt(h, CURLOPT_POSTQUOTE, after.head);
    return perform();
}

request_outcome curl_session::commands_in(std::string_view folder,
                                          const std::vector<std::string>& commands) {
    std::string path(folder);
    // The closing slash makes libcurl take the last part as a folder to enter, not as a file:
    // "dane" becomes "dane/". The commands are sent after that, so they can use names relative to
    // the folder.
    if (!path.empty() && path.back() != '/') path += '/';
    prepare(path);
    CURL* h = static_cast<CURL*>(handle_);
    curl_list after(commands);
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_WRITEFUNCTION, discard);
    if (after.head) curl_easy_setopt(h, CURLOPT_POSTQUOTE, after.head);
    return perform();
}

request_outcome curl_session::list(std::string_view folder, bool machine, std::string& body) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    prepare(path);
    CURL* h = static_cast<CURL*>(handle_);
    // Cleared first because to_string appends. After a failed request it may hold part of a
    // listing.
    body.clear();
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, to_string);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (machine) {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "MLSD");
    } else {
        // Asks for bare names (NLST), where MLSD gives facts such as type and size with each name.
        curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
    }
    return perform();
}

request_outcome curl_session::size_of(std::string_view path, std::optional<std::int64_t>& size) {
    prepare(path);
    CURL* h = static_cast<CURL*>(handle_);
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(static_cast<CURL*>(handle_), CURLOPT_WRITEFUNCTION, discard);
    request_outcome out = perform();
    // libcurl gives -1 for an unknown size. A request can therefore succeed and still leave size
    // empty, and a failed one clears any value from before.
    curl_off_t len = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    if (out.ok && len >= 0)
        size = static_cast<std::int64_t>(len);
    else
        size.reset();
    return out;
}

// The folder the server named at login. The string belongs to the handle, so a copy is returned;
// nullopt when none is known.
std::optional<std::string> curl_session::entry_path() const {
    const char* p = nullptr;
    if (curl_easy_getinfo(static_cast<CURL*>(handle_), CURLINFO_FTP_ENTRY_PATH, &p) != CURLE_OK ||
        !p)
        return std::nullopt;
    return std::string(p);
}

}  // namespace orb::transfer
