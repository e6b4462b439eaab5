#include "store/merge_key_map.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace orb::store {

namespace {

// Slots are kept at most half full: an empty slot ends every probe soon.
constexpr size_t k_min_slots = 64;

size_t slots_for(size_t keys) {
    size_t s = k_min_slots;
    while (s < keys * 2) s *= 2;
    return s;
}

}  // namespace

uint64_t merge_key_map::hash_of(std::string_view key) {
    // Eight bytes at a time, multiplied and folded, then a final avalanche so that the
    // low bits (the slot) and the high half (the tag) depend on every byte.
    uint64_t h = 1469598103934665603ULL ^ key.size();
    const char* p = key.data();
    size_t n = key.size();
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0x100000001B3ULL;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < n; ++i)
        tail |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ tail) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

namespace {

uint64_t slot_value(uint64_t hash, size_t index) {
    return (hash & 0xFFFFFFFF00000000ULL) | (static_cast<uint64_t>(index) + 1);
}

}  // namespace

size_t merge_key_map::slot_of(std::string_view key, uint64_t h) const {
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = h & 0xFFFFFFFF00000000ULL;
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
        const uint64_t s = slots_[i];
        if (s == 0) return i;
        if ((s & 0xFFFFFFFF00000000ULL) != tag) continue;
        const entry& e = entries_[(s & 0xFFFFFFFFu) - 1];
        if (e.hash == h && e.key_size == key.size() &&
            std::memcmp(keys_.data() + e.key_at, key.data(), key.size()) == 0)
            return i;
    }
}

merge_key_map::slot_array::~slot_array() {
    std::free(p);
}

// A large slot array is put on huge pages where the system grants them: the
// lookups of a big load land on random slots, and on small pages most of
// them would miss the address-translation cache as well as the data cache.
void merge_key_map::slot_array::assign_zero(size_t count) {
    constexpr size_t huge = size_t{2} << 20;
    const size_t used = count * sizeof(uint64_t);
    void* q = nullptr;
    if (used >= huge) {
        const size_t bytes = (used + huge - 1) / huge * huge;
        q = std::aligned_alloc(huge, bytes);
        if (q) madvise(q, bytes, MADV_HUGEPAGE);
    } else {
        q = std::malloc(used);
    }
    if (!q) throw std::bad_alloc();
    std::memset(q, 0, used);
    std::free(p);
    p = static_cast<uint64_t*>(q);
    n = count;
}

void merge_key_map::grow(size_t slots) {
    if (slots <= slots_.size()) return;
    slots_.assign_zero(slots);
    const size_t mask = slots - 1;
    for (size_t n = 0; n < entries_.size(); ++n) {
        size_t i = static_cast<size_t>(entries_[n].hash) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = slot_value(entries_[n].hash, n);
    }
}

void merge_key_map::reserve(size_t n) {
    entries_.reserve(n);
    grow(slots_for(n));
}

merge_known* merge_key_map::find(std::string_view key) {
    if (slots_.empty()) return nullptr;
    const uint64_t s = slots_[slot_of(key, hash_of(key))];
    return s == 0 ? nullptr : &entries_[(s & 0xFFFFFFFFu) - 1].k;
}

merge_known* merge_key_map::insert(std::string_view key, const merge_known& k) {
    // Entry numbers are 32-bit: far more records than memory holds entries.
    if ((entries_.size() + 1) * 2 > slots_.size())
        grow(slots_.empty() ? k_min_slots : slots_.size() * 2);
    const uint64_t h = hash_of(key);
    const size_t at = slot_of(key, h);
    entries_.push_back({h, keys_.size(), key.size(), k});
    keys_.append(key);
    slots_[at] = slot_value(h, entries_.size() - 1);
    return &entries_.back().k;
}

}  // namespace orb::store
