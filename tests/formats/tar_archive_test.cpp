// The backup archive's tar unit against the system's tar tool both ways,
// and the archives it refuses.
#include "formats/tar_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

using orb::test::temp_dir;
namespace fmt = orb::formats;

TEST(tar_archive, what_it_writes_the_tar_tool_unpacks_and_what_the_tool_writes_it_reads) {
    temp_dir d;
    // Sizes around the 512-byte blocks, and bytes of every value.
    std::string all;
    for (int i = 0; i < 1500; ++i) all.push_back(static_cast<char>(i % 256));
    const auto big = d.write("src/big.bin", all);
    auto w = fmt::tar_writer::create(d.str() + "/a.tar", 0600);
    ASSERT_TRUE(w) << w.message();
    ASSERT_TRUE(w->add_bytes("empty.txt", "", 0644, 0));
    ASSERT_TRUE(w->add_bytes("block.txt", std::string(512, 'b'), 0644, 1700000000));
    ASSERT_TRUE(w->add_file("big.bin", big.string(), 0600, 1700000000));
    ASSERT_TRUE(w->finish());
    ASSERT_EQ(std::system(("mkdir " + d.str() + "/out && tar -xf " + d.str() + "/a.tar -C " +
                           d.str() + "/out")
                              .c_str()),
              0);
    EXPECT_EQ(temp_dir::read(d.path() / "out/big.bin"), all);
    EXPECT_EQ(temp_dir::read(d.path() / "out/block.txt"), std::string(512, 'b'));
    EXPECT_EQ(temp_dir::read(d.path() / "out/empty.txt"), "");

    ASSERT_EQ(std::system(("cd " + d.str() + "/out && tar --format=ustar -cf ../b.tar big.bin " +
                           "block.txt empty.txt")
                              .c_str()),
              0);
    auto index = fmt::tar_read_index(d.str() + "/b.tar");
    ASSERT_TRUE(index) << index.message();
    ASSERT_EQ(index->size(), 3u);
    EXPECT_EQ((*index)[0].name, "big.bin");
    EXPECT_EQ((*index)[0].size, all.size());
    auto back = fmt::tar_read_member(d.str() + "/b.tar", (*index)[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
    ASSERT_TRUE(fmt::tar_extract(d.str() + "/b.tar", (*index)[1], d.str() + "/x", 0600));
    EXPECT_EQ(temp_dir::read(d.path() / "x"), std::string(512, 'b'));
}

TEST(tar_archive, refuses_links_folders_paths_and_damage) {
    temp_dir d;
    d.write("w/plik", "abc");
    const std::string w = d.str() + "/w";
    const std::string links = "cd " + w + " && ln -s /etc/passwd link && tar --format=ustar -cf ";
    struct refusal {
        const char* name;
        std::string make;  // shell command writing d/r.tar
        const char* why;
    };
    const refusal cases[] = {
        {"symbolic link", links + "../r.tar plik link", "zwykłym plikiem"},
        {"folder", "cd " + d.str() + " && tar --format=ustar -cf r.tar w", "zwykłym plikiem"},
        {"path in the name", "cd " + d.str() + " && tar --format=ustar -cf r.tar w/plik",
         "ścieżką"},
        {"cut",
         "cd " + w +
             " && tar --format=ustar -cf ../full.tar plik && head -c 700 ../full.tar "
             "> ../r.tar",
         "ucięty"},
        {"no end",
         "cd " + w +
             " && tar --format=ustar -cf ../full.tar plik && head -c 1024 "
             "../full.tar > ../r.tar",
         "końca"},
        {"checksum",
         "cd " + w +
             " && tar --format=ustar -cf ../full.tar plik && printf X | dd "
             "of=../full.tar bs=1 seek=2 conv=notrunc 2>/dev/null && cp "
             "../full.tar ../r.tar",
         "suma kontrolna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -f " + d.str() + "/r.tar " + w + "/link").c_str());
        ASSERT_EQ(std::system(c.make.c_str()), 0) << c.make;
        auto index = fmt::tar_read_index(d.str() + "/r.tar");
        ASSERT_FALSE(index);
        EXPECT_NE(index.message().find(c.why), std::string::npos) << index.message();
    }
}

}  // namespace
