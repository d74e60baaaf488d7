/*
 * Projects live name tags through a camera and draws the visible ones as centred labels with a
 * shadow. drawNameTags takes the main camera, and placeNameTags builds a fresh list of positions,
 * sizes and opacities, already in drawing order. The list points at the live components, so use it
 * before any of them is destroyed.
 */
#include "render/name_tag.h"

#include <algorithm>

#include "engine/registry.h"
#include "render/camera.h"
#include "render/ui_renderer.h"

namespace sf {

void NameTag::bind(Binder<NameTag>& b) {
    b.field("text", &NameTag::text);
    b.field("color", &NameTag::color);
    b.field("height", &NameTag::height).range(0, 20);
    b.field("maxDistance", &NameTag::maxDistance).range(0, 500);
}

std::vector<PlacedTag> placeNameTags(const Camera& camera, Vec2 screen) {
    std::vector<PlacedTag> placed;
    // A 1080 pixel high screen gives 28.4 pixels; below 570 the floor of 15 takes over.
    const float base = std::max(15.0f, screen.y / 38);
    for (Component* c : registry().of<NameTag>().live) {
        const auto* tag = static_cast<const NameTag*>(c);
        if (!tag->isActiveAndEnabled() || tag->text.empty()) continue;
        const Vec3 v = camera.worldToViewportPoint(tag->transform().position() + Vec3(0, tag->height, 0));
        // Depth is tested first, since a point behind the camera can still project inside the 0..1
        // square.
        if (v.z <= camera.nearClip || v.z > tag->maxDistance) continue;
        if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
        // Full size up close, two thirds far off; the last quarter of the range fades out.
        const float far = v.z / std::max(tag->maxDistance, 1.0f);
        const float size = base * (1.0f - far / 3);
        // With a range of 40, a tag at 35 m has far = 0.875 and keeps half its opacity.
        const float alpha = tag->color.a * std::clamp((1.0f - far) * 4, 0.0f, 1.0f);
        // Viewport y grows upwards and screen y downwards, hence the flip.
        placed.push_back({tag, {v.x * screen.x, (1 - v.y) * screen.y - size}, size, alpha});
    }
    // Far ones first, so a near tag covers a far one.
    std::sort(placed.begin(), placed.end(), [](const PlacedTag& a, const PlacedTag& b) { return a.pixelHeight < b.pixelHeight; });
    return placed;
}

void drawNameTags(UiRenderer& ui, Vec2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    for (const PlacedTag& p : placeNameTags(*camera, screen)) {
        const Color c = p.tag->color;
        const float width = p.pixelHeight * 12;
        ui.drawLabel(p.tag->text, {p.at.x - width / 2 + 1, p.at.y + 1}, p.pixelHeight, {0, 0, 0, p.alpha * 0.7f}, true,
                     HAlign::Center, width);
        ui.drawLabel(p.tag->text, {p.at.x - width / 2, p.at.y}, p.pixelHeight, {c.r, c.g, c.b, p.alpha}, true,
                     HAlign::Center, width);
    }
}

}  // namespace sf
