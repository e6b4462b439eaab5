// Reading ahead in a second thread: the sink sees what a direct read gives
// it, in order and in the calling thread; a stop, a failing reader and a
// failing sink all end the reader thread before the call returns.
#include "pricelist/import/import_read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/atomic_file.h"
#include "pricelist/import/import_text.h"
#include "support/temp_dir.h"

namespace orb::test {
namespace {

using pricelist::import_item;
using pricelist::read_env;
using pricelist::read_outcome;

// What the scripted reader did, seen from the test thread.
std::atomic<int> produced{0};
std::atomic<bool> running{false};

// A reader scripted by its data: one unit a line; "-" is a skipped unit,
// "!" throws, any other line is an item with that code and one field.
read_outcome scripted_read(std::string_view data, const read_env&, pricelist::item_sink& out) {
    running = true;
    struct done_flag {
        ~done_flag() { running = false; }
    } flag;
    produced = 0;
    out.total(pricelist::count_lines(data));
    import_item it;
    pricelist::for_each_line(data, [&](std::string_view l) {
        ++produced;
        if (l == "!") throw std::runtime_error("reader failed");
        if (l == "-") return out.unit(nullptr);
        it.code.assign(l);
        it.lookup = it.code;
        it.fields = {{"NAZWA", "n" + it.code}, {"CENA", static_cast<double>(l.size())}};
        return out.unit(&it);
    });
    return {false, "read to the end"};
}

const pricelist::import_format scripted{
    "X", "CENY_NS", "", false, "", 12, pricelist::progress_kind::count_up, scripted_read};

// Records every call as text, checks the thread, stops after stop_after
// units (0: never) and throws at unit throw_at (0: never).
struct recording_sink : pricelist::item_sink {
    std::thread::id caller = std::this_thread::get_id();
    bool other_thread = false;
    size_t stop_after = 0, throw_at = 0, units = 0;
    std::vector<std::string> events;
    void total(size_t n) override {
        other_thread |= std::this_thread::get_id() != caller;
        events.push_back("total " + std::to_string(n));
    }
    bool unit(import_item* item) override {
        other_thread |= std::this_thread::get_id() != caller;
        ++units;
        if (units == throw_at) throw std::logic_error("sink failed");
        if (!item) {
            events.push_back("skip");
        } else {
            std::ostringstream s;
            s << item->code << "|" << item->lookup;
            for (const auto& f : item->fields) {
                s << "|" << f.name << "=";
                if (auto t = std::get_if<std::string>(&f.v))
                    s << *t;
                else if (auto d = std::get_if<double>(&f.v))
                    s << *d;
                else
                    s << "?";
            }
            events.push_back(s.str());
            // The sink may take the values: leave the item as a merge leaves it.
            for (auto& f : item->fields) f.v = 0.0;
        }
        return stop_after == 0 || units < stop_after;
    }
};

std::string script(int lines, int skip_every = 0, int throw_at = 0) {
    std::string s;
    for (int i = 1; i <= lines; ++i) {
        if (i == throw_at)
            s += "!";
        else if (skip_every && i % skip_every == 0)
            s += "-";
        else
            s += "C" + std::to_string(i);
        s += i % 2 ? "\r\n" : "\n";
    }
    return s;
}

TEST(import_read_ahead, gives_the_sink_what_a_direct_read_gives_and_stops_when_it_says) {
    struct stop_case {
        int lines;
        size_t batch, batches, stop_after;
    };
    const stop_case cases[] = {
        {0, 4, 2, 0},    {1, 4, 2, 0},      {10, 1, 1, 0},      {10, 4, 2, 0},
        {1000, 7, 3, 0}, {1000, 512, 4, 0}, {1000, 4, 2, 1},    {1000, 4, 2, 4},
        {1000, 4, 2, 5}, {1000, 4, 2, 999}, {1000, 4, 2, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lines " + std::to_string(c.lines) + " batch " + std::to_string(c.batch) +
                     " of " + std::to_string(c.batches) + " stop " + std::to_string(c.stop_after));
        const std::string data = script(c.lines, 3);
        recording_sink direct, ahead;
        direct.stop_after = ahead.stop_after = c.stop_after;
        const read_outcome d = scripted.read(data, {}, direct);
        const read_outcome a = pricelist::read_ahead(scripted, data, {}, ahead, c.batch, c.batches);
        EXPECT_FALSE(running);
        EXPECT_EQ(ahead.events, direct.events);
        EXPECT_FALSE(ahead.other_thread);
        EXPECT_EQ(a.ok, d.ok);
        EXPECT_EQ(a.message, d.message);
    }
}

TEST(import_read_ahead, a_stop_early_in_a_long_file_stops_the_reader_too) {
    const std::string data = script(200000);
    recording_sink sink;
    sink.stop_after = 10;
    pricelist::read_ahead(scripted, data, {}, sink, 64, 4);
    EXPECT_FALSE(running);
    EXPECT_EQ(sink.units, 10u);
    // At most the batches in flight are read beyond the stop.
    EXPECT_LE(produced, 10 + 64 * 5);
}

TEST(import_read_ahead, a_failing_reader_gives_the_units_before_and_then_its_failure) {
    const std::string data = script(1000, 0, 700);
    recording_sink direct, ahead;
    EXPECT_THROW(scripted.read(data, {}, direct), std::runtime_error);
    EXPECT_THROW(pricelist::read_ahead(scripted, data, {}, ahead, 16, 2), std::runtime_error);
    EXPECT_FALSE(running);
    EXPECT_EQ(ahead.events.size(), 700u);  // the total and 699 units
    EXPECT_EQ(ahead.events, direct.events);
}

TEST(import_read_ahead, a_failing_sink_ends_the_reader_before_its_failure_goes_on) {
    const std::string data = script(100000);
    recording_sink sink;
    sink.throw_at = 300;
    EXPECT_THROW(pricelist::read_ahead(scripted, data, {}, sink, 16, 2), std::logic_error);
    EXPECT_FALSE(running);
    EXPECT_LT(produced, 100000);
}

TEST(import_read_ahead, every_reader_gives_the_same_records_ahead_as_directly) {
    const char* const files[][2] = {
        {"N", "cennik_n.txt"}, {"Z", "cennik_z.txt"}, {"V", "cennik_v.txt"}, {"P", "cennik_p.txt"},
        {"M", "cennik_m.txt"}, {"D", "cennik_d.txt"}, {"S", "cennik_s.txt"}, {"F", "cennik_f.txt"}};
    for (const auto& [letter, file] : files) {
        SCOPED_TRACE(letter);
        const pricelist::import_format* f = pricelist::find_import_format(letter);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->reads_ahead);
        auto bytes = read_file(fixture(std::string("import/") + file).string());
        ASSERT_TRUE(bytes);
        // The same lines many times over, so that the items go round the
        // batches with what earlier lines left in them.
        std::string data;
        for (int i = 0; i < 50; ++i) data += *bytes;
        read_env env;
        env.glob_vat_a = 23;
        recording_sink direct, ahead;
        f->read(data, env, direct);
        pricelist::read_ahead(*f, data, env, ahead, 3, 2);
        EXPECT_GT(direct.events.size(), 50u);
        EXPECT_EQ(ahead.events, direct.events);
        EXPECT_FALSE(ahead.other_thread);
    }
    EXPECT_FALSE(pricelist::find_import_format("U")->reads_ahead);
}

}  // namespace
}  // namespace orb::test
