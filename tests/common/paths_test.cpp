/*
 * Checks fun_pth, which turns folder text into a prefix ending in one separator, and del_files,
 * which deletes the files in one folder that match a mask. The del_files tests share a fixture
 * folder of mixed names. Failures are staged by passing a remover in place of the real deletion,
 * and the error sink's answer decides whether del_files retries, goes on or stops.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "support/temp_dir.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

TEST(fun_pth, trims_and_ends_in_one_separator) {
    struct tc {
        const char* in;
        const char* out;
    };
    const tc cases[] = {
        {"/data/cen", "/data/cen/"},
        {"  /data/cen  ", "/data/cen/"},
        {"/data/cen/", "/data/cen/"},
        {" /data/cen/ ", "/data/cen/"},
        {"/", "/"},
        {"import", "import/"},
        {"", ""},
        {"    ", ""},
        {"/data/moje pliki", "/data/moje pliki/"},  // inner blanks stay
        {"\t/x", "\t/x/"},                          // only code 32 is trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(fun_pth(c.in), c.out) << '"' << c.in << '"';
}

// Lists one level only, folders included. The std::set keeps the names sorted, which
// set_difference relies on below.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

class del_files_test : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* n : {"20240517103005_INFO.DBF", "20240517103005_INFO.drl", "a.dbf",
                              "B.DBF", "notes.txt", "żółw.txt", "x.dbf.bak"})
            dir.write(n, "x");
        // The folder has to survive the mask *.dbf along with its content, since only files are to
        // be deleted.
        dir.write("old.dbf/inside.dbf", "x");  // a folder whose name matches
    }
    test::temp_dir dir;
    null_error_sink sink;
};

TEST_F(del_files_test, deletes_matching_files_only) {
    struct tc {
        const char* mask;
        std::set<std::string> gone;
    };
    // The 14 question marks fit the 14 digits of the time stamp. The last two masks contain a
    // slash, which no bare file name can match, so a mask cannot reach the parent or a subfolder.
    const tc cases[] = {
        {"*.dbf", {"20240517103005_INFO.DBF", "a.dbf", "B.DBF"}},
        {"??????????????_INFO.*", {"20240517103005_INFO.DBF", "20240517103005_INFO.drl"}},
        {"?.DBF", {"a.dbf", "B.DBF"}},
        {"ŻÓŁW.*", {"żółw.txt"}},
        {"nothing*", {}},
        {"../*", {}},
        {"old.dbf/*", {}},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy of the fixture folder, otherwise the files deleted by
        // one mask would be missing for the next.
        test::temp_dir d;
        for (const auto& n : names_in(dir.path())) {
            if (fs::is_directory(dir.path() / n))
                d.write(n + "/inside.dbf", "x");
            else
                d.write(n, "x");
        }
        std::set<std::string> before = names_in(d.path());
        null_error_sink s;
        int n = del_files(d.str(), c.mask, s);
        std::set<std::string> expected;
        std::set_difference(before.begin(), before.end(), c.gone.begin(), c.gone.end(),
                            std::inserter(expected, expected.end()));
        EXPECT_EQ(names_in(d.path()), expected) << c.mask;
        EXPECT_EQ(n, static_cast<int>(c.gone.size())) << c.mask;
        EXPECT_EQ(s.count, 0) << c.mask;
        EXPECT_TRUE(fs::exists(d.path() / "old.dbf" / "inside.dbf")) << c.mask;
    }
}

TEST_F(del_files_test, folder_text_is_trimmed_and_may_lack_the_separator) {
    // Two files go, notes.txt and żółw.txt, although the folder text has outer blanks and no final
    // separator.
    EXPECT_EQ(del_files("  " + dir.str() + "  ", "*.txt", sink), 2);
    EXPECT_FALSE(fs::exists(dir.path() / "notes.txt"));
    EXPECT_EQ(del_files(dir.str() + "/", "a.dbf", sink), 1);
    EXPECT_EQ(sink.count, 0);
}

TEST_F(del_files_test, missing_folder_is_no_error) {
    EXPECT_EQ(del_files((dir.path() / "no such folder").string(), "*", sink), 0);
    EXPECT_EQ(sink.count, 0);
}

TEST_F(del_files_test, a_link_is_deleted_not_its_target) {
    test::temp_dir other;
    auto target = other.write("keep.dbf", "data");
    fs::create_symlink(target, dir.path() / "link.dbf");
    // A link to a folder is deleted and counted like a file, unlike the real folder old.dbf, and
    // the folder it points to keeps its content.
    fs::create_directory_symlink(other.path(), dir.path() / "linkdir.dbf");
    EXPECT_EQ(del_files(dir.str(), "link*", sink), 2);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::is_symlink(dir.path() / "link.dbf"));
}

// A sink that answers from a script and remembers what it was told.
struct scripted_sink : error_sink {
    // Answers are used up in order, one per report; once they run out, the sink says resume.
    std::vector<error_action> answers;
    std::vector<error_info> reports;
    error_action report(const error_info& e) override {
        // Stored before the size is read, so the first report finds size 1 and takes answers[0].
        reports.push_back(e);
        if (reports.size() <= answers.size()) return answers[reports.size() - 1];
        return error_action::resume;
    }
};

TEST_F(del_files_test, a_file_that_cannot_be_deleted_is_reported_and_the_rest_still_go) {
    const fs::path stuck = dir.path() / "a.dbf";
    // Failing by hand for one path does not depend on file permissions, which a privileged user
    // could bypass.
    auto remover = [&](const fs::path& p) -> std::error_code {
        if (p == stuck) return std::make_error_code(std::errc::permission_denied);
        std::error_code ec;
        fs::remove(p, ec);
        return ec;
    };
    scripted_sink s;
    // Three files match and one is stuck, so 2 is the number really deleted, not the number tried.
    EXPECT_EQ(del_files(dir.str(), "*.dbf", s, remover), 2);
    EXPECT_TRUE(fs::exists(stuck));
    EXPECT_FALSE(fs::exists(dir.path() / "B.DBF"));
    EXPECT_FALSE(fs::exists(dir.path() / "20240517103005_INFO.DBF"));
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(s.reports[0].number, err::access_denied);
    EXPECT_EQ(s.reports[0].procedure, "del_files");
    EXPECT_NE(s.reports[0].message.find(stuck.string()), std::string::npos);
}

TEST_F(del_files_test, retry_runs_the_deletion_again_and_end_stops) {
    // The counter is shared by both matching files. The first one tried fails twice and goes on
    // the third attempt, the other goes at once: two reports, two deletions.
    int failures_left = 2;
    auto flaky = [&](const fs::path& p) -> std::error_code {
        if (failures_left > 0) {
            --failures_left;
            return std::make_error_code(std::errc::device_or_resource_busy);
        }
        std::error_code ec;
        fs::remove(p, ec);
        return ec;
    };
    scripted_sink s;
    s.answers = {error_action::retry, error_action::retry};
    EXPECT_EQ(del_files(dir.str(), "?.dbf", s, flaky), 2);
    EXPECT_EQ(s.reports.size(), 2u);
    EXPECT_EQ(s.reports[0].number, err::file_in_use);

    auto always_fails = [](const fs::path&) {
        return std::make_error_code(std::errc::read_only_file_system);
    };
    scripted_sink stop;
    // The mask matches several files and each would fail, so a single report proves that the loop
    // ended at the first answer.
    stop.answers = {error_action::end};
    EXPECT_EQ(del_files(dir.str(), "*", stop, always_fails), 0);
    EXPECT_EQ(stop.reports.size(), 1u);  // nothing tried after "end"
    EXPECT_EQ(stop.reports[0].number, err::read_only);

    // This sink never stops asking for a retry, so the call returns only if del_files limits the
    // attempts itself.
    struct always_retry : error_sink {
        int n = 0;
        error_action report(const error_info&) override {
            ++n;
            return error_action::retry;
        }
    } stubborn;
    EXPECT_EQ(del_files(dir.str(), "notes.txt", stubborn, always_fails), 0);
    EXPECT_GT(stubborn.n, 1);  // retried, but it gives up in the end
    EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
}

TEST_F(del_files_test, a_file_gone_before_its_turn_is_no_error) {
    // The remover claims the file is already gone. Such a file is neither reported nor counted as
    // deleted, hence 0 on both sides.
    auto gone = [](const fs::path&) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    };
    EXPECT_EQ(del_files(dir.str(), "*.txt", sink, gone), 0);
    EXPECT_EQ(sink.count, 0);
}

}  // namespace
}  // namespace orb
