// orb-tarif-cli verify: the structure verification of the data folder.
// verify --check: the same comparison without changing anything (a reading
// command: it runs on a read-only folder and while other copies work): one
// TSV line "TABLE <TAB> what differs" per table or tag that is not as the
// catalogue defines it; exit 0 when everything is in line, 1 otherwise.
#include <iostream>

#include "app/cli/cli.h"
#include "app/cli/run.h"
#include "app/cli/table_access.h"
#include "shell/check_sys.h"
#include "store/catalogue.h"

namespace orb::cli {

namespace {

std::string field_text(const store::field_def& f) {
    return f.name + "," + f.type + "," + std::to_string(f.width) + "," + std::to_string(f.decimals);
}

bool same_field(const store::field_def& a, const store::field_def& b) {
    return a.name == b.name && a.type == b.type && a.width == b.width && a.decimals == b.decimals;
}

// The differences of one table, as lines for the report.
std::vector<std::string> differences(const store::database& db, const std::string& name) {
    std::vector<std::string> out;
    const auto want = store::find_table(name);
    if (!want) return out;
    const auto got = db.stored_structure(name);
    if (!got) return {"brak tabeli"};
    for (size_t i = 0; i < want->fields.size() || i < got->fields.size(); ++i) {
        if (i >= got->fields.size()) {
            out.push_back("brak pola " + field_text(want->fields[i]));
        } else if (i >= want->fields.size()) {
            out.push_back("pole spoza katalogu " + field_text(got->fields[i]));
        } else if (!same_field(want->fields[i], got->fields[i])) {
            out.push_back("pole " + field_text(got->fields[i]) + " zamiast " +
                          field_text(want->fields[i]));
        }
    }
    for (const auto& tag : want->tags) {
        if (!db.has_tag(name, tag.name)) out.push_back("brak indeksu " + tag.name);
    }
    return out;
}

int check(const env& e) {
    auto ctx = open_run(e, {.reads_only = true});
    if (!ctx) return exit_failed;
    store::database* db = cli_container(*ctx);
    if (!db) return exit_failed;
    int problems = 0;
    for (const auto& name : store::def_bazy()) {
        for (const auto& d : differences(*db, name)) {
            print_tsv({name, d});
            ++problems;
        }
    }
    std::cout.flush();
    if (problems > 0) {
        ctx->note->message("Nic z tego...",
                           "Struktura danych odbiega od wzorca w " + std::to_string(problems) +
                               " miejscach: uruchom weryfikację struktur (verify).",
                           msg_icon::exclamation, msg_buttons::ok, 0);
        return exit_failed;
    }
    return ctx->ending ? exit_failed : exit_ok;
}

int run_verify(const env& e, const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--check") return check(e);
    if (!args.empty()) return usage("verify takes only --check");
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    return shell::CHECK_SYS(*ctx) ? exit_ok : exit_failed;
}

}  // namespace

static command reg{"verify", "verify [--check]",
                   "structure verification of the data folder; with --check only the comparison "
                   "with the catalogue, changing nothing",
                   run_verify};

}  // namespace orb::cli
