// What the table commands of orb-tarif-cli (tables, list, append, sql) share:
// opening the data folder's container and one of its tables the way the
// program does (open_dbc, shared), and printing TSV rows.
#pragma once

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/run.h"
#include "store/access.h"
#include "store/database.h"
#include "store/tsv.h"

namespace orb::cli {

// The container of the run, or nullptr after saying why on standard error.
// A folder whose tables are on a database server names the server (its
// address only when it holds no password), not a CEN.db it does not use.
inline store::database* cli_container(shell::context& ctx) {
    if (auto* db = store::use_container(ctx, ctx.glob_sys)) return db;
    const std::string server = store::database::server_of(ctx.sys_dir, ctx.glob_sys);
    if (server.empty())
        std::cerr << "orb-tarif-cli: no usable container "
                  << store::database::container_path(ctx.sys_dir, ctx.glob_sys) << "\n";
    else
        std::cerr << "orb-tarif-cli: no usable container on the database server "
                  << (store::database::server_password_given(server)
                          ? std::string("(not shown: the address holds a password)")
                          : server)
                  << "\n";
    return nullptr;
}

// The table opened shared under its own name as alias, or nullptr (open_dbc
// and the error handler have said why).
inline store::table* cli_table(shell::context& ctx, const std::string& name) {
    ctx.glob_file = name;
    if (!store::open_dbc(ctx, ctx.glob_sys, name, "S", name)) {
        if (!store::use_container(ctx, ctx.glob_sys)) cli_container(ctx);
        std::cerr << "orb-tarif-cli: cannot open table " << name << "\n";
        return nullptr;
    }
    return ctx.areas.current();
}

inline void print_tsv(const std::vector<std::string>& cells) {
    std::cout << store::tsv_line(cells) << '\n';
}

}  // namespace orb::cli
