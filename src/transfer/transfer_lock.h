// One transfer at a time per data folder: the lock "transfer.lck" in the
// data folder, held (flock) for the whole of a transfer by whichever copy
// of the program runs it, desktop or command line, on this machine or any
// other that locks the same folder. A second transfer waits a short while
// for the first to end and then gives up; a copy that crashes lets go of
// the lock with its process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/result.h"

namespace orb::transfer {

inline constexpr const char* transfer_lock_file = "transfer.lck";

class transfer_lock {
  public:
    // Takes the lock of data_dir, trying again every 100 ms for up to
    // wait_ms. waiting runs once, when the first try finds the lock held.
    // Fails with "held" when another holder kept it that long, or with the
    // system's reason when the lock file cannot be opened.
    static result<std::unique_ptr<transfer_lock>> take(const std::string& data_dir, int wait_ms,
                                                       const std::function<void()>& waiting = {});
    ~transfer_lock();
    transfer_lock(const transfer_lock&) = delete;
    transfer_lock& operator=(const transfer_lock&) = delete;

    static constexpr const char* held = "held";

  private:
    explicit transfer_lock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace orb::transfer
