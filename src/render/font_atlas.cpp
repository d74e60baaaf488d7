/*
 * Turns UTF-8 text into textured quads, using glyph atlases rasterised by stb_truetype. Text is
 * decoded, its Arabic letters are joined, and the result is measured and broken into lines, each
 * put in visual order before its glyphs are placed. FontCache owns the font bytes and the atlases;
 * an atlas points into those bytes, since it packs again when new characters turn up. Characters
 * must be covered before layout, which takes the atlas as const and draws missing ones as '?'. A
 * repack can move glyphs, so quads laid out before it must be laid out again.
 */
#include "render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <fribidi.h>

#include "engine/log.h"

namespace sf {

namespace fs = std::filesystem;

// The lead byte gives the number of continuation bytes, the top bits of the value and the least
// value that length may encode. For E2 82 AC, n is 2 and cp goes 0x2, 0x82, 0x20AC. A bad sequence
// yields one U+FFFD and moves on by a single byte, so a valid character right behind it is still
// read.
std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = c, least = 0;
        if (c >= 0x80) {
            if ((c >> 5) == 6) n = 1, cp = c & 0x1F, least = 0x80;
            else if ((c >> 4) == 14) n = 2, cp = c & 0x0F, least = 0x800;
            else if ((c >> 3) == 30) n = 3, cp = c & 0x07, least = 0x10000;
            else n = 99;
        }
        // Index i + n is the last continuation byte, so a sequence cut off by the end of the
        // string is refused before the loop reads it.
        bool ok = n != 99 && i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters either.
        ok = ok && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? n + 1 : 1;
    }
    return out;
}

namespace {
// The list must stay ascending: build() passes it to pack() unsorted, and find() later searches it
// by bisection.
std::vector<uint32_t> wantedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                       0x2192u, 0x2605u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

// stb_truetype trusts its input; check the table directory of face `index` lies within the file
// first. A collection (.ttc) lists the start of each face's directory. The face's start, or -1.
int faceOffset(const std::vector<uint8_t>& f, int index) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(f[at] << 8 | f[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    // Covers the header reads below and keeps f.size() - 12 from wrapping round.
    if (f.size() < 12 || index < 0) return -1;
    size_t start = 0;
    if (u32(0) == 0x74746366u /* ttcf */) {
        const size_t faces = u32(8);
        if (static_cast<size_t>(index) >= faces || 12 + faces * 4 > f.size()) return -1;
        start = u32(12 + static_cast<size_t>(index) * 4);
        if (start > f.size() - 12) return -1;
    } else if (index != 0) {
        return -1;
    }
    const uint32_t tag = u32(start);
    // TrueType outlines, Apple's "true", or CFF outlines ("OTTO").
    if (tag != 0x00010000u && tag != 0x74727565u && tag != 0x4F54544Fu) return -1;
    const size_t tables = u16(start + 4);
    // The directory is a 12-byte header plus 16 bytes per table, so 10 tables need 172 bytes from
    // the face's start.
    if (tables == 0 || start + 12 + tables * 16 > f.size()) return -1;
    for (size_t i = 0; i < tables; ++i) {
        // 64 bits wide, so the sum of two large 32-bit values cannot wrap round and pass the
        // check.
        const uint64_t offset = u32(start + 12 + i * 16 + 8), length = u32(start + 12 + i * 16 + 12);
        if (offset + length > f.size()) return -1;
    }
    // Packing finds the face again by its index: both must agree (stb knows two collection versions).
    if (stbtt_GetFontOffsetForIndex(f.data(), index) != static_cast<int>(start)) return -1;
    return static_cast<int>(start);
}

bool contains(const std::vector<uint32_t>& sorted, uint32_t cp) { return std::binary_search(sorted.begin(), sorted.end(), cp); }
}  // namespace

// Sets up the chain of faces, takes the line metrics from the main font and packs the basic set.
// The byte vectors must outlive the atlas, as cover() packs from them again. It returns false,
// with `error` filled, when the main font is unusable or the glyphs overflow the largest atlas; a
// bad fallback is dropped.
bool FontAtlas::build(const std::vector<uint8_t>& ttf, int pixelHeight, std::string& error,
                      const std::vector<FontSource>& fallbacks) {
    faces_.clear();
    faces_.push_back({{&ttf, 0}, {}});
    for (const FontSource& f : fallbacks) faces_.push_back({f, {}});
    for (size_t i = 0; i < faces_.size(); ++i) {
        const FontSource& src = faces_[i].source;
        const int offset = faceOffset(*src.bytes, src.index);
        if (offset < 0 || !stbtt_InitFont(&faces_[i].info, src.bytes->data(), offset)) {
            if (i == 0) {
                error = "not a TrueType font stb_truetype can read";
                return false;
            }
            // Erasing shifts the later faces down by one, so the index steps back to visit the one
            // now in this place. It is at least 1 here, as a failure of face 0 has already
            // returned.
            faces_.erase(faces_.begin() + static_cast<std::ptrdiff_t>(i--));
        }
    }
    pixelHeight_ = pixelHeight;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0].info, &asc, &desc, &gap);
    // Makes ascent minus descent equal pixelHeight; desc is normally negative. With asc 1900, desc
    // -500 and gap 0 at 24 px, the scale is 0.01, the ascent 19 and the line height 24.
    const float s = stbtt_ScaleForPixelHeight(&faces_[0].info, static_cast<float>(pixelHeight));
    ascent_ = static_cast<float>(asc) * s;
    lineHeight_ = static_cast<float>(asc - desc + gap) * s;
    // The basic set stays even where the chain lacks a glyph: it packs as an empty box that still advances.
    std::vector<uint32_t> cps = wantedCodepoints();
    if (pack(cps)) return true;
    error = "the glyphs do not fit a 4096 x 4096 atlas at " + std::to_string(pixelHeight) + " px";
    return false;
}

