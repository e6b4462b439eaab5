// orb-tarif-cli: the core of the system without windows, for administrators,
// scheduled jobs and tests. Global options, then one command of the table.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "app/cli/cli.h"

namespace orb::cli {

namespace {
std::vector<entry>& table() {
    static std::vector<entry> t;
    return t;
}
}  // namespace

command::command(std::string name, std::string synopsis, std::string summary, handler run) {
    auto& t = table();
    t.push_back({std::move(name), std::move(synopsis), std::move(summary), std::move(run)});
    std::sort(t.begin(), t.end(), [](const entry& a, const entry& b) { return a.name < b.name; });
}

const std::vector<entry>& commands() {
    return table();
}

int usage(const std::string& complaint) {
    if (!complaint.empty()) std::cerr << "orb-tarif-cli: " << complaint << "\n";
    std::cerr << "usage: orb-tarif-cli [--data DIR] [--db URL] [--yes] COMMAND ...\n";
    for (const auto& e : commands()) {
        std::cerr << "  " << e.synopsis << "\n      " << e.summary << "\n";
    }
    return exit_usage;
}

}  // namespace orb::cli

int main(int argc, char** argv) {
    using namespace orb::cli;
    env e;
    std::error_code ec;
    e.start_dir = std::filesystem::current_path(ec).string();
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data") {
            if (i + 1 >= argc) return usage("--data needs a folder");
            e.data_dir = argv[++i];
        } else if (a == "--db") {
            // The container's server for this run, over the data folder's own
            // choice (read by the store as ORB_DB).
            if (i + 1 >= argc) return usage("--db needs a PostgreSQL address");
            ::setenv("ORB_DB", argv[++i], 1);
        } else if (a == "--yes") {
            e.yes = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return exit_ok;
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else {
            break;
        }
    }
    if (i >= argc) return usage("no command given");
    std::string name = argv[i++];
    std::vector<std::string> args(argv + i, argv + argc);
    for (const auto& c : commands()) {
        if (c.name == name) {
            try {
                return c.run(e, args);
            } catch (const std::exception& ex) {
                std::cerr << "orb-tarif-cli: " << name << ": " << ex.what() << "\n";
                return exit_failed;
            }
        }
    }
    return usage("unknown command " + name);
}
