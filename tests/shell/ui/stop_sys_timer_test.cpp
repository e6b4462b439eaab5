#include "shell/ui/stop_sys_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/dates.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell::ui {
namespace {

// One running copy: its own context, clock, notifier and monitor, watching a
// data folder and a "root" folder that the test owns.
struct copy {
    test::recording_notifier note;
    fixed_clock clock{{2026, 12, 22, 10, 0, 0}};
    context ctx;
    int ended = 0;
    std::unique_ptr<stop_sys_timer> timer;

    copy(const test::temp_dir& data, const test::temp_dir& root) {
        ctx.sys_dir = data.str() + "/";
        ctx.note = &note;
        ctx.clock = &clock;
        timer = std::make_unique<stop_sys_timer>(
            ctx, [this] { ++ended; }, data.str(), root.str(), nullptr);
    }
    // Lets time pass as the timer would: each step waits the current interval
    // and runs one check. Stops early once the monitor has closed.
    void run_for(long long seconds) {
        long long done = 0;
        while (done < seconds && !timer->closed()) {
            const long long step = timer->interval_ms() / 1000;
            clock.advance_seconds(step);
            done += step;
            timer->check();
        }
    }
    long long run_until_closed(long long limit_s) {
        long long done = 0;
        while (!timer->closed() && done < limit_s) {
            const long long step = timer->interval_ms() / 1000;
            clock.advance_seconds(step);
            done += step;
            timer->check();
        }
        return done;
    }
    int waits() const {
        int n = 0;
        for (const auto& c : note.calls) n += c.kind == "wait";
        return n;
    }
};

struct folders {
    test::temp_dir data, root;
    std::filesystem::path stop() const { return data.path() / "STOP.CEN"; }
    std::string content() const { return test::temp_dir::read(stop()); }
};

TEST(stop_sys_timer, idle_copy_checks_every_thirty_seconds) {
    folders f;
    copy c(f.data, f.root);
    EXPECT_TRUE(c.timer->running());
    EXPECT_EQ(c.timer->interval_ms(), 30000);
    c.run_for(600);
    EXPECT_EQ(c.ended, 0);
    EXPECT_TRUE(c.note.calls.empty());
}

TEST(stop_sys_timer, empty_file_gets_twenty_and_the_copy_ends_twenty_minutes_later) {
    folders f;
    copy c(f.data, f.root);
    f.data.write("STOP.CEN", "");
    c.run_for(30);
    EXPECT_EQ(f.content(), "20");
    EXPECT_EQ(c.timer->interval_ms(), 30000);
    // The next check sees the number and starts counting at 5 seconds.
    c.run_for(30);
    EXPECT_EQ(c.timer->interval_ms(), 5000);
    const date_time seen = c.clock.now();
    c.run_for(5);
    EXPECT_NE(c.note.current_wait.find("(pozostało minut: 20)"), std::string::npos)
        << c.note.current_wait;
    // Somewhere in the countdown the copy publishes its minutes.
    c.run_for(5 * 60);
    EXPECT_EQ(f.content(), "15");
    c.run_until_closed(3600);
    EXPECT_EQ(c.ended, 1);
    EXPECT_EQ(c.clock.now(), add_seconds(seen, 20 * 60));
    EXPECT_EQ(f.content(), "-1");
    EXPECT_TRUE(c.note.messages().empty());  // the copy that ends the countdown says nothing
    EXPECT_FALSE(c.timer->running());
    EXPECT_EQ(c.note.current_wait, "");
    // A closed monitor checks nothing more.
    c.run_for(60);
    c.timer->check();
    EXPECT_EQ(c.ended, 1);
}

TEST(stop_sys_timer, five_minutes_countdown_text_and_end) {
    folders f;
    f.data.write("STOP.CEN", "5");
    copy c(f.data, f.root);
    c.run_for(30);  // deadline set: 10:05:30
    ASSERT_EQ(c.timer->interval_ms(), 5000);
    c.run_for(5);
    EXPECT_EQ(c.note.current_wait,
              "Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: 5)        295");
    EXPECT_EQ(f.content(), "5");  // unchanged while the minutes agree
    c.run_for(60);
    EXPECT_EQ(f.content(), " 4");
    const long long took = c.run_until_closed(3600);
    EXPECT_EQ(c.ended, 1);
    EXPECT_EQ(c.clock.now(), (date_time{2026, 12, 22, 10, 5, 30}));
    EXPECT_EQ(f.content(), "-1");
    EXPECT_GT(took, 0);
    // Checks ran every 5 seconds throughout: 5 minutes of 5-second checks.
    EXPECT_GE(c.waits(), 55);
}

TEST(stop_sys_timer, ninety_nine_has_no_effect) {
    folders f;
    f.data.write("STOP.CEN", "99");
    copy c(f.data, f.root);
    c.run_for(3600);
    EXPECT_EQ(c.ended, 0);
    EXPECT_EQ(c.timer->interval_ms(), 30000);
    EXPECT_EQ(f.content(), "99");
    EXPECT_TRUE(c.note.calls.empty());
}

TEST(stop_sys_timer, deleting_the_file_ends_the_countdown_and_the_copy_runs_on) {
    folders f;
    f.data.write("STOP.CEN", "5");
    copy c(f.data, f.root);
    c.run_for(40);
    ASSERT_NE(c.note.current_wait, "");
    std::filesystem::remove(f.stop());
    c.run_for(5);
    EXPECT_EQ(c.note.current_wait, "");
    EXPECT_EQ(c.note.calls.back().kind, "wait_clear");
    EXPECT_EQ(c.timer->interval_ms(), 30000);
    c.run_for(3600);
    EXPECT_EQ(c.ended, 0);
    EXPECT_TRUE(c.timer->running());
}

TEST(stop_sys_timer, file_of_127_bytes_gets_twenty_but_never_a_countdown) {
    folders f;
    const std::string rest(125, '#');
    f.data.write("STOP.CEN", "  " + rest);
    copy c(f.data, f.root);
    c.run_for(30 * 60);
    EXPECT_EQ(f.content(), "20" + rest);
    EXPECT_EQ(c.timer->interval_ms(), 30000);
    EXPECT_EQ(c.ended, 0);
    EXPECT_EQ(c.waits(), 0);
}

TEST(stop_sys_timer, unreadable_file_changes_nothing) {
    folders f;
    std::filesystem::create_directory(f.stop());  // exists, but cannot be read as a file
    f.root.write("STOP.CEN", "-1");               // hidden by the data folder's entry
    copy c(f.data, f.root);
    c.run_for(3600);
    EXPECT_EQ(c.ended, 0);
    EXPECT_TRUE(c.note.calls.empty());
    EXPECT_EQ(c.timer->interval_ms(), 30000);
    EXPECT_EQ(test::temp_dir::read(f.root.path() / "STOP.CEN"), "-1");
}

TEST(stop_sys_timer, start_is_refused_while_the_break_is_imminent_or_running) {
    for (const char* content : {"-1", " 1", "1"}) {
        for (bool in_root : {false, true}) {
            folders f;
            (in_root ? f.root : f.data).write("STOP.CEN", content);
            copy c(f.data, f.root);
            ASSERT_EQ(c.note.messages().size(), 1u) << content;
            const auto m = c.note.messages()[0];
            EXPECT_EQ(m.title, "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.1)");
            EXPECT_EQ(m.text, "Przepraszam ale spróbuj ponownie za kilka minut...");
            EXPECT_EQ(m.timeout_ms, 5000);
            EXPECT_FALSE(c.timer->running());
            EXPECT_TRUE(c.timer->closed());
            // The program is ended from the event loop.
            EXPECT_EQ(c.ended, 0);
            QCoreApplication::processEvents();
            EXPECT_EQ(c.ended, 1) << content;
            QCoreApplication::processEvents();
            EXPECT_EQ(c.ended, 1);
        }
    }
}

TEST(stop_sys_timer, start_is_allowed_otherwise) {
    for (const char* content : {"", "2", "20", "99", "ab"}) {
        folders f;
        f.data.write("STOP.CEN", content);
        copy c(f.data, f.root);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.ended, 0) << content;
        EXPECT_TRUE(c.timer->running()) << content;
        EXPECT_TRUE(c.note.calls.empty()) << content;
    }
}