// Absent code points count as known, so cover() does not look them up again for every text.
bool FontAtlas::has(uint32_t cp) const { return contains(codepoints_, cp) || contains(absent_, cp); }

// Splits the unknown code points into those some face can draw and those none can, then packs the
// old set plus the new. Control characters below 32 are passed over. If the larger set does not
// fit, pack() has left the former atlas as it was, and the newcomers join absent_ so that they are
// not tried again.
bool FontAtlas::cover(const std::vector<uint32_t>& cps) {
    std::vector<uint32_t> wanted;
    for (uint32_t cp : cps)
        if (cp >= 32 && !has(cp)) wanted.push_back(cp);
    if (wanted.empty()) return false;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<uint32_t> all = codepoints_;
    for (uint32_t cp : wanted) {
        const bool inChain = std::any_of(faces_.begin(), faces_.end(),
                                         [&](const Face& f) { return stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp)) != 0; });
        (inChain ? all : absent_).push_back(cp);
    }
    std::sort(absent_.begin(), absent_.end());
    if (all.size() == codepoints_.size()) return false;
    std::sort(all.begin(), all.end());
    if (pack(all)) return true;
    // Too many to hold: the newcomers draw as '?' rather than losing the atlas.
    for (uint32_t cp : all)
        if (!contains(codepoints_, cp)) absent_.push_back(cp);
    std::sort(absent_.begin(), absent_.end());
    return false;
}

