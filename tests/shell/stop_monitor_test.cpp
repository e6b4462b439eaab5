#include "shell/stop_monitor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/dates.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

using kind = stop_file_state::kind;

stop_file_state readable(int v) {
    return {kind::readable, v, "STOP.CEN"};
}
stop_file_state unreadable() {
    return {kind::unreadable, 0, "STOP.CEN"};
}
const stop_file_state absent{};

const date_time t0{2026, 12, 22, 10, 0, 0};

TEST(stop_value, reads_the_number_in_the_first_two_characters) {
    struct row {
        std::string content;
        int value;
    };
    const row rows[] = {
        {"", 0},
        {"20", 20},
        {"5", 5},
        {" 9", 9},
        {"-1", -1},
        {"99", 99},
        {"5\n", 5},
        {"123", 12},  // only two characters count
        {"20 rest of the note", 20},
        {"ab", 0},
        {"-", 0},
        {"  ", 0},
        {"+7", 7},
        {std::string(126, '7'), 77},
        {std::string(127, '7'), 0},  // 127 bytes or more: as empty
        {"7" + std::string(200, 'x'), 0},
    };
    for (const auto& r : rows) EXPECT_EQ(stop_value(r.content), r.value) << '"' << r.content << '"';
}

TEST(stop_two_chars, right_aligned_blank_padded) {
    EXPECT_EQ(stop_two_chars(9), " 9");
    EXPECT_EQ(stop_two_chars(20), "20");
    EXPECT_EQ(stop_two_chars(-1), "-1");
    EXPECT_EQ(stop_two_chars(1), " 1");
}

TEST(stop_start, refuses_a_value_below_two_other_than_zero) {
    struct row {
        stop_file_state file;
        bool ends;
    };
    const row rows[] = {
        {absent, false},       {readable(0), false},  {readable(1), true},
        {readable(-1), true},  {readable(-5), true},  {readable(2), false},
        {readable(20), false}, {readable(99), false}, {unreadable(), false},
    };
    for (const auto& r : rows) {
        const stop_actions a = stop_start_decision(r.file);
        EXPECT_EQ(a.end, r.ends) << r.file.value;
        if (r.ends) {
            ASSERT_TRUE(a.title);
            EXPECT_EQ(*a.title, "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.1)");
        }
        EXPECT_FALSE(a.write);
    }
}

TEST(stop_check, idle_cases) {
    struct row {
        const char* name;
        stop_file_state file;
        std::optional<std::string> write;
        bool deadline_set;
        int interval_s;
        bool end;
    };
    const row rows[] = {
        {"absent", absent, std::nullopt, false, 30, false},
        {"empty", readable(0), "20", false, 30, false},
        {"five", readable(5), std::nullopt, true, 5, false},
        {"one", readable(1), std::nullopt, true, 5, false},
        {"ninety-eight", readable(98), std::nullopt, true, 5, false},
        {"ninety-nine", readable(99), std::nullopt, false, 30, false},
        {"minus one", readable(-1), std::nullopt, false, 30, true},
        {"unreadable", unreadable(), std::nullopt, false, 30, false},
    };
    for (const auto& r : rows) {
        stop_state s;
        const stop_actions a = stop_check_decision(s, r.file, t0);
        EXPECT_EQ(a.write, r.write) << r.name;
        EXPECT_EQ(!s.deadline.empty(), r.deadline_set) << r.name;
        EXPECT_EQ(a.interval_s, r.interval_s) << r.name;
        EXPECT_EQ(a.end, r.end) << r.name;
        EXPECT_FALSE(a.wait) << r.name;
    }
}

TEST(stop_check, a_number_sets_the_deadline_that_many_minutes_ahead) {
    stop_state s;
    stop_check_decision(s, readable(5), t0);
    EXPECT_EQ(s.deadline, (date_time{2026, 12, 22, 10, 5, 0}));
    // Later numbers do not move the deadline the copy computed.
    stop_check_decision(s, readable(40), add_seconds(t0, 5));
    EXPECT_EQ(s.deadline, (date_time{2026, 12, 22, 10, 5, 0}));
}

TEST(stop_check, countdown_text_and_published_minutes) {
    struct row {
        long long elapsed_s;  // since the deadline was set 20 minutes ahead
        int value_read;
        std::string seconds_field;
        std::string minutes;
        std::optional<std::string> write;
    };
    const row rows[] = {
        {5, 20, "    1195", "20", std::nullopt},   // 19.92 rounds to 20, as read
        {30, 20, "    1170", "20", std::nullopt},  // 19.5 rounds half up
        {35, 20, "    1165", "19", "19"},
        {35, 19, "    1165", "19", std::nullopt},
        {35, 99, "    1165", "19", "19"},  // a changed file is overwritten
        {1140, 19, "      60", "1", " 1"},
        {1171, 1, "      29", "0", std::nullopt},  // 0 minutes are never written
        {1199, 1, "       1", "0", std::nullopt},
    };
    for (const auto& r : rows) {
        stop_state s;
        stop_check_decision(s, readable(20), t0);
        const stop_actions a =
            stop_check_decision(s, readable(r.value_read), add_seconds(t0, r.elapsed_s));
        ASSERT_TRUE(a.wait) << r.elapsed_s;
        EXPECT_EQ(*a.wait, "Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: " +
                               r.minutes + ")   " + r.seconds_field)
            << r.elapsed_s;
        EXPECT_EQ(a.write, r.write) << r.elapsed_s;
        EXPECT_EQ(a.interval_s, 5);
        EXPECT_FALSE(a.end);
    }
}

