// The causes of failed requests as the user reads them: each kind of
// failure named in plain Polish, never the library's own words alone.
#include "transfer/ftp_cause.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace orb::transfer {
namespace {

TEST(ftp_cause, names_each_kind_of_failure) {
    struct {
        CURLcode code;
        long response;
        const char* part;
    } cases[] = {
        {CURLE_LOGIN_DENIED, 530, "odrzucił logowanie"},
        {CURLE_FTP_WEIRD_PASS_REPLY, 530, "odrzucił logowanie"},  // a 530 whatever the code
        {CURLE_COULDNT_RESOLVE_HOST, 0, "Nie znaleziono serwera ftp.example.com"},
        {CURLE_COULDNT_CONNECT, 0, "odmówił połączenia"},
        {CURLE_OPERATION_TIMEDOUT, 0, "nie odpowiedział w wyznaczonym czasie"},
        {CURLE_USE_SSL_FAILED, 534, "szyfrowanego połączenia (TLS)"},
        {CURLE_PEER_FAILED_VERIFICATION, 0, "certyfikat serwera ftp.example.com nie jest zaufany"},
        {CURLE_SSL_CACERT_BADFILE, 0, "ftp.ca_file"},
        {CURLE_RECV_ERROR, 0, "zostało przerwane"},
        {CURLE_REMOTE_FILE_NOT_FOUND, 550, "nie ma takiego pliku"},
        {CURLE_QUOTE_ERROR, 550, "odrzucił polecenie (odpowiedź serwera 550)"},
        {CURLE_UPLOAD_FAILED, 553, "nie przyjął pliku"},
        {CURLE_BAD_CONTENT_ENCODING, 0, "Błąd transferu: "},
    };
    for (const auto& c : cases) {
        request_outcome r;
        r.code = static_cast<int>(c.code);
        r.response = c.response;
        r.error = "library words";
        const std::string cause = failure_cause(r, "ftp.example.com");
        EXPECT_NE(cause.find(c.part), std::string::npos) << c.code << ": " << cause;
    }
}

}  // namespace
}  // namespace orb::transfer
