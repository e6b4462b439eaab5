// The vehicle catalogue import against its floor, on a generated catalogue
// of 50 makes with 20 models each, 20,000 versions and 500,000 equipment
// records, written as the supplier's record files (XML, Windows-1250):
//   import  import_catalogue of the four files into empty MODELE, WERSJE
//           and WYPOSAZ (the XML reading, the checks and the makes
//           included);
//   floor   the same rows, already in memory, inserted by one prepared
//           statement per table into empty tables of the same structure
//           and tags, in one transaction.
// Each side runs five times, alternately, each in a fresh data folder; the
// best time of each counts. Beside it: the price configurator's option list
// of a version with 400 options built and totalled (choose_version), the
// worst of 50 runs against one frame (16 ms). The last line is
// "vehicles: ratio X (goal <= 1.5)".
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/error_sink.h"
#include "shell/context.h"
#include "shell/settings_groups.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/key_expr.h"
#include "store/table.h"
#include "support/quiet_notifier.h"
#include "vehicles/catalogue_import.h"
#include "vehicles/price_config.h"

namespace {

namespace fs = std::filesystem;
using namespace orb;
using clock_type = std::chrono::steady_clock;

constexpr int makes = 50;
constexpr int models_per_make = 20;
// Must equal makes * models_per_make * 20, here 50 * 20 * 20, because version_keys in generate
// derives the make and model from the version number with the fixed divisors 400 and 20.
constexpr int versions = 20'000;
constexpr int options = 500'000;
constexpr int big_version_options = 400;
constexpr int runs = 5;
const std::string k_stamp = "20240517080000";

// Ends the process with exit code 1, so code after a call to it may rely on the check having
// passed.
void fail(const std::string& what) {
    std::fprintf(stderr, "bench_vehicles: %s\n", what.c_str());
    std::exit(1);
}

// mkdtemp writes the chosen name over the six X in place, hence the writable string. The result
// ends in a slash, so callers append file names directly.
std::string make_temp() {
    std::string t = (fs::temp_directory_path() / "orb_bench_vehicles_XXXXXX").string();
    if (!mkdtemp(t.data())) fail("mkdtemp");
    return t + "/";
}

double seconds(const std::function<void()>& f) {
    const auto a = clock_type::now();
    f();
    return std::chrono::duration<double>(clock_type::now() - a).count();
}

// One table's rows as the floor inserts them: field names, then values.
struct table_rows {
    // Each row holds its values in the order of the field names and in the same number, since
    // bare_insert binds them by position. A value must be a string or a double; anything else
    // makes std::get<double> throw there.
    std::string table;
    std::vector<std::string> fields;
    std::vector<std::vector<store::value>> rows;
};

// A letter and two digits: code('M', 7) gives M07. Numbers wrap at 100, so codes stay distinct
// only within a hundred.
std::string code(char c, int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%c%02d", c, n % 100);
    return b;
}

// The catalogue: the four files' text and the same rows for the floor.
struct catalogue {
    // The makes go only into a file; the floor has no rows for them.
    std::string mar, mod, wer, wyp;
    table_rows md{"MODELE", {"KOD_MR", "KOD_MD", "NAZWA", "POZYCJA"}, {}};
    table_rows wr{"WERSJE",
                  {"KOD_MR", "KOD_MD", "KOD_WR", "POZYCJA", "NAZWA", "CENA_R", "WALUTA_R", "CENA_S",
                   "WALUTA_S"},
                  {}};
    table_rows wp{"WYPOSAZ",
                  {"KOD_MR", "KOD_MD", "KOD_WR", "KOD_WP", "OPIS_1", "OPIS_2", "WYKLUCZ",
                   "STANDARD", "OPCJA", "CENA_R", "WALUTA_R", "CENA_S", "WALUTA_S"},
                  {}};
};

// Writes the value unescaped, so it must not contain & or <. The double quote in one of the option
// names is allowed in element text.
void element(std::string& out, const char* name, const std::string& v) {
    out += "<";
    out += name;
    out += ">";
    out += v;
    out += "</";
    out += name;
    out += ">";
}

// Opens VFPData, which generate closes once all records are appended. The encoding declared here
// holds only because generate converts the finished text to that code page.
std::string head() {
    return "<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>\r\n<VFPData>\r\n";
}

// Builds each record twice in the same pass, as XML text and as a floor row, so both sides work on
// the same values in the same order.
catalogue generate() {
    catalogue c;
    c.mar = c.mod = c.wer = c.wyp = head();
    for (int m = 0; m < makes; ++m) {
        c.mar += "<rekord>";
        element(c.mar, "klucz", "MARKA ");
        element(c.mar, "kod_mr", code('M', m));
        element(c.mar, "marka", "Marka " + std::to_string(m));
        c.mar += "</rekord>\r\n";
        for (int d = 0; d < models_per_make; ++d) {
            const std::string name = "Model " + std::to_string(m) + "/" + std::to_string(d);
            c.mod += "<rekord>";
            element(c.mod, "klucz", "MODEL ");
            element(c.mod, "kod_mr", code('M', m));
            element(c.mod, "kod_md", code('D', d));
            element(c.mod, "model", name);
            element(c.mod, "pozycja", std::to_string(d + 1));
            c.mod += "</rekord>\r\n";
            // The position is cast to double because bare_insert knows no integer values.
            c.md.rows.push_back({code('M', m), code('D', d), name, double(d + 1)});
        }
    }
    // Version v: make v / 400, model (v / 20) % 20, position v % 20 + 1.
    const auto version_keys = [](int v) {
        // For v = 8437 the keys are M21 (8437 / 400), D01 (421 % 20) and W17 (8437 % 20).
        return std::vector<std::string>{code('M', v / 400), code('D', (v / 20) % 20),
                                        code('W', v % 20)};
    };
    for (int v = 0; v < versions; ++v) {
        const auto k = version_keys(v);
        // A whole number of hundredths: the XML gets it as it is, the floor row divided by 100.
        // Version 1 has 5001234 in the file and 50012.34 in the row.
        const long long cena = 5'000'000 + (v % 1000) * 1234;
        const std::string name = "Wersja " + std::to_string(v) + " Comfort";
        c.wer += "<rekord>";
        element(c.wer, "kod_mr", k[0]);
        element(c.wer, "kod_md", k[1]);
        element(c.wer, "kod_wr", k[2]);
        element(c.wer, "pozycja", std::to_string(v % 20 + 1));
        element(c.wer, "nazwa", name);
        element(c.wer, "cena_r", std::to_string(cena));
        element(c.wer, "waluta_r", v % 3 ? "PLN" : "EUR");
        element(c.wer, "cena_s", std::to_string(cena + 100000));
        element(c.wer, "waluta_s", v % 3 ? "PLN" : "EUR");
        c.wer += "</rekord>\r\n";
        c.wr.rows.push_back({k[0], k[1], k[2], double(v % 20 + 1), name, cena / 100.0,
                             std::string(v % 3 ? "PLN" : "EUR"), (cena + 100000) / 100.0,
                             std::string(v % 3 ? "PLN" : "EUR")});
    }
    // Version 0 has 400 options, the others 25 each until 500,000.
    const char* words[] = {"Klimatyzacja automatyczna", "Nawigacja satelitarna",
                           "Czujniki parkowania tył", "Podgrzewane fotele przednie",
                           "Felgi aluminiowe 17\""};
    for (int i = 0; i < options; ++i) {
        // Option 399 is the last of version 0, 400 the first of version 1. The last one, 499,999,
        // falls to version 19,984, so the 15 versions after it have no options.
        const int v = i < big_version_options ? 0 : 1 + (i - big_version_options) / 25;
        const auto k = version_keys(v);
        // Distinct within the versions of 25 options, but version 0 has each code from P00 to P99
        // four times. Its 400 options are therefore not unique by code.
        const std::string wp = code('P', i % 100);
        const std::string opis = std::string(words[i % 5]) + " " + std::to_string(i);
        // Exactly one of the two flags is "T": every seventh option is standard, the others are
        // optional. In version 0 that makes 58 standard and 342 optional.
        const std::string std_ = i % 7 == 0 ? "T" : "";
        const std::string opc = i % 7 == 0 ? "" : "T";
        const long long cena = 10000 + (i % 500) * 100;
        c.wyp += "<rekord>";
        element(c.wyp, "kod_mr", k[0]);
        element(c.wyp, "kod_md", k[1]);
        element(c.wyp, "kod_wr", k[2]);
        element(c.wyp, "kod_wp", wp);
        element(c.wyp, "opis_1", opis);
        element(c.wyp, "opis_2", "Pakiet " + std::to_string(i % 11));
        element(c.wyp, "wyklucz", i % 13 == 0 ? "Nie z pakietem Sport" : "");
        element(c.wyp, "standard", std_);
        element(c.wyp, "opcja", opc);
        element(c.wyp, "cena_r", std::to_string(cena));
        element(c.wyp, "waluta_r", "PLN");
        element(c.wyp, "cena_s", std::to_string(cena + 5000));
        element(c.wyp, "waluta_s", i % 2 ? "PLN" : "EUR");
        c.wyp += "</rekord>\r\n";
        c.wp.rows.push_back({k[0], k[1], k[2], wp, opis, "Pakiet " + std::to_string(i % 11),
                             std::string(i % 13 == 0 ? "Nie z pakietem Sport" : ""), std_, opc,
                             cena / 100.0, std::string("PLN"), (cena + 5000) / 100.0,
                             std::string(i % 2 ? "PLN" : "EUR")});
    }
    // Converted only now, when the text is complete. The floor rows are left unconverted.
    for (std::string* s : {&c.mar, &c.mod, &c.wer, &c.wyp}) {
        *s += "</VFPData>\r\n";
        *s = to_cp1250(*s);
    }
    return c;
}

// A fresh data folder with empty catalogue tables (fields and tags) and,
// when asked, the four files in "import".
std::string fresh_folder(const catalogue& c, bool files, null_error_sink& sink) {
    const std::string dir = make_temp();
    fs::create_directories(dir + "import");
    if (files) {
        // Pointers, so that the large file texts are not copied.
        const std::pair<const char*, const std::string*> f[] = {
            {"_mar.xml", &c.mar}, {"_mod.xml", &c.mod}, {"_wer.xml", &c.wer}, {"_wyp.xml", &c.wyp}};
        for (const auto& [suffix, bytes] : f)
            if (!write_file_atomic(dir + "import/" + k_stamp + suffix, *bytes))
                fail("cannot write the files");
    }
    auto db = store::database::open_container(dir, "CEN", store::access::shared, true, sink);
    if (!db) fail("cannot create the container");
    // TAB_KUR is created as well, though the floor inserts nothing into it.
    for (const char* name : {"MODELE", "WERSJE", "WYPOSAZ", "TAB_KUR"}) {
        const store::table_def def = *store::find_table(name);
        store::table_def fields = def;
        // The table is created from a copy without tags, and the tags follow one by one from the
        // untouched definition. They exist before the first insert, so both sides pay for keeping
        // them up to date.
        fields.tags.clear();
        if (!db->create_table(fields)) fail(std::string("cannot create ") + name);
        for (const auto& t : def.tags)
            if (!db->create_tag(def.name, t)) fail("cannot create a tag");
        db->set_member(def.name, true);
    }
    return dir;
}

// Works on the container file through SQLite directly. Opening, preparing and the commit all fall
// within the measured time.
void bare_insert(const std::string& dir, const catalogue& c) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store::database::container_path(dir, "CEN").c_str(), &db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("cannot open the container");
    // Registered functions belong to one connection, and SQLite cannot prepare an insert into a
    // table whose indexes call a function it does not know. This must therefore precede the
    // prepares.
    store::register_key_functions(db);
    // Has to stay before BEGIN: SQLite does not change this setting inside a transaction.
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Without it each of the 521,000 inserts would be a transaction of its own, and the floor
    // would measure commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const table_rows* t : {&c.md, &c.wr, &c.wp}) {
        std::string cols, marks;
        for (size_t i = 0; i < t->fields.size(); ++i) {
            cols += (i ? ", \"" : "\"") + t->fields[i] + "\"";
            marks += i ? ", ?" : "?";
        }
        const std::string sql =
            "INSERT INTO \"" + t->table + "\" (" + cols + ") VALUES (" + marks + ")";
        sqlite3_stmt* ins = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ins, nullptr) != SQLITE_OK)
            fail(std::string(sqlite3_errmsg(db)) + ": " + sql);
        for (const auto& r : t->rows) {
            for (size_t i = 0; i < r.size(); ++i) {
                const int col = static_cast<int>(i) + 1;
                // SQLITE_STATIC makes SQLite use the string's own memory without a copy. That
                // holds because the catalogue is not changed until the statement has run.
                if (const auto* s = std::get_if<std::string>(&r[i]))
                    sqlite3_bind_text(ins, col, s->data(), static_cast<int>(s->size()),
                                      SQLITE_STATIC);
                else
                    sqlite3_bind_double(ins, col, std::get<double>(r[i]));
            }
            if (sqlite3_step(ins) != SQLITE_DONE) fail(sqlite3_errmsg(db));
            // A statement that has been stepped takes new bindings only after a reset. The reset
            // keeps the old bindings, so a row shorter than the field list would repeat values of
            // the row before.
            sqlite3_reset(ins);
        }
        // Before the next table's statement takes its place; sqlite3_close also refuses to close
        // while a statement is left open.
        sqlite3_finalize(ins);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    sqlite3_close(db);
}

