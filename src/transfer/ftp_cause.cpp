#include "transfer/ftp_cause.h"

#include <curl/curl.h>

namespace orb::transfer {
namespace {

std::string reply_of(const request_outcome& r) {
    return r.response > 0 ? " (odpowiedź serwera " + std::to_string(r.response) + ")" : "";
}

}  // namespace

std::string failure_cause(const request_outcome& r, const std::string& host) {
    const auto code = static_cast<CURLcode>(r.code);
    // A 530 reply is a refused login whatever the library made of it.
    if (code == CURLE_LOGIN_DENIED || r.response == 530)
        return "Serwer " + host +
               " odrzucił logowanie: sprawdź użytkownika i hasło w profilu klienta" + reply_of(r) +
               ".";
    switch (code) {
        case CURLE_URL_MALFORMAT:
            return "Nazwa serwera \"" + host + "\" w profilu klienta jest nieprawidłowa.";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Nie znaleziono serwera " + host +
                   ": nazwa nie istnieje albo komputer nie ma dostępu do sieci.";
        case CURLE_COULDNT_CONNECT:
            return "Serwer " + host + " odmówił połączenia (nikt nie odbiera na tym porcie).";
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return "Serwer " + host + " nie odpowiedział w wyznaczonym czasie.";
        case CURLE_SSL_CACERT_BADFILE:
            return "Nie można odczytać pliku certyfikatów serwera " + host +
                   " (ftp.ca_file w profilu klienta): brak pliku albo to nie jest certyfikat.";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
            return "Nie udało się nawiązać szyfrowanego połączenia (TLS) z serwerem " + host +
                   reply_of(r) + ".";
        case CURLE_PEER_FAILED_VERIFICATION:
            return "Szyfrowane połączenie (TLS) odrzucone: certyfikat serwera " + host +
                   " nie jest zaufany.";
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_PARTIAL_FILE:
            return "Połączenie z serwerem " + host + " zostało przerwane.";
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
            return "Serwer nie ma takiego pliku albo folderu lub nie daje do niego dostępu" +
                   reply_of(r) + ".";
        case CURLE_UPLOAD_FAILED:
            return "Serwer nie przyjął pliku" + reply_of(r) + ".";
        case CURLE_QUOTE_ERROR:
            return "Serwer odrzucił polecenie" + reply_of(r) + ".";
        case CURLE_REMOTE_DISK_FULL:
            return "Na serwerze zabrakło miejsca" + reply_of(r) + ".";
        case CURLE_FILESIZE_EXCEEDED:
            return "Odpowiedź serwera jest zbyt duża.";
        case CURLE_WRITE_ERROR:
            return "Nie można zapisać pobieranego pliku na dysku.";
        case CURLE_READ_ERROR:
            return "Nie można odczytać wysyłanego pliku.";
        default:
            break;
    }
    if (r.response == 550 || r.response == 450)
        return "Serwer nie ma takiego pliku albo folderu" + reply_of(r) + ".";
    std::string lib = r.error.empty() ? std::string(curl_easy_strerror(code)) : r.error;
    return "Błąd transferu: " + lib + reply_of(r) + ".";
}

}  // namespace orb::transfer
