#include "render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace sf {

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6) n = 1, cp = c & 0x1F;
            else if ((c >> 4) == 14) n = 2, cp = c & 0x0F;
            else if ((c >> 3) == 30) n = 3, cp = c & 0x07;
            else n = 99;
        }
        bool ok = n != 99 && i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? n + 1 : 1;
    }
    return out;
}

namespace {
std::vector<uint32_t> wantedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                       0x2192u, 0x2605u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}
}  // namespace

namespace {
// stb_truetype trusts its input; check the table directory lies within the file first.
bool plausibleFont(const std::vector<uint8_t>& f) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(f[at] << 8 | f[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (f.size() < 12) return false;
    const uint32_t tag = u32(0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */) return false;
    const size_t tables = u16(4);
    if (tables == 0 || 12 + tables * 16 > f.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const uint64_t offset = u32(12 + i * 16 + 8), length = u32(12 + i * 16 + 12);
        if (offset + length > f.size()) return false;
    }
    return true;
}
}  // namespace

bool FontAtlas::build(const std::vector<uint8_t>& ttf, int pixelHeight, std::string& error) {
    stbtt_fontinfo info;
    if (!plausibleFont(ttf) || !stbtt_InitFont(&info, ttf.data(), 0)) {
        error = "not a TrueType font stb_truetype can read";
        return false;
    }
    pixelHeight_ = pixelHeight;
    codepoints_ = wantedCodepoints();
    packed_.assign(codepoints_.size(), {});
    std::vector<int> cpInts(codepoints_.begin(), codepoints_.end());
    for (int size = 256; size <= 4096; size *= 2) {
        width_ = height_ = size;
        bitmap_.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap_.data(), size, size, 0, 1, nullptr)) continue;
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(pixelHeight);
        range.array_of_unicode_codepoints = cpInts.data();
        range.num_chars = static_cast<int>(cpInts.size());
        range.chardata_for_range = packed_.data();
        const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) {
            int asc = 0, desc = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
            const float s = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
            ascent_ = static_cast<float>(asc) * s;
            lineHeight_ = static_cast<float>(asc - desc + gap) * s;
            // Code points the font lacks pack as empty boxes; keep them so they still advance.
            return true;
        }
    }
    error = "the glyphs do not fit a 4096 x 4096 atlas at " + std::to_string(pixelHeight) + " px";
    return false;
}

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

void parseAlignment(std::string_view t, HAlign& h, VAlign& v) {
    h = HAlign::Center;
    v = VAlign::Middle;
    auto has = [&](std::string_view w) { return t.find(w) != std::string_view::npos; };
    if (has("left")) h = HAlign::Left;
    else if (has("right")) h = HAlign::Right;
    if (has("top") || has("upper")) v = VAlign::Top;
    else if (has("bottom") || has("lower")) v = VAlign::Bottom;
}

TextLayout layoutText(const FontAtlas& atlas, std::string_view utf8, float scale, float boxWidth, HAlign align) {
    const std::vector<uint32_t> cps = decodeUtf8(utf8);
    // Break into lines first, measuring words, then place each line's glyphs.
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) into cps
    std::vector<float> widths;
    size_t lineStart = 0, lastSpace = std::string::npos;
    float w = 0, wAtSpace = 0;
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
            wAtSpace = w;
        }
        const float adv = atlas.advance(cps[i]) * scale;
        if (boxWidth > 0 && w + adv > boxWidth && cps[i] != ' ' && lastSpace != std::string::npos &&
            lastSpace > lineStart) {
            lines.emplace_back(lineStart, lastSpace);
            widths.push_back(wAtSpace);
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
            w = 0;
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
        for (size_t i = lines[l].first; i < lines[l].second; ++i) atlas.glyph(cps[i], x, baseline, scale, out.quads);
    }
    out.height = static_cast<float>(lines.size()) * lh;
    return out;
}

int FontCache::roundedSize(float px) {
    const int p = std::max(4, static_cast<int>(std::lround(px)));
    if (p <= 24) return p;
    if (p <= 64) return (p + 2) / 4 * 4;
    return std::min(96, (p + 4) / 8 * 8);
}

FontAtlas* FontCache::get(const std::filesystem::path& file, float pixelHeight, float& scale) {
    const std::string key = file.string();
    if (failed_.count(key)) return nullptr;
    const int size = roundedSize(pixelHeight);
    scale = pixelHeight / static_cast<float>(size);
    auto& slot = atlases_[{key, size}];
    if (slot) return slot.get();
    auto& bytes = files_[key];
    if (bytes.empty()) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto atlas = std::make_unique<FontAtlas>();
    std::string err;
    if (!atlas->build(bytes, size, err)) {
        log().write("font " + key + ": " + err + "; its texts are not drawn");
        failed_[key] = true;
        atlases_.erase({key, size});
        return nullptr;
    }
    slot = std::move(atlas);
    return slot.get();
}

std::vector<FontAtlas*> FontCache::atlases() {
    std::vector<FontAtlas*> out;
    for (auto& [k, a] : atlases_) out.push_back(a.get());
    return out;
}

}  // namespace sf