// Gives -1 when the container or the table cannot be opened, which no expected count equals, so
// callers need only one comparison.
long long count_rows(const std::string& dir, const char* table, null_error_sink& sink) {
    auto db = store::database::open_container(dir, "CEN", store::access::shared, false, sink);
    auto t = db ? db->open(table, store::access::shared) : nullptr;
    return t ? static_cast<long long>(t->reccount()) : -1;
}

// The context points at the notifier and the clock beside it, so an object of this type must not
// be copied or moved. Both are declared before ctx and so are destroyed after it. The sink belongs
// to the caller and must outlive the object.
struct run_context {
    bench::quiet_notifier note{"bench_vehicles"};
    fixed_clock clock{date_time{2024, 5, 17, 12, 0, 0}};
    shell::context ctx;
    run_context(const std::string& dir, null_error_sink& sink) {
        ctx.sys_dir = dir;
        ctx.cur_dir = dir;
        ctx.note = &note;
        ctx.errors = &sink;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
    }
};

}  // namespace

int main() {
    null_error_sink sink;
    catalogue c;
    const double gen_s = seconds([&] { c = generate(); });
    std::printf(
        "vehicles: %d models, %d versions, %d options generated in %.2f s (%.1f MB of XML)\n",
        int(c.md.rows.size()), versions, options, gen_s,
        (c.mar.size() + c.mod.size() + c.wer.size() + c.wyp.size()) / 1e6);

    std::vector<double> imports, floors;
    std::vector<std::string> folders;
    std::string last_import;
    for (int run = 0; run < runs; ++run) {
        {
            const std::string dir = fresh_folder(c, false, sink);
            folders.push_back(dir);
            floors.push_back(seconds([&] { bare_insert(dir, c); }));
            // Checked outside the measured time. WYPOSAZ is the last table bare_insert fills.
            if (count_rows(dir, "WYPOSAZ", sink) != options) fail("the floor did not fill WYPOSAZ");
        }
        {
            const std::string dir = fresh_folder(c, true, sink);
            folders.push_back(dir);
            run_context r(dir, sink);
            vehicles::catalogue_import_report rep;
            imports.push_back(seconds([&] { rep = vehicles::import_catalogue(r.ctx); }));
            if (!rep.ok() || r.note.messages || rep.options_n != options ||
                rep.versions_n != versions)
                fail("the import did not read the whole catalogue");
            // This folder may be used again as last_import, for the file copies and by the
            // configurator, so its tables are closed first.
            r.ctx.areas.close_all();
            last_import = dir;
        }
    }
    // The import's own memory: one more import in a child process, after the
    // catalogue the benchmark generated is gone from this one.
    c = catalogue{};
    // Freed memory can stay resident in the heap. A forked child starts with its parent's resident
    // pages, which would then count towards its peak.
    malloc_trim(0);
    double child_mb = -1;
    {
        // No files are asked for because the catalogue is empty by now; they are copied from the
        // last import's folder instead.
        const std::string dir = fresh_folder(c, false, sink);
        folders.push_back(dir);
        for (const char* suffix : {"_mar.xml", "_mod.xml", "_wer.xml", "_wyp.xml"})
            fs::copy_file(last_import + "import/" + k_stamp + suffix,
                          dir + "import/" + k_stamp + suffix);
        const pid_t pid = fork();
        if (pid == 0) {
            run_context r(dir, sink);
            // _exit skips flushing the stdio buffers inherited from the parent, which could
            // otherwise print the parent's pending output twice.
            _exit(vehicles::import_catalogue(r.ctx).ok() ? 0 : 1);
        }
        int st = 0;
        rusage child{};
        // The test of pid comes first because after a failed fork it is -1, which wait4 takes as
        // any child. ru_maxrss is in kilobytes on Linux, hence the division by 1024.
        if (pid > 0 && wait4(pid, &st, 0, &child) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0)
            child_mb = child.ru_maxrss / 1024.0;
        else
            fail("the import in a child process failed");
    }

    // The configurator on the imported catalogue: make 1, model 1, version 1
    // is the version with 400 options.
    std::vector<double> frames;
    size_t listed = 0;
    {
        run_context r(last_import, sink);
        // The code and name generate wrote for the make that owns version 0.
        r.ctx.settings.set("ces_k_1", shell::setting_value::of_text(code('M', 0)));
        r.ctx.settings.set("ces_m_1", shell::setting_value::of_text("Marka 0"));
        vehicles::price_config cfg(r.ctx);
        for (int i = 0; i < 50; ++i)
            frames.push_back(seconds([&] { cfg.choose_version(1); }) * 1000);
        listed = cfg.options().size();
        r.ctx.areas.close_all();
    }
    if (listed != big_version_options) fail("the version does not list its 400 options");
    // Only now, as the child's import and the configurator still needed last_import.
    for (const auto& d : folders) fs::remove_all(d);

    const double floor = *std::min_element(floors.begin(), floors.end());
    const double imp = *std::min_element(imports.begin(), imports.end());
    // Sorted so that the middle element is the median (the upper one of 50) and the last the
    // worst.
    std::sort(frames.begin(), frames.end());
    std::printf("vehicles: floor (prepared inserts, one transaction) %8.3f s\n", floor);
    std::printf("vehicles: import_catalogue (XML read included)   %8.3f s\n", imp);
    std::printf("vehicles: peak memory of one import (own process) %.0f MB\n", child_mb);
    std::printf(
        "vehicles: option list of %zu options built and totalled: median %.2f ms, worst "
        "%.2f ms (goal < 16 ms)\n",
        listed, frames[frames.size() / 2], frames.back());
    // The goal is only printed: a ratio above it still ends with exit code 0.
    std::printf("vehicles: ratio %.2f (goal <= 1.5)\n", imp / floor);
    return 0;
}
