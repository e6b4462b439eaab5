// The FTP client of the system: the transfer operations the flows use to move
// one file at a time, and the connection probe they run before a scan. Each
// operation opens its own connection, logs in, does one thing, closes the
// connection and answers true or false; what it shows goes through the
// notifier, with the texts and titles the flows expect: refusals as boxes
// titled "Nic z tego..." that close after 4 s, the texts shown "without
// waiting" as the notifier's waiting text (it stays until the next one or a
// wait_clear). Every operation appends one line to the transfer log.
//
// Transfer type: 1 = text (ASCII), anything else binary.
// Remote names are relative to the login folder ("/..." absolute); they and
// the local names are trimmed of blanks by FtpGet and FtpPut.
//
// A download goes to a temporary file in the local file's folder
// (download_temp.h) and is renamed over it only when complete: a broken
// download leaves the old local file (or none) and no partial file. An upload goes to a temporary
// remote name in the target folder (the final name + ".part") and is renamed when complete; a
// server that refuses the temporary name or the rename gets the file under its final name directly,
// and a partial file left by a broken direct upload is deleted.
#pragma once

#include <memory>
#include <string>

#include "common/clock.h"
#include "common/notifier.h"
#include "transfer/curl_session.h"
#include "transfer/ftp_config.h"
#include "transfer/transfer_log.h"

namespace orb::transfer {

inline constexpr const char* title_refused = "Nic z tego...";

// Why the last operation failed: the cause in plain Polish, and whether
// the operation showed a message box of its own (its waiting texts do not
// count). The message boxes the client shows carry the cause as their
// detail ("ftp").
struct ftp_failure {
    bool failed = false;
    bool shown = false;
    std::string cause;
};

class ftp_client {
  public:
    // clock nullptr: the log uses the machine's time.
    ftp_client(ftp_config cfg, notifier& note, const clock_source* clock = nullptr);
    virtual ~ftp_client();

    // Downloads remote to local, replacing a local file of that name.
    bool FtpGet(const std::string& remote, const std::string& local, int type);
    // Uploads local under the remote name; true when stored on the server.
    bool FtpPut(const std::string& local, const std::string& remote, int type);
    // Deletes the remote file; a failed connection or deletion shows nothing.
    bool FptDelete(const std::string& remote);
    // Creates the remote directory, ignoring whether that succeeds; false only
    // when the library cannot be used.
    bool FtpCreateDir(const std::string& remote_dir);
    // The connection step of FtpPut: opens hopen and logs in (hftpsession),
    // leaving both open; reports a failure and answers false.
    bool connect2ftp();
    // Closes the connection and the library handle (no-op when closed).
    void close();

    // The probe the flows run before a scan: "Nawiązywanie połączenia...",
    // then either "Połączenie dostępne..." (true) or a refusal box (false).
    bool connection_probe();

    // The failure of the last operation (failed false after a success).
    const ftp_failure& last_failure() const { return failure_; }

    // The library handle and whether it holds a logged-in connection.
    std::unique_ptr<curl_session> hopen;
    bool hftpsession = false;

  protected:
    // A new library handle; nullptr when the library cannot be used. Tests
    // override it to stand for a machine without a working library.
    virtual std::unique_ptr<curl_session> open_session();

  private:
    bool open_library();
    void refuse(const std::string& text);
    void fail(std::string cause);

    ftp_config cfg_;
    notifier& note_;
    std::string connect_error_;  // why the last connect2ftp failed, for the log
    ftp_failure failure_;
    transfer_log log_;
};

}  // namespace orb::transfer
