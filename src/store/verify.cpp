/*
 * Fits the tables of the open container to the catalogue and takes older dBase files into it.
 * dod_bazy looks for a file per name of def_bazy and lets take_in load it in a transaction of its
 * own. test_dbf hands the same names to test_dbf2, which passes the catalogue's fields through
 * TMP_S, compares widths and then creates the table, keeps it or rewrites it through AKUKU.
 * inde_dbf walks the tag list and kontrola drops or builds one tag. The index passes skip tables
 * that are not members, so test_dbf2, which sets the membership, has to come before the create
 * pass. The steps share ctx and leave the table in hand in ctx.glob_file.
 */
#include "store/verify.h"

#include <filesystem>
#include <memory>

#include "common/codepage.h"
#include "formats/dbf.h"
#include "store/access.h"
#include "store/database.h"
#include "store/dbf_load.h"
#include "store/field_convert.h"
#include "store/table.h"

namespace orb::store {

namespace {

namespace fs = std::filesystem;

// The work table of a conversion: it is filled beside the old table and then takes over its name,
// so a committed conversion leaves no AKUKU behind.
constexpr const char* k_akuku = "AKUKU";
constexpr const char* k_tmp_s = "TMP_S";

// The caller's notifier, or a mute one when ctx.note is null, so the steps below can call it
// without a test. The mute one is static because a reference to it is returned; it answers ok to
// every message.
notifier& note_of(store_context& ctx) {
    static struct : notifier {
        msg_answer message(const std::string&, const std::string&, msg_icon, msg_buttons,
                           int) override {
            return msg_answer::ok;
        }
        void wait(const std::string&) override {}
        void wait_clear() override {}
        void status(const std::string&) override {}
        void progress(const std::string&) override {}
    } silent;
    return ctx.note ? *ctx.note : silent;
}

// Removes blanks at both ends, but no tabs or line ends: "  AB " gives "AB". A text of blanks only
// is already empty after the first loop, and npos then stands for that case.
std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// Stores the text in the report as well as showing it, so the caller still has it when the
// notifier is the mute one.
void problem(store_context& ctx, verify_report& report, const std::string& text) {
    report.problems.push_back(text);
    note_of(ctx).message("UWAGA", text, msg_icon::exclamation, msg_buttons::ok, 4000);
}

// A dBase value as a store value, before it is fitted to its field.
value from_dbf(const formats::dbf_value& v, const field_def& f) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* x = std::get_if<double>(&v)) return *x;
    // A store value has no integer alternative, so integers become doubles, exact up to 2^53.
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* t = std::get_if<date_time>(&v)) return *t;
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    // Reached by a null, which append_dbf_record also puts in place of a missing column; the
    // field's type decides what blank means.
    return blank_value(f);
}

// The dBase column that feeds each stored field.
std::vector<size_t> source_columns(const table_def& def, const formats::dbf_table& src) {
    // The result has one entry per field of def, in its order. src.fields.size() marks a field
    // without a column: for columns A, B and fields B, C it is {1, 2}. Of two columns with the
    // same name the first wins. Just the column name is put in upper case, so the names in def
    // must be upper case already.
    std::vector<size_t> source;
    for (const auto& f : def.fields) {
        size_t col = src.fields.size();
        for (size_t i = 0; i < src.fields.size(); ++i)
            if (upper(src.fields[i].name) == f.name) {
                col = i;
                break;
            }
        source.push_back(col);
    }
    return source;
}

// Appends one dBase record, each value fitted to its field.
status append_dbf_record(table& t, const table_def& def, const std::vector<size_t>& source,
                         const formats::dbf_record& r, long n) {
    record rec;
    rec.reserve(def.fields.size());
    for (size_t k = 0; k < def.fields.size(); ++k) {
        const size_t i = source[k];
        // The "no column" mark lies past the end of a record with one value per column, so the
        // same test covers missing columns and short records; both give a null.
        formats::dbf_value v =
            i < r.values.size() ? r.values[i] : formats::dbf_value{formats::null_value{}};
        auto fitted = convert_to_field(from_dbf(v, def.fields[k]), def.fields[k]);
        // A value that is refused ends the load instead of being skipped, and take_in then rolls
        // back the records appended so far.
        if (!fitted)
            return status::failure("rekord " + std::to_string(n) + ", " + fitted.message());
        rec.push_back({def.fields[k].name, *fitted});
    }
    if (!t.append(rec))
        return status::failure("rekord " + std::to_string(n) + " nie został zapisany");
    return status::success();
}

