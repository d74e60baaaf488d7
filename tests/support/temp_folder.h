#pragma once
// Test helpers around the engine's temporary folder: read and write whole files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/temp_folder.h"

namespace sf::test {

using sf::TempFolder;

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace sf::test
