#pragma once
// Fonts for the UI and 3D text: glyphs of a TrueType file packed with stb_truetype into one
// single-channel atlas per pixel size, and text laid out into quads (wrapped, aligned).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_truetype.h>

namespace sf {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down from the first line's top
    float s0, t0, s1, t1;  // atlas texture coordinates
};

class FontAtlas {
public:
    // Packs the glyphs of `ttf` at `pixelHeight`; false when the file is not a usable font.
    bool build(const std::vector<uint8_t>& ttf, int pixelHeight, std::string& error);

    int pixelHeight() const { return pixelHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& bitmap() const { return bitmap_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }

    // Advance of one code point in pixels; unknown code points draw as '?'.
    float advance(uint32_t codepoint) const;
    // Appends the quad of `codepoint` at pen position (x, baseline) and moves x on.
    void glyph(uint32_t codepoint, float& x, float baseline, float scale, std::vector<GlyphQuad>& out) const;

    // The renderer's texture of this atlas (0 until uploaded).
    unsigned texture = 0;

private:
    const stbtt_packedchar* find(uint32_t cp) const;
    int pixelHeight_ = 0, width_ = 0, height_ = 0;
    float ascent_ = 0, lineHeight_ = 0;
    std::vector<uint8_t> bitmap_;
    std::vector<uint32_t> codepoints_;         // sorted
    std::vector<stbtt_packedchar> packed_;     // same order
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// "left", "center", "right", optionally after "top-"/"upper-", "middle-", "bottom-"/"lower-".
void parseAlignment(std::string_view text, HAlign& h, VAlign& v);

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0;  // of the laid-out block, pixels
};

// Lays `utf8` out in a box `boxWidth` wide (0: no wrapping) at `scale` times the atlas size,
// aligned horizontally within the box; lines break at '\n' and, when wrapping, between words.
TextLayout layoutText(const FontAtlas& atlas, std::string_view utf8, float scale, float boxWidth, HAlign align);

// Atlases by font file and pixel size, loaded on first use. Sizes are rounded to a few steps so a
// tween of a text's size does not pack a new atlas every frame.
class FontCache {
public:
    // The atlas nearest to `pixelHeight` and the scale to draw it at; nullptr if the file fails
    // (reported once in the log).
    FontAtlas* get(const std::filesystem::path& file, float pixelHeight, float& scale);
    std::vector<FontAtlas*> atlases();
    static int roundedSize(float pixelHeight);

private:
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, bool> failed_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

// Code points of a UTF-8 string; bytes that are not UTF-8 become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view s);

}  // namespace sf
