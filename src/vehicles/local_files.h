// The files of one kind in the data folder's "import" folder, as the vehicle
// imports look for them: names matched by a mask of "?" and "*" without
// regard to case, sorted, and a companion found by its name in any case.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orb::vehicles {

// The plain files directly in folder whose names match mask, sorted by
// name without regard to case; none when the folder is missing.
std::vector<std::string> matching_files(const std::string& folder, const std::string& mask);

// The name of the file in folder whose name is name in any case; nullopt
// when there is none.
std::optional<std::string> find_file(const std::string& folder, const std::string& name);

}  // namespace orb::vehicles
