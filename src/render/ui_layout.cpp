/*
 * Flattens the scene's UI into a list of nodes, giving each a matrix to pixels, a size and the
 * widget that answers for it. layoutUi sorts the outermost canvases and adds a root node for each,
 * then Walker descends through the children, handing down matrix, size, scale and widget. Parents
 * come before their children, so later nodes lie on top and hitTest searches from the back. Nodes
 * hold plain pointers into the scene, so a list must not be used after its objects are gone.
 */
#include "render/ui_layout.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/widgets.h"
#include "render/animator.h"

namespace sf {

namespace {

// glm indexes matrices by column, so m[2] holds the translation.
glm::mat3 translate2(Vec2 t) {
    glm::mat3 m(1);
    m[2] = glm::vec3(t, 1);
    return m;
}
glm::mat3 scale2(Vec2 s) {
    glm::mat3 m(1);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
// Positive degrees turn anticlockwise as long as y points up; the flip to pixels comes later, in
// the canvas matrix.
glm::mat3 rotate2(float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}

// Interactable is not looked at, so a greyed-out button still owns its node. A widget component
// that is not enabled is passed over, and the node then inherits from its parent.
Component* widgetOn(const GameObject& o) {
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) return b;
    if (auto* t = o.getComponent<Toggle>(); t && t->enabled()) return t;
    if (auto* s = o.getComponent<Slider>(); s && s->enabled()) return s;
    if (auto* f = o.getComponent<InputField>(); f && f->enabled()) return f;
    return nullptr;
}

struct Walker {
    std::vector<UiNode>& out;
    int canvas;

    void visit(GameObject& o, const glm::mat3& parentToScreen, Vec2 parentSize, float parentScale,
               Component* inheritedWidget) {
        // Returning here leaves out the whole subtree, not just this object.
        if (!o.activeInHierarchy()) return;
        // A toggle's "Checkmark" shows its state; an input field draws its own text over "Text",
        // and its "Placeholder" only while it is empty.
        if (GameObject* p = o.parent()) {
            if (auto* t = p->getComponent<Toggle>(); t && o.name() == "Checkmark" && !t->isOn()) return;
            if (auto* f = p->getComponent<InputField>()) {
                if (o.name() == "Text") return;
                if (o.name() == "Placeholder" && !f->text().empty()) return;
            }
        }
        Vec2 min{0}, size = parentSize, pivot{0.5f};
        if (auto* rt = o.getComponent<RectTransform>()) {
            const Vec2 aMin = rt->anchorMin * parentSize, aMax = rt->anchorMax * parentSize;
            // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -40 give a width of 760.
            // Both anchors at 0.5 with a sizeDelta of 200 and pivot 0.5 give a width of 200
            // starting at 300.
            size = glm::max(aMax - aMin + rt->sizeDelta, Vec2(0));
            pivot = rt->pivot;
            const Vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
            min = pivotAt - size * rt->pivot;
        }
        const Vec3 s3 = o.transform().localScale();
        Vec2 s{s3.x, s3.y};
        if (auto* a = o.getComponent<Animator>(); a && a->isActiveAndEnabled()) {
            // A UI mark's animation: wider while walking, a kick on each shot.
            const float k = 1 + 0.15f * a->pose().walkWeight + 0.25f * a->pose().pulse;
            s *= k;
        }
        const float rz = o.transform().localEulerAngles().z;
        const Vec2 pivotPoint = min + size * pivot;
        // Read from right to left: the rect's corner moves to its place in the parent, then scale
        // and rotation are applied around the pivot, which itself stays put.
        const glm::mat3 local = translate2(pivotPoint) * rotate2(rz) * scale2(s) * translate2(-pivotPoint) *
                                translate2(min);
        UiNode n;
        n.object = &o;
        n.toScreen = parentToScreen * local;
        n.size = size;
        // The larger axis counts, so text on an unevenly scaled node is rasterised for its longer
        // direction.
        n.pixelScale = parentScale * std::max(std::abs(s.x), std::abs(s.y));
        n.canvas = canvas;
        Component* own = widgetOn(o);
        n.widget = own ? own : inheritedWidget;
        const auto* img = o.getComponent<Image>();
        n.blocksPointer = own || (img && img->enabled() && img->raycastTarget);
        out.push_back(n);
        const UiNode copy = n;
        // The values handed down come from a local copy, because out may move its storage while
        // the children are added.
        for (const auto& c : o.children()) visit(*c, copy.toScreen, copy.size, copy.pixelScale, copy.widget);
    }
};

}  // namespace

float canvasScale(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    // A 2400 by 1080 screen with a 1920 by 1080 reference gives min(1.25, 1) = 1, so the canvas
    // becomes 2400 units wide rather than being stretched. The floor keeps the division by k in
    // layoutUi finite.
    return std::max(1e-3f, std::min(screen.x / reference.x, screen.y / reference.y));
}

std::vector<UiNode> layoutUi(const Scene& scene, Vec2 screen) {
    // Top-level canvases in scene order; a canvas inside another draws as part of it.
    std::vector<std::pair<Canvas*, size_t>> canvases;
    scene.forEach([&](GameObject& o) {
        auto* c = o.getComponent<Canvas>();
        if (!c || !c->enabled() || !o.activeInHierarchy()) return;
        for (GameObject* p = o.parent(); p; p = p->parent())
            if (p->getComponent<Canvas>()) return;
        canvases.emplace_back(c, canvases.size());
    });
    // Stable, so canvases with equal sortOrder keep their scene order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    std::vector<UiNode> out;
    int index = 0;
    for (auto& [c, _] : canvases) {
        const float k = canvasScale(screen, c->referenceResolution);
        // Reference space is y up from the bottom left; pixels are y down from the top left.
        glm::mat3 toScreen(1);
        toScreen[0] = {k, 0, 0};
        toScreen[1] = {0, -k, 0};
        // At k = 2 on a screen 1080 pixels high, reference y 100 lands at 1080 - 200 = 880.
        toScreen[2] = {0, screen.y, 1};
        const Vec2 size = screen / k;
        Walker w{out, index++};
        // The canvas object fills the screen whatever its own rect says.
        UiNode root;
        GameObject& o = c->gameObject();
        root.object = &o;
        root.toScreen = toScreen;
        root.size = size;
        root.pixelScale = k;
        root.canvas = w.canvas;
        root.widget = widgetOn(o);
        const auto* img = o.getComponent<Image>();
        root.blocksPointer = root.widget || (img && img->enabled() && img->raycastTarget);
        out.push_back(root);
        for (const auto& ch : o.children()) w.visit(*ch, toScreen, size, k, root.widget);
    }
    return out;
}

// The result can have a null widget: a plain raycast-target image hides the widgets beneath it.
const UiNode* hitTest(const std::vector<UiNode>& nodes, Vec2 pixels) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->blocksPointer && it->contains(pixels)) return &*it;
    return nullptr;
}

}  // namespace sf
