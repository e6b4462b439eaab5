// Fuzzes the reading of the current-order workbook: any bytes as the file
// "zam_akt_X.XLS" of a data folder, read into the work table, then written
// back. No input may crash the reader; an unreadable file must be kept aside
// (never left under its name to be overwritten), and whatever was read must
// write out as a workbook that reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/error_sink.h"
#include "common/notifier.h"
#include "formats/xls_read.h"
#include "orders/current_order.h"
#include "shell/context.h"

namespace {

struct quiet_notifier : orb::notifier {
    orb::msg_answer message(const std::string&, const std::string&, orb::msg_icon, orb::msg_buttons,
                            int) override {
        return orb::msg_answer::ok;
    }
    void wait(const std::string&) override {}
    void wait_clear() override {}
    void status(const std::string&) override {}
    void progress(const std::string&) override {}
};

const std::string& folder() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "orb_fuzz_order_XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        return t + "/";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quiet_notifier note;
    static orb::null_error_sink errors;
    static orb::fixed_clock clock{orb::date_time{2012, 7, 2, 9, 0, 0}};
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder(), ec);

    orb::shell::context ctx;
    ctx.sys_dir = folder();
    ctx.note = &note;
    ctx.errors = &errors;
    ctx.clock = &clock;
    const std::string path = orb::orders::order_file_path(ctx, "X");
    if (!orb::write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    const bool read = orb::orders::load_current_order(ctx, "X");
    if (!read && std::filesystem::exists(path)) std::abort();  // would be overwritten
    if (!orb::orders::zm_table(ctx)) std::abort();
    if (!orb::orders::save_current_order(ctx, "X")) std::abort();
    if (!orb::formats::read_xls_first_sheet(path, 9)) std::abort();
    return 0;
}
