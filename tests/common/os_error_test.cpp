// One errno, one handler number, whichever layer meets it.
#include "common/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <future>

#include "common/error_numbers.h"
#include "support/temp_dir.h"

namespace orb {
namespace {

TEST(os_error, every_errno_has_one_number) {
    struct errno_case {
        int e;
        int number;
    };
    const errno_case cases[] = {
        {0, 0},
        {EWOULDBLOCK, err::file_locked},
        {EAGAIN, err::file_locked},
        {ENOENT, err::file_not_found},
        {ENOTDIR, err::file_not_found},
        {EBUSY, err::file_in_use},
        {ETXTBSY, err::file_in_use},
        {EACCES, err::access_denied},
        {EPERM, err::access_denied},
        {EROFS, err::read_only},
        {ENAMETOOLONG, err::bad_path},
        {EINVAL, err::bad_path},
        {ENOSPC, err::disk_full},
        {EDQUOT, err::disk_full},
        {EEXIST, err::cannot_create},
        {EIO, err::cannot_create},
        {123456, err::cannot_create},  // no such errno: the common default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(error_number_for_errno(c.e), c.number);
        EXPECT_EQ(error_number_for(std::error_code(c.e, std::generic_category())), c.number);
        EXPECT_EQ(error_number_for(std::error_code(c.e, std::system_category())), c.number);
    }
    // A code of another category is no errno, whatever its value.
    EXPECT_EQ(error_number_for(std::make_error_code(std::future_errc::no_state)),
              err::cannot_create);
}

TEST(os_error, what_the_file_system_answers_maps_through_the_same_table) {
    namespace fs = std::filesystem;
    test::temp_dir d;
    std::error_code ec;
    fs::rename(d.path() / "missing", d.path() / "other", ec);
    EXPECT_EQ(error_number_for(ec), err::file_not_found) << ec.message();
    const fs::path file = d.write("plain", "x");
    fs::create_directory(file / "sub", ec);  // a file where a folder should be
    EXPECT_EQ(error_number_for(ec), err::file_not_found) << ec.message();
    EXPECT_EQ(error_number_for(std::error_code{}), 0);
}

}  // namespace
}  // namespace orb
