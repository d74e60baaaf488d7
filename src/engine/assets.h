#pragma once
// Picture, texture and font assets ("sprite:NAME", "texture:NAME", "font:NAME"), found at start-up.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/registry.h"

namespace sf {

class ContentLibrary;

struct Sprite {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};
template <>
struct AssetKind<Sprite> {
    static constexpr const char* name = "sprite";
};

struct Font {
    std::string name;
    std::filesystem::path file;  // read by the renderer when the font is first drawn
};
template <>
struct AssetKind<Font> {
    static constexpr const char* name = "font";
};

// A surface texture or a baked light map (textures/*.png). Only its file is known at load: the
// window decodes it ahead of its first draw, so headless runs never pay for it.
struct Texture {
    std::string name;
    std::filesystem::path file;
};
template <>
struct AssetKind<Texture> {
    static constexpr const char* name = "texture";
};

// Registers the sprite (pictures/*.png), texture (textures/*.png) and font (fonts/*.ttf, then the system's DejaVu folder) kinds.
void registerPictureAndFontAssets(ContentLibrary& content);

}  // namespace sf
