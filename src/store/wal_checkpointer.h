// Checkpoints a container's write-ahead log from a second connection, in a
// thread of its own, while one connection writes a long load: the copying of
// committed pages into the database file then runs beside the writes instead
// of inside the writer's commits. While it runs, the writer's automatic
// checkpoints are off; the log is still kept short: after a commit that
// leaves it at least bound_frames long, the writer waits (a second at most)
// for one pass of the checkpointer over it, so that its next transaction can
// start the log from the beginning again.
//
// Durability does not change: a checkpoint copies only committed pages, and
// the second connection syncs as the container's connections do.
//
// Destroying it stops the thread, gives the writer back the automatic
// checkpoint setting it had and checkpoints what is left, as the writer's
// own automatic checkpoint would have after its last commit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace orb::store {

class wal_checkpointer {
  public:
    // nullptr when the writer's database is not a file in WAL mode or the
    // second connection or its thread cannot be had: the writer then keeps
    // its automatic checkpoints.
    static std::unique_ptr<wal_checkpointer> start(sqlite3* writer, int bound_frames);
    ~wal_checkpointer();
    // From now on no commit waits: for the last, big transactions of a load
    // (index builds), whose pages are then copied while the next one runs.
    void stop_bounding();
    wal_checkpointer(const wal_checkpointer&) = delete;
    wal_checkpointer& operator=(const wal_checkpointer&) = delete;

  private:
    wal_checkpointer() = default;
    static int on_commit(void* self, sqlite3* db, const char* schema, int frames);
    void run();

    sqlite3* writer_ = nullptr;
    sqlite3* own_ = nullptr;
    int bound_ = 0;
    int autocheckpoint_before_ = 1000;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    bool stop_ = false;
    uint64_t asked_ = 0;     // checkpoints asked for (one per commit)
    uint64_t finished_ = 0;  // the last ask a finished pass began after
};

}  // namespace orb::store
