// The desktop program as a process: started in a folder whose ORB_CEN.MEM
// names a verified data folder, it prepares the folder and waits in its
// event loop, whatever arguments it is given (it reads none).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/cli_process.h"
#include "app/gui_process.h"
#include "support/temp_dir.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

TEST(gui_start, prepares_the_named_data_folder_and_waits) {
    struct c {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"no arguments", {}},
        {"arguments are not read", {"--data", "inny", "verify"}},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        temp_dir start;
        fs::path data = start.path() / "dane";
        fs::create_directories(data);
        ASSERT_EQ(run_cli_in(start.str(), {"--data", data.string(), "verify"}).exit_code, 0);
        ASSERT_EQ(
            run_cli_in(start.str(), {"--data", data.string(), "set", "sys_dir", data.string()})
                .exit_code,
            0);
        ASSERT_TRUE(fs::exists(start.path() / "ORB_CEN.MEM"));

        gui_process gui(start.str(), x.args);
        ASSERT_TRUE(wait_for(
            [&] {
                return fs::is_directory(data / "import") && fs::is_directory(data / "ask_ans") &&
                       fs::is_directory(data / "temp");
            },
            20000));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(gui.running()) << "in its event loop";
        EXPECT_FALSE(fs::exists(start.path() / "inny"));
        EXPECT_FALSE(fs::exists(start.path() / "dane" / "SCR.MEM")) << "saved only on ending";
    }
}

}  // namespace
}  // namespace orb::test
