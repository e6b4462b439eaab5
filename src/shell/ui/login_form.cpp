// ask_pas: the login form and its one attempt.
#include "shell/ui/login_form.h"

#include "shell/login.h"
#include "shell/ui/ask_has.h"
#include "shell/ui/maly_form.h"

namespace orb::shell::ui {

bool ask_pas(orb::shell::context& ctx, QWidget* parent) {
    clear_login(ctx);
    ask_has form(ctx.profile, parent);
    form.exec();
    const bool ok = apply_login(ctx, ss(form.login_text()), ss(form.password_text()));
    form.forget_password();
    return ok;
}

}  // namespace orb::shell::ui
