// orb-tarif-cli: the core of the system without windows, for administrators,
// scheduled jobs and tests. One command of the table with its arguments; the
// global options may stand before or after the command (up to a "--", after
// which every word is the command's own).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/cli/cli.h"

namespace orb::cli {

namespace {

std::vector<entry>& table() {
    static std::vector<entry> t;
    return t;
}

// The command being run, for the synopsis a usage error prints.
const entry* running = nullptr;

constexpr const char* program = "orb-tarif-cli";
constexpr const char* global_synopsis = "[--data DIR] [--db URL] [--yes] [--quiet]";

const entry* find_command(const std::string& name) {
    for (const auto& c : table())
        if (c.name == name) return &c;
    return nullptr;
}

// The whole help text: what --help and "help" print and what the manual
// page is made from.
void print_help(std::ostream& out) {
    out << "usage: " << program << " " << global_synopsis << " COMMAND [ARGUMENTS]\n"
        << "       " << program << " help [COMMAND] | --help | --version\n\n"
        << "The price-list and ordering system without windows: data folders, tables, settings,\n"
        << "the customer profile, transfers with the supplier's server, backups.\n\n"
        << "Global options (before or after the command):\n"
        << "  --data DIR\n"
        << "      the data folder; without it the one ORB_CEN.MEM in the current folder names\n"
        << "  --db URL\n"
        << "      the PostgreSQL server of the container for this run, over the data folder's\n"
        << "      own choice (its CEN.server)\n"
        << "  --yes\n"
        << "      answer Yes to every question\n"
        << "  --quiet\n"
        << "      show only failures and warnings (for scheduled jobs)\n"
        << "  --\n"
        << "      every later word belongs to the command, even one beginning with \"--\"\n\n"
        << "Commands:\n";
    for (const auto& e : table()) out << "  " << e.synopsis << "\n      " << e.summary << "\n";
    out << "\nWhat an operation shows goes to standard error as \"title | text\".\n"
        << "Exit status: 0 success, 1 refused or failed, 2 bad usage.\n";
}

void print_command_help(std::ostream& out, const entry& c) {
    out << "usage: " << program << " " << global_synopsis << " " << c.synopsis << "\n"
        << "  " << c.summary << "\n";
}

int help(const std::vector<std::string>& args) {
    if (args.empty()) {
        print_help(std::cout);
        return exit_ok;
    }
    const entry* c = args.size() == 1 ? find_command(args[0]) : nullptr;
    if (!c)
        return usage("help takes one command name" +
                     (args.size() == 1 ? ", not " + args[0] : std::string()));
    print_command_help(std::cout, *c);
    return exit_ok;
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

std::string version_text() {
    return std::string(program) + " " + ORB_VERSION;
}

int usage(const std::string& complaint) {
    if (!complaint.empty()) std::cerr << program << ": " << complaint << "\n";
    if (running) {
        print_command_help(std::cerr, *running);
    } else {
        std::cerr << "usage: " << program << " " << global_synopsis << " COMMAND [ARGUMENTS]\n";
    }
    std::cerr << "(" << program << " --help lists every command)\n";
    return exit_usage;
}

}  // namespace orb::cli

int main(int argc, char** argv) {
    using namespace orb::cli;
    env e;
    std::error_code ec;
    e.start_dir = std::filesystem::current_path(ec).string();
    std::string name;
    std::vector<std::string> args;
    bool want_help = false, own_words = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (own_words) {
            args.push_back(std::move(a));
        } else if (a == "--") {
            own_words = true;
        } else if (a == "--data") {
            if (i + 1 >= argc) return usage("--data needs a folder");
            e.data_dir = argv[++i];
        } else if (a == "--db") {
            // The container's server for this run, over the data folder's own
            // choice (read by the store as ORB_DB).
            if (i + 1 >= argc) return usage("--db needs a PostgreSQL address");
            ::setenv("ORB_DB", argv[++i], 1);
        } else if (a == "--yes") {
            e.yes = true;
        } else if (a == "--quiet" || a == "-q") {
            e.quiet = true;
        } else if (a == "--help" || a == "-h") {
            want_help = true;
        } else if (a == "--version") {
            std::cout << version_text() << "\n";
            return exit_ok;
        } else if (name.empty() && !a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (name.empty()) {
            name = std::move(a);
        } else {
            args.push_back(std::move(a));
        }
    }
    if (want_help) {
        if (name.empty() || name == "help") return help(args);
        return help({name});
    }
    if (name.empty()) return usage("no command given");
    if (name == "help") return help(args);
    const entry* c = find_command(name);
    if (!c) return usage("unknown command " + name);
    running = c;
    try {
        return c->run(e, args);
    } catch (const std::exception& ex) {
        std::cerr << "orb-tarif-cli: " << name << ": " << ex.what() << "\n";
        return exit_failed;
    }
}
