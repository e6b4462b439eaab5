// Paths kept relative to the data folder, so that a folder that is moved,
// copied or restored elsewhere still names its own files: a path inside the
// folder is written relative to it, any other path as it is; a relative path
// read back is taken from the folder. Paths written before (absolute ones
// inside the folder) are still read as they are.
//
//   path_in_folder("/d/dane/", "/d/dane/cenniki/")  -> "cenniki/"
//   path_in_folder("/d/dane/", "/d/dane")           -> "./"
//   path_in_folder("/d/dane/", "/d/inne/x.txt")     -> "/d/inne/x.txt"
//   path_from_folder("/d/dane/", "cenniki/")        -> "/d/dane/cenniki/"
//   path_from_folder("/d/dane/", "./")              -> "/d/dane/"
//
// A trailing "/" of the path is kept; blanks around it are trimmed; "" stays "".
#pragma once

#include <string>
#include <string_view>

namespace orb {

// path as it is stored: relative to folder when it lies inside folder.
std::string path_in_folder(std::string_view folder, std::string_view path);

// A stored path as it is used: a relative one is taken from folder.
std::string path_from_folder(std::string_view folder, std::string_view path);

}  // namespace orb
