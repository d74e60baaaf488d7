#pragma once
// Fonts for the UI and 3D text: glyphs of a TrueType file, and of the fallback fonts for the scripts
// it lacks, packed with stb_truetype into one single-channel atlas per pixel size; text laid out
// into quads (wrapped or shortened, aligned, right-to-left runs in visual order).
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

// A font file's bytes (kept alive by the caller) and which face of it: a collection (.ttc) holds several.
struct FontSource {
    const std::vector<uint8_t>* bytes;
    int index = 0;
};

class FontAtlas {
public:
    // Packs the glyphs of `ttf` at `pixelHeight`; false when the file is not a usable font.
    // `fallbacks` give the code points it lacks; one that is not a usable font is left out.
    bool build(const std::vector<uint8_t>& ttf, int pixelHeight, std::string& error,
               const std::vector<FontSource>& fallbacks = {});
    // Adds the code points of `cps` a font of the chain has and the atlas lacks; true when it
    // repacked (the texture is then uploaded anew).
    bool cover(const std::vector<uint32_t>& cps);
    // Counts the packs, so a texture of an older one is replaced.
    unsigned generation() const { return generation_; }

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

    // The renderer's texture of this atlas (0 until uploaded) and the pack it shows.
    unsigned texture = 0, textureGeneration = 0;

private:
    struct Face {
        FontSource source;
        stbtt_fontinfo info;
    };
    const stbtt_packedchar* find(uint32_t cp) const;
    bool has(uint32_t cp) const;
    bool pack(std::vector<uint32_t> cps);
    std::vector<Face> faces_;                  // the font first, then its fallbacks
    std::vector<uint32_t> absent_;             // sorted: in no face of the chain, drawn as '?'
    unsigned generation_ = 0;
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

// What a text too wide for its box does: wraps onto more lines, or stays on one line (newlines
// drawn as spaces) shortened with an ellipsis at its end or, where typing goes on, at its start.
enum class TextOverflow { Wrap, EllipsisEnd, EllipsisStart };

// Lays `utf8` out in a box `boxWidth` wide (0: no wrapping) at `scale` times the atlas size,
// aligned horizontally within the box; lines break at '\n' and, when wrapping, between words (a
// word wider than the box between characters).
TextLayout layoutText(const FontAtlas& atlas, std::string_view utf8, float scale, float boxWidth, HAlign align,
                      TextOverflow overflow = TextOverflow::Wrap);
// Cuts the quads to a box of the layout (left, top, right, bottom), texture coordinates with them.
struct ClipBox {
    float x0, y0, x1, y1;
};
void clipQuads(std::vector<GlyphQuad>& quads, ClipBox box);
// The order to draw one line's code points in, by the Unicode bidirectional algorithm: the line
// reads right to left when its first strong character does, right-to-left runs (Hebrew, Arabic)
// are reversed, numbers and left-to-right runs within them keep their order, brackets mirror.
std::vector<uint32_t> visualOrder(std::vector<uint32_t> line);

// A face of a font file on disk.
struct FontFile {
    std::filesystem::path path;
    int index = 0;
};

// Atlases by font file and pixel size, loaded on first use. Sizes are rounded to a few steps so a
// tween of a text's size does not pack a new atlas every frame.
class FontCache {
public:
    // The atlas nearest to `pixelHeight` and the scale to draw it at; nullptr if the file fails
    // (reported once in the log).
    FontAtlas* get(const std::filesystem::path& file, float pixelHeight, float& scale);
    // The same, its atlas also holding the characters of `text` that a font of the chain has.
    FontAtlas* get(const std::filesystem::path& file, float pixelHeight, float& scale, std::string_view text);
    std::vector<FontAtlas*> atlases();
    static int roundedSize(float pixelHeight);

    // The fonts tried, in order, for what a text's own font lacks: those of the list installed on
    // this machine (a missing one is logged once; its scripts then draw as '?').
    static std::vector<FontFile> fallbackFiles();

private:
    const std::vector<FontSource>& fallbacks();
    std::vector<uint8_t>& bytes(const std::string& file);
    std::vector<FontSource> fallbacks_;
    bool fallbacksLoaded_ = false;
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, bool> failed_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

// Code points of a UTF-8 string; bytes that are not UTF-8 become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view s);
// Arabic letters in the form their neighbours ask for (initial, medial, final, isolated) and the
// mandatory lam-alef ligatures, so a name's letters join as written.
std::vector<uint32_t> shapeArabic(std::vector<uint32_t> cps);
// The code points a text draws: decoded, then shaped.
std::vector<uint32_t> shapedText(std::string_view utf8);

}  // namespace sf
