// Matching typed login data against the operator accounts.
#include "shell/login.h"

#include "shell/password_hash.h"

namespace orb::shell {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string login_name_label(const customer_profile& p, std::string_view typed_code) {
    const std::string_view code = trim(typed_code);
    for (const auto& a : p.tbh) {
        if (trim(a.code) == code)
            return std::string(trim(a.first_name)) + " " + std::string(trim(a.surname));
    }
    return "???";
}

const operator_account* find_login(const customer_profile& p, std::string_view typed_code,
                                   std::string_view typed_password) {
    const std::string_view code = trim(typed_code);
    if (code.empty()) return nullptr;
    for (const auto& a : p.tbh) {
        if (trim(a.code) == code && check_password(a.password_hash, typed_password)) return &a;
    }
    return nullptr;
}

bool apply_login(context& ctx, std::string_view typed_code, std::string_view typed_password) {
    clear_login(ctx);
    const operator_account* a = find_login(ctx.profile, typed_code, typed_password);
    if (!a) return false;
    ctx.glob_log = std::string(trim(a->code));
    ctx.glob_im = std::string(trim(a->first_name));
    ctx.glob_naz = std::string(trim(a->surname));
    return !ctx.glob_log.empty();
}

void clear_login(context& ctx) {
    ctx.glob_log.clear();
    ctx.glob_im.clear();
    ctx.glob_naz.clear();
}

}  // namespace orb::shell
