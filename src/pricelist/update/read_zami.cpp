#include "pricelist/update/read_zami.h"

#include <optional>

#include "common/codepage.h"
#include "orders/bad_files.h"
#include "pricelist/import/import_pair.h"
#include "pricelist/screen/work_table.h"
#include "pricelist/update/dbf_field_value.h"

namespace orb::pricelist {

namespace {

constexpr size_t code_width = 20;
constexpr const char* zami_kind = "zamienniki";

std::optional<size_t> field_index(const std::vector<formats::dbf_field>& fields,
                                  std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (upper(fields[i].name) == name) return i;
    return std::nullopt;
}

// A code trimmed and padded with blanks (or cut) to the width of ZAMIEN.
std::string code_of(const formats::dbf_record& r, std::optional<size_t> i) {
    std::string t = i && *i < r.values.size() ? dbf_text(r.values[*i]) : std::string();
    const auto b = t.find_first_not_of(' ');
    t = b == std::string::npos ? std::string() : t.substr(b);
    return utf8_pad(utf8_left(t, code_width), code_width);
}

}  // namespace

status merge_zami(store::table& zamien, formats::dbf_reader& zami, zami_counts& counts, int batch) {
    const auto& src = zami.header().fields;
    const auto ix_kod = field_index(src, "KOD_PROD");
    const auto ix_zam = field_index(src, "KOD_PROD_Z");
    if (!ix_kod || !ix_zam)
        return status::failure("Tabela " + zami.header().path +
                               " nie ma pól KOD_PROD i KOD_PROD_Z");
    if (!zamien.set_order(1)) return status::failure("Brak znacznika indeksu tabeli ZAMIEN");
    store::database& db = zamien.db();
    db.begin();
    int in_batch = 0;
    status outcome = status::success();
    formats::dbf_record rec;
    while (zami.next(rec)) {
        if (rec.deleted) continue;
        ++counts.read;
        const std::string kod = code_of(rec, ix_kod);
        const std::string zam = code_of(rec, ix_zam);
        if (zamien.seek(kod + zam)) {
            ++counts.present;
            continue;
        }
        if (!zamien.append({{"KOD_PROD", kod}, {"KOD_PROD_Z", zam}})) {
            outcome = status::failure("Nie dodano zamiennika " + kod + " w tabeli ZAMIEN");
            break;
        }
        ++counts.added;
        if (++in_batch >= batch) {
            db.commit();
            db.begin();
            in_batch = 0;
        }
    }
    db.commit();
    if (outcome && !zami.error()) outcome = zami.error();
    return outcome;
}

bool read_zami(orb::shell::context& ctx) {
    const auto pair = newest_pair(ctx.sys_dir + "import", "??????????????_ZAMI.*");
    if (!pair || pair->dbf.empty() || pair->drl.empty()) return false;
    auto reader = formats::dbf_reader::open(pair->dbf);
    if (!reader || !field_index((*reader)->header().fields, "KOD_PROD") ||
        !field_index((*reader)->header().fields, "KOD_PROD_Z")) {
        const std::string why =
            reader ? "Tabela " + pair->dbf + " nie ma pól KOD_PROD i KOD_PROD_Z" : reader.message();
        orders::set_aside(ctx, {pair->dbf, pair->drl}, zami_kind, why,
                          "Błąd otwarcia pliku źródłowego...");
        return false;
    }
    work_table zamien(ctx, "ZAMIEN", "ZMM_UZP");
    if (!zamien.get()) return false;
    zami_counts counts;
    status st = merge_zami(*zamien.get(), **reader, counts);
    // A table that breaks off is the supplier's file (the pairs before stay
    // added); a refused append has been reported by the engine.
    if (!(*reader)->error())
        orders::set_aside(ctx, {pair->dbf, pair->drl}, zami_kind, (*reader)->error().message());
    return st.ok();
}

}  // namespace orb::pricelist
