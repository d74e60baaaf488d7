/*
 * Checks how picture levels are halved, how a PNG becomes a whole chain of levels, and how a
 * decoder working through a list hands its results over. The halving cases use small grey levels
 * built in memory, while the other tests write real files to a temporary folder and decode them
 * from there. The decoder's results arrive in their own time, so its test polls for them up to a
 * deadline.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/temp_folder.h"
#include "render/screenshot.h"
#include "render/texture_decoder.h"

namespace sf {
namespace {

using Level = DecodedPicture::Level;

Level grey(int w, int h, std::vector<uint8_t> values) {
    Level l{w, h, {}};
    // The three colour channels are equal and alpha is full, so one number per texel describes the
    // whole level. Values run row by row and there must be w * h of them.
    for (uint8_t v : values) l.rgba.insert(l.rgba.end(), {v, v, v, 255});
    return l;
}

TEST(TextureDecoder, HalfLevelAveragesAndFoldsOddEdges) {
    struct Case {
        const char* what;
        Level from;
        int width, height;
        std::vector<uint8_t> expected;
    };
    // Halving rounds down but keeps at least one texel. In the 5x1 case the width becomes 2: the
    // first texel averages 10 and 10, the last averages 0, 30 and 60 to 30.
    const Case cases[] = {
        {"2x2 to one texel", grey(2, 2, {0, 100, 200, 100}), 1, 1, {100}},
        {"odd row folds in", grey(3, 1, {0, 30, 90}), 1, 1, {40}},
        {"4x2 keeps columns apart", grey(4, 2, {0, 0, 200, 200, 0, 0, 200, 200}), 2, 1, {0, 200}},
        {"5x1: last pair takes the fifth", grey(5, 1, {10, 10, 0, 30, 60}), 2, 1, {10, 30}},
        {"1x1 stays", grey(1, 1, {77}), 1, 1, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Level half = halfLevel(c.from);
        ASSERT_EQ(half.width, c.width);
        ASSERT_EQ(half.height, c.height);
        // Asserted, not just expected, because the loop below indexes by the expected count.
        ASSERT_EQ(half.rgba.size(), c.expected.size() * 4);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(half.rgba[i * 4], c.expected[i]);
            EXPECT_EQ(half.rgba[i * 4 + 3], 255);
        }
    }
}

class TextureDecoderFiles : public ::testing::Test {
protected:
    TempFolder dir{"steelfall-texture-decoder"};
    Texture picture(const std::string& name, int w, int h) {
        Pixels px{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 128)};
        std::string error;
        const auto file = dir.path() / (name + ".png");
        EXPECT_TRUE(writePng(file, px, error)) << error;
        return Texture{name, file};
    }
    Texture broken(const std::string& name) {
        const auto file = dir.path() / (name + ".png");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the file is decoded.
        std::ofstream(file) << "not a picture";
        return Texture{name, file};
    }
};

TEST_F(TextureDecoderFiles, DecodesEveryLevelDownToOneTexel) {
    // 5x3 halves to 2x1 and then 1x1, which makes three levels. The picture is an even 128, so
    // averaging must leave the last texel at 128.
    const DecodedPicture pic = decodePicture(picture("wall", 5, 3).file);
    ASSERT_EQ(pic.levels.size(), 3u);
    EXPECT_EQ(pic.levels[1].width, 2);
    EXPECT_EQ(pic.levels[1].height, 1);
    EXPECT_EQ(pic.levels[2].width, 1);
    EXPECT_EQ(pic.levels[2].rgba[0], 128);
}

TEST_F(TextureDecoderFiles, AnUnreadableFileHasNoLevelsAndSaysWhy) {
    const DecodedPicture pic = decodePicture(broken("junk").file);
    EXPECT_TRUE(pic.levels.empty());
    EXPECT_NE(pic.error.find("not a readable PNG"), std::string::npos);
}

TEST_F(TextureDecoderFiles, HandsEachDecodedTextureOverOnceInOrder) {
    const Texture a = picture("a", 4, 4), b = broken("b"), stranger = picture("c", 2, 2);
    // The decoder gets pointers, so the textures are declared first and outlive it.
    TextureDecoder decoder({&a, &b});
    // One deadline covers both waits, so a decoder that stalls fails the test instead of hanging
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<DecodedPicture> first;
    while (!(first = decoder.take(a)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->levels.front().width, 4);
    EXPECT_FALSE(decoder.take(a)) << "handed over twice";
    while (decoder.nextReady() != &b && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asking for the next ready texture does not use it up: b is still there to take. A failed
    // decode is handed over too, as a picture without levels.
    ASSERT_EQ(decoder.nextReady(), &b);
    const std::optional<DecodedPicture> second = decoder.take(b);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->levels.empty());
    EXPECT_EQ(decoder.nextReady(), nullptr);
    EXPECT_FALSE(decoder.take(stranger)) << "not one of the decoder's";
}

}  // namespace
}  // namespace sf
