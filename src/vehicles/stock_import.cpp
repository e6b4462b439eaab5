#include "vehicles/stock_import.h"

#include "common/atomic_file.h"
#include "vehicles/catalogue_files.h"
#include "vehicles/local_files.h"
#include "vehicles/table_replace.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

constexpr int message_ms = 4000;
constexpr const char* unchanged = "Lista pojazdów pozostaje bez zmian";

std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

stock_import_report import_stock(shell::context& ctx) {
    stock_import_report rep;
    const std::string folder = ctx.sys_dir + "import/";
    const auto say = [&](const char* title, const std::string& text) {
        ctx.note->message(title, text, msg_icon::exclamation, msg_buttons::ok, message_ms);
    };
    const std::vector<std::string> names = matching_files(folder, "??????????????_CARS.*");
    if (names.empty()) {
        rep.outcome = step_outcome::missing;
        say("Nic z tego...", no_catalogue_files_text);
        stock_table(ctx);
        return rep;
    }
    auto xml = find_file(folder, stem_of(names.back()) + ".XML");
    if (!xml) {
        rep.outcome = step_outcome::missing;
        say(fetch_again_title, no_catalogue_files_text);
        stock_table(ctx);
        return rep;
    }
    rep.file = *xml;
    result<std::string> bytes = read_file(folder + *xml);
    if (!bytes) {
        rep.outcome = step_outcome::bad_file;
        say("Nic z tego...", bad_file_text(*xml, bytes.message(), unchanged));
        stock_table(ctx);
        return rep;
    }
    const replace_result r = replace_table(
        ctx, "POJAZDY", pjk_alias,
        [&](store::table& t, int64_t& appended) { return append_stock(*bytes, t, appended); });
    switch (r.outcome) {
        case replace_outcome::replaced:
            rep.outcome = step_outcome::done;
            rep.vehicles = r.records;
            break;
        case replace_outcome::in_use:
            rep.outcome = step_outcome::in_use;
            break;
        case replace_outcome::failed:
            rep.outcome = step_outcome::bad_file;
            say("Nic z tego...", bad_file_text(*xml, r.message, unchanged));
            break;
    }
    return rep;
}

}  // namespace orb::vehicles
