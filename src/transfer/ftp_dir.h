// The directory scanner: lists the entries of one server folder whose bare
// names match a mask ("?" one character, "*" any run) into its listing
// csResult, one row per entry in the server's order. The scanner keeps one
// login for its whole life; the transfer operations open their own logins
// meanwhile, so the server sees two at once.
//
// Construction fails (make answers nullptr, and the cause in plain Polish
// when asked) when the connection cannot be made; nothing is shown then. A
// folder that does not exist, a listing the server refuses or one that
// breaks off (a time-out, a dropped line) leaves csResult empty and marks
// the scan failed, with its cause: a failed listing is never taken for an
// empty folder. A mask that matches nothing leaves csResult empty. A
// matching subdirectory is a row with isfile false; it is not entered, so a
// scan is one level deep. Names with a path separator, "..", or control
// characters never reach csResult.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "transfer/curl_session.h"
#include "transfer/ftp_config.h"
#include "transfer/transfer_log.h"

namespace orb::transfer {

// One row of csResult.
struct cs_result_row {
    std::string fpath;          // the bare name as listed
    int fileattr = 0;           // 16 for a directory, 128 for a plain file
    int filecount = 0;          // plain files in the listing (the same on every row)
    int dircount = 0;           // directories in the listing (the same on every row)
    std::int64_t filesize = 0;  // bytes (0 when the server gave no size)
    bool isfile = false;
    bool processed = false;  // true on every row once a listing is complete
    bool accesserr = false;  // true for a directory that could not be entered
};

inline constexpr int attr_directory = 16;
inline constexpr int attr_normal = 128;

class TftpDir {
  public:
    // Connects and logs in; nullptr when that fails. folder is relative to
    // the login folder and ends with "/" ("" = the login folder); mask ""
    // lists every name.
    static std::unique_ptr<TftpDir> make(const ftp_config& cfg, std::string folder,
                                         std::string mask = "*.*",
                                         const clock_source* clock = nullptr,
                                         std::string* cause = nullptr);
    ~TftpDir();

    // Empties csResult and fills it with the listing of folder + mask.
    void ScanFiles();
    // Appends the listing of the current directory + folder + mask.
    void EnumFiles();
    // Enters the first directory row not yet processed: 1 entered, 0 failed
    // (the row is marked processed and accesserr), -1 none left.
    int NextNode();

    // Whether the last ScanFiles (or EnumFiles) failed, and why in plain
    // Polish ("" when it did not).
    bool failed() const { return !cause_.empty(); }
    const std::string& failure_cause() const { return cause_; }

    std::string my_fol;
    std::string plk_typ;
    std::vector<cs_result_row> csResult;
    // The library handle and whether it holds a logged-in connection.
    std::unique_ptr<curl_session> hinternet;
    bool hconnect = false;

  private:
    TftpDir(const ftp_config& cfg, const clock_source* clock);
    // The current remote directory relative to the login folder, or
    // "#error#" when the server did not tell where the login put us.
    std::string GetCurrentDir() const;
    // Fills rows from a bare-name listing, asking the server per name;
    // false (rows emptied) when the connection fails on the way.
    bool add_from_names(const std::string& folder, const std::vector<std::string>& names,
                        std::vector<cs_result_row>& rows);

    std::string cur_dir_;  // "" = the login folder, else ending in "/"
    std::string host_;
    std::string cause_;  // why the listing failed; "" when it did not
    transfer_log log_;
};

}  // namespace orb::transfer