// Tells take_in which way to read the file: one M or G column is enough to have it read whole.
bool has_memo(const formats::dbf_table& header) {
    for (const auto& f : header.fields)
        if (f.type == 'M' || f.type == 'G') return true;
    return false;
}

// Copies the records not marked deleted into t. Tables with memo fields are
// read whole (their text fields are as wide as their longest memo); the
// others are streamed record by record.
status copy_records(table& t, const table_def& def, const formats::dbf_table* whole,
                    formats::dbf_reader* stream) {
    // Deleted records are counted too, so the number in a message is the position in the file:
    // with record 2 deleted, a failure in the next one reads "rekord 3".
    long n = 0;
    if (whole) {
        const auto source = source_columns(def, *whole);
        for (const auto& r : whole->records) {
            ++n;
            if (r.deleted) continue;
            if (auto s = append_dbf_record(t, def, source, r, n); !s) return s;
        }
        return status::success();
    }
    // Without a whole table the stream must be there; it is not tested for null.
    const auto source = source_columns(def, stream->header());
    formats::dbf_record r;
    while (stream->next(r)) {
        ++n;
        if (r.deleted) continue;
        if (auto s = append_dbf_record(t, def, source, r, n); !s) return s;
    }
    // The loop ends at the last record and on a read error alike. Without this test a file damaged
    // halfway would be committed with the records before the damage.
    if (!stream->error().ok()) return status::failure(stream->error().message());
    return status::success();
}

// Takes one old table file into the container, in one transaction; on any
// failure the transaction is rolled back and the container is as before.
status take_in(database& db, const std::string& path, const std::string& name) {
    auto stream = formats::dbf_reader::open(path);
    if (!stream) return stream.error();
    std::optional<formats::dbf_table> whole;
    if (has_memo((*stream)->header())) {
        auto all = formats::read_dbf(path);
        if (!all) return all.error();
        whole = std::move(*all);
    }
    // The structure has to wait for the full read when there are memos, since their text widths
    // come from the data and not from the header.
    const table_def def = dbf_table_def(whole ? *whole : (*stream)->header(), name);

    // Nothing to roll back yet, so this failure returns directly; from here on every failure goes
    // through the rollback at the end.
    if (!db.begin()) return status::failure(path + ": nie można rozpocząć zapisu");
    status s = status::success();
    if (!db.create_table(def)) {
        s = status::failure("nie można utworzyć tabeli " + name);
    } else {
        auto t = db.open(name, access::exclusive);
        if (!t)
            s = status::failure("nie można otworzyć tabeli " + name);
        else
            s = copy_records(*t, def, whole ? &*whole : nullptr, stream->get());
    }  // the cursor is closed before the transaction ends
    // Each step runs only while s is still a success, so the first failure keeps its message. The
    // membership is set before the commit and so belongs to the same transaction as the records.
    if (s && !db.set_member(name, true)) s = status::failure("nie można dołączyć tabeli " + name);
    if (s && !db.commit()) s = status::failure("zapis nieudany");
    // A failed commit comes here as well and is rolled back like the rest.
    if (!s) {
        db.rollback();
        return status::failure(path + ": " + s.message());
    }
    return s;
}

