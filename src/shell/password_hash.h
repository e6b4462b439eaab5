// Salted password hashes: PBKDF2 with HMAC-SHA-256, a random 16-byte salt per
// password (from /dev/urandom) and many iterations. Stored form:
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
// Passwords are compared as their upper-case form, trimmed of blanks at both
// ends, as the login types them.
#pragma once

#include <string>
#include <string_view>

namespace orb::shell {

inline constexpr int password_iterations = 20000;

// The stored form for password (upper-cased and trimmed first). An empty
// password gives "" (no password set). Throws std::runtime_error only when
// no random salt can be had.
std::string hash_password(std::string_view password, int iterations = password_iterations);

// True when the hash of the upper-case, trimmed typed text matches stored.
// A stored "" or a malformed stored form never matches.
bool check_password(std::string_view stored, std::string_view typed);

// True when text has the stored form (used to check a loaded profile).
bool is_password_hash(std::string_view text);

}  // namespace orb::shell
