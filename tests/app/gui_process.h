// Runs the desktop program orb-tarif as a process (offscreen) in a chosen
// folder, with extra environment variables (the test hooks of
// app/gui/test_hooks.h), and waits for it to end by itself. A program still
// running when the test is done is killed and reaped. And a helper that
// waits for a condition.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace orb::test {

struct gui_process {
    pid_t pid = -1;
    int status = -1;     // the exit status once it ended by itself
    double seconds = 0;  // how long it ran, once it ended
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    gui_process(const std::string& cwd, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {},
                const std::string& err_file = "") {
        pid = fork();
        if (pid == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
            int null = open("/dev/null", O_WRONLY);
            int err = err_file.empty() ? null
                                       : open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (null >= 0) dup2(null, 1);
            if (err >= 0) dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(ORB_GUI)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ORB_GUI, argv.data());
            _exit(127);
        }
    }
    gui_process(const gui_process&) = delete;
    gui_process& operator=(const gui_process&) = delete;

    // True while it runs; once it has ended, status and seconds are set.
    bool running() {
        if (pid <= 0) return false;
        int st = 0;
        const pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == 0) return true;
        if (r == pid) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
        }
        pid = -1;
        return false;
    }
    // Waits up to ms for the program to end by itself; true when it did.
    bool ends_within(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            if (!running()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !running();
    }
    ~gui_process() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

inline bool wait_for(const std::function<bool()>& f, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return f();
}

}  // namespace orb::test
