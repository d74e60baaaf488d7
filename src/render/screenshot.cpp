/*
 * Turns the current GL back buffer into a PNG on disk through separate steps: read the pixels,
 * pick an unused name, write the file. Pixels carries the image between them as tightly packed
 * rows, four bytes a pixel, so the writer can be given a stride of width * 4.
 */
#include "render/screenshot.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "render/gl_api.h"

namespace sf {

namespace fs = std::filesystem;

Pixels readBackBuffer(int w, int h) {
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inward: with h = 5, rows 0 and 4 trade places, then 1 and 3, and
    // row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = p.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = p.rgba.data() + static_cast<size_t>(h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
    return p;
}

bool writePng(const fs::path& file, const Pixels& px, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    if (!stbi_write_png(file.c_str(), px.width, px.height, 4, px.rgba.data(), px.width * 4)) {
        error = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

fs::path screenshotName(const fs::path& folder) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path p = folder / (std::string("steelfall-") + stamp + ".png");
    // Shots within the same second share a stamp, so the second gets -2, the third -3, until a
    // name is free.
    for (int n = 2; fs::exists(p); ++n) p = folder / (std::string("steelfall-") + stamp + "-" + std::to_string(n) + ".png");
    return p;
}

}  // namespace sf
