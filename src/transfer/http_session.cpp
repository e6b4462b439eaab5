#include "transfer/http_session.h"

#include <curl/curl.h>

#include "transfer/curl_session.h"

namespace orb::transfer {
namespace {

constexpr size_t max_body_bytes = 4u << 20;

struct body_sink {
    std::string* body;
    bool too_big = false;
};

size_t to_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<body_sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > max_body_bytes) {
        sink->too_big = true;
        return 0;  // the library then fails the request
    }
    sink->body->append(data, n);
    return n;
}

// One part of a parsed address; "" when it has none.
std::string part(CURLU* u, CURLUPart which) {
    char* p = nullptr;
    if (curl_url_get(u, which, &p, 0) != CURLUE_OK || !p) return {};
    std::string s(p);
    curl_free(p);
    return s;
}

std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string http_base(std::string_view base, std::string* why) {
    auto refuse = [why](const char* text) {
        if (why) *why = text;
        return std::string();
    };
    const std::string text = trimmed(base);
    if (text.empty()) return refuse("nie podano adresu serwera");
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return refuse("adres serwera zawiera odstęp lub znak sterujący");
    }
    CURLU* u = curl_url();
    if (!u) return refuse("biblioteka transferu nie rozbiera adresów");
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        curl_url_cleanup(u);
        return refuse("adres serwera nie jest adresem internetowym");
    }
    const std::string scheme = part(u, CURLUPART_SCHEME);
    const std::string host = part(u, CURLUPART_HOST);
    const std::string path = part(u, CURLUPART_PATH);
    const bool extra = !part(u, CURLUPART_USER).empty() || !part(u, CURLUPART_PASSWORD).empty() ||
                       !part(u, CURLUPART_OPTIONS).empty() || !part(u, CURLUPART_QUERY).empty() ||
                       !part(u, CURLUPART_FRAGMENT).empty();
    const std::string port = part(u, CURLUPART_PORT);
    curl_url_cleanup(u);
    if (scheme != "http" && scheme != "https")
        return refuse("adres serwera nie zaczyna się od http:// ani https://");
    if (host.empty()) return refuse("adres serwera nie wskazuje komputera");
    if (extra || (!path.empty() && path != "/"))
        return refuse("adres serwera może zawierać tylko protokół, nazwę komputera i port");
    out = scheme + "://" + host;
    if (!port.empty()) out += ":" + port;
    return out;
}

http_session::http_session(std::string base, std::string ca_file)
    : base_(http_base(base, &why_)), ca_file_(std::move(ca_file)) {
    if (!curl_library_ready()) return;
    handle_ = curl_easy_init();
}

http_session::~http_session() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

http_outcome http_session::get(std::string_view path, int watch_ms) {
    http_outcome out;
    out.url = base_ + std::string(path);
    if (base_.empty()) {
        out.result = http_result::bad_base;
        out.error = why_;
        return out;
    }
    if (!handle_) {
        out.error = "biblioteka transferu jest niedostępna";
        return out;
    }
    CURL* h = static_cast<CURL*>(handle_);
    // A reset keeps the live connection for the next request.
    curl_easy_reset(h);
    errbuf_[0] = 0;
    body_sink sink{&out.body};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf_);
    curl_easy_setopt(h, CURLOPT_URL, out.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // direct, whatever the environment says
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "ORB_DRL");
    const long watch = watch_ms > 0 ? watch_ms : 4000;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, watch);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, watch);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, to_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (!ca_file_.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca_file_.c_str());

    const CURLcode rc = curl_easy_perform(h);
    long connects = 0;
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
    connections_ += connects;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.status);
    if (rc == CURLE_OK) {
        if (out.status == 200) {
            out.result = http_result::loaded;
        } else {
            out.result = http_result::not_found;
            out.body.clear();
        }
        return out;
    }
    out.body.clear();
    out.error = errbuf_[0] ? errbuf_ : curl_easy_strerror(rc);
    if (sink.too_big) {
        out.result = http_result::too_big;
        out.error = "dokument jest większy niż 4 MiB";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        out.result = http_result::timed_out;
    } else {
        out.result = http_result::unreachable;
    }
    return out;
}

}  // namespace orb::transfer
