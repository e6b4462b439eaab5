// Prefix test of the typed command-line password against its stored hash.
#include "shell/command_access.h"

#include "common/codepage.h"
#include "shell/password_hash.h"

namespace orb::shell {

bool command_access_granted(std::string_view stored_hash, std::string_view typed) {
    if (stored_hash.empty() || !is_password_hash(stored_hash)) return false;
    const std::string text = utf8_left(typed, command_password_max);
    const size_t chars = utf8_length(text);
    auto matches = [&](size_t n) {
        const std::string prefix = utf8_left(text, n);
        if (prefix.front() == ' ' || prefix.back() == ' ') return false;
        return check_password(stored_hash, prefix);
    };
    // Each try costs a full hash; the usual length goes first, so the right
    // password is accepted at once.
    if (chars >= command_password_usual && matches(command_password_usual)) return true;
    for (size_t n = 1; n <= chars; ++n) {
        if (n != command_password_usual && matches(n)) return true;
    }
    return false;
}

}  // namespace orb::shell
