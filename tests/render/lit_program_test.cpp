#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/auto_quality.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Every lit program of every quality compiles and links, as a desktop's OpenGL 3.3 and a phone's
// OpenGL ES 3.0 would take it (ES also wants a uniform both stages read at one precision). The
// reference compiler checks what this machine's driver, desktop only, cannot.
TEST(LitPrograms, EveryVariantLinksForDesktopAndPhone) {
    if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0) GTEST_SKIP() << "no glslangValidator";
    const fs::path dir = fs::temp_directory_path() / ("steelfall_lit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    for (const bool es : {false, true})
        for (const RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
            for (int variant = 0; variant < SceneRenderer::litVariants(q); ++variant) {
                SCOPED_TRACE(std::string(es ? "ES, " : "desktop, ") + renderQualityName(q) + ", variant " +
                             std::to_string(variant));
                const SceneRenderer::LitSource src = SceneRenderer::litSource(q, variant);
                std::ofstream(dir / "lit.vert") << gl::shaderHeader(es) << src.vertex;
                std::ofstream(dir / "lit.frag") << gl::shaderHeader(es) << src.fragment;
                const std::string cmd = "glslangValidator -l '" + (dir / "lit.vert").string() + "' '" +
                                        (dir / "lit.frag").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
                const bool linked = std::system(cmd.c_str()) == 0;
                std::ifstream log(dir / "log.txt");
                EXPECT_TRUE(linked) << std::string(std::istreambuf_iterator<char>(log), {});
            }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sf
