// The incoming-file driver against a real FTP server with a small kind of
// its own: what each server policy and each verdict does to the server's
// copy, the local copy and the report; a part that does not arrive; a set
// skipped; the first listed set alone; a listing that fails and a server that is
// gone.
#include "orders/incoming_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/bad_folder.h"
#include "support/transfer_folder.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;
using orders::incoming_outcome;
using orders::incoming_verdict;
using orders::server_copy;

// Files "*.tst" (and their ".tsx" companions when paired) in "dane/000123/"
// taken into "import/"; the verdict is read from the copy's first line.
struct test_kind : orders::incoming_kind {
    server_copy policy = server_copy::deleted;
    bool paired = false;
    bool newest_only = false;
    std::string skipped_stem;
    std::vector<std::string> read_stems;

    std::string name() const override { return "plik testowy"; }
    std::string remote_folder(const shell::context&) const override { return "dane/000123/"; }
    std::string remote_mask(const shell::context&) const override { return "*.tst"; }
    std::string local_folder() const override { return "import/"; }
    std::vector<orders::incoming_part> parts() const override {
        if (!paired) return {{".tst", 1, ""}};
        return {{".tst", 1, ""}, {".tsx", 2, "Brak drugiego pliku..."}};
    }
    server_copy on_server() const override { return policy; }
    bool first_only() const override { return newest_only; }
    std::string skip(shell::context&, const std::string& stem) override {
        return stem == skipped_stem ? "pominięty" : "";
    }
    incoming_verdict check(shell::context&, const orders::incoming_file& f) override {
        const std::string text = temp_dir::read(f.local.front());
        if (text.rfind("damaged", 0) == 0) return incoming_verdict::damaged();
        if (text.rfind("bad", 0) == 0) return incoming_verdict::bad("zły plik");
        return incoming_verdict::sound();
    }
    bool read(shell::context&, const orders::incoming_file& f) override {
        read_stems.push_back(f.stem);
        return f.stem != "read_fails";
    }
};

TEST(incoming_file, each_policy_and_verdict_leaves_the_copies_as_it_says) {
    struct case_ {
        server_copy policy;
        const char* content;
        incoming_outcome outcome;
        bool remote_left;
        bool local_left;
        bool set_aside;
    };
    const case_ cases[] = {
        {server_copy::kept, "ok", incoming_outcome::taken, true, true, false},
        {server_copy::kept, "bad", incoming_outcome::set_aside, true, false, true},
        {server_copy::deleted, "ok", incoming_outcome::taken, false, true, false},
        {server_copy::deleted, "bad", incoming_outcome::set_aside, false, false, true},
        {server_copy::deleted, "damaged", incoming_outcome::damaged, false, false, false},
        {server_copy::deleted_after_check, "ok", incoming_outcome::taken, false, true, false},
        {server_copy::deleted_after_check, "damaged", incoming_outcome::damaged, true, false,
         false},
        {server_copy::deleted_after_check, "bad", incoming_outcome::set_aside, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " policy " + std::to_string(int(c.policy)));
        transfer_folder f;
        f.put_text("dane/000123/a.tst", std::string(c.content) + "\r\n");
        test_kind kind;
        kind.policy = c.policy;
        const auto rep = orders::fetch_incoming(f.ctx, kind);
        ASSERT_TRUE(rep.connected);
        ASSERT_EQ(rep.files.size(), 1u);
        const auto& file = rep.files[0];
        EXPECT_EQ(file.outcome, c.outcome);
        EXPECT_EQ(file.remote_deleted, !c.remote_left);
        EXPECT_EQ(fs::exists(f.remote("dane/000123/a.tst")), c.remote_left);
        EXPECT_EQ(fs::exists(f.local("import/a.tst")), c.local_left);
        EXPECT_EQ(rep.moved(), c.set_aside ? 1 : 0);
        EXPECT_EQ(set_aside_files(f.ctx.sys_dir).size(), c.set_aside ? 1u : 0u);
        EXPECT_EQ(kind.read_stems.size(), c.outcome == incoming_outcome::taken ? 1u : 0u);
        EXPECT_EQ(rep.fetched(), 1);
        EXPECT_FALSE(f.ctx.ending);
    }
}

