// The work-area session: numbered work areas (1, 2, ...), each holding at
// most one open table under an alias; one of them is current. Operations
// without an alias act on the current area. The session also holds the open
// container and the in-memory database of temporary tables.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "store/database.h"
#include "store/table.h"

namespace orb::store {

class session {
  public:
    session();
    ~session();
    session(session&&) noexcept;
    session& operator=(session&&) noexcept;

    int current_area() const { return current_; }
    void select(int area);                // makes an area current (it may be empty)
    bool select(std::string_view alias);  // false when the alias is not in use
    int lowest_free_area() const;

    bool used(std::string_view alias) const;  // aliases compare in any case
    std::optional<int> area_of(std::string_view alias) const;
    table* current() const;                   // nullptr when the current area is empty
    table* at(std::string_view alias) const;  // nullptr when not in use
    std::string alias_of(int area) const;     // "" when the area is empty

    // Puts an open table into an area under an alias (upper-cased).
    void put(int area, std::string alias, std::unique_ptr<table> t);
    void close_area(int area);
    void close(std::string_view alias);
    void close_all_tables();

    // The open container (nullptr when none) and its closing. Closing the
    // container closes its tables first.
    database* container() const { return container_.get(); }
    void set_container(std::unique_ptr<database> db);
    void close_containers();
    // Every table and container (the temporary database stays).
    void close_all();

    // The in-memory database of temporary tables, created on first use.
    database& temp(error_sink& errors);

    // The temporary tables open_dbf made as copies of free table files
    // (upper-case names). Only these may be replaced by a later open_dbf, so
    // a work table of the same name is never dropped.
    void note_free_copy(std::string_view name);
    bool is_free_copy(std::string_view name) const;

  private:
    struct area {
        std::string alias;
        std::unique_ptr<table> t;
    };
    std::map<int, area> areas_;
    int current_ = 1;
    std::unique_ptr<database> container_;
    std::unique_ptr<database> temp_;
    std::set<std::string> free_copies_;
};

}  // namespace orb::store
