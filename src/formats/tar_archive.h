// Plain POSIX tar (ustar) archives of regular files: what a backup of the
// data folder is written in, so that any tar tool can list and unpack it.
//
// tar_writer appends files one after another (each streamed from its file,
// never held in memory whole) and closes the archive with its two empty
// blocks. tar_read_index reads what an archive holds and refuses, naming the
// reason, anything that is not a sound archive of plain files: a header
// whose checksum is wrong, an entry of another kind (folders, links,
// devices), a name with a path in it ("/", ".."), a size past the end of the
// file. tar_extract copies one member into a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/result.h"

namespace orb::formats {

class tar_writer {
  public:
    // Opens (creates or truncates) path for writing, with the given mode.
    static result<tar_writer> create(const std::string& path, unsigned mode);
    tar_writer(tar_writer&& other) noexcept;
    tar_writer& operator=(tar_writer&&) = delete;
    tar_writer(const tar_writer&) = delete;
    ~tar_writer();

    // Adds the file at source as the member name (a bare file name of at
    // most 100 bytes) with the member's mode.
    status add_file(const std::string& name, const std::string& source, unsigned mode,
                    std::int64_t mtime);
    // Adds bytes as the member name.
    status add_bytes(const std::string& name, const std::string& bytes, unsigned mode,
                     std::int64_t mtime);
    // Writes the end of the archive, flushes it to the disk and closes it.
    status finish();

  private:
    tar_writer(std::FILE* f, std::string path) : f_(f), path_(std::move(path)) {}
    status header(const std::string& name, std::uint64_t size, unsigned mode, std::int64_t mtime);
    status pad(std::uint64_t size);

    std::FILE* f_ = nullptr;
    std::string path_;
};

struct tar_member {
    std::string name;
    unsigned mode = 0644;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;  // where the member's bytes begin in the archive
};

result<std::vector<tar_member>> tar_read_index(const std::string& archive);

// Copies member m of archive into the file target (created with mode).
status tar_extract(const std::string& archive, const tar_member& m, const std::string& target,
                   unsigned mode);

// Reads member m of archive whole (for small members such as a manifest).
result<std::string> tar_read_member(const std::string& archive, const tar_member& m);

}  // namespace orb::formats
