#include "support/python_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace orb::test {

python_start start_python(const char* who, const std::vector<std::string>& args,
                          const std::string& stderr_file) {
    std::vector<std::string> all = {ORB_PYTHON};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error(std::string(who) + ": pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (!stderr_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    python_start out;
    const int rc = posix_spawn(&out.pid, ORB_PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error(std::string(who) + ": cannot start " ORB_PYTHON);
    }
    // Give the interpreter 20 s to print its first line.
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (out.first_line.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 20000) <= 0 || ::read(fds[0], &c, 1) != 1) break;
        out.first_line += c;
    }
    ::close(fds[0]);
    return out;
}

void kill_python(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace orb::test