TEST(stop_sys_timer, root_file_counts_and_data_folder_file_wins) {
    folders f;
    f.root.write("STOP.CEN", "");
    copy c(f.data, f.root);
    c.run_for(30);
    EXPECT_EQ(test::temp_dir::read(f.root.path() / "STOP.CEN"), "20");

    f.data.write("STOP.CEN", "99");
    c.run_for(3600);
    EXPECT_EQ(c.ended, 0);
    EXPECT_EQ(c.waits(), 0);
    EXPECT_EQ(test::temp_dir::read(f.root.path() / "STOP.CEN"), "20");
}

TEST(stop_sys_timer, other_copies_end_on_minus_one_with_the_message) {
    folders f;
    copy first(f.data, f.root);
    copy second(f.data, f.root);
    f.data.write("STOP.CEN", "3");
    first.run_for(30);  // first counts from 10:00:30
    // The second copy sees the file a minute later, when the first has
    // already published 2 minutes left.
    first.run_for(60);
    EXPECT_EQ(f.content(), " 2");
    second.clock.advance_seconds(90);
    second.timer->check();
    ASSERT_EQ(second.timer->interval_ms(), 5000);
    EXPECT_EQ(second.timer->monitor().state().deadline, (date_time{2026, 12, 22, 10, 3, 30}));

    first.run_until_closed(3600);
    EXPECT_EQ(first.ended, 1);
    EXPECT_EQ(f.content(), "-1");

    // Within 5 seconds the second copy ends with the (kod.3) message.
    second.clock.set(first.clock.now());
    second.run_for(5);
    EXPECT_EQ(second.ended, 1);
    ASSERT_EQ(second.note.messages().size(), 1u);
    EXPECT_EQ(second.note.messages()[0].title, "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.3)");
    EXPECT_EQ(second.note.messages()[0].timeout_ms, 5000);
    EXPECT_EQ(f.content(), "-1");
    EXPECT_EQ(second.note.current_wait, "");

    // And no copy starts while it holds -1.
    copy third(f.data, f.root);
    EXPECT_TRUE(third.timer->closed());
}

