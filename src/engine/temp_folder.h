#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it when the
// object goes: scenario runs without a data folder, tests and benchmarks use it.
#include <filesystem>
#include <string>

namespace sf {

class TempFolder {
public:
    // `prefix` starts the folder's name; throws std::runtime_error when no folder can be made.
    explicit TempFolder(const std::string& prefix = "steelfall");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `text` to a file under the folder (making its folders) and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace sf
