// The settings form's fields and the cen_ group.
#include "pricelist/screen/screen_settings.h"

#include <cmath>

#include "common/codepage.h"
#include "pricelist/screen/list_types.h"
#include "shell/settings_groups.h"

namespace orb::pricelist {

namespace {

using shell::setting_value;

std::string trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string digits_of(double n) {
    if (!(n > 0)) return "";
    return supplier_digits(std::to_string(static_cast<long long>(std::llround(n))));
}

std::string name(const char* stem, int n) {
    return stem + std::to_string(n);
}

// Where a reload's complaint goes when the context has no notifier.
struct quiet_notifier : notifier {
    msg_answer message(const std::string&, const std::string&, msg_icon, msg_buttons,
                       int) override {
        return msg_answer::ok;
    }
    void wait(const std::string&) override {}
    void wait_clear() override {}
    void status(const std::string&) override {}
    void progress(const std::string&) override {}
};

}  // namespace

std::string supplier_digits(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9' && out.size() < 6) out += c;
    }
    return out;
}

std::string list_target(std::string_view type_letter) {
    const std::string letter = upper(trimmed(type_letter));
    if (letter.empty()) return "";
    if (const list_type* t = find_list_type(letter)) return t->table;
    return letter;
}

all_list_settings current_list_settings(const shell::context& ctx) {
    all_list_settings out;
    const shell::settings_store& s = ctx.settings;
    out[0].naz = s.text("cen_naz0");
    out[0].frm = "X";
    out[0].dst = digits_of(s.number("cen_dst0"));
    for (int n = 1; n <= 4; ++n) {
        list_settings& l = out[n];
        l.naz = s.text(name("cen_naz", n));
        l.src = s.text(name("cen_src", n));
        l.plk = s.text(name("cen_plk", n));
        l.frm = s.text(name("cen_frm", n));
        l.wal = s.text(name("cen_wal", n));
        l.dst = digits_of(s.number(name("cen_dst", n)));
    }
    return out;
}

all_list_settings load_list_settings(shell::context& ctx) {
    if (const shell::settings_group* g = shell::find_group("CEN_ZEW.MEM")) {
        quiet_notifier quiet;
        // A damaged file has had its message from restore_group and leaves
        // the values as they were: the form shows those.
        static_cast<void>(
            shell::restore_group(ctx.settings, *g, ctx.cur_dir, ctx.sys_dir,
                                 ctx.note ? *ctx.note : static_cast<notifier&>(quiet)));
    }
    return current_list_settings(ctx);
}

status save_list_settings(shell::context& ctx, const all_list_settings& lists) {
    shell::settings_store& s = ctx.settings;
    auto number_of = [](const std::string& digits) {
        const std::string d = supplier_digits(digits);
        return d.empty() ? 0.0 : std::stod(d);
    };
    for (int n = 1; n <= 4; ++n) {
        const list_settings& l = lists[n];
        s.set(name("cen_naz", n), setting_value::of_text(l.naz));
        s.set(name("cen_src", n), setting_value::of_text(l.src));
        s.set(name("cen_plk", n), setting_value::of_text(l.plk));
        s.set(name("cen_frm", n), setting_value::of_text(utf8_left(upper(l.frm), 1)));
        s.set(name("cen_dst", n), setting_value::of_number(number_of(l.dst)));
        s.set(name("cen_wal", n), setting_value::of_text(utf8_left(upper(l.wal), 3)));
        s.set(name("cen_trg", n), setting_value::of_text(list_target(l.frm)));
    }
    s.set("cen_naz0", setting_value::of_text(lists[0].naz));
    s.set("cen_dst0", setting_value::of_number(number_of(lists[0].dst)));
    return shell::save_group_of(s, "cen_naz0", ctx.cur_dir, ctx.sys_dir);
}

}  // namespace orb::pricelist
