#include "render/model_picture.h"

#include <algorithm>

#include "render/models.h"

namespace sf {

void ModelPicture::bind(Binder<ModelPicture>& b) {
    b.field("model", &ModelPicture::model);
    b.field("color", &ModelPicture::color);
}

std::vector<PictureQuad> sideView(const std::string& model, Color body, float aspect) {
    std::vector<PosedPart> parts;
    poseModel(model, {}, body, {0, 0, 0, 1}, parts);
    // The farthest parts from a viewer on the left (largest x) first, so nearer ones cover them.
    std::stable_sort(parts.begin(), parts.end(), [](const PosedPart& a, const PosedPart& b) {
        return a.local[3].x > b.local[3].x;
    });
    std::vector<PictureQuad> out;
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const PosedPart& p : parts) {
        const Vec3 h = primitiveSize(p.mesh) * 0.5f;
        PictureQuad q;
        const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 w = p.local * glm::vec4(0, signs[i].y * h.y, signs[i].x * h.z, 1);
            q.corners[static_cast<size_t>(i)] = {w.z, w.y};
            lo = glm::min(lo, Vec2(w.z, w.y));
            hi = glm::max(hi, Vec2(w.z, w.y));
        }
        // Lit a little by what the part gives off, as in the world.
        const float glow = p.emission.a;
        q.color = {std::min(1.0f, p.color.r + p.emission.r * glow), std::min(1.0f, p.color.g + p.emission.g * glow),
                   std::min(1.0f, p.color.b + p.emission.b * glow), p.color.a};
        out.push_back(q);
    }
    if (out.empty()) return out;
    // Fit the whole outline into the box with a margin, keeping its proportions.
    const Vec2 extent = glm::max(hi - lo, Vec2(1e-6f));
    const float margin = 0.9f;
    const float scale = margin * std::min(aspect / extent.x, 1 / extent.y);
    const Vec2 centre = (lo + hi) * 0.5f;
    for (PictureQuad& q : out)
        for (Vec2& c : q.corners) c = Vec2(0.5f, 0.5f) + (c - centre) * scale / Vec2(aspect, 1);
    return out;
}

}  // namespace sf
