#include "support/ftp_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace orb::test {

ftp_server::ftp_server(ftp_server_options opts) {
    std::vector<std::string> args = {ORB_PYTHON,   std::string(ORB_SUPPORT_DIR) + "/ftp_server.py",
                                     "--home",     home_.str(),
                                     "--user",     user,
                                     "--password", password};
    if (opts.silent) args.push_back("--silent");
    if (opts.no_mlsd) args.push_back("--no-mlsd");
    if (opts.no_rename) args.push_back("--no-rename");
    if (!opts.stall_name.empty()) {
        args.push_back("--stall");
        args.push_back(opts.stall_name);
    }
    if (opts.throttle_down > 0) {
        args.push_back("--throttle-down");
        args.push_back(std::to_string(opts.throttle_down));
    }
    if (opts.throttle > 0) {
        args.push_back("--throttle");
        args.push_back(std::to_string(opts.throttle));
    }
    if (opts.tls) {
        args.push_back("--tls");
        args.push_back(certs_.str());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("ftp_server: pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawn(&pid_, ORB_PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        pid_ = -1;
        throw std::runtime_error("ftp_server: cannot start " ORB_PYTHON);
    }
    // The first line is the bound port; give the interpreter 20 s to start.
    std::string line;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 20000) <= 0 || ::read(fds[0], &c, 1) != 1) break;
        line += c;
    }
    ::close(fds[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("ftp_server: the server did not start (is pyftpdlib installed?)");
    }
}

void ftp_server::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

ftp_server::~ftp_server() {
    stop();
}

}  // namespace orb::test
