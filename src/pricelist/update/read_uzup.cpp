#include "pricelist/update/read_uzup.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "orders/bad_files.h"
#include "pricelist/import/import_pair.h"
#include "pricelist/screen/work_table.h"
#include "pricelist/update/dbf_field_value.h"
#include "shell/settings_groups.h"
#include "store/bulk_merge.h"
#include "store/field_codec.h"
#include "store/key_expr.h"

namespace orb::pricelist {

namespace {

constexpr int message_ms = 4000;
constexpr const char* update_kind = "aktualizacja katalogu";
constexpr size_t companion_line_max = 50;

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

std::optional<size_t> field_index(const std::vector<formats::dbf_field>& fields,
                                  std::string_view name) {
    const std::string want = upper(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (upper(fields[i].name) == want) return i;
    return std::nullopt;
}

// A field copied from the update record into the item.
struct copied_field {
    size_t from;                 // position in the update record
    const store::field_def* to;  // field of the basic list
};

// The index of an update record as the basic list stores it, or nullopt
// when it is 0 or does not fit the list's INDEKS field.
std::optional<double> usable_indeks(const formats::dbf_value& v, const store::field_def& f) {
    const double x = std::round(dbf_number(v));
    if (x == 0) return std::nullopt;
    const double limit = std::pow(10.0, f.width);
    if (x >= limit || x <= -limit / 10) return std::nullopt;
    return x;
}

}  // namespace

result<std::vector<std::string>> parse_companion(std::string_view bytes) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos <= bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos || line.size() > companion_line_max)
            return status::failure("Plik opisu uzupełnienia nie jest plikiem tekstowym");
        std::string name = trimmed(decode(line, codepage::cp1250));
        if (!name.empty()) names.push_back(upper(name));
        pos = end + 1;
    }
    return names;
}

status merge_update(store::table& ceny, formats::dbf_reader& update,
                    const std::vector<std::string>& fields, update_counts& counts, int batch) {
    const auto& src = update.header().fields;
    const auto ix_indeks = field_index(src, "INDEKS");
    const auto ix_kod = field_index(src, "KOD_PROD");
    if (!ix_indeks || !ix_kod)
        return status::failure("Tabela " + update.header().path + " nie ma pól INDEKS i KOD_PROD");
    const store::table_def& def = ceny.def();
    const store::field_def* indeks_def = def.field("INDEKS");
    if (!indeks_def || def.tags.size() < 3 || !def.field("CENA") || !def.field("CENAS"))
        return status::failure("Tabela " + def.name + " nie ma struktury cennika podstawowego");
    auto key = store::key_expr::parse(def.tags[2].expr, def);
    if (!key) return key.error();
    size_t indeks_pos = 0;
    std::vector<store::value> key_values;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        key_values.push_back(store::blank_value(def.fields[i]));
        if (&def.fields[i] == indeks_def) indeks_pos = i;
    }

    // INDEKS is the key and CENA is set from CENAS after the copy, so
    // neither is copied on its own.
    std::vector<copied_field> copied;
    std::optional<size_t> copied_cenas;
    for (const std::string& name : fields) {
        const auto from = field_index(src, name);
        const store::field_def* to = def.field(name);
        if (!from || !to || to->name == "INDEKS" || to->name == "CENA") continue;
        bool twice = false;
        for (const auto& c : copied) twice = twice || c.to == to;
        if (twice) continue;
        if (to->name == "CENAS") copied_cenas = copied.size();
        copied.push_back({*from, to});
    }

    store::merge_spec spec;
    spec.table = def.name;
    spec.tag = 3;
    spec.key_length = static_cast<size_t>(key->width());
    for (const auto& c : copied) spec.written.push_back(c.to->name);
    spec.written.push_back("CENA");
    spec.on_insert = {"INDEKS"};
    // Without a new cenas, cena takes the one the item holds (0 for a new one).
    if (!copied_cenas) {
        spec.old_from = "CENAS";
        spec.old_into = "CENA";
    }
    spec.batch = static_cast<size_t>(std::max(1, batch));
    store::database& db = ceny.db();
    auto merge = store::bulk_merge::start(db, spec, update.record_count());
    if (!merge) {
        counts.engine_failed = true;
        return status::failure("Nie można zapisać tabeli " + def.name);
    }

    bool conversion_reported = false;
    formats::dbf_record rec;
    std::vector<store::value> values(spec.written.size());
    const std::vector<store::value> no_values;
    std::vector<store::value> inserted(1);
    status outcome = status::success();
    while (update.next(rec)) {
        ++counts.read;
        if (rec.deleted || rec.values.size() < src.size()) {
            ++counts.skipped;
            continue;
        }
        const auto indeks = usable_indeks(rec.values[*ix_indeks], *indeks_def);
        if (!indeks || trimmed(dbf_text(rec.values[*ix_kod])).empty()) {
            ++counts.skipped;
            continue;
        }
        bool converted = true;
        for (size_t i = 0; i < copied.size() && converted; ++i) {
            auto v = dbf_field_value(rec.values[copied[i].from], *copied[i].to);
            if (!v) {
                // Reported once: a table with a wrongly typed field would
                // otherwise report every one of its records.
                if (!conversion_reported)
                    db.errors().report({err::numeric_overflow, v.message(), "read_uzup",
                                        "merge_update", __LINE__});
                conversion_reported = true;
                converted = false;
                break;
            }
            values[i] = std::move(*v);
        }
        if (!converted) {
            ++counts.skipped;
            continue;
        }
        values.back() = copied_cenas ? values[*copied_cenas] : store::value(0.0);
        key_values[indeks_pos] = *indeks;
        inserted[0] = *indeks;
        switch (merge->merge(key->eval(key_values), values, inserted)) {
            case store::merge_outcome::added:
                ++counts.added;
                break;
            case store::merge_outcome::changed:
            case store::merge_outcome::unchanged:
                ++counts.updated;
                break;
            case store::merge_outcome::failed:
                ++counts.skipped;  // reported by the engine
                break;
            case store::merge_outcome::ended:
                counts.engine_failed = true;
                outcome = status::failure("Przerwano zapis tabeli " + def.name);
                break;
        }
        if (!outcome) break;
    }
    if (!merge->finish() && outcome) {
        counts.engine_failed = true;
        outcome = status::failure("Przerwano zapis tabeli " + def.name);
    }
    if (outcome && !update.error()) outcome = update.error();
    return outcome;
}

