// A python3 peer of the tests (the HTTP and FTP servers): started with its
// arguments, its standard output read up to the first line it prints (the
// line that names the port it bound), killed and waited for at the end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orb::test {

struct python_start {
    pid_t pid = -1;
    std::string first_line;  // up to its newline; what came, or "", when none came in 20 s
};

// Runs ORB_PYTHON with args, its standard error into stderr_file (inherited
// when empty). Throws std::runtime_error "WHO: cannot start ..." when the
// interpreter cannot be started.
python_start start_python(const char* who, const std::vector<std::string>& args,
                          const std::string& stderr_file = {});

// Kills and waits for pid; sets it to -1. Nothing for a pid of -1.
void kill_python(pid_t& pid);

}  // namespace orb::test
