#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "render/auto_quality.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Links a program's two stages with the reference compiler, as a desktop's OpenGL 3.3 or a phone's
// OpenGL ES 3.0 would take them: it checks what this machine's driver, desktop only, cannot. The
// log when they do not link.
class ReferenceCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0) GTEST_SKIP() << "no glslangValidator";
        // Its own folder: the tests of this file may run at once, each in a process of its own.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("steelfall_glsl_" + test + "_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void expectLinks(bool es, const std::string& vertex, const std::string& fragment) {
        std::ofstream(dir_ / "p.vert") << gl::shaderHeader(es) << vertex;
        std::ofstream(dir_ / "p.frag") << gl::shaderHeader(es) << fragment;
        const std::string cmd = "glslangValidator -l '" + (dir_ / "p.vert").string() + "' '" +
                                (dir_ / "p.frag").string() + "' > '" + (dir_ / "log.txt").string() + "' 2>&1";
        const bool linked = std::system(cmd.c_str()) == 0;
        std::ifstream log(dir_ / "log.txt");
        EXPECT_TRUE(linked) << std::string(std::istreambuf_iterator<char>(log), {});
    }
    fs::path dir_;
};

using LitPrograms = ReferenceCompiler;
using SkyPrograms = ReferenceCompiler;

// Every lit program of every quality (ES also wants a uniform both stages read at one precision).
TEST_F(LitPrograms, EveryVariantLinksForDesktopAndPhone) {
    for (const bool es : {false, true})
        for (const RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
            for (int variant = 0; variant < SceneRenderer::litVariants(q); ++variant) {
                SCOPED_TRACE(std::string(es ? "ES, " : "desktop, ") + renderQualityName(q) + ", variant " +
                             std::to_string(variant));
                const SceneRenderer::LitSource src = SceneRenderer::litSource(q, variant);
                expectLinks(es, src.vertex, src.fragment);
            }
}

// The sky's picture (with and without clouds) and its stretch, whose screen-linear position is
// left to the default on ES.
TEST_F(SkyPrograms, EachLinksForDesktopAndPhone) {
    for (const bool es : {false, true}) {
        SCOPED_TRACE(es ? "ES" : "desktop");
        for (const SkyPass::Source& src : {SkyPass::pictureSource(false), SkyPass::pictureSource(true),
                                           SkyPass::stretchSource()})
            expectLinks(es, src.vertex, src.fragment);
    }
}

}  // namespace
}  // namespace sf