// A message box runs a nested event loop; a notifier that fires the timer's
// check from inside message() stands for it.
struct nested_loop_notifier : test::recording_notifier {
    std::function<void()> during;
    msg_answer message(const std::string& title, const std::string& text, msg_icon icon,
                       msg_buttons buttons, int timeout_ms) override {
        const msg_answer a = recording_notifier::message(title, text, icon, buttons, timeout_ms);
        if (during) during();
        return a;
    }
};

TEST(stop_sys_timer, a_check_inside_the_closing_message_does_nothing) {
    folders f;
    nested_loop_notifier note;
    fixed_clock clock({2026, 12, 22, 10, 0, 0});
    context ctx;
    ctx.note = &note;
    ctx.clock = &clock;
    int ended = 0;
    stop_sys_timer t(
        ctx, [&] { ++ended; }, f.data.str(), f.root.str(), nullptr);
    note.during = [&] { t.check(); };
    f.data.write("STOP.CEN", "-1");
    clock.advance_seconds(30);
    t.check();
    EXPECT_EQ(note.messages().size(), 1u);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t.running());
}

TEST(stop_sys_timer, the_qt_timer_drives_the_checks) {
    folders f;
    copy c(f.data, f.root);
    f.data.write("STOP.CEN", "");
    // Let the real timer fire once without waiting 30 seconds: the test
    // shortens the running timer and waits for its write.
    QTimer* t = c.timer->findChild<QTimer*>();
    ASSERT_NE(t, nullptr);
    t->start(10);
    QTRY_VERIFY_WITH_TIMEOUT(f.content() == "20", 2000);
}

}  // namespace
}  // namespace orb::shell::ui
