#include "orders/confirmations.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "common/atomic_file.h"
#include "common/checksum.h"
#include "common/dates.h"
#include "common/mask.h"
#include "common/os_error.h"
#include "formats/record_xml.h"
#include "orders/bad_files.h"
#include "orders/supplier_ftp.h"
#include "store/access.h"
#include "store/field_codec.h"
#include "store/key_expr.h"
#include "store/table.h"

namespace orb::orders {

namespace fs = std::filesystem;

const std::vector<formats::record_field>& z_tmp_fields() {
    static const std::vector<formats::record_field> f = {
        {"licz_porz", 'N', 6, 0},
        {"kod_prod", 'C', 20, 0},
        {"ilosc", 'N', 15, 3},
        {"indeks", 'N', 8, 0},
    };
    return f;
}

namespace {

// The key of a tag for the given field values (the others blank).
struct keyer {
    std::optional<store::key_expr> expr;
    std::vector<store::value> values;
    const store::table_def* def = nullptr;

    bool init(store::table& t, int tag) {
        def = &t.def();
        if (static_cast<int>(def->tags.size()) < tag) return false;
        auto k = store::key_expr::parse(def->tags[tag - 1].expr, *def);
        if (!k) return false;
        expr.emplace(std::move(*k));
        for (const auto& f : def->fields) values.push_back(store::blank_value(f));
        return t.set_order(tag);
    }
    void set(std::string_view field, store::value v) {
        for (size_t i = 0; i < def->fields.size(); ++i)
            if (def->fields[i].name == field) values[i] = std::move(v);
    }
    std::string key() const { return expr->eval(values); }
};

struct order_id {
    int num_ewid = 0;
    date_time time_rej;
};

std::optional<order_id> order_of(const std::string& stem) {
    if (stem.size() < 21) return std::nullopt;
    const std::string num = stem.substr(15, 6);
    if (!std::all_of(num.begin(), num.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto t = parse_stamp(stem.substr(0, 14));
    if (!t || t->empty()) return std::nullopt;
    return order_id{std::stoi(num), *t};
}

void report(shell::context& ctx, int number, const std::string& message) {
    if (!ctx.errors) return;
    if (ctx.errors->report({number, message, "read confirmation", "get_ptz", 0}) ==
        error_action::end)
        ctx.ending = true;
}

// The matching names directly in dir, sorted.
std::vector<std::string> local_files(const std::string& dir, const std::string& mask) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        const std::string name = it->path().filename().string();
        if (mask_match(mask, name)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct archive_tables {
    std::unique_ptr<store::table> zma, zmp, zmw;
    keyer zma_key, zmp_key;
};

// What became of one file.
enum class file_outcome { read, unreadable, bad };

// Reads one file into the archive. unreadable: the file could not be read
// from the disk (reported; it stays for the next transfer); bad: it is not
// a confirmation (why says what is wrong). Nothing of it has been written
// then.
file_outcome read_one(shell::context& ctx, archive_tables& t, const std::string& path,
                      const std::string& stem, const date_time& intake, ptz_report& rep,
                      std::string& why) {
    const auto id = order_of(stem);
    if (!id) {
        why = "Nazwa potwierdzenia nie wskazuje zamówienia (znacznik czasu i numer): " + stem;
        return file_outcome::bad;
    }
    auto bytes = read_file(path);
    if (!bytes) {
        report(ctx, err::access_denied, bytes.message());
        return file_outcome::unreadable;
    }
    auto rows = formats::read_record_xml(*bytes, z_tmp_fields());
    if (!rows) {
        why = "Plik nie jest plikiem rekordów potwierdzenia: " + rows.message();
        return file_outcome::bad;
    }

    date_time order_date;
    t.zma_key.set("NUM_EWID", double(id->num_ewid));
    t.zma_key.set("TIME_REJ", id->time_rej);
    if (t.zma->seek(t.zma_key.key())) order_date = t.zma->date("DATA");

    store::database& db = t.zmp->db();
    db.begin();
    for (const auto& row : *rows) {
        const std::string kod = std::get<std::string>(row[1]);
        if (kod.rfind("C_SUM=", 0) == 0) continue;
        const double licz_porz = std::get<double>(row[0]);
        const double ilosc = std::get<double>(row[2]) / 1000;
        const double indeks = std::get<double>(row[3]);

        t.zmp_key.set("DATA", order_date);
        t.zmp_key.set("NUM_EWID", double(id->num_ewid));
        t.zmp_key.set("TIME_REJ", id->time_rej);
        t.zmp_key.set("LICZ_PORZ", licz_porz);
        std::string nazwa, kod_org;
        double cena = 0;
        if (t.zmp->seek(t.zmp_key.key())) {
            nazwa = t.zmp->text("NAZWA");
            kod_org = t.zmp->text("KOD_PROD");
            cena = t.zmp->number("CENA");
            const double so_far = t.zmp->number("ILOSC_POT");
            if (t.zmp->replace(
                    {{"TIME_POT", intake}, {"ILOSC_POT", so_far + ilosc}, {"INDEKS", indeks}}))
                ++rep.lines_matched;
        }
        if (t.zmw->append({{"DATA", order_date},
                           {"NUM_EWID", double(id->num_ewid)},
                           {"TIME_REJ", id->time_rej},
                           {"KOD_PROD", kod},
                           {"NAZWA", nazwa},
                           {"KOD_ORG", kod_org},
                           {"CENA", cena},
                           {"ILOSC", ilosc},
                           {"LICZ_PORZ", licz_porz},
                           {"INDEKS", indeks},
                           {"TIME_POT", intake}}))
            ++rep.lines;
    }
    db.commit();
    return file_outcome::read;
}

}  // namespace

std::string zmp_local_mask(const shell::context& ctx) {
    return "??????????????_??????_" + customer_number6(ctx) + ".zmp";
}

bool read_confirmations(shell::context& ctx, ptz_report& rep) {
    const std::string import_dir = ctx.sys_dir + "import/";
    const std::string old_dir = import_dir + "old/";
    std::error_code ec;
    fs::create_directories(old_dir, ec);
    if (!fs::is_directory(old_dir, ec)) return false;
    const date_time intake = ctx.clock->now();
    const std::vector<std::string> files = local_files(import_dir, zmp_local_mask(ctx));
    if (files.empty()) return true;

    store::database* db = store::use_container(ctx, ctx.glob_sys);
    if (!db) return false;
    archive_tables t;
    t.zma = db->open("ZAM_ARCH", store::access::shared);
    t.zmp = db->open("ZAM_PART", store::access::shared);
    t.zmw = db->open("ZAM_POTW", store::access::shared);
    if (!t.zma || !t.zmp || !t.zmw || !t.zma_key.init(*t.zma, 2) || !t.zmp_key.init(*t.zmp, 1))
        return false;

    for (const std::string& name : files) {
        if (ctx.ending) break;
        const std::string stem = stem_of(name);
        const std::string path = import_dir + name;
        std::string why;
        const file_outcome got = read_one(ctx, t, path, stem, intake, rep, why);
        if (got == file_outcome::unreadable) {
            ++rep.files_kept;
            continue;
        }
        if (got == file_outcome::bad) {
            rep.set_aside +=
                static_cast<int>(set_aside(ctx, {path}, confirmation_kind_name, why).size());
            continue;
        }
        ++rep.files_read;
        const std::string moved = old_dir + stem + "._mp";
        fs::remove(moved, ec);
        fs::rename(path, moved, ec);
        if (ec) report(ctx, error_number_for(ec), "Nie przeniesiono " + path + ": " + ec.message());
    }
    return true;
}

std::string confirmation_kind::remote_folder(const shell::context& ctx) const {
    return customer_folder(ctx);
}

incoming_verdict confirmation_kind::check(shell::context&, const incoming_file& file) {
    // A copy that fails its checksum is fetched again by the next transfer.
    return check_c_sum(file.local.front()) ? incoming_verdict::sound()
                                           : incoming_verdict::damaged();
}

ptz_report get_ptz(shell::context& ctx) {
    confirmation_kind kind;
    const incoming_report in = fetch_incoming(ctx, kind);
    ptz_report rep;
    if (!in.connected) return rep;
    rep.connected = true;
    rep.listing_failed = in.listing_failed;
    rep.listed = static_cast<int>(in.files.size());
    rep.fetched = in.fetched();
    rep.failed_checksum = in.count(incoming_outcome::damaged);
    rep.remote_deleted = in.remote_deleted();
    if (!read_confirmations(ctx, rep)) rep.read_failed = true;
    ctx.note->wait_clear();
    return rep;
}

}  // namespace orb::orders
