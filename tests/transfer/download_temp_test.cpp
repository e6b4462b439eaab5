// The temporary files of downloads: names no transfer mask matches, and
// the clean-up that removes what a killed run left but never a download
// still in progress.
#include "transfer/download_temp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/mask.h"
#include "support/temp_dir.h"

namespace orb::transfer {
namespace {

namespace fs = std::filesystem;

TEST(download_temp, no_mask_of_the_transfers_matches_its_name) {
    test::temp_dir dir;
    auto t = make_download_temp(dir.str());
    ASSERT_TRUE(t) << t.message();
    const std::string name = fs::path(t->path).filename().string();
    EXPECT_TRUE(is_download_temp_name(name)) << name;
    for (const char* mask :
         {"??????????????_info.*", "??????????????_stan.*", "??????????????_zami.*",
          "??????????????_INFO.*", "??????????????_ZAMI.*", "??????????????_??????_??????.zmp",
          "??????????????_??????_000123.zmp", "??????????????_????????_000123.ans"})
        EXPECT_FALSE(mask_match(mask, name)) << mask << " " << name;
    ::close(t->fd);
}

TEST(download_temp, cleanup_removes_only_the_files_no_download_holds) {
    test::temp_dir dir;
    auto live = make_download_temp(dir.str());
    ASSERT_TRUE(live);
    auto dead = make_download_temp(dir.str());
    ASSERT_TRUE(dead);
    ::close(dead->fd);  // as a killed run's descriptor goes
    dir.write("20260310080000_info.dbf", "a data file");
    dir.write(".orb-part-x", "not our name");  // too short to be one of ours

    EXPECT_EQ(remove_stale_downloads(dir.str()), 1);
    EXPECT_TRUE(fs::exists(live->path));
    EXPECT_FALSE(fs::exists(dead->path));
    EXPECT_TRUE(fs::exists(dir.path() / "20260310080000_info.dbf"));
    EXPECT_TRUE(fs::exists(dir.path() / ".orb-part-x"));
    ::close(live->fd);
    EXPECT_EQ(remove_stale_downloads(dir.str()), 1);
    EXPECT_FALSE(fs::exists(live->path));
}

}  // namespace
}  // namespace orb::transfer