TEST(stop_check, deadline_reached_writes_minus_one_and_ends_without_message) {
    for (long long late : {0LL, 1LL, 3600LL}) {
        stop_state s;
        stop_check_decision(s, readable(5), t0);
        const stop_actions a = stop_check_decision(s, readable(1), add_seconds(t0, 300 + late));
        EXPECT_EQ(a.write, std::optional<std::string>("-1"));
        EXPECT_TRUE(a.end);
        EXPECT_FALSE(a.title);
        EXPECT_FALSE(a.wait);
    }
}

TEST(stop_check, minus_one_during_countdown_ends_with_message) {
    stop_state s;
    stop_check_decision(s, readable(5), t0);
    const stop_actions a = stop_check_decision(s, readable(-1), add_seconds(t0, 5));
    EXPECT_TRUE(a.end);
    ASSERT_TRUE(a.title);
    EXPECT_EQ(*a.title, "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.3)");
    EXPECT_FALSE(a.write);
}

TEST(stop_check, deletion_ends_the_countdown) {
    stop_state s;
    stop_check_decision(s, readable(5), t0);
    const stop_actions a = stop_check_decision(s, absent, add_seconds(t0, 5));
    EXPECT_TRUE(s.deadline.empty());
    EXPECT_TRUE(a.clear_wait);
    EXPECT_EQ(a.interval_s, 30);
    EXPECT_FALSE(a.end);
    // Seen again later, the file starts a fresh countdown from its value.
    stop_check_decision(s, readable(3), add_seconds(t0, 60));
    EXPECT_EQ(s.deadline, (date_time{2026, 12, 22, 10, 4, 0}));
}

TEST(stop_check, unreadable_file_changes_nothing_during_countdown) {
    stop_state s;
    stop_check_decision(s, readable(5), t0);
    const stop_state before = s;
    // Even past the deadline: nothing can be read, so nothing is decided.
    const stop_actions a = stop_check_decision(s, unreadable(), add_seconds(t0, 400));
    EXPECT_EQ(s.deadline, before.deadline);
    EXPECT_EQ(s.last_value, before.last_value);
    EXPECT_FALSE(a.write);
    EXPECT_FALSE(a.end);
    EXPECT_FALSE(a.wait);
    EXPECT_FALSE(a.clear_wait);
    EXPECT_EQ(a.interval_s, 5);
}

TEST(stop_check, emptied_file_during_countdown_gets_twenty_and_keeps_the_deadline) {
    stop_state s;
    stop_check_decision(s, readable(5), t0);
    const stop_actions a = stop_check_decision(s, readable(0), add_seconds(t0, 10));
    EXPECT_EQ(a.write, std::optional<std::string>("20"));
    EXPECT_EQ(s.deadline, (date_time{2026, 12, 22, 10, 5, 0}));
    EXPECT_EQ(a.interval_s, 5);
}

TEST(stop_check, deadline_over_midnight) {
    const date_time late{2026, 12, 31, 23, 58, 0};
    stop_state s;
    stop_check_decision(s, readable(5), late);
    EXPECT_EQ(s.deadline, (date_time{2027, 1, 1, 0, 3, 0}));
    const stop_actions a = stop_check_decision(s, readable(5), add_seconds(late, 125));
    ASSERT_TRUE(a.wait);
    EXPECT_NE(a.wait->find("(pozostało minut: 3)        175"), std::string::npos) << *a.wait;
}

// --- the file itself ---

TEST(stop_file, data_folder_first_then_root) {
    test::temp_dir data, root;
    EXPECT_EQ(find_stop_file(data.str(), root.str(), "CEN").found, kind::absent);

    root.write("STOP.CEN", "7");
    auto f = find_stop_file(data.str(), root.str() + "/", "CEN");
    EXPECT_EQ(f.found, kind::readable);
    EXPECT_EQ(f.value, 7);
    EXPECT_EQ(f.path, root.str() + "/STOP.CEN");

    data.write("STOP.CEN", "99");
    f = find_stop_file(data.str() + "/", root.str(), "CEN");
    EXPECT_EQ(f.value, 99);
    EXPECT_EQ(f.path, data.str() + "/STOP.CEN");

    // Another system code is another file.
    EXPECT_EQ(find_stop_file(data.str(), root.str(), "ABC").found, kind::absent);
}

