// The operator login's checks against the five accounts of the customer
// profile (tbh). The login form only collects the typed code and password;
// these functions decide who is logged in.
//
// Codes compare trimmed and exact: the form delivers upper case, so a code
// stored with lower-case letters never matches. Passwords compare through
// their salted hash (check_password); an account without a password never
// matches, so an empty row never logs anybody in. The typed password is
// never kept.
#pragma once

#include <string>
#include <string_view>

#include "shell/context.h"
#include "shell/profile.h"

namespace orb::shell {

// What the form's name label shows for a typed login code: "???", or, when
// the trimmed code equals the trimmed code of an account (the first such
// account), its trimmed first name, a blank and its trimmed surname.
std::string login_name_label(const customer_profile& p, std::string_view typed_code);

// The first account, in account order, whose trimmed code equals the trimmed
// typed code and whose password matches; nullptr when none does. An empty
// typed code matches nothing.
const operator_account* find_login(const customer_profile& p, std::string_view typed_code,
                                   std::string_view typed_password);

// Sets glob_log, glob_im and glob_naz (trimmed) from the matching account,
// or leaves them empty; true when an operator is logged in afterwards.
bool apply_login(context& ctx, std::string_view typed_code, std::string_view typed_password);

// Clears glob_log, glob_im and glob_naz: nobody is logged in.
void clear_login(context& ctx);

}  // namespace orb::shell
