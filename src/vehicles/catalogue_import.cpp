#include "vehicles/catalogue_import.h"

#include <functional>

#include "common/atomic_file.h"
#include "common/error_numbers.h"
#include "shell/settings_groups.h"
#include "vehicles/catalogue_files.h"
#include "vehicles/local_files.h"
#include "vehicles/table_replace.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

constexpr int message_ms = 4000;
constexpr int make_entries = 7;
constexpr const char* refused_title = "Nic z tego...";

void say(shell::context& ctx, const char* title, const std::string& text) {
    ctx.note->message(title, text, msg_icon::exclamation, msg_buttons::ok, message_ms);
}

// The file stamp + suffix in "import" (any case), or a "missing" stop.
std::optional<std::string> companion(shell::context& ctx, const std::string& folder,
                                     const std::string& stamp, const char* suffix,
                                     const char* what) {
    auto name = find_file(folder, stamp + suffix);
    if (!name)
        say(ctx, fetch_again_title,
            std::string("Brak plików z uzupełnieniem katalogu (") + what + ")...");
    return name;
}

step_outcome read_makes_file(shell::context& ctx, const std::string& folder,
                             const std::string& name, int& read) {
    result<std::string> bytes = read_file(folder + name);
    result<std::vector<make_entry>> makes =
        bytes ? read_makes(*bytes) : result<std::vector<make_entry>>(bytes.error());
    if (!makes) {
        say(ctx, refused_title, bad_file_text(name, makes.message(), "Marki pozostają bez zmian"));
        return step_outcome::bad_file;
    }
    read = static_cast<int>(makes->size());
    for (int n = 1; n <= make_entries && n <= read; ++n) {
        const make_entry& m = (*makes)[static_cast<size_t>(n - 1)];
        ctx.settings.set("ces_k_" + std::to_string(n), shell::setting_value::of_text(m.kod_mr));
        ctx.settings.set("ces_m_" + std::to_string(n), shell::setting_value::of_text(m.marka));
    }
    const status saved = shell::save_group_of(ctx.settings, "ces_k_1", ctx.cur_dir, ctx.sys_dir);
    if (!saved && ctx.errors)
        ctx.errors->report(
            {err::cannot_create, saved.message(), "save ces_", "import_catalogue", __LINE__});
    return step_outcome::done;
}

using appender = status (*)(std::string_view, store::table&, int64_t&);

step_outcome replace_from(shell::context& ctx, const std::string& folder, const std::string& name,
                          const char* table, const char* alias, appender append, int64_t& n) {
    result<std::string> bytes = read_file(folder + name);
    if (!bytes) {
        say(ctx, refused_title,
            bad_file_text(name, bytes.message(),
                          std::string("Tabela ") + table + " pozostaje bez zmian"));
        return step_outcome::bad_file;
    }
    const replace_result r = replace_table(
        ctx, table, alias,
        [&](store::table& t, int64_t& appended) { return append(*bytes, t, appended); });
    switch (r.outcome) {
        case replace_outcome::replaced:
            n = r.records;
            return step_outcome::done;
        case replace_outcome::in_use:
            return step_outcome::in_use;
        case replace_outcome::failed:
            break;
    }
    say(ctx, refused_title,
        bad_file_text(name, r.message, std::string("Tabela ") + table + " pozostaje bez zmian"));
    return step_outcome::bad_file;
}

}  // namespace

bool catalogue_import_report::ok() const {
    for (step_outcome s : {makes, models, versions, options})
        if (s != step_outcome::done) return false;
    return true;
}

std::string bad_file_text(const std::string& file, const std::string& detail,
                          const std::string& unchanged) {
    return "Błąd pliku " + file + ": " + detail + ". " + unchanged + "...";
}

catalogue_import_report import_catalogue(shell::context& ctx) {
    catalogue_import_report rep;
    const std::string folder = ctx.sys_dir + "import/";
    const std::vector<std::string> names = matching_files(folder, "??????????????_???.xml");
    if (names.size() != 4) {
        say(ctx, refused_title, no_catalogue_files_text);
        return rep;
    }
    rep.four_files = true;
    rep.stamp = names.back().substr(0, 14);

    auto mar = companion(ctx, folder, rep.stamp, "_mar.xml", "marki");
    if (!mar) {
        rep.makes = step_outcome::missing;
        return rep;
    }
    rep.makes = read_makes_file(ctx, folder, *mar, rep.makes_read);
    if (rep.makes != step_outcome::done) return rep;

    struct step {
        const char* suffix;
        const char* what;
        const char* table;
        const char* alias;
        appender append;
        step_outcome* outcome;
        int64_t* count;
    };
    const step steps[] = {
        {"_mod.xml", "modele", "MODELE", md_alias, append_models, &rep.models, &rep.models_n},
        {"_wer.xml", "wersje", "WERSJE", wr_alias, append_versions, &rep.versions, &rep.versions_n},
        {"_wyp.xml", "wyposażenie", "WYPOSAZ", wp_alias, append_options, &rep.options,
         &rep.options_n},
    };
    for (const step& s : steps) {
        auto name = companion(ctx, folder, rep.stamp, s.suffix, s.what);
        if (!name) {
            *s.outcome = step_outcome::missing;
            return rep;
        }
        *s.outcome = replace_from(ctx, folder, *name, s.table, s.alias, s.append, *s.count);
        if (*s.outcome == step_outcome::bad_file) return rep;
    }
    return rep;
}

}  // namespace orb::vehicles
