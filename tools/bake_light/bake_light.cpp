// Bakes the light map of every scene that has a BakedLight, from the scene as the game loads it,
// into the content folder's textures/. With --check it writes nothing and fails when a committed
// map is missing or differs from a fresh bake (CTest: content/baked_light).
//
//   steelfall_bake_light [--check] [--content DIR]   (DIR: the built-in content folder by default)
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "bake_common/bake_game.h"
#include "render/baked_light.h"

namespace {

// The largest difference of a channel between a committed map and a fresh bake, or -1 when the
// committed one is missing or of another size.
int difference(const std::string& file, const sf::LightMap& fresh) {
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!px) return -1;
    int worst = w == fresh.width && h == fresh.height ? 0 : -1;
    for (size_t i = 0; worst >= 0 && i < fresh.rgba.size(); ++i) worst = std::max(worst, std::abs(px[i] - fresh.rgba[i]));
    stbi_image_free(px);
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    bake::BakeGame bake;
    if (!bake.open(argc, argv, "steelfall_bake_light")) return 1;
    sf::Game& game = *bake.game;
    const bool check = bake.check;
    const std::filesystem::path& content = bake.content;
    int failures = 0;
    for (const std::string& scene : game.content().buildList()) {
        game.engine().loadScene(scene);
        const sf::BakedLight* baked = sf::BakedLight::current();
        if (!baked) continue;
        if (baked->map.empty()) {
            std::cerr << scene << ": BakedLight: map: names no texture\n";
            ++failures;
            continue;
        }
        const sf::LightMap map = sf::bakeLightMap(*baked);
        const std::string file = (content / "textures" / (baked->map + ".png")).string();
        if (check) {
            // A few levels apart is rounding on another machine; more is a changed scene.
            const int diff = difference(file, map);
            if (diff < 0 || diff > 3) {
                std::cerr << file << ": " << (diff < 0 ? "missing or of another size" : "differs from the scene")
                          << "; run steelfall_bake_light after changing " << scene << "\n";
                ++failures;
            }
        } else if (!stbi_write_png(file.c_str(), map.width, map.height, 4, map.rgba.data(), map.width * 4)) {
            std::cerr << file << ": cannot be written\n";
            ++failures;
        } else {
            std::cout << "wrote " << file << " (" << map.width << "x" << map.height << ")\n";
        }
    }
    return failures ? 1 : 0;
}
