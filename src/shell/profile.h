// The customer profile: who the customer is, who the supplier is, how to
// reach the supplier's FTP server and who may log in. Issued from a source
// file by `orb-tarif-cli profile issue`, kept in the data folder as
//   profile.json      everything but the FTP password; operator and
//                     command-line passwords only as salted hashes
//   profile_ftp.json  the FTP password as given, mode 0600 (owner only)
// and loaded once at start-up. Texts are held trimmed of blanks (passwords
// excepted) and never wider than their field. No password is ever shown,
// logged or written into a message.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orb::shell {

inline constexpr const char* profile_file = "profile.json";
inline constexpr const char* profile_ftp_file = "profile_ftp.json";

// Field widths (characters).
inline constexpr int profile_line_width =
    100;  // supplier and customer lines, host, folder, user, password
inline constexpr int login_code_width = 4;
inline constexpr int login_password_width = 6;
inline constexpr int first_name_width = 20;
inline constexpr int surname_width = 30;
inline constexpr int max_user_nr = 999999;  // six digits, never 0

// One row of tbh; a row not in use is all empty.
struct operator_account {
    std::string code;           // login code, up to 4
    std::string password_hash;  // salted hash of the upper-case password ("" = none)
    std::string first_name;     // up to 20
    std::string surname;        // up to 30
    bool empty() const {
        return code.empty() && password_hash.empty() && first_name.empty() && surname.empty();
    }
};

struct customer_profile {
    int glob_user_nr = 0;                         // 1..999999
    std::string glob_adr1, glob_adr2, glob_adr3;  // the supplier's name and address
    std::array<std::string, 4> caption;           // the customer's name and address fields
    std::string line_adr1, line_adr2, line_adr3;  // built from caption on load

    std::string glob_host;  // FTP server host
    int ftp_port = 21;
    std::string glob_fol;  // folder on the server, "" or ending in "/"
    std::string glob_usr;  // FTP user
    std::string glob_pwd;  // FTP password (from profile_ftp.json)
    bool ftp_tls = false;  // explicit TLS
    // A CA bundle or the server's own certificate that TLS verifies the
    // server against instead of the system's ("" = the system's). In memory
    // a full path; profile.json keeps it relative to the data folder when it
    // lies inside it, so a moved or restored folder still finds it.
    std::string ftp_ca_file;
    int ftp_connect_timeout = 15;  // seconds
    int ftp_stall_timeout = 30;    // seconds without data before a transfer is given up

    std::array<operator_account, 5> tbh;
    std::string command_password_hash;  // "" = none set
};

// Builds line_adr1..3 from caption: line_adr1 is the trimmed first field,
// one blank and the trimmed second field (ending in that blank when the
// second is empty); line_adr2 and line_adr3 the trimmed third and fourth.
void build_caption_lines(customer_profile& p);

// Reads a source file's text (the supplier's form, plain passwords) into a
// profile, hashing operator and command passwords. Refuses, with a message
// naming the field: invalid JSON, a customer number of 0 or out of range,
// a text wider than its field, more than 5 operators or 3/4 lines, a port
// or time-out out of range, a folder not ending in "/". ftp.ca_file is kept
// as written (the caller resolves a relative one).
result<customer_profile> profile_from_source(std::string_view json_text);

// Reads the text of a stored profile.json (hashes only, no FTP password) and
// builds the caption lines. Refuses with the reason, not naming a file:
// "niepoprawny JSON", or the field that is wrong (load_profile adds the file).
result<customer_profile> profile_from_stored(std::string_view json_text);

// Writes profile.json and profile_ftp.json (0600) into data_dir (with or
// without a trailing "/"), each atomically. A CA file inside data_dir is
// written relative to it.
status save_profile(const std::string& data_dir, const customer_profile& p);

// Loads the profile of data_dir and builds the caption lines; a relative CA
// file is taken from data_dir. A missing or
// damaged file, or a customer number of 0 or out of range, gives one clear
// message naming the file.
result<customer_profile> load_profile(const std::string& data_dir);

// The profile as "name: value" lines for `profile show`; never a password
// (it says only whether one is set).
std::string profile_show_text(const customer_profile& p);

}  // namespace orb::shell
