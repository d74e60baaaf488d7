#pragma once
// Draws the UI nodes (images, model pictures, texts, buttons, toggles, sliders, input fields) in their order.
#include <filesystem>
#include <string_view>
#include <vector>

#include "render/batch_2d.h"
#include "render/font_atlas.h"
#include "render/gpu_textures.h"
#include "render/ui_input.h"
#include "render/ui_layout.h"

namespace sf {

class ContentLibrary;
class ModelPicture;
class Text;

class UiRenderer {
public:
    UiRenderer(Batch2d& batch, TextureCache& textures, FontCache& fonts) : batch_(batch), textures_(textures), fonts_(fonts) {}

    // `navFocus`: the widget the keyboard or controller has focused, drawn with a ring.
    void draw(const std::vector<UiNode>& nodes, const UiInput& ui, const ContentLibrary& content, double realTime,
              const Component* navFocus = nullptr);
    // Plain text in pixels (the overlay, touch labels), its box's top left at `at`.
    void drawLabel(std::string_view text, Vec2 at, float pixelHeight, Color color, bool bold, HAlign align = HAlign::Left,
                   float boxWidth = 0);
    // The font file of a text: its own font (or its bold cut), else DejaVu Sans.
    static std::filesystem::path fontFile(const ContentLibrary* content, const Font* font, bool bold);

private:
    void drawImage(const UiNode& n, const Image& img, Color tint);
    void drawPicture(const UiNode& n, const ModelPicture& picture, Color tint);
    void drawText(const UiNode& n, std::string_view text, const std::filesystem::path& font, int fontSize, Color color,
                  std::string_view alignment, float inset, TextOverflow overflow, float* caretX = nullptr);
    void solid(const UiNode& n, Vec2 mn, Vec2 mx, Color c);
    Batch2d& batch_;
    TextureCache& textures_;
    FontCache& fonts_;
};

Color tinted(Color c, float rgb, float alpha = 1);

}  // namespace sf
