// Random-access bytes behind the dBase reader: a file on disk or a buffer in
// memory, so that the same code reads both. read_at never reads past the end:
// it returns false when fewer than n bytes remain at off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orb::formats {

class byte_source {
  public:
    virtual ~byte_source() = default;
    virtual uint64_t size() const = 0;
    // Copies n bytes at off into out; false (out untouched) when they are not all there
    // or the system refused the read.
    virtual bool read_at(uint64_t off, size_t n, char* out) = 0;
    // The file's name for messages.
    const std::string& name() const { return name_; }

  protected:
    explicit byte_source(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
};

// Opens a file for reading; the failure names the file and the system's reason.
result<std::unique_ptr<byte_source>> open_file_source(const std::string& path);

// A source over a copy of bytes.
std::unique_ptr<byte_source> make_memory_source(const std::string& name, std::string_view bytes);

}  // namespace orb::formats
