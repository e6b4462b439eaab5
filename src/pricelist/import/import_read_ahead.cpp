#include "pricelist/import/import_read_ahead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace orb::pricelist {

namespace {

// Units read and not yet taken. The items change places with the reader's
// and the sink's, so the storage of their texts goes round instead of
// being allocated afresh.
struct batch {
    std::vector<import_item> items;
    std::vector<char> present;  // 0: a skipped unit
    size_t count = 0;
    std::optional<size_t> total;
};

// What the two threads share, guarded by m (stop_seen is stop, also read
// without it).
struct channel {
    std::mutex m;
    std::condition_variable to_reader, to_sink;
    std::deque<batch*> full, empty;
    bool stop = false;  // the sink wants no more units
    std::atomic<bool> stop_seen{false};
    bool done = false;  // the reader has returned (or thrown)
    read_outcome outcome;
    std::exception_ptr failure;
};

// The sink the reader calls in its thread: fills a batch and hands it over
// when it is full.
class batching_sink : public item_sink {
  public:
    explicit batching_sink(channel& c) : c_(c) {}

    void total(size_t units) override {
        if (batch* b = current()) b->total = units;
    }

    bool unit(import_item* item) override {
        if (c_.stop_seen.load(std::memory_order_relaxed)) return false;
        batch* b = current();
        if (!b) return false;
        if (item) std::swap(b->items[b->count], *item);
        b->present[b->count] = item != nullptr;
        if (++b->count == b->items.size()) return hand_over();
        return true;
    }

    // Hands over a batch that holds anything; false when the sink stopped.
    bool hand_over() {
        if (!cur_ || (cur_->count == 0 && !cur_->total)) return !stopped();
        std::lock_guard<std::mutex> lock(c_.m);
        c_.full.push_back(std::exchange(cur_, nullptr));
        c_.to_sink.notify_one();
        return !c_.stop;
    }

  private:
    bool stopped() {
        std::lock_guard<std::mutex> lock(c_.m);
        return c_.stop;
    }
    // The batch being filled; nullptr once the sink has stopped.
    batch* current() {
        if (cur_) return cur_;
        std::unique_lock<std::mutex> lock(c_.m);
        c_.to_reader.wait(lock, [&] { return c_.stop || !c_.empty.empty(); });
        if (c_.stop) return nullptr;
        cur_ = c_.empty.front();
        c_.empty.pop_front();
        cur_->count = 0;
        cur_->total.reset();
        return cur_;
    }

    channel& c_;
    batch* cur_ = nullptr;
};

// Stops the reader and waits for its thread, whatever way the call leaves.
class reader_thread {
  public:
    reader_thread(channel& c, std::thread t) : c_(c), t_(std::move(t)) {}
    ~reader_thread() {
        {
            std::lock_guard<std::mutex> lock(c_.m);
            c_.stop = true;
            c_.stop_seen = true;
        }
        c_.to_reader.notify_all();
        t_.join();
    }
    reader_thread(const reader_thread&) = delete;
    reader_thread& operator=(const reader_thread&) = delete;

  private:
    channel& c_;
    std::thread t_;
};

// The reader thread: reads into batches, hands over what it read (also
// when the reader throws) and says it is done.
void run_reader(channel& c, const import_format& f, std::string_view data, read_env env) {
    batching_sink out(c);
    read_outcome r;
    std::exception_ptr failure;
    try {
        r = f.read(data, env, out);
    } catch (...) {
        failure = std::current_exception();
    }
    out.hand_over();
    std::lock_guard<std::mutex> lock(c.m);
    c.outcome = std::move(r);
    c.failure = failure;
    c.done = true;
    c.to_sink.notify_one();
}

}  // namespace

read_outcome read_ahead(const import_format& f, std::string_view data, const read_env& env,
                        item_sink& sink, size_t batch_size, size_t batches) {
    channel c;
    std::vector<batch> pool(std::max<size_t>(batches, 1));
    for (batch& b : pool) {
        b.items.resize(std::max<size_t>(batch_size, 1));
        b.present.resize(b.items.size());
        c.empty.push_back(&b);
    }
    {
        std::thread t;
        try {
            t = std::thread(run_reader, std::ref(c), std::cref(f), data, env);
        } catch (const std::system_error&) {
            return f.read(data, env, sink);  // no thread to be had: read directly
        }
        reader_thread reader(c, std::move(t));
        for (;;) {
            batch* b = nullptr;
            {
                std::unique_lock<std::mutex> lock(c.m);
                c.to_sink.wait(lock, [&] { return c.done || !c.full.empty(); });
                if (c.full.empty()) break;  // the reader has returned and all is taken
                b = c.full.front();
                c.full.pop_front();
            }
            if (b->total) sink.total(*b->total);
            bool more = true;
            for (size_t i = 0; i < b->count && more; ++i)
                more = sink.unit(b->present[i] ? &b->items[i] : nullptr);
            {
                std::lock_guard<std::mutex> lock(c.m);
                c.empty.push_back(b);
                if (!more) c.stop = c.stop_seen = true;
            }
            c.to_reader.notify_one();
            if (!more) break;
        }
    }  // the reader is stopped and joined here
    if (c.failure) std::rethrow_exception(c.failure);
    return c.outcome;
}

}  // namespace orb::pricelist