TEST(stop_file, an_entry_that_cannot_be_read_is_unreadable_and_hides_the_root_file) {
    test::temp_dir data, root;
    root.write("STOP.CEN", "-1");
    // A folder and a link to itself both exist but cannot be read as a file,
    // whoever runs the test.
    struct row {
        const char* name;
        void (*make)(const std::filesystem::path&);
    };
    const row rows[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"looping link",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); }},
    };
    for (const auto& r : rows) {
        const auto p = data.path() / "STOP.CEN";
        r.make(p);
        const auto f = find_stop_file(data.str(), root.str(), "CEN");
        EXPECT_EQ(f.found, kind::unreadable) << r.name;
        EXPECT_FALSE(write_stop_chars(p.string(), "20")) << r.name;
        std::filesystem::remove(p);
    }
}

TEST(stop_file, writing_replaces_two_characters_and_keeps_the_rest) {
    test::temp_dir d;
    struct row {
        std::string before;
        std::string two;
        std::string after;
    };
    const row rows[] = {
        {"", "20", "20"},
        {"5", " 4", " 4"},
        {"20\r\nprzerwa o 12:00\r\n", "19", "19\r\nprzerwa o 12:00\r\n"},
        {std::string(127, 'x'), "20", "20" + std::string(125, 'x')},
        {" 1", "-1", "-1"},
    };
    for (const auto& r : rows) {
        const auto p = d.write("STOP.CEN", r.before);
        ::chmod(p.c_str(), 0664);
        ASSERT_TRUE(write_stop_chars(p.string(), r.two)) << r.before;
        EXPECT_EQ(test::temp_dir::read(p), r.after);
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0664u);
    }
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()),
                            std::filesystem::directory_iterator{}),
              1);
    EXPECT_FALSE(write_stop_chars(d.str() + "/missing", "20"));
    EXPECT_FALSE(std::filesystem::exists(d.path() / "missing"));
}

TEST(stop_monitor_files, check_writes_into_the_file_found) {
    test::temp_dir data, root;
    const auto rp = root.write("STOP.CEN", "");
    stop_monitor m(data.str(), root.str(), "cen");
    EXPECT_EQ(m.file_name(), "STOP.CEN");
    const stop_actions a = m.check(t0);
    EXPECT_EQ(a.write, std::optional<std::string>("20"));
    EXPECT_EQ(test::temp_dir::read(rp), "20");
    EXPECT_FALSE(std::filesystem::exists(data.path() / "STOP.CEN"));
}

// Runs fn where the folder's permissions hold: in a child process with the
// rights of an unprivileged user when the tests run as root (root writes
// into any folder), in this process otherwise. Answers fn's result.
bool as_unprivileged(const std::function<bool()>& fn) {
    if (::geteuid() != 0) return fn();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(fn() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(stop_monitor_files, a_writable_file_in_a_folder_that_is_not_gets_its_minutes_and_minus_one) {
    // The usual shared file: anybody may write it, nobody but its owner may
    // create or rename entries in its folder.
    test::temp_dir root;
    const auto data = root.path() / "dane";
    std::filesystem::create_directory(data);
    const auto stop = root.write("dane/STOP.CEN", "3");
    ASSERT_EQ(::chmod(stop.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);

    const std::string data_dir = data.string(), stop_path = stop.string();
    const bool ok = as_unprivileged([&] {
        stop_monitor m(data_dir, data_dir + "/nie_ma", "CEN");
        m.check(t0);  // "3": the countdown starts
        const stop_actions minutes = m.check(add_seconds(t0, 65));
        const bool published = minutes.write == std::optional<std::string>(" 2") &&
                               test::temp_dir::read(stop_path) == " 2";
        const stop_actions last = m.check(add_seconds(t0, 180));
        return published && last.end && test::temp_dir::read(stop_path) == "-1";
    });
    ::chmod(data.c_str(), 0755);
    EXPECT_TRUE(ok);
    EXPECT_EQ(test::temp_dir::read(stop), "-1");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data),
                            std::filesystem::directory_iterator{}),
              1)
        << "nothing but the file itself";
}

TEST(stop_monitor_files, a_file_deleted_during_the_countdown_is_not_created_again) {
    test::temp_dir d;
    const auto stop = d.write("STOP.CEN", "5");
    stop_monitor m(d.str(), d.str() + "/nie_ma", "CEN");
    m.check(t0);
    // Read in the state it had, deleted before the write the decision asks.
    const stop_file_state seen = find_stop_file(d.str(), d.str() + "/nie_ma", "CEN");
    stop_state state = m.state();
    const stop_actions a = stop_check_decision(state, seen, add_seconds(t0, 65));
    ASSERT_EQ(a.write, std::optional<std::string>(" 4"));
    std::filesystem::remove(stop);
    EXPECT_FALSE(write_stop_chars(seen.path, *a.write));
    EXPECT_FALSE(std::filesystem::exists(stop));
    // The next check finds no file: the countdown ends, nothing is written.
    const stop_actions next = m.check(add_seconds(t0, 70));
    EXPECT_TRUE(next.clear_wait);
    EXPECT_FALSE(next.write);
    EXPECT_FALSE(std::filesystem::exists(stop));
}

}  // namespace
}  // namespace orb::shell
