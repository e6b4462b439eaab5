#include "pricelist/update/incoming_pairs.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/paths.h"
#include "formats/dbf.h"
#include "orders/bad_files.h"
#include "pricelist/update/read_uzup.h"
#include "pricelist/update/read_zami.h"
#include "pricelist/update/stock_apply.h"

namespace orb::pricelist {

namespace {

struct kind_texts {
    const char* suffix;
    const char* problem1;
    const char* problem2;
};

kind_texts texts_of(pair_kind kind) {
    switch (kind) {
        case pair_kind::update:
            return {"_info", "Problem z importem cennika (plik nr.1), czekaj...",
                    "Problem z importem cennika (plik nr.2), czekaj..."};
        case pair_kind::stock:
            return {"_stan", "Problem z importem aktualnych stanów (plik nr.1), czekaj...",
                    "Problem z importem aktualnych stanów (plik nr.2), czekaj..."};
        case pair_kind::substitutes:
            break;
    }
    return {"_zami", "Problem z importem cennika (plik nr.1), czekaj...",
            "Problem z importem zamienników (plik nr.2), czekaj..."};
}

std::vector<std::string> required_fields(pair_kind kind) {
    switch (kind) {
        case pair_kind::update:
            return {"INDEKS", "KOD_PROD"};
        case pair_kind::stock:
            return {"INDEKS"};
        case pair_kind::substitutes:
            break;
    }
    return {"KOD_PROD", "KOD_PROD_Z"};
}

std::string file_name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string first14(const std::string& s) {
    return s.substr(0, std::min<size_t>(14, s.size()));
}

// Deletes the local files of the kind (mask) but those of the stem keep.
void delete_older(shell::context& ctx, const std::string& import_dir, const std::string& mask,
                  const std::string& keep) {
    const std::string kept = upper(keep);
    del_files(import_dir, mask, *ctx.errors, [&](const std::filesystem::path& p) {
        std::error_code ec;
        if (upper(orders::stem_of(p.filename().string())) != kept) std::filesystem::remove(p, ec);
        return ec;
    });
}

}  // namespace

std::string pair_mask(pair_kind kind) {
    return std::string("??????????????") + texts_of(kind).suffix + ".*";
}

std::string pair_kind_name(pair_kind kind) {
    switch (kind) {
        case pair_kind::update:
            return "aktualizacja katalogu";
        case pair_kind::stock:
            return "stany i ceny";
        case pair_kind::substitutes:
            break;
    }
    return "zamienniki";
}

status check_pair(pair_kind kind, const std::string& dbf, const std::string& drl) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(drl, ec))
        return status::failure("Brak pliku opisu " + file_name(drl));
    if (kind == pair_kind::update) {
        auto bytes = read_file(drl);
        if (!bytes) return bytes.error();
        auto names = parse_companion(*bytes);
        if (!names) return status::failure(names.message() + ": " + file_name(drl));
    }
    auto reader = formats::dbf_reader::open(dbf);
    if (!reader) return reader.error();
    const auto& fields = (*reader)->header().fields;
    for (const std::string& want : required_fields(kind)) {
        bool found = false;
        for (const auto& f : fields) found = found || upper(f.name) == want;
        if (!found) return status::failure("Tabela " + file_name(dbf) + " nie ma pola " + want);
    }
    formats::dbf_record rec;
    while ((*reader)->next(rec)) {
    }
    return (*reader)->error();
}

std::string pair_file_kind::remote_folder(const shell::context& ctx) const {
    return ctx.profile.glob_fol;
}

std::vector<orders::incoming_part> pair_file_kind::parts() const {
    const kind_texts t = texts_of(kind_);
    return {{".drl", 1, t.problem1}, {".dbf", 2, t.problem2}};
}

std::string pair_file_kind::skip(shell::context& ctx, const std::string& stem) {
    // A set found unreadable before is not fetched again while the server
    // keeps it; the local files of the kind stay as they are.
    if (orders::set_aside_before(ctx, stem + ".dbf") ||
        orders::set_aside_before(ctx, stem + ".drl"))
        return skip_set_aside;
    if (first14(stem) == remembered_) return skip_same_stamp;
    return "";
}

orders::incoming_verdict pair_file_kind::check(shell::context&, const orders::incoming_file& f) {
    const std::string& drl = f.local[0];
    const std::string& dbf = f.local[1];
    const status readable = check_pair(kind_, dbf, drl);
    if (readable) return orders::incoming_verdict::sound();
    return orders::incoming_verdict::bad(readable.message(), {dbf, drl});
}

bool pair_file_kind::read(shell::context& ctx, const orders::incoming_file& f) {
    // The new set is complete and readable: the older ones of the kind go.
    delete_older(ctx, ctx.sys_dir + local_folder(), pair_mask(kind_), f.stem);
    const std::string local_stem = ctx.sys_dir + local_folder() + f.stem;
    bool ok = false;
    switch (kind_) {
        case pair_kind::update:
            ctx.note->wait("Import cennika, czekaj...");
            ok = read_uzup(ctx);
            break;
        case pair_kind::stock:
            ok = apply_stock(ctx, local_stem + ".dbf");
            break;
        case pair_kind::substitutes:
            ctx.note->wait("Import zamienników, czekaj...");
            ok = read_zami(ctx);
            break;
    }
    ctx.note->wait_clear();
    return ok;
}

}  // namespace orb::pricelist
