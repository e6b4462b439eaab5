#include "common/folder_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(folder_paths, inside_the_folder_is_stored_relative_and_read_back_full) {
    struct path_case {
        const char* folder;
        const char* full;    // the path in memory
        const char* stored;  // what the file keeps
    };
    const path_case cases[] = {
        {"/d/dane/", "/d/dane/cenniki/", "cenniki/"},
        {"/d/dane", "/d/dane/cenniki", "cenniki"},
        {"/d/dane/", "/d/dane/", "./"},
        {"/d/dane/", "/d/dane", "./"},
        {"/d/dane/", "/d/dane/a/b/c.pem", "a/b/c.pem"},
        // Outside the folder, or only sharing a prefix of its name: as it is.
        {"/d/dane/", "/d/inne/x.txt", "/d/inne/x.txt"},
        {"/d/dane/", "/d/dane2/x/", "/d/dane2/x/"},
        {"/d/dane/", "/d/", "/d/"},
        {"/d/dane/", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(orb::path_in_folder(c.folder, c.full), c.stored);
        std::string back = orb::path_from_folder(c.folder, c.stored);
        std::string want = c.full;
        // "./" reads back as the folder with its "/".
        if (std::string(c.stored) == "./" && want.back() != '/') want += '/';
        EXPECT_EQ(back, want);
    }
}

TEST(folder_paths, a_moved_folder_reads_its_relative_paths_where_it_is_and_old_ones_as_written) {
    EXPECT_EQ(orb::path_from_folder("/nowe/miejsce/", "cenniki/"), "/nowe/miejsce/cenniki/");
    EXPECT_EQ(orb::path_from_folder("/nowe/miejsce/", "  cenniki/  "), "/nowe/miejsce/cenniki/");
    EXPECT_EQ(orb::path_from_folder("/nowe/miejsce/", "/d/dane/cenniki/"), "/d/dane/cenniki/");
    EXPECT_EQ(orb::path_from_folder("/nowe/miejsce/", "../obok/"), "/nowe/obok/");
}

}  // namespace
