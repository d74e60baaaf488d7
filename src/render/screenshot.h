#pragma once
// Screenshots: the back buffer read into RGBA rows (top row first) and written as PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sf {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Reads the current drawable (call before swapping).
Pixels readBackBuffer(int width, int height);
// Writes a PNG, making its folder; false with the reason in `error`.
bool writePng(const std::filesystem::path& file, const Pixels& px, std::string& error);
// A fresh name in `folder`: steelfall-YYYYMMDD-HHMMSS[-N].png.
std::filesystem::path screenshotName(const std::filesystem::path& folder);

}  // namespace sf