// Groups the code points by face, then tries square atlases of doubling size until one holds them
// all. `cps` must be sorted, as it becomes codepoints_. Members change only on success, so after a
// failure the old atlas still works.
bool FontAtlas::pack(std::vector<uint32_t> cps) {
    // Each code point comes from the first face that has it; the rest go to the first face.
    std::vector<std::vector<int>> perFace(faces_.size());
    // The index in cps of each perFace entry: packing goes face by face, and this puts the results
    // back in code point order.
    std::vector<std::vector<size_t>> slots(faces_.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        size_t f = 0;
        for (size_t k = 0; k < faces_.size(); ++k)
            if (stbtt_FindGlyphIndex(&faces_[k].info, static_cast<int>(cps[i])) != 0) {
                f = k;
                break;
            }
        perFace[f].push_back(static_cast<int>(cps[i]));
        slots[f].push_back(i);
    }
    std::vector<stbtt_packedchar> packed(cps.size());
    std::vector<uint8_t> bitmap;
    // Starts from the present width, so a repack does not retry smaller sizes; a first pack goes
    // 256, 512, 1024, 2048, 4096.
    for (int size = std::max(256, width_); size <= 4096; size *= 2) {
        bitmap.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap.data(), size, size, 0, 1, nullptr)) continue;
        bool ok = true;
        for (size_t f = 0; ok && f < faces_.size(); ++f) {
            if (perFace[f].empty()) continue;
            std::vector<stbtt_packedchar> out(perFace[f].size());
            stbtt_pack_range range{};
            range.font_size = static_cast<float>(pixelHeight_);
            range.array_of_unicode_codepoints = perFace[f].data();
            range.num_chars = static_cast<int>(perFace[f].size());
            range.chardata_for_range = out.data();
            ok = stbtt_PackFontRanges(&pc, faces_[f].source.bytes->data(), faces_[f].source.index, &range, 1) != 0;
            for (size_t k = 0; k < out.size(); ++k) packed[slots[f][k]] = out[k];
        }
        stbtt_PackEnd(&pc);
        if (ok) {
            width_ = height_ = size;
            bitmap_ = std::move(bitmap);
            codepoints_ = std::move(cps);
            packed_ = std::move(packed);
            ++generation_;
            return true;
        }
    }
    return false;
}

// packed_ runs parallel to codepoints_, so a position in one indexes the other. An unknown code
// point is looked up once more as '?', and if that is missing too the result is null. The pointer
// holds until the next pack.
const stbtt_packedchar* FontAtlas::find(uint32_t cp) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), cp);
    if (it == codepoints_.end() || *it != cp) {
        if (cp == '?') return nullptr;
        return find('?');
    }
    return &packed_[static_cast<size_t>(it - codepoints_.begin())];
}

float FontAtlas::advance(uint32_t cp) const {
    const stbtt_packedchar* p = find(cp);
    return p ? p->xadvance : 0;
}

// The offsets are pixels at atlas size, hence the scaling; texture coordinates are fractions of
// the atlas and take none. A glyph with an empty box, such as the space, adds no quad but still
// moves the pen.
void FontAtlas::glyph(uint32_t cp, float& x, float baseline, float scale, std::vector<GlyphQuad>& out) const {
    const stbtt_packedchar* p = find(cp);
    if (!p) return;
    if (p->x1 > p->x0 && p->y1 > p->y0) {
        GlyphQuad q;
        q.x0 = x + p->xoff * scale;
        q.y0 = baseline + p->yoff * scale;
        q.x1 = x + p->xoff2 * scale;
        q.y1 = baseline + p->yoff2 * scale;
        q.s0 = static_cast<float>(p->x0) / static_cast<float>(width_);
        q.t0 = static_cast<float>(p->y0) / static_cast<float>(height_);
        q.s1 = static_cast<float>(p->x1) / static_cast<float>(width_);
        q.t1 = static_cast<float>(p->y1) / static_cast<float>(height_);
        out.push_back(q);
    }
    x += p->xadvance * scale;
}

// Finds the words anywhere in the text: "upper-left" gives Top and Left, "left" alone Middle and
// Left. An axis without a word stays centred; left wins over right, and top over bottom.
void parseAlignment(std::string_view t, HAlign& h, VAlign& v) {
    h = HAlign::Center;
    v = VAlign::Middle;
    auto has = [&](std::string_view w) { return t.find(w) != std::string_view::npos; };
    if (has("left")) h = HAlign::Left;
    else if (has("right")) h = HAlign::Right;
    if (has("top") || has("upper")) v = VAlign::Top;
    else if (has("bottom") || has("lower")) v = VAlign::Bottom;
}

namespace {
// The embedding levels of `text` as one paragraph, its direction from its first strong character.
struct BidiParagraph {
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    // Goes in neutral, which asks FriBidi to find the direction from the text, and comes back
    // resolved for visualOrder() to use.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    bool ok = false;

    explicit BidiParagraph(const std::vector<uint32_t>& text) : types(text.size()), levels(text.size()) {
        const auto n = static_cast<FriBidiStrIndex>(text.size());
        std::vector<FriBidiBracketType> brackets(text.size());
        fribidi_get_bidi_types(text.data(), n, types.data());
        fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
        ok = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) != 0;
    }
};
static_assert(sizeof(FriBidiChar) == sizeof(uint32_t));

