/*
 * Registers the loaders for sprites, textures and fonts, each giving its asset the file's stem as
 * name. A loader returns the finished asset, or null with the reason in `error`. Sprites are
 * decoded to pixels at once, while textures and fonts are only checked by their header and keep
 * their path for later use.
 */
#include "engine/assets.h"

#include <fstream>
#include <iterator>

#include <stb/stb_image.h>

#include "engine/content.h"

namespace sf {

namespace {
// Replaces whatever `out` held. The failing return uses the comma operator: it sets the message,
// then yields false.
bool readFile(const std::filesystem::path& p, std::vector<uint8_t>& out, std::string& error) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return error = "cannot be read", false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}
}  // namespace

void registerPictureAndFontAssets(ContentLibrary& content) {
    content.registerAssetKind({"sprite", "pictures", {".png"},
                               [](const std::filesystem::path& p, std::string& error) -> std::shared_ptr<const void> {
                                   std::vector<uint8_t> bytes;
                                   if (!readFile(p, bytes, error)) return nullptr;
                                   int w = 0, h = 0, n = 0;
                                   // The final 4 asks for RGBA whatever the file holds; `n`
                                   // receives the file's own channel count and is not used.
                                   uint8_t* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                                       &w, &h, &n, 4);
                                   if (!px) {
                                       error = std::string("not a readable PNG: ") + stbi_failure_reason();
                                       return nullptr;
                                   }
                                   auto s = std::make_shared<Sprite>();
                                   s->name = p.stem().string();
                                   s->width = w;
                                   s->height = h;
                                   // A 16 by 8 picture gives 512 bytes. The cast comes first so
                                   // that the product is computed in size_t rather than int.
                                   s->rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
                                   // The pixels belong to stb and have been copied, so they are
                                   // released here.
                                   stbi_image_free(px);
                                   return s;
                               },
                               {}});
    content.registerAssetKind({"texture", "textures", {".png"},
                               [](const std::filesystem::path& p, std::string& error) -> std::shared_ptr<const void> {
                                   int w = 0, h = 0, n = 0;
                                   // Reads only the header, so a broken file is reported at load
                                   // without the cost of decoding. The sizes are discarded.
                                   if (!stbi_info(p.string().c_str(), &w, &h, &n)) {
                                       error = std::string("not a readable PNG: ") + stbi_failure_reason();
                                       return nullptr;
                                   }
                                   auto t = std::make_shared<Texture>();
                                   t->name = p.stem().string();
                                   t->file = p;
                                   return t;
                               },
                               {}});
    content.registerAssetKind({"font", "fonts", {".ttf"},
                               [](const std::filesystem::path& p, std::string& error) -> std::shared_ptr<const void> {
                                   auto f = std::make_shared<Font>();
                                   f->name = p.stem().string();
                                   f->file = p;
                                   std::ifstream in(p, std::ios::binary);
                                   char magic[4] = {};
                                   // Accepts the two TrueType signatures, 00 01 00 00 and "true";
                                   // OpenType fonts that start with "OTTO" are refused. The
                                   // explicit length 4 is needed because the first signature
                                   // begins with a zero byte, which would otherwise end the string
                                   // at once. A file shorter than four bytes fails the read and
                                   // gets the same message.
                                   if (!in.read(magic, 4) || !(std::string(magic, 4) == std::string("\0\1\0\0", 4) ||
                                                               std::string(magic, 4) == "true")) {
                                       error = "not a TrueType font";
                                       return nullptr;
                                   }
                                   return f;
                               },
                               {"/usr/share/fonts/truetype/dejavu"}});
}

}  // namespace sf
