// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace orb::test {

class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file below the folder (creating sub-folders); returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file.
    static std::string read(const std::filesystem::path& p);

private:
    std::filesystem::path path_;
};

// Path of a file under tests/fixtures/.
std::filesystem::path fixture(const std::string& relative);

}  // namespace orb::test
