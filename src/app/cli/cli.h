// The command table of orb-tarif-cli. Each command is one file that registers
// itself with a static cli_command object:
//
//   static orb::cli::command reg{"get", "get NAME", "print a settings variable", run_get};
//
// Exit status: 0 success, 1 refused or failed, 2 bad usage.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orb::cli {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failed = 1;
inline constexpr int exit_usage = 2;

// What the global options said.
struct env {
    std::string data_dir;  // from --data; "" means: the one ORB_CEN.MEM in the current folder names
    bool yes = false;      // --yes: questions are answered yes
    bool quiet = false;    // --quiet: only failures and warnings are shown
    std::string start_dir;  // the current folder at start
};

using handler = std::function<int(const env&, const std::vector<std::string>& args)>;

struct command {
    command(std::string name, std::string synopsis, std::string summary, handler run);
};

struct entry {
    std::string name, synopsis, summary;
    handler run;
};

// Every registered command, sorted by name.
const std::vector<entry>& commands();

// A usage error: prints the complaint and the synopsis of the command being
// run (or, before one is chosen, the global synopsis and where the list of
// commands is) to standard error; returns exit_usage.
int usage(const std::string& complaint = "");

// The program's version as --version prints it ("orb-tarif-cli 1.14").
std::string version_text();

}  // namespace orb::cli