// TMP_S afresh in the temporary database, one record per catalogue field.
bool build_tmp_s(store_context& ctx, const std::vector<field_def>& fields) {
    // ctx.errors is dereferenced and must be set. A TMP_S left from an earlier table is dropped
    // first, otherwise its fields would mix with these or stop the creation.
    database& tmp = ctx.areas.temp(*ctx.errors);
    if (tmp.has_table(k_tmp_s) && !tmp.drop_table(k_tmp_s)) return false;
    if (!tmp.create_table(tmp_s_def())) return false;
    auto t = tmp.open(k_tmp_s, access::exclusive);
    if (!t) return false;
    for (const auto& f : fields) {
        // Lengths and decimals go in as doubles, the only number type a value has; from_tmp_s
        // turns them back into int.
        if (!t->append({{"FIELD_NAME", f.name},
                        {"FIELD_TYPE", std::string(1, f.type)},
                        {"FIELD_LEN", static_cast<double>(f.width)},
                        {"FIELD_DEC", static_cast<double>(f.decimals)}}))
            return false;
    }
    return true;
}

// The structure TMP_S describes, named name.
std::optional<table_def> from_tmp_s(store_context& ctx, const std::string& name) {
    database& tmp = ctx.areas.temp(*ctx.errors);
    auto t = tmp.open(k_tmp_s, access::shared);
    if (!t) return std::nullopt;
    table_def def;
    def.name = name;
    for (t->go_top(); !t->eof(); t->skip(1)) {
        field_def f;
        // Texts come back padded to the field's width, and a padded name would match no field in
        // copy_into_akuku.
        f.name = trim(t->text("FIELD_NAME"));
        const std::string type = trim(t->text("FIELD_TYPE"));
        // An empty type is read as C, which also keeps type[0] from being taken of an empty
        // string.
        f.type = type.empty() ? 'C' : type[0];
        f.width = static_cast<int>(t->number("FIELD_LEN"));
        f.decimals = static_cast<int>(t->number("FIELD_DEC"));
        def.fields.push_back(f);
    }
    return def;
}

// Tests for the table first because build_tmp_s may have failed before creating it. The result of
// the drop is not looked at: the next build_tmp_s removes a leftover or reports failure.
void drop_tmp_s(store_context& ctx) {
    database& tmp = ctx.areas.temp(*ctx.errors);
    if (tmp.has_table(k_tmp_s)) tmp.drop_table(k_tmp_s);
}

// Creates AKUKU and fills it from table: every record not marked deleted,
// each field of AKUKU from the field of the same name (blank when the old
// table lacks it).
status copy_into_akuku(database& db, const std::string& table, const table_def& akuku_def) {
    // Runs inside the transaction of convert_table. An early return therefore cleans up nothing:
    // the rollback there removes AKUKU and its records.
    if (!db.create_table(akuku_def)) return status::failure("nie można utworzyć tabeli AKUKU");
    // The work table is kept out of the container's members; test_dbf2 gives the membership to the
    // table once it has its final name.
    db.set_member(k_akuku, false);
    auto src = db.open(table, access::exclusive);
    if (!src) return status::failure("nie można otworzyć tabeli");
    auto dst = db.open(k_akuku, access::exclusive);
    if (!dst) return status::failure("nie można otworzyć tabeli AKUKU");
    src->set_order(0);
    for (src->go_top(); !src->eof(); src->skip(1)) {
        const record old = src->current();
        record rec;
        rec.reserve(akuku_def.fields.size());
        for (const auto& f : akuku_def.fields) {
            // Points into old, which lives as long as this pass of the loop. Names are matched as
            // in source_columns: first match, upper case on the old side.
            const field_value* from = nullptr;
            for (const auto& fv : old)
                if (upper(fv.name) == f.name) {
                    from = &fv;
                    break;
                }
            if (!from) continue;  // stays blank
            // A value that does not convert stops the whole table, so no record is dropped or cut
            // silently; the message names the record.
            auto v = convert_to_field(from->v, f);
            if (!v)
                return status::failure("rekord " + std::to_string(src->recno()) + ", " +
                                       v.message());
            rec.push_back({f.name, *v});
        }
        if (!dst->append(rec))
            return status::failure("rekord " + std::to_string(src->recno()) +
                                   " nie został zapisany");
    }
    return status::success();
}

