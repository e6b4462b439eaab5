// SHA-256 and HMAC-SHA-256 (FIPS 180-4, RFC 2104) and PBKDF2-HMAC-SHA-256
// (RFC 8018), small and dependency-free, for the password hashes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::shell {

using sha256_digest = std::array<std::uint8_t, 32>;

class sha256 {
  public:
    sha256();
    void update(const void* data, std::size_t n);
    void update(std::string_view s) { update(s.data(), s.size()); }
    sha256_digest finish();  // the object must not be updated afterwards

  private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> h_;
    std::array<std::uint8_t, 64> buf_;
    std::size_t used_ = 0;
    std::uint64_t total_ = 0;
};

sha256_digest sha256_of(std::string_view data);
sha256_digest hmac_sha256(std::string_view key, std::string_view data);
// PBKDF2 derived key of out_len bytes.
std::string pbkdf2_hmac_sha256(std::string_view password, std::string_view salt, int iterations,
                               std::size_t out_len);
// Lower-case hexadecimal of bytes.
std::string to_hex(std::string_view bytes);
inline std::string to_hex(const sha256_digest& d) {
    return to_hex(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

}  // namespace orb::shell