// Below Hebrew every character reads left to right or takes its neighbours' direction, and none
// joins: such text (most of it) is drawn as it is, without the work.
bool plainLeftToRight(const std::vector<uint32_t>& text) {
    // Also true for an empty text, so FriBidi is not handed a paragraph of length 0.
    return std::all_of(text.begin(), text.end(), [](uint32_t c) { return c < 0x0590; });
}
}  // namespace

// Takes a line after wrapping, since what gets reversed depends on where the line ends. With
// capitals standing for Hebrew letters, "abc DEF" becomes "abc FED". If FriBidi fails, the line
// comes back in its logical order.
std::vector<uint32_t> visualOrder(std::vector<uint32_t> line) {
    if (plainLeftToRight(line)) return line;
    BidiParagraph para(line);
    if (!para.ok) return line;
    const auto n = static_cast<FriBidiStrIndex>(line.size());
    std::vector<uint32_t> visual = line;
    // Brackets and the like face the way their run reads.
    fribidi_shape_mirroring(para.levels.data(), n, visual.data());
    const bool reordered = fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, para.types.data(), n, 0, para.direction,
                                                para.levels.data(), visual.data(), nullptr) != 0;
    return reordered ? visual : line;
}

// Swaps letters for their presentation forms while the text is in logical order, because joining
// depends on the neighbours as written. Lam and alef alone (U+0644 U+0627) end as the single
// U+FEFB, so the result can be shorter than the input.
std::vector<uint32_t> shapeArabic(std::vector<uint32_t> cps) {
    if (plainLeftToRight(cps)) return cps;
    BidiParagraph para(cps);
    if (!para.ok) return cps;
    const auto n = static_cast<FriBidiStrIndex>(cps.size());
    std::vector<FriBidiArabicProp> joining(cps.size());
    fribidi_get_joining_types(cps.data(), n, joining.data());
    fribidi_join_arabic(para.types.data(), n, para.levels.data(), joining.data());
    fribidi_shape_arabic(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, para.levels.data(), n,
                         joining.data(), cps.data());
    // A ligature takes the place of its second letter and leaves a zero-width filler for the first.
    cps.erase(std::remove(cps.begin(), cps.end(), static_cast<uint32_t>(FRIBIDI_CHAR_FILL)), cps.end());
    return cps;
}

// Both layoutText() and the FontCache::get() that takes a text go through here, so the atlas
// covers the shaped code points that are measured and drawn, not the letters as typed.
std::vector<uint32_t> shapedText(std::string_view utf8) { return shapeArabic(decodeUtf8(utf8)); }

namespace {
constexpr uint32_t kEllipsis = 0x2026;

// One line of `cps` (newlines as spaces) that fits `boxWidth` with an ellipsis where it is cut.
std::vector<uint32_t> shortened(const FontAtlas& atlas, std::vector<uint32_t> cps, float scale, float boxWidth,
                                bool atStart) {
    float w = 0;
    for (uint32_t& c : cps) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        w += atlas.advance(c) * scale;
    }
    if (boxWidth <= 0 || w <= boxWidth) return cps;
    // With a 100 px box, a 10 px ellipsis and 8 px letters, 13 letters (104) are too wide: room is
    // 90, so 11 letters (88) stay and the line is 98 wide. If no letter fits, the ellipsis stands
    // alone.
    const float room = boxWidth - atlas.advance(kEllipsis) * scale;
    std::vector<uint32_t> kept;
    float used = 0;
    for (size_t k = 0; k < cps.size(); ++k) {
        const uint32_t c = cps[atStart ? cps.size() - 1 - k : k];
        used += atlas.advance(c) * scale;
        if (used > room) break;
        kept.push_back(c);
    }
    kept.push_back(kEllipsis);
    // The characters were gathered from the end backwards, so this restores their order and brings
    // the ellipsis to the front.
    if (atStart) std::reverse(kept.begin(), kept.end());
    return kept;
}
}  // namespace

