// Runs orb-tarif-cli as a process in a chosen folder (or in the test's own
// current folder) and collects its exit status, standard output and standard
// error (through files, so neither stream can block the other).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace orb::test {

struct cli_result {
    int exit_code = -1;
    std::string out, err;
};

// How the program is started: as from a shell, or as a scheduled job runs
// it (through "env -i": no environment at all, in a session of its own
// without a terminal, standard input /dev/null).
enum class cli_start { shell, cron };

inline cli_result run_cli_in(const std::string& cwd, const std::vector<std::string>& args,
                             cli_start how = cli_start::shell) {
    temp_dir io;
    std::string out_path = io.str() + "/out", err_path = io.str() + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || chdir(cwd.c_str()) != 0) _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        if (how == cli_start::cron) {
            setsid();
            const int in = open("/dev/null", O_RDONLY);
            if (in < 0) _exit(126);
            dup2(in, 0);
            argv.push_back(const_cast<char*>("env"));
            argv.push_back(const_cast<char*>("-i"));
        }
        argv.push_back(const_cast<char*>(ORB_CLI));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (how == cli_start::cron)
            execv("/usr/bin/env", argv.data());
        else
            execv(ORB_CLI, argv.data());
        _exit(127);
    }
    cli_result r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        r.exit_code = WEXITSTATUS(status);
    }
    r.out = temp_dir::read(out_path);
    r.err = temp_dir::read(err_path);
    return r;
}

// The user a copy runs as when it must not be root (nobody).
inline constexpr uid_t unprivileged_uid = 65534;

// Starts orb-tarif-cli ARGS in cwd ("" = the test's own folder) without
// waiting, standard input empty, standard output and error into the named
// files; -1 when it cannot be started. unprivileged: run as the user nobody
// when this process is root (for whom file permissions do not count).
inline pid_t start_cli(const std::vector<std::string>& args, const std::string& out_file,
                       const std::string& err_file, const std::string& cwd = "",
                       bool unprivileged = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        int i = open("/dev/null", O_RDONLY);
        int o = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (i < 0 || o < 0 || e < 0) _exit(126);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        if (unprivileged && geteuid() == 0 &&
            (setgid(unprivileged_uid) != 0 || setuid(unprivileged_uid) != 0))
            _exit(125);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ORB_CLI));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ORB_CLI, argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status of a started copy; -1 when a signal ended it.
inline int wait_cli(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same, in the folder the test itself runs in.
inline cli_result run_cli(const std::vector<std::string>& args) {
    return run_cli_in(std::filesystem::current_path().string(), args);
}

}  // namespace orb::test
