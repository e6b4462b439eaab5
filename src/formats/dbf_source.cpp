#include "formats/dbf_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orb::formats {
namespace {

class file_source : public byte_source {
  public:
    file_source(std::string name, int fd, uint64_t size)
        : byte_source(std::move(name)), fd_(fd), size_(size) {}
    ~file_source() override { ::close(fd_); }
    uint64_t size() const override { return size_; }
    bool read_at(uint64_t off, size_t n, char* out) override {
        if (off > size_ || n > size_ - off) return false;
        size_t done = 0;
        while (done < n) {
            ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(off + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;  // error, or the file shrank under us
            done += static_cast<size_t>(got);
        }
        return true;
    }

  private:
    int fd_;
    uint64_t size_;
};

class memory_source : public byte_source {
  public:
    memory_source(std::string name, std::string_view bytes)
        : byte_source(std::move(name)), bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read_at(uint64_t off, size_t n, char* out) override {
        if (off > bytes_.size() || n > bytes_.size() - off) return false;
        if (n) std::memcpy(out, bytes_.data() + off, n);
        return true;
    }

  private:
    std::string bytes_;
};

}  // namespace

result<std::unique_ptr<byte_source>> open_file_source(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return status::failure("Nie można odczytać pliku " + path + ": " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return status::failure("Nie można odczytać pliku " + path + ": " + std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return status::failure("Nie można odczytać pliku " + path + ": to nie jest zwykły plik");
    }
    return std::unique_ptr<byte_source>(
        new file_source(path, fd, static_cast<uint64_t>(st.st_size)));
}

std::unique_ptr<byte_source> make_memory_source(const std::string& name, std::string_view bytes) {
    return std::make_unique<memory_source>(name, bytes);
}

}  // namespace orb::formats