TextLayout layoutText(const FontAtlas& atlas, std::string_view utf8, float scale, float boxWidth, HAlign align,
                      TextOverflow overflow) {
    std::vector<uint32_t> cps = shapedText(utf8);
    if (overflow != TextOverflow::Wrap)
        cps = shortened(atlas, std::move(cps), scale, boxWidth, overflow == TextOverflow::EllipsisStart);
    // Break into lines first, measuring words, then place each line's glyphs.
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) into cps
    std::vector<float> widths;
    size_t lineStart = 0, lastSpace = std::string::npos;
    float w = 0, wAtSpace = 0;
    // The extra turn at cps.size() closes the last line as a newline would, so an empty text still
    // has one line and a trailing newline adds an empty one.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.emplace_back(lineStart, i);
            widths.push_back(w);
            lineStart = i + 1;
            lastSpace = std::string::npos;
            w = 0;
            continue;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            // The width without the space, so that a line broken here is aligned by its visible
            // part.
            wAtSpace = w;
        }
        const float adv = atlas.advance(cps[i]) * scale;
        // A space may hang over the edge without a break. A line's first character stays even when
        // wider than the box, as breaking before it would leave an empty line.
        if (boxWidth > 0 && w + adv > boxWidth && cps[i] != ' ' && i > lineStart) {
            // Between words where there is a space on the line, else within the word.
            const bool atSpace = lastSpace != std::string::npos && lastSpace > lineStart;
            const size_t end = atSpace ? lastSpace : i;
            lines.emplace_back(lineStart, end);
            widths.push_back(atSpace ? wAtSpace : w);
            lineStart = atSpace ? lastSpace + 1 : i;
            lastSpace = std::string::npos;
            w = 0;
            // Characters already passed move to the new line and are measured again. With 10 px
            // characters in a 40 px box, "ab cd" overflows at 'd': "ab" closes at width 20, the
            // next line starts at 'c' and w becomes 20.
            for (size_t k = lineStart; k <= i; ++k) w += atlas.advance(cps[k]) * scale;
            continue;
        }
        w += adv;
    }
    TextLayout out;
    const float lh = atlas.lineHeight() * scale;
    for (size_t l = 0; l < lines.size(); ++l) {
        const float lw = widths[l];
        out.width = std::max(out.width, lw);
        const float box = boxWidth > 0 ? boxWidth : lw;
        float x = align == HAlign::Left ? 0 : align == HAlign::Right ? box - lw : (box - lw) * 0.5f;
        const float baseline = static_cast<float>(l) * lh + atlas.ascent() * scale;
        const std::vector<uint32_t> line(cps.begin() + static_cast<std::ptrdiff_t>(lines[l].first),
                                         cps.begin() + static_cast<std::ptrdiff_t>(lines[l].second));
        // Visual order changes neither widths nor breaks, so it is settled last, line by line.
        for (uint32_t c : visualOrder(line)) atlas.glyph(c, x, baseline, scale, out.quads);
    }
    out.height = static_cast<float>(lines.size()) * lh;
    return out;
}

void clipQuads(std::vector<GlyphQuad>& quads, ClipBox box) {
    std::vector<GlyphQuad> kept;
    kept.reserve(quads.size());
    for (GlyphQuad q : quads) {
        const float x0 = std::max(q.x0, box.x0), x1 = std::min(q.x1, box.x1);
        const float y0 = std::max(q.y0, box.y0), y1 = std::min(q.y1, box.y1);
        if (x0 >= x1 || y0 >= y1) continue;
        // Texture units per pixel; the overlap test above means neither divisor is zero. A quad
        // from x 0 to 10 with s 0.2 to 0.4, cut at x = 5, has ds 0.02 and a new s0 of 0.3.
        const float ds = (q.s1 - q.s0) / (q.x1 - q.x0), dt = (q.t1 - q.t0) / (q.y1 - q.y0);
        kept.push_back({x0, y0, x1, y1, q.s0 + (x0 - q.x0) * ds, q.t0 + (y0 - q.y0) * dt, q.s1 - (q.x1 - x1) * ds,
                        q.t1 - (q.y1 - y1) * dt});
    }
    quads = std::move(kept);
}

