// Salted PBKDF2-HMAC-SHA-256 password hashes.
#include "shell/password_hash.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "common/codepage.h"
#include "shell/sha256.h"

namespace orb::shell {

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t salt_bytes = 16;
constexpr std::size_t hash_bytes = 32;

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string random_salt() {
    std::ifstream in("/dev/urandom", std::ios::binary);
    std::string salt(salt_bytes, '\0');
    if (!in.read(salt.data(), std::streamsize(salt.size()))) {
        throw std::runtime_error("no random salt: /dev/urandom cannot be read");
    }
    return salt;
}

bool from_hex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    auto val = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(char(hi * 16 + lo));
    }
    return true;
}

struct parsed {
    int iterations = 0;
    std::string salt, hash;
};

bool parse(std::string_view stored, parsed& p) {
    auto next = [&](std::string_view& part) {
        auto at = stored.find('$');
        part = stored.substr(0, at);
        stored = at == std::string_view::npos ? std::string_view() : stored.substr(at + 1);
        return at != std::string_view::npos;
    };
    std::string_view s, it, salt;
    if (!next(s) || s != scheme || !next(it) || !next(salt)) return false;
    std::string_view hash = stored;
    auto r = std::from_chars(it.data(), it.data() + it.size(), p.iterations);
    if (r.ec != std::errc() || r.ptr != it.data() + it.size() || p.iterations < 1 ||
        p.iterations > 10'000'000) {
        return false;
    }
    return from_hex(salt, p.salt) && p.salt.size() == salt_bytes && from_hex(hash, p.hash) &&
           p.hash.size() == hash_bytes;
}

std::string derive(std::string_view password, const std::string& salt, int iterations) {
    return pbkdf2_hmac_sha256(upper(trim(password)), salt, iterations, hash_bytes);
}

}  // namespace

std::string hash_password(std::string_view password, int iterations) {
    if (trim(password).empty()) return "";
    std::string salt = random_salt();
    return std::string(scheme) + "$" + std::to_string(iterations) + "$" + to_hex(salt) + "$" +
           to_hex(derive(password, salt, iterations));
}

bool check_password(std::string_view stored, std::string_view typed) {
    parsed p;
    if (!parse(stored, p)) return false;
    std::string got = derive(typed, p.salt, p.iterations);
    // Compare every byte, so the time taken does not tell how much matched.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < hash_bytes; ++i) diff |= (unsigned char)(got[i] ^ p.hash[i]);
    return diff == 0;
}

bool is_password_hash(std::string_view text) {
    parsed p;
    return parse(text, p);
}

}  // namespace orb::shell
