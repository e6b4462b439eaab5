// A child process that opens a data folder's container and holds one of its
// tables exclusively until told to let go, as another workstation's copy
// would: the process tests start one to see how the others are kept out.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/error_sink.h"
#include "store/database.h"

namespace orb::test {

struct exclusive_holder {
    // Holds `table` of the container in `folder` (a path ending in "/");
    // held says whether the child got it.
    exclusive_holder(const std::string& folder, const std::string& table) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(release[1]);
            null_error_sink quiet;
            auto db =
                store::database::open_container(folder, "CEN", store::access::shared, false, quiet);
            auto t = db ? db->open(table, store::access::exclusive) : nullptr;
            const char c = t ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(3);
            char x;
            while (read(release[0], &x, 1) > 0) {
            }
            _exit(t ? 0 : 2);
        }
        close(ready[1]);
        close(release[0]);
        release_fd = release[1];
        char c = 0;
        held = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    // Tells the child to let go and waits for it; its exit status (0 when it
    // had held the table).
    int let_go() {
        if (release_fd >= 0) close(release_fd);
        release_fd = -1;
        if (pid <= 0) return -1;
        int ws = 0;
        waitpid(pid, &ws, 0);
        pid = -1;
        return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    ~exclusive_holder() { let_go(); }
    exclusive_holder(const exclusive_holder&) = delete;
    exclusive_holder& operator=(const exclusive_holder&) = delete;

    pid_t pid = -1;
    int release_fd = -1;
    bool held = false;
};

}  // namespace orb::test