bool read_uzup(orb::shell::context& ctx) {
    notifier& note = *ctx.note;
    const std::string folder = ctx.sys_dir + "import";
    const auto pair = newest_pair(folder, "??????????????_INFO.*");
    if (!pair) {
        note.message("Nic z tego...", "Brak plików z uzupełnieniem katalogu...",
                     msg_icon::exclamation, msg_buttons::ok, message_ms);
        return false;
    }
    std::optional<std::vector<std::string>> fields;
    if (!pair->dbf.empty() && !pair->drl.empty()) {
        auto bytes = read_file(pair->drl);
        if (bytes) {
            auto names = parse_companion(*bytes);
            if (names) fields = std::move(*names);
        }
    }
    if (!fields) {
        note.message("Wykonaj transfer ponownie...",
                     "Brak wszystkich plików z uzupełnieniem katalogu...", msg_icon::exclamation,
                     msg_buttons::ok, message_ms);
        return false;
    }
    auto reader = formats::dbf_reader::open(pair->dbf);
    if (!reader || !field_index((*reader)->header().fields, "INDEKS") ||
        !field_index((*reader)->header().fields, "KOD_PROD")) {
        // Not an update table: the pair is set aside, so the next import
        // reads the set before it.
        const std::string why =
            reader ? "Tabela " + pair->dbf + " nie ma pól INDEKS i KOD_PROD" : reader.message();
        orders::set_aside(ctx, {pair->dbf, pair->drl}, update_kind, why,
                          "Błąd otwarcia pliku źródłowego...");
        return false;
    }
    work_table ceny(ctx, "CENY_XX", "UZP_CEN");
    if (!ceny.get()) return false;
    update_counts counts;
    status st = merge_update(*ceny.get(), **reader, *fields, counts);
    if (!st) {
        // The engine reports its own failures; an update that breaks off is
        // the supplier's file, not damage to the list: it is set aside (what
        // was read of it stays written).
        if (!counts.engine_failed)
            orders::set_aside(ctx, {pair->dbf, pair->drl}, update_kind, st.message());
        return false;
    }
    // The whole update has been read: its stamp is the one last read in.
    ctx.settings.set("akt_uzup", shell::setting_value::of_text(utf8_left(pair->stem, 14)));
    status saved = shell::save_group_of(ctx.settings, "akt_uzup", ctx.cur_dir, ctx.sys_dir);
    if (!saved && ctx.errors)
        ctx.errors->report({err::cannot_create, saved.message(), "save akt_u", "read_uzup", 0});
    return true;
}

}  // namespace orb::pricelist