TEST(incoming_file, every_listed_entry_is_reported_whatever_became_of_the_others) {
    transfer_folder f;
    f.put_text("dane/000123/one.tst", "ok\r\n");
    f.put_text("dane/000123/one.tsx", "x");
    f.put_text("dane/000123/two.tst", "ok\r\n");  // its companion is missing
    f.put_text("dane/000123/skip.tst", "ok\r\n");
    f.put_text("dane/000123/read_fails.tst", "ok\r\n");
    f.put_text("dane/000123/read_fails.tsx", "x");
    f.put_text("dane/000123/other.txt", "ok\r\n");  // not of the mask
    test_kind kind;
    kind.paired = true;
    kind.skipped_stem = "skip";
    const auto rep = orders::fetch_incoming(f.ctx, kind);
    ASSERT_EQ(rep.files.size(), 4u);
    std::map<std::string, const orders::incoming_file*> by_stem;
    for (const auto& file : rep.files) by_stem[file.stem] = &file;
    ASSERT_EQ(by_stem.size(), 4u);
    EXPECT_EQ(by_stem["one"]->outcome, incoming_outcome::taken);
    EXPECT_TRUE(by_stem["one"]->read_ok);
    EXPECT_EQ(by_stem["one"]->local.size(), 2u);
    EXPECT_EQ(by_stem["two"]->outcome, incoming_outcome::fetch_failed);
    EXPECT_EQ(by_stem["two"]->failed_part, 1);
    EXPECT_EQ(by_stem["skip"]->outcome, incoming_outcome::skipped);
    EXPECT_EQ(by_stem["skip"]->why, "pominięty");
    EXPECT_EQ(by_stem["read_fails"]->outcome, incoming_outcome::taken);
    EXPECT_FALSE(by_stem["read_fails"]->read_ok);
    EXPECT_EQ(rep.fetched(), 2);
    // Both parts of a set taken are gone on the server; the others stay.
    EXPECT_FALSE(fs::exists(f.remote("dane/000123/one.tsx")));
    EXPECT_TRUE(fs::exists(f.remote("dane/000123/two.tst")));
    EXPECT_TRUE(fs::exists(f.remote("dane/000123/skip.tst")));
    EXPECT_FALSE(fs::exists(f.local("import/skip.tst")));
    EXPECT_TRUE(fs::exists(f.remote("dane/000123/other.txt")));
    // The companion's own problem text, with the cause as its detail.
    bool shown = false;
    for (const auto& m : f.note.messages())
        shown = shown || (m.text == "Brak drugiego pliku..." && !m.detail.text.empty());
    EXPECT_TRUE(shown);
}

TEST(incoming_file, the_first_listed_set_alone_is_taken_when_the_kind_says_so) {
    transfer_folder f;
    f.put_text("dane/000123/20260301_a.tst", "ok\r\n");
    f.put_text("dane/000123/20260302_a.tst", "ok\r\n");
    test_kind kind;
    kind.newest_only = true;
    kind.policy = server_copy::kept;
    const auto rep = orders::fetch_incoming(f.ctx, kind);
    ASSERT_EQ(rep.files.size(), 1u);
    EXPECT_EQ(kind.read_stems.size(), 1u);
}

TEST(incoming_file, a_failed_listing_or_a_gone_server_takes_nothing_and_says_so) {
    {
        transfer_folder f;
        test_kind kind;
        fs::remove_all(f.remote("dane/000123"));
        const auto rep = orders::fetch_incoming(f.ctx, kind);
        EXPECT_TRUE(rep.connected);
        EXPECT_TRUE(rep.listing_failed);
        EXPECT_TRUE(rep.files.empty());
        bool shown = false;
        for (const auto& m : f.note.messages())
            shown = shown || m.text == "Nie można odczytać listy plików na serwerze...";
        EXPECT_TRUE(shown);
    }
    {
        transfer_folder f;
        f.put_text("dane/000123/a.tst", "ok\r\n");
        f.server.stop();
        test_kind kind;
        const auto rep = orders::fetch_incoming(f.ctx, kind);
        EXPECT_FALSE(rep.connected);
        EXPECT_TRUE(rep.files.empty());
        EXPECT_FALSE(fs::exists(f.local("import/a.tst")));
        EXPECT_FALSE(f.note.messages().empty());  // the probe said why
    }
}

}  // namespace
}  // namespace orb::test