// Rewrites table through AKUKU built from akuku_def, in one transaction; on
// any failure everything is rolled back and the table is as it was.
status convert_table(database& db, const std::string& table, table_def akuku_def) {
    // akuku_def is a copy, so the new name does not reach the caller's definition.
    akuku_def.name = k_akuku;
    // An AKUKU left in the container would make create_table fail. It is removed before the
    // transaction begins, so a later rollback does not bring it back.
    if (db.has_table(k_akuku) && !db.drop_table(k_akuku))
        return status::failure("nie można usunąć tabeli " + std::string(k_akuku));
    if (!db.begin()) return status::failure("nie można rozpocząć zapisu");
    status s = copy_into_akuku(db, table, akuku_def);  // closes its cursors
    // The order matters: the copy must be complete before the old table goes, and the old name
    // must be free before AKUKU can take it. All three steps share the transaction, so a failure
    // at the rename also restores the dropped table.
    if (s && !db.drop_table(table)) s = status::failure("nie można usunąć starej tabeli");
    if (s && !db.rename_table(k_akuku, table))
        s = status::failure("nie można przemianować tabeli AKUKU");
    if (s && !db.commit()) s = status::failure("zapis nieudany");
    if (!s) db.rollback();
    return s;
}

}  // namespace

// An empty folder means the current one. A folder that cannot be read gives "" just like one
// without the file, as the error code only ends the loop. If table.dbf and TABLE.DBF both exist,
// the first one the directory yields is taken.
std::string find_table_file(const std::string& folder, std::string_view table) {
    const std::string want = upper(table) + ".DBF";
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (upper(it->path().filename().string()) == want) return it->path().string();
    }
    return "";
}

// Tables the container already has are skipped, so after a failure the call can be repeated and
// goes on with the table that failed.
status dod_bazy(store_context& ctx, const std::string& folder) {
    database* db = ctx.areas.container();
    if (!db) return status::failure("kontener " + ctx.glob_sys + " nie jest otwarty");
    for (const auto& name : def_bazy()) {
        // An empty name ends the list, here and in test_dbf; names after it are not looked at.
        if (name.empty()) break;
        const std::string path = find_table_file(folder, name);
        if (path.empty() || db->has_table(name)) continue;
        ctx.glob_file = name;
        if (auto s = take_in(*db, path, name); !s) return s;
    }
    return status::success();
}

void test_dbf(store_context& ctx, verify_report& report) {
    notifier& note = note_of(ctx);
    note.wait(verify_wait_text);
    for (const auto& name : def_bazy()) {
        if (name.empty()) break;
        note.wait("  " + name + "    Sprawdzanie struktury pliku");
        test_dbf2(ctx, name, report);
        // Leaves the loop rather than the function, so the waiting text is cleared on this path
        // too.
        if (report.ended) break;
    }
    note.wait_clear();
}

table_check test_dbf2(store_context& ctx, const std::string& table, verify_report& report) {
    database* db = ctx.areas.container();
    if (!db) {
        report.problems.push_back("kontener " + ctx.glob_sys + " nie jest otwarty");
        return table_check::left_as_is;
    }
    const std::string name = upper(table);
    ctx.glob_file = name;

    // Out of the container, and its tags with it; the create pass rebuilds them.
    if (auto stored = db->stored_structure(name)) {
        for (const auto& t : stored->tags) db->drop_tag(name, t.name);
        if (db->is_member(name)) db->set_member(name, false);
    }

    // No fields means the catalogue does not know the table. This ends the whole run through
    // report.ended, unlike the failures below, which concern one table and let test_dbf go on.
    const std::vector<field_def> fields = def_baza(name);
    if (fields.empty()) {
        note_of(ctx).message("UWAGA", "Nie znalazłem definicji struktury zbioru " + name,
                             msg_icon::stop, msg_buttons::ok, 0);
        report.ended = true;
        return table_check::left_as_is;
    }
    // Every return from here on passes through finish, so TMP_S does not outlive the check of one
    // table.
    auto finish = [&](table_check outcome) {
        drop_tmp_s(ctx);
        return outcome;
    };
    std::optional<table_def> def;
    if (build_tmp_s(ctx, fields)) def = from_tmp_s(ctx, name);
    if (!def) {
        problem(ctx, report, "Tabela " + name + " nie została sprawdzona: błąd tabeli TMP_S");
        return finish(table_check::left_as_is);
    }

    table_check outcome = table_check::unchanged;
    if (db->has_table(name)) {
        int old_width = 0;
        {
            // The block closes this exclusive cursor before convert_table opens the same table
            // exclusively and drops it.
            auto t = db->open(name, access::exclusive);
            if (!t) {
                problem(ctx, report,
                        "Tabela " + name + " nie została sprawdzona: nie można jej otworzyć");
                return finish(table_check::left_as_is);
            }
            old_width = t->def().total_width();
        }
        // The total alone decides. One field widened from 10 to 12 starts a conversion; a change
        // that leaves the total as it was counts as unchanged.
        if (old_width != def->total_width()) {
            note_of(ctx).wait(name + "     Konwersja danych");
            if (auto s = convert_table(*db, name, *def); !s) {
                problem(ctx, report,
                        "Tabela " + name + " nie została przekonwertowana (" + s.message() +
                            "); dane pozostały bez zmian");
                return finish(table_check::left_as_is);
            }
            outcome = table_check::converted;
        }
    } else {
        if (!db->create_table(*def)) {
            problem(ctx, report, "Tabela " + name + " nie została utworzona");
            return finish(table_check::left_as_is);
        }
        outcome = table_check::created;
    }
    // Reached by created, converted and unchanged tables. One that returned earlier stays outside
    // the container, and kontrola passes over it.
    if (!db->is_member(name)) db->set_member(name, true);
    return finish(outcome);
}

