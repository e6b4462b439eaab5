#include "store/wal_checkpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace orb::store {

namespace {

// The first column of the first row of sql, as text; "" when there is none.
std::string pragma_text(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* t = sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(t);
    sqlite3_finalize(st);
    return out;
}

// How long a commit waits at most for the log to be copied.
constexpr auto k_wait = std::chrono::seconds(1);

}  // namespace

std::unique_ptr<wal_checkpointer> wal_checkpointer::start(sqlite3* writer, int bound_frames) {
    if (!writer) return nullptr;
    const char* file = sqlite3_db_filename(writer, "main");
    if (!file || !*file) return nullptr;  // a memory database has no log
    if (pragma_text(writer, "PRAGMA journal_mode") != "wal") return nullptr;
    const std::string autocheckpoint = pragma_text(writer, "PRAGMA wal_autocheckpoint");
    const std::string synchronous = pragma_text(writer, "PRAGMA synchronous");
    if (autocheckpoint.empty() || synchronous.empty()) return nullptr;

    std::unique_ptr<wal_checkpointer> c(new wal_checkpointer);
    c->writer_ = writer;
    c->bound_ = bound_frames < 1 ? 1 : bound_frames;
    c->autocheckpoint_before_ = static_cast<int>(std::strtol(autocheckpoint.c_str(), nullptr, 10));
    if (sqlite3_open_v2(file, &c->own_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(c->own_);
        c->own_ = nullptr;
        return nullptr;
    }
    const std::string sync =
        "PRAGMA synchronous=" + std::to_string(std::strtol(synchronous.c_str(), nullptr, 10));
    if (sqlite3_exec(c->own_, sync.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        pragma_text(c->own_, "PRAGMA journal_mode") != "wal") {
        sqlite3_close_v2(c->own_);
        c->own_ = nullptr;
        return nullptr;
    }
    try {
        c->thread_ = std::thread(&wal_checkpointer::run, c.get());
    } catch (...) {
        sqlite3_close_v2(c->own_);
        c->own_ = nullptr;
        return nullptr;
    }
    // Replaces the automatic checkpoint, which is itself this hook.
    sqlite3_wal_hook(writer, &wal_checkpointer::on_commit, c.get());
    return c;
}

wal_checkpointer::~wal_checkpointer() {
    if (writer_) sqlite3_wal_autocheckpoint(writer_, autocheckpoint_before_);
    {
        std::lock_guard<std::mutex> lk(m_);
        stop_ = true;
    }
    wake_.notify_all();
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (own_) sqlite3_close_v2(own_);
    // What the last commits left in the log, as the writer's own automatic
    // checkpoint would have copied it.
    if (writer_ && autocheckpoint_before_ > 0)
        sqlite3_wal_checkpoint_v2(writer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void wal_checkpointer::stop_bounding() {
    std::lock_guard<std::mutex> lk(m_);
    bound_ = std::numeric_limits<int>::max();
}

int wal_checkpointer::on_commit(void* self, sqlite3*, const char* schema, int frames) {
    auto* c = static_cast<wal_checkpointer*>(self);
    if (!schema || std::strcmp(schema, "main") != 0) return SQLITE_OK;
    std::unique_lock<std::mutex> lk(c->m_);
    const uint64_t ticket = ++c->asked_;
    c->wake_.notify_one();
    if (frames < c->bound_) return SQLITE_OK;
    // One pass that began after this commit copies all of it, unless a
    // reader of another connection still needs older pages; either way the
    // wait is one checkpoint, as the automatic one inside the commit was.
    c->done_.wait_for(lk, k_wait, [&] { return c->stop_ || c->finished_ >= ticket; });
    return SQLITE_OK;
}

void wal_checkpointer::run() {
    std::unique_lock<std::mutex> lk(m_);
    for (;;) {
        wake_.wait(lk, [&] { return stop_ || asked_ > finished_; });
        if (stop_) return;
        const uint64_t ticket = asked_;
        lk.unlock();
        // A busy or failed pass copies less; the pages stay in the log, where
        // the next pass or the final checkpoint finds them.
        sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lk.lock();
        finished_ = ticket;
        done_.notify_all();
    }
}

}  // namespace orb::store
