// Issuing a customer profile into a data folder, as `orb-tarif-cli profile
// issue` and `setup` do. A profile that is issued must let somebody work:
// it names the supplier's FTP server and at least one operator with a
// password. An existing profile of the same customer is replaced; one of
// another customer (or one that cannot be read, so nobody can tell whose it
// is) only when the caller says so. Whatever is replaced is kept beside the
// new one as a dated copy, profile.YYYYMMDDhhmmss.json and
// profile_ftp.YYYYMMDDhhmmss.json (owner only), so a mistaken issue can be
// undone by hand.
#pragma once

#include <string>

#include "common/clock.h"
#include "common/result.h"
#include "shell/profile.h"

namespace orb::shell {

// The text the desktop program and the command line show for a data folder
// without a profile: what is missing and how an administrator issues one.
std::string no_profile_text(const std::string& data_dir);

// Refuses a profile nobody could work with: no FTP server, or no operator
// with a password. The message names what is missing.
status check_issuable(const customer_profile& p);

struct issue_outcome {
    std::string kept_copy;  // the dated copy of the replaced profile, "" when none was there
};

// Writes p into data_dir (with or without a trailing "/") after
// check_issuable. An existing profile of another customer, or a damaged
// one, is refused (its customer named) unless replace_other; a profile
// replaced is first copied aside under now's date and time. A refusal or a
// failed write leaves the folder's profile as it was.
result<issue_outcome> issue_profile(const std::string& data_dir, const customer_profile& p,
                                    bool replace_other, const date_time& now);

}  // namespace orb::shell
