/*
 * Draws laid-out nodes from back to front into a batch of textured triangles. For each node draw
 * works out a tint from the widget's state, then paints image, model picture and text, followed by
 * toggle marks, slider parts, the focus ring and the field's text and caret. Shapes are built in
 * the node's own units, y up, and pass through toPixels, so the node's rotation and scale apply to
 * them all. Each helper selects its texture in the batch before adding geometry, so the order of
 * calls is the order of painting.
 */
#include "render/ui_renderer.h"

#include <cmath>

#include "engine/content.h"
#include "engine/widgets.h"
#include "render/model_picture.h"
#include "render/ui_fill.h"

namespace sf {

namespace fs = std::filesystem;

// Alpha has its own factor, so a widget can darken without turning transparent.
Color tinted(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

// Tries the bold face in the content first, then the given font, then the default font in the
// content, and last a system path. If no bold face is found there, bold text falls back to the
// regular file; without content a given font is used as it is.
fs::path UiRenderer::fontFile(const ContentLibrary* content, const Font* font, bool bold) {
    const std::string base = font ? font->name : "DejaVuSans";
    if (content) {
        if (bold)
            if (const Font* b = content->get<Font>(base + "-Bold")) return b->file;
        if (font) return font->file;
        if (const Font* f = content->get<Font>(base)) return f->file;
    } else if (font) {
        return font->file;
    }
    return fs::path("/usr/share/fonts/truetype/dejavu") / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

// The corners are mapped one by one, so the box may come out rotated. All picture coordinates are
// 0 because a white texture leaves just the colour.
void UiRenderer::solid(const UiNode& n, Vec2 mn, Vec2 mx, Color c) {
    batch_.use(textures_.white(), false);
    batch_.quad(n.toPixels(mn), n.toPixels({mx.x, mn.y}), n.toPixels(mx), n.toPixels({mn.x, mx.y}), {0, 0}, {0, 0},
                {0, 0}, {0, 0}, c);
}

void UiRenderer::drawImage(const UiNode& n, const Image& img, Color tint) {
    batch_.use(img.sprite ? textures_.sprite(*img.sprite) : textures_.white(), false);
    // Filling is done in node units before the mapping, so a half-filled bar in a rotated node is
    // still cut along its own axis.
    const std::vector<FillVertex> tris = fillTriangles(img.fillMethod, img.fillAmount(), n.size);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vertex2d v[3];
        for (int k = 0; k < 3; ++k) {
            const FillVertex& f = tris[i + static_cast<size_t>(k)];
            const Vec2 p = n.toPixels(f.pos);
            v[k] = {p.x, p.y, f.uv.x, f.uv.y, tint.r, tint.g, tint.b, tint.a};
        }
        batch_.tri(v[0], v[1], v[2]);
    }
}

void UiRenderer::drawPicture(const UiNode& n, const ModelPicture& picture, Color tint) {
    // The aspect passed to sideView divides by the height, so a flat rect has to stop here.
    if (n.size.x <= 0 || n.size.y <= 0) return;
    batch_.use(textures_.white(), false);
    // The corners are shares of the rect, turned into node units by the multiplication with
    // n.size.
    for (const PictureQuad& q : sideView(picture.model, picture.color, n.size.x / n.size.y)) {
        const Color c{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
        auto at = [&](size_t i) { return n.toPixels(q.corners[i] * n.size); };
        batch_.quad(at(0), at(1), at(2), at(3), {0, 0}, {0, 0}, {0, 0}, {0, 0}, c);
    }
}

// Draws text inside the node, inset from its left and right sides. caretX, if given, receives the
// caret's place in node units; it is left untouched on the early returns for an invisible colour,
// a size of zero or less, or a missing atlas.
void UiRenderer::drawText(const UiNode& n, std::string_view text, const fs::path& font, int fontSize, Color color,
                          std::string_view alignment, float inset, TextOverflow overflow, float* caretX) {
    if (color.a <= 0 || fontSize <= 0) return;
    // Glyphs are requested at their final pixel size, so enlarged text stays sharp; scale comes
    // back as the factor between the atlas and that size.
    const float px = static_cast<float>(fontSize) * n.pixelScale;
    float scale = 1;
    FontAtlas* atlas = fonts_.get(font, px, scale, text);
    if (!atlas) return;
    HAlign h;
    VAlign v;
    parseAlignment(alignment, h, v);
    // Lay out in pixels, then map back into the node's space so rotation and scale carry over.
    const float k = n.pixelScale > 0 ? n.pixelScale : 1;
    // With a width of 200, an inset of 10 and a pixelScale of 2, the text gets (200 - 20) * 2 =
    // 360 pixels.
    const float boxW = std::max(0.0f, (n.size.x - 2 * inset) * k);
    const float boxH = n.size.y * k, lineH = atlas->lineHeight() * scale;
    // A box that holds one line keeps its text on one line, shortened rather than spilling out.
    if (overflow == TextOverflow::Wrap && boxH > 0 && boxH < 2 * lineH) overflow = TextOverflow::EllipsisEnd;
    TextLayout lay = layoutText(*atlas, text, scale, boxW, h, overflow);
    // Measured downwards from the top of the box, and negative when centred or bottom-aligned text
    // is taller than the box.
    float top = v == VAlign::Top ? 0 : v == VAlign::Bottom ? boxH - lay.height : (boxH - lay.height) * 0.5f;
    if (lay.height > boxH && overflow == TextOverflow::Wrap) top = 0;  // the first lines, not the middle ones
    if (boxW > 0 && boxH > 0) {
        // The widget's rectangle, though always tall enough for one whole line.
        const float yLo = std::min(0.0f, top), yHi = std::max(boxH, top + lineH);
        // The quads count from the top of the text block, so the box is shifted by top. For a box
        // 30 high with one line of 40, centred, top is -5 and the clip runs from 0 to 40, which
        // spares the whole line. Sideways the clip includes the insets.
        clipQuads(lay.quads, {-inset * k, yLo - top, boxW + inset * k, yHi - top});
    }
    batch_.use(textures_.atlas(*atlas), true);
    // Undoes the pixel scaling and flips y, since layout runs down while node space runs up.
    auto map = [&](float x, float y) { return n.toPixels({inset + x / k, n.size.y - (top + y) / k}); };
    for (const GlyphQuad& q : lay.quads)
        batch_.quad(map(q.x0, q.y0), map(q.x1, q.y0), map(q.x1, q.y1), map(q.x0, q.y1), {q.s0, q.t0}, {q.s1, q.t0},
                    {q.s1, q.t1}, {q.s0, q.t1}, color);
    if (caretX) {
        // The caret goes after the last glyph (or where an empty text would start).
        float endX = h == HAlign::Left ? 0 : h == HAlign::Right ? boxW : boxW * 0.5f;
        if (!lay.quads.empty()) endX = lay.quads.back().x1 + 1;
        *caretX = inset + std::min(endX, boxW) / k;
    }
}

void UiRenderer::draw(const std::vector<UiNode>& nodes, const UiInput& ui, const ContentLibrary& content,
                      double realTime, const Component* navFocus) {
    for (const UiNode& n : nodes) {
        GameObject& o = *n.object;
        const auto* button = o.getComponent<Button>();
        const auto* toggle = o.getComponent<Toggle>();
        const auto* slider = o.getComponent<Slider>();
        const auto* field = o.getComponent<InputField>();
        // The widget's look: darker while pressed, faded while it cannot be used.
        float rgb = 1, alpha = 1;
        const Component* widget = button ? static_cast<const Component*>(button)
                                  : toggle ? static_cast<const Component*>(toggle)
                                  : slider ? static_cast<const Component*>(slider)
                                           : static_cast<const Component*>(field);
        const bool disabled = (button && !button->interactable) || (toggle && !toggle->interactable) ||
                              (slider && !slider->interactable) || (field && !field->interactable);
        // Disabled is tested first, so a pressed widget that cannot be used looks faded rather
        // than pressed.
        if (widget && disabled) rgb = 0.6f, alpha = 0.6f;
        else if (widget && ui.isPressed(widget)) rgb = 0.72f;

        if (const auto* img = o.getComponent<Image>(); img && img->enabled() && img->color.a > 0)
            drawImage(n, *img, tinted(img->color, rgb, alpha));
        if (const auto* pic = o.getComponent<ModelPicture>(); pic && pic->enabled())
            drawPicture(n, *pic, tinted({1, 1, 1, 1}, rgb, alpha));
        // On an input field the Text component only supplies the style; the typed text is drawn
        // further down.
        if (const auto* t = o.getComponent<Text>(); t && t->enabled() && !field)
            drawText(n, t->text, fontFile(&content, t->font, t->bold), t->fontSize, tinted(t->color, 1, alpha),
                     t->alignment, 0, TextOverflow::Wrap);

        // With a "Checkmark" child the layout shows or hides that child instead. Without one, a
        // square over the middle half of the toggle marks it as on.
        if (toggle && toggle->isOn() && !o.find("Checkmark")) {
            const Vec2 in = n.size * 0.25f;
            solid(n, in, n.size - in, tinted({0.15f, 0.8f, 0.3f, 1}, rgb, alpha));
        }
        if (slider) {
            const float range = slider->maxValue - slider->minValue;
            // A slider whose ends are equal shows as empty instead of dividing by zero. For a
            // range of 0 to 10, a value of 2.5 and a width of 200, the fill ends at 50 and the
            // handle is centred there.
            const float t = range != 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0;
            const float h = n.size.y, cy = h * 0.5f;
            solid(n, {0, cy - h * 0.15f}, {n.size.x, cy + h * 0.15f}, tinted({0.1f, 0.1f, 0.12f, 0.8f}, rgb, alpha));
            solid(n, {0, cy - h * 0.15f}, {n.size.x * t, cy + h * 0.15f}, tinted({0.95f, 0.7f, 0.15f, 1}, rgb, alpha));
            // The handle is half as wide as the slider is high, but at most a tenth of its length;
            // at either end half of it sticks out.
            const float hx = n.size.x * t, hw = std::min(h * 0.5f, n.size.x * 0.1f);
            solid(n, {hx - hw * 0.5f, 0}, {hx + hw * 0.5f, h}, tinted({1, 1, 1, 1}, rgb, alpha));
        }
        // Only where a press would reach it: a dialog opened over it hides the ring with it.
        const UiNode* top = navFocus && widget == navFocus && &navFocus->gameObject() == &o
                                ? hitTest(nodes, n.toPixels(n.size * 0.5f))
                                : nullptr;
        // This is the same centre test that reachableWidgets uses, so ring and reachability agree
        // about what is covered.
        if (top && top->widget == navFocus) {
            // A ring just outside the widget, thick enough to see on a phone.
            const float t = std::max(6.0f, 4.0f / std::max(n.pixelScale, 0.01f));
            // The top and bottom strips include the corners and the side strips fit between them,
            // so none overlap. At a pixelScale of 0.5 the thickness is 8 units, or 4 pixels; at 1
            // it is 6 units.
            const Color ring{1, 0.85f, 0.2f, 1};
            solid(n, {-t, -t}, {n.size.x + t, 0}, ring);
            solid(n, {-t, n.size.y}, {n.size.x + t, n.size.y + t}, ring);
            solid(n, {-t, 0}, {0, n.size.y}, ring);
            solid(n, {n.size.x, 0}, {n.size.x + t, n.size.y}, ring);
        }
        if (field) {
            const auto* style = o.getComponent<Text>();
            // Without a Text component the size follows the height: a field 40 units high gets 22,
            // and never less than 8.
            const int size = style ? style->fontSize : std::max(8, static_cast<int>(n.size.y * 0.55f));
            const Color color = style ? style->color : Color{0.1f, 0.1f, 0.1f, 1};
            // Needs a starting value, because drawText may return without setting it.
            float caretX = 0;
            const bool focused = ui.focused() == field;
            // While focused, the end of the text has to stay in view, as that is where typing and
            // the caret are.
            drawText(n, field->text(), fontFile(&content, style ? style->font : nullptr, style && style->bold), size,
                     tinted(color, 1, alpha), style ? style->alignment : "left", n.size.y * 0.2f,
                     focused ? TextOverflow::EllipsisStart : TextOverflow::EllipsisEnd, focused ? &caretX : nullptr);
            // The caret shows for the first 0.55 of each whole unit of realTime, then hides for
            // the rest.
            if (focused && std::fmod(realTime, 1.0) < 0.55) {
                const float ch = static_cast<float>(size) * 1.1f, cy = n.size.y * 0.5f;
                solid(n, {caretX, cy - ch * 0.5f}, {caretX + std::max(2.0f, size * 0.08f), cy + ch * 0.5f}, color);
            }
        }
    }
}

// Works straight in screen pixels, without a node: at is the corner that the layout's offsets are
// added to, and no rotation, clipping or canvas scale applies.
void UiRenderer::drawLabel(std::string_view text, Vec2 at, float px, Color color, bool bold, HAlign align, float boxW) {
    float scale = 1;
    // With neither content nor font given, this ends at the system path in fontFile.
    FontAtlas* atlas = fonts_.get(fontFile(nullptr, nullptr, bold), px, scale, text);
    if (!atlas) return;
    TextLayout lay = layoutText(*atlas, text, scale, boxW, align);
    batch_.use(textures_.atlas(*atlas), true);
    for (const GlyphQuad& q : lay.quads)
        batch_.rect({at.x + q.x0, at.y + q.y0}, {at.x + q.x1, at.y + q.y1}, color, {q.s0, q.t0}, {q.s1, q.t1});
}

}  // namespace sf
