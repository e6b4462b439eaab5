// orb-tarif-cli migrate --to URL: moves the data folder's container onto a
// PostgreSQL server for several workstations. The container CEN.db is copied
// into an empty server database (structures, records with their numbers and
// deletion marks, tags), the copy is checked table by table and record by
// record, and only then the folder is switched to the server (its address
// kept in CEN.server). CEN.db stays where it was, untouched, as the last
// state before the move. The password is never part of the address: libpq
// takes it from ~/.pgpass or PGPASSWORD.
#include <iostream>

#include "app/cli/cli.h"
#include "app/cli/run.h"
#include "store/container_copy.h"
#include "store/database.h"

namespace orb::cli {

namespace {

int run_migrate(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--to") return usage("migrate --to URL");
    const std::string& url = args[1];
    if (store::database::server_password_given(url)) {
        std::cerr << "orb-tarif-cli: migrate: adres serwera nie może zawierać hasła; podaj je w "
                     "pliku ~/.pgpass albo w zmiennej PGPASSWORD\n";
        return exit_failed;
    }
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    if (!store::database::server_of(ctx->sys_dir, ctx->glob_sys).empty()) {
        std::cerr << "orb-tarif-cli: migrate: folder danych już korzysta z serwera "
                  << store::database::server_of(ctx->sys_dir, ctx->glob_sys) << "\n";
        return exit_failed;
    }
    auto from = store::database::open_container(ctx->sys_dir, ctx->glob_sys,
                                                store::access::exclusive, false, *ctx->errors);
    if (!from) return exit_failed;
    auto to = store::database::open_server(url, ctx->glob_sys, store::access::exclusive, true,
                                           *ctx->errors);
    if (!to) return exit_failed;
    auto copied = store::copy_container(*from, *to, [&](const std::string& table) {
        ctx->note->progress("Kopiowanie tabeli " + table + "...");
    });
    if (!copied) {
        std::cerr << "orb-tarif-cli: migrate: " << copied.message() << "\n";
        return exit_failed;
    }
    to.reset();
    from.reset();
    if (auto s = store::database::set_server(ctx->sys_dir, ctx->glob_sys, url); !s) {
        std::cerr << "orb-tarif-cli: migrate: " << s.message() << "\n";
        return exit_failed;
    }
    std::cout << "migrate: " << copied->tables << " tables, " << copied->records
              << " records copied and checked; the data folder now uses " << url << "\n";
    return exit_ok;
}

}  // namespace

static command reg{"migrate", "migrate --to URL",
                   "copy the data folder's container into an empty PostgreSQL database, check "
                   "the copy and use the server from then on",
                   run_migrate};

}  // namespace orb::cli
