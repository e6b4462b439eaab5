// The check of the command-line access password (the password prompt
// tak_nie). The installation's password is kept only as a salted hash
// (customer_profile::command_password_hash).
//
// The typed text grants access when its first characters, as many as the
// password has, equal the password, letters compared regardless of case;
// whatever follows them is ignored. Since only the hash is kept, every
// prefix of the typed text is tried. A prefix that begins or ends with a
// blank is skipped: the stored password never does (it is trimmed when
// hashed), so such a prefix cannot be the password. No password set ("")
// never grants access.
#pragma once

#include <cstddef>
#include <string_view>

namespace orb::shell {

// Typed texts longer than this are judged by their first this-many characters.
inline constexpr int command_password_max = 100;
// The length an installation's password usually has (seven characters).
inline constexpr size_t command_password_usual = 7;

bool command_access_granted(std::string_view stored_hash, std::string_view typed);

}  // namespace orb::shell
