// An import that fills the disk, through the real error handler: SQLite's
// page limit for the container makes the disk full for it, honestly, in the
// middle of a batch. The handler names a full disk and the container's
// file; the closing count is what the list holds; the batch that failed
// left nothing of itself.
#include <gtest/gtest.h>

#include "shell/error_handler.h"
#include "store/access.h"
#include "support/import_folder.h"
#include "support/price_list_file.h"

namespace orb {
namespace {

int64_t page_count(shell::context& ctx) {
    int64_t n = -1;
    store::database* db = store::use_container(ctx, ctx.glob_sys);
    EXPECT_TRUE(db);
    if (!db) return n;
    EXPECT_TRUE(db->exec_sql("PRAGMA page_count", [&](const std::vector<std::string>& row) {
        if (row[0] != "page_count") n = std::stoll(row[0]);
    }));
    return n;
}

// A list whose first import put one item in, so that the big one is merged
// (not a held load) in batches of 20,000.
void start_list(test::import_folder& f) {
    f.set_list(1, "V", "one.txt");
    f.write_file("one.txt", test::price_list_file('V', 1));
    ASSERT_TRUE(f.run(1));
    f.set_list(1, "V", "big.txt");
}

TEST(import_full_disk, the_count_is_what_was_committed_and_the_disk_is_named) {
    // How many pages one batch of 20,000 items takes.
    int64_t per_batch = 0;
    {
        test::import_folder probe;
        start_list(probe);
        probe.write_file("big.txt", test::price_list_file('V', 20001));
        const int64_t before = page_count(probe.ctx);
        ASSERT_TRUE(probe.run(1));
        per_batch = page_count(probe.ctx) - before;
        ASSERT_GT(per_batch, 10);
    }

    test::import_folder f;
    shell::error_handler handler(f.ctx);
    f.ctx.errors = &handler;
    start_list(f);
    f.write_file("big.txt", test::price_list_file('V', 50000));
    // Room for the first batch and half of the second.
    const int64_t limit = page_count(f.ctx) + per_batch * 3 / 2;
    ASSERT_TRUE(store::use_container(f.ctx, f.ctx.glob_sys)
                    ->exec_sql("PRAGMA max_page_count = " + std::to_string(limit), nullptr));
    EXPECT_FALSE(f.run(1));

    // The one problem said is the full disk.
    std::string full, closing;
    int problems = 0;
    for (const auto& m : f.note.messages()) {
        if (m.title == "Są problemy...") full = m.text, ++problems;
        if (m.title == "Gotowe...") closing = m.text;
    }
    EXPECT_EQ(problems, 1);
    EXPECT_EQ(full.rfind("Brak miejsca na dysku...\n", 0), 0u) << full;
    EXPECT_NE(full.find(f.ctx.sys_dir + "CEN.db"), std::string::npos) << full;
    EXPECT_NE(full.find("CENY_VL"), std::string::npos) << full;
    for (const auto& m : f.note.message_texts())
        EXPECT_EQ(m.find("Nie mogę utworzyć pliku"), std::string::npos) << m;

    const auto rows = f.rows("CENY_VL");
    // The first batch (the one item, whose old price moves, and 19,999 new
    // ones) was committed; the second was rolled back whole.
    EXPECT_EQ(rows.size(), 20000u);
    EXPECT_EQ(closing, "Pozycji zaktualizowanych: 20000");
    std::string check;
    EXPECT_TRUE(store::use_container(f.ctx, f.ctx.glob_sys)
                    ->exec_sql("PRAGMA integrity_check", [&](const std::vector<std::string>& row) {
                        check += row[0] + ";";
                    }));
    EXPECT_EQ(check, "integrity_check;ok;");
}

}  // namespace
}  // namespace orb