// Any pass other than 'E' is treated as the create pass. The waiting text is shown before the
// checks, so it appears for skipped tags too.
void kontrola(store_context& ctx, char pass, const tag_def& tag, verify_report& report) {
    notifier& note = note_of(ctx);
    const std::string where = " (" + trim(ctx.sys_dir) + ")";
    if (pass == 'E')
        note.wait(tag.table + " " + tag.name + "  Testowanie systemu... C Z Y S Z C Z E N I E..." +
                  where);
    else
        note.wait(tag.table + " " + tag.name + "  Testowanie systemu... S O R TO W A N I E..." +
                  where);

    database* db = ctx.areas.container();
    const std::string table = upper(tag.table);
    // A table that is missing or not a member is passed over without a report entry; test_dbf2 has
    // already dealt with it.
    if (!db || !db->has_table(table) || !db->is_member(table)) return;
    if (pass == 'E') {
        if (!db->has_tag(table, tag.name)) return;
        if (!open_dbc(ctx, ctx.glob_sys, table, "E", "PLL_TMP")) return;
        db->drop_tag(table, tag.name);
        ctx.areas.close("PLL_TMP");
        return;
    }
    // A tag that exists is not rebuilt, so a fresh index needs the 'E' pass, or the tag removal in
    // test_dbf2, beforehand.
    if (db->has_tag(table, tag.name)) return;
    // Closes whatever tables the session has open, so callers cannot rely on their open areas
    // after a create pass.
    ctx.areas.close_all_tables();
    if (!open_dbc(ctx, ctx.glob_sys, table, "E", "PLL_TMP")) {
        const std::string text = "CENNIK - Plik: (" + tag.table + " - " + tag.name +
                                 ") nie został przeindeksowany - spróbuj ponownie";
        report.problems.push_back(text);
        note.message("UWAGA", text, msg_icon::exclamation, msg_buttons::ok, 4000);
        return;
    }
    // A failed build goes into the report without a message on screen, and PLL_TMP is closed
    // either way.
    if (!db->create_tag(table, tag))
        report.problems.push_back("Indeks " + tag.name + " tabeli " + table + " nie powstał");
    ctx.areas.close("PLL_TMP");
}

// kontrola returns nothing, so one tag that fails does not keep the rest of the list from being
// worked through.
void inde_dbf(store_context& ctx, char pass, verify_report& report) {
    notifier& note = note_of(ctx);
    note.wait(verify_wait_text);
    for (const auto& tag : inde_dbf_bis()) kontrola(ctx, pass, tag, report);
    note.wait_clear();
}

}  // namespace orb::store
