// The version check before every work screen.
#include "shell/check_ver.h"

#include <filesystem>

#include "shell/settings_groups.h"

namespace orb::shell {

namespace {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string left6(const std::string& s) {
    return s.substr(0, std::min<size_t>(6, s.size()));
}

}  // namespace

bool check_ver(context& ctx) {
    const settings_group* g = find_group("VERSION.MEM");
    ctx.settings.set("ver_nr", setting_value::of_text(""));
    ctx.settings.set("ver_dat", setting_value::of_text(""));
    std::string path = group_path(*g, ctx.cur_dir, ctx.sys_dir);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (status st = ctx.settings.restore(path); !st) {
            // A damaged file counts as a missing one: the data wants verifying.
            ctx.settings.set("ver_nr", setting_value::of_text(""));
            ctx.settings.set("ver_dat", setting_value::of_text(""));
        }
    }
    std::string ver_nr = ctx.settings.text("ver_nr");
    std::string ver_dat = ctx.settings.text("ver_dat");
    if (left6(ver_nr) != left6(ap_ver)) {
        std::string text =
            "Jest to pierwsze uruchomienie nowej wersji programu. Zakres zmian wymaga "
            "weryfikacji dotychczasowych baz danych.\n"
            "Uruchom program ponownie i zacznij od opcji 'narzędzia', 'weryfikacja "
            "struktur'...\n"
            "\n"
            "Poprzednia wersja: " +
            trim(ver_nr) + " z dnia: " + ver_dat + ", aktualna: " + ap_ver +
            " z dnia: " + ap_ver_data + "\n" + "Folder podstawowy: " + ctx.sys_dir;
        ctx.note->message(std::string("NOWA WERSJA PROGRAMU ") + ap_name, text,
                          msg_icon::exclamation, msg_buttons::ok, 10000);
        return false;
    }
    if (trim(ver_nr) != ap_ver || trim(ver_dat) != ap_ver_data) {
        ctx.settings.set("ver_nr", setting_value::of_text(ap_ver));
        ctx.settings.set("ver_dat", setting_value::of_text(ap_ver_data));
        if (status st = ctx.settings.save(path, g->prefix); !st) {
            ctx.note->message("Nic z tego...", st.message(), msg_icon::exclamation, msg_buttons::ok,
                              4000);
        }
    }
    return true;
}

}  // namespace orb::shell
