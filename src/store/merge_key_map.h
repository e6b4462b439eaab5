// The key map of the keyed merge: lookup key (bytes) -> what the merge
// remembers of the record it names. An open-addressing table of record
// indexes over one array of entries and one arena of key bytes, so that a
// million keys cost two allocations that grow geometrically instead of a
// node each, and a lookup touches a slot and, where the slot's share of the
// hash matches, an entry and its key bytes.
//
// Pointers returned by find and insert stay valid until the next insert.
// Keys are compared byte for byte; an empty key is a key like any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::store {

struct merge_known {
    int64_t recno = 0;
    uint64_t print = 0;   // fingerprint of the written fields except old_into
    double kept_old = 0;  // the value old_into holds
    double old = 0;       // the value of old_from
};

class merge_key_map {
  public:
    // Room for n keys without growing (a hint; the map grows past it).
    void reserve(size_t n);
    size_t size() const { return entries_.size(); }

    merge_known* find(std::string_view key);
    // Adds key (which must not be in the map yet) and returns its entry.
    merge_known* insert(std::string_view key, const merge_known& k);

  private:
    struct entry {
        uint64_t hash;
        size_t key_at;
        size_t key_size;
        merge_known k;
    };
    static uint64_t hash_of(std::string_view key);
    // The slot holding key's entry, or the empty slot where it would go.
    size_t slot_of(std::string_view key, uint64_t h) const;
    void grow(size_t slots);

    // 0 empty, else the high half of the key's hash over entry index + 1:
    // a slot of another key is passed over without reading its entry.
    // The slots, zeroed; assign_zero drops the old ones (std::bad_alloc when
    // memory runs out, as a vector would).
    struct slot_array {
        uint64_t* p = nullptr;
        size_t n = 0;
        slot_array() = default;
        slot_array(const slot_array&) = delete;
        slot_array& operator=(const slot_array&) = delete;
        ~slot_array();
        size_t size() const { return n; }
        bool empty() const { return n == 0; }
        uint64_t& operator[](size_t i) { return p[i]; }
        const uint64_t& operator[](size_t i) const { return p[i]; }
        void assign_zero(size_t count);
    };
    slot_array slots_;
    std::vector<entry> entries_;
    std::string keys_;
};

}  // namespace orb::store
