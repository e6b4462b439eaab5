/*
 * Keeps the numbered work areas in an ordered map, with the current area as a plain number that
 * may have no entry. Aliases are upper-cased when stored and when looked up, so lookups by alias
 * ignore case and go through area_of. Tables refer to the database they were opened from, so every
 * way of closing the container destroys its tables before the database itself.
 */
#include "store/session.h"

#include "common/codepage.h"

namespace orb::store {

session::session() = default;
// Members are destroyed in reverse order of declaration, which would end the databases before the
// tables in areas_; clearing the areas first keeps the tables' references valid.
session::~session() {
    close_all();
}
session::session(session&&) noexcept = default;
session& session::operator=(session&&) noexcept = default;

void session::select(int area) {
    // A number below 1 is ignored and the current area stays.
    if (area >= 1) current_ = area;
}

bool session::select(std::string_view alias) {
    auto a = area_of(alias);
    if (!a) return false;
    current_ = *a;
    return true;
}

int session::lowest_free_area() const {
    int n = 1;
    for (const auto& [num, a] : areas_) {
        // The map is sorted, so the first gap shows as a mismatch: with areas 1, 2 and 4 present,
        // n is 3 when 4 comes up, and 3 is returned.
        if (num != n) break;
        if (!a.t) break;
        ++n;
    }
    return n;
}

bool session::used(std::string_view alias) const {
    return area_of(alias).has_value();
}

std::optional<int> session::area_of(std::string_view alias) const {
    const std::string want = upper(alias);
    for (const auto& [num, a] : areas_)
        if (a.t && a.alias == want) return num;
    return std::nullopt;
}

table* session::current() const {
    auto it = areas_.find(current_);
    return it == areas_.end() ? nullptr : it->second.t.get();
}

table* session::at(std::string_view alias) const {
    auto a = area_of(alias);
    return a ? areas_.at(*a).t.get() : nullptr;
}

std::string session::alias_of(int area) const {
    auto it = areas_.find(area);
    return it == areas_.end() || !it->second.t ? "" : it->second.alias;
}

void session::put(int area, std::string alias, std::unique_ptr<table> t) {
    close_area(area);
    areas_[area] = {upper(alias), std::move(t)};
}

void session::close_area(int area) {
    areas_.erase(area);
}

void session::close(std::string_view alias) {
    if (auto a = area_of(alias)) close_area(*a);
}

void session::close_all_tables() {
    areas_.clear();
}

void session::set_container(std::unique_ptr<database> db) {
    close_containers();
    container_ = std::move(db);
}

void session::close_containers() {
    // Tables of the container go first; tables of the temporary database and
    // free tables stay open.
    if (container_) {
        for (auto it = areas_.begin(); it != areas_.end();) {
            if (it->second.t && &it->second.t->db() == container_.get())
                it = areas_.erase(it);
            else
                ++it;
        }
    }
    container_.reset();
}

void session::close_all() {
    areas_.clear();
    container_.reset();
}

database& session::temp(error_sink& errors) {
    // The sink is used only by the call that creates the database; later calls ignore theirs.
    if (!temp_) temp_ = database::open_memory(errors);
    return *temp_;
}

void session::note_free_copy(std::string_view name) {
    free_copies_.insert(upper(name));
}

bool session::is_free_copy(std::string_view name) const {
    return free_copies_.count(upper(name)) > 0;
}

}  // namespace orb::store