// Steps of 1 up to 24, then multiples of 4 up to 64 and of 8 up to 96, never below 4. 25 gives 24,
// 26 gives 28, 70 gives 72; 200 gives 96, and get() makes up the rest with its scale.
int FontCache::roundedSize(float px) {
    const int p = std::max(4, static_cast<int>(std::lround(px)));
    if (p <= 24) return p;
    if (p <= 64) return (p + 2) / 4 * 4;
    return std::min(96, (p + 4) / 8 * 8);
}

std::vector<FontFile> FontCache::fallbackFiles() {
    // DejaVu holds Latin, Greek, Cyrillic, Hebrew and Arabic; Noto where installed draws them
    // better; Droid Sans Fallback the CJK ideographs and kana; Noto Sans CJK (its Korean face of
    // the collection) Hangul; Symbola emoji (in one colour, the text's).
    struct Candidate {
        const char* file;
        int index;
        const char* package;
    };
    // The order matters: pack() takes a character from the first face that has it.
    static const Candidate candidates[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "fonts-dejavu-core"},
        {"/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf", 0, nullptr},
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 0, nullptr},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0, "fonts-droid-fallback"},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1, "fonts-noto-cjk"},
        {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", 0, "fonts-symbola"},
    };
    std::vector<FontFile> found;
    for (const Candidate& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c.file, ec)) found.push_back({c.file, c.index});
        else if (c.package) {
            static std::set<std::string> told;
            if (told.insert(c.file).second)
                log().write(std::string("font ") + c.file + " is missing (install " + c.package +
                            "); the characters only it has draw as '?'");
        }
    }
    return found;
}

// Atlases and fallbacks_ keep pointers to these vectors; std::map leaves its values in place as
// others are added, and no entry is removed. An unreadable file gives an empty vector, which
// build() turns down, and is read again at the next call.
std::vector<uint8_t>& FontCache::bytes(const std::string& file) {
    auto& b = files_[file];
    if (b.empty()) {
        // In one read: the fallback fonts are megabytes.
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        b.resize(size > 0 ? static_cast<size_t>(size) : 0);
        in.seekg(0);
        if (!b.empty() && !in.read(reinterpret_cast<char*>(b.data()), size)) b.clear();
    }
    return b;
}

const std::vector<FontSource>& FontCache::fallbacks() {
    // A flag rather than a test for an empty list, so a machine with none of these fonts is
    // searched just once.
    if (!fallbacksLoaded_) {
        fallbacksLoaded_ = true;
        for (const FontFile& f : fallbackFiles()) fallbacks_.push_back({&bytes(f.path.string()), f.index});
    }
    return fallbacks_;
}

// The scale undoes the rounding: 30 px uses the 32 px atlas at 0.9375. A failed build at one size
// rules the file out at every size, and later calls return null without setting `scale`. The cache
// keeps ownership of the atlas.
FontAtlas* FontCache::get(const fs::path& file, float pixelHeight, float& scale) {
    const std::string key = file.string();
    if (failed_.count(key)) return nullptr;
    const int size = roundedSize(pixelHeight);
    scale = pixelHeight / static_cast<float>(size);
    // Creates a null entry for a new key; a failed build must erase it, as atlases() hands out
    // whatever the map holds.
    auto& slot = atlases_[{key, size}];
    if (slot) return slot.get();
    auto atlas = std::make_unique<FontAtlas>();
    std::string err;
    if (!atlas->build(bytes(key), size, err, fallbacks())) {
        log().write("font " + key + ": " + err + "; its texts are not drawn");
        failed_[key] = true;
        atlases_.erase({key, size});
        return nullptr;
    }
    slot = std::move(atlas);
    return slot.get();
}

// Call this before layoutText() with the same text. cover() may repack, so the generation has to
// be compared with the texture's afterwards.
FontAtlas* FontCache::get(const fs::path& file, float pixelHeight, float& scale, std::string_view text) {
    FontAtlas* atlas = get(file, pixelHeight, scale);
    if (atlas) atlas->cover(shapedText(text));
    return atlas;
}

std::vector<FontAtlas*> FontCache::atlases() {
    std::vector<FontAtlas*> out;
    for (auto& [k, a] : atlases_) out.push_back(a.get());
    return out;
}

}  // namespace sf
