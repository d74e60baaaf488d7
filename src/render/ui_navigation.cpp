/*
 * Moves a focus among the widgets that could be pressed now and acts on the focused one. Each
 * command works from the nodes it is given: reachableWidgets filters them, and move picks the next
 * widget by reading order or direction. The focus is kept as a widget rather than a node, so it
 * carries over from one layout to the next. It counts only while shown and still reachable;
 * otherwise the next movement starts afresh.
 */
#include "render/ui_navigation.h"

#include <algorithm>
#include <limits>

namespace sf {

namespace {
Vec2 centreOf(const UiNode& n) { return n.toPixels(n.size * 0.5f); }

const UiNode* nodeOfWidget(const std::vector<const UiNode*>& list, const Component* w) {
    for (const UiNode* n : list)
        if (n->widget == w) return n;
    return nullptr;
}

// Reading order: rows from the top, then left to right.
bool readsBefore(const UiNode* a, const UiNode* b) {
    const Vec2 pa = centreOf(*a), pb = centreOf(*b);
    if (std::abs(pa.y - pb.y) > 4) return pa.y < pb.y;
    return pa.x < pb.x;
}
}  // namespace

std::vector<const UiNode*> reachableWidgets(const std::vector<UiNode>& nodes) {
    // A dialog that can be backed out of holds the focus until it closes.
    const GameObject* modal = nullptr;
    // Searching from the back finds the topmost panel, so with two stacked dialogs only the upper
    // one's widgets pass inside().
    for (auto it = nodes.rbegin(); it != nodes.rend() && !modal; ++it)
        if (auto* back = it->object->getComponent<BackAction>(); back && back->isActiveAndEnabled()) modal = it->object;
    auto inside = [modal](const GameObject* o) {
        for (; o && modal; o = o->parent())
            if (o == modal) return true;
        return !modal;
    };
    // The pointers lead into nodes and are valid only while that vector is unchanged.
    std::vector<const UiNode*> out;
    for (const UiNode& n : nodes) {
        if (!n.widget || &n.widget->gameObject() != n.object || !usableWidget(n.widget) || !inside(n.object)) continue;
        // Widgets are compared, not nodes, because an image lying on a button inherits the button
        // as its widget and must not count as covering it.
        const UiNode* top = hitTest(nodes, centreOf(n));
        if (top && top->widget == n.widget) out.push_back(&n);
    }
    return out;
}

bool UiNavigation::move(NavCommand c, const std::vector<UiNode>& nodes) {
    std::vector<const UiNode*> list = reachableWidgets(nodes);
    if (list.empty()) {
        focus_.reset();
        return false;
    }
    std::sort(list.begin(), list.end(), readsBefore);
    const UiNode* from = nodeOfWidget(list, focus_.get());
    if (!from) {
        // The first press shows the focus where a reader starts.
        focus_ = list.front()->widget;
        return true;
    }
    if (c == NavCommand::Next || c == NavCommand::Previous) {
        const auto at = std::find(list.begin(), list.end(), from) - list.begin();
        const auto n = static_cast<long>(list.size());
        // Adding n - 1 steps back without going negative: from index 0 of 3, Previous gives (0 +
        // 2) % 3 = 2.
        focus_ = list[static_cast<size_t>((at + (c == NavCommand::Next ? 1 : n - 1)) % n)]->widget;
        return true;
    }
    const Vec2 dir = c == NavCommand::Up     ? Vec2{0, -1}
                     : c == NavCommand::Down ? Vec2{0, 1}
                     : c == NavCommand::Left ? Vec2{-1, 0}
                                             : Vec2{1, 0};
    const Vec2 p = centreOf(*from);
    const UiNode* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const UiNode* n : list) {
        const Vec2 d = centreOf(*n) - p;
        const float along = glm::dot(d, dir);
        // Candidates must lie more than a pixel ahead, which leaves out widgets level with this
        // one.
        if (n == from || along <= 1) continue;
        // Straight ahead beats nearer but off to the side.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Going right, a widget 200 ahead in line scores 200, while one 100 ahead and 60 to the
        // side scores 220 and loses.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = n;
    }
    if (best) focus_ = best->widget;
    return true;  // at an edge the focus stays: the key was still the menu's
}

bool UiNavigation::command(NavCommand c, const std::vector<UiNode>& nodes, UiInput& input) {
    if (c == NavCommand::Back) {
        // Goes from the topmost node down until a BackAction reports that it acted.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if (auto* back = it->object->getComponent<BackAction>(); back && back->goBack()) return true;
        return false;
    }
    Component* w = focus_.get();
    // A focus hidden by a pointer is not valid, so Activate cannot press something the player does
    // not see marked.
    const bool valid = shown_ && w && nodeOfWidget(reachableWidgets(nodes), w);
    if (c == NavCommand::Activate) {
        if (!valid) return false;
        if (auto* b = dynamic_cast<Button*>(w)) b->click();
        else if (auto* t = dynamic_cast<Toggle*>(w)) t->setIsOn(!t->isOn());
        else if (auto* f = dynamic_cast<InputField*>(w)) input.focus(f);
        return true;
    }
    // Up and down fall through to move, so the focus can still leave a slider.
    if (auto* s = dynamic_cast<Slider*>(w); valid && s && (c == NavCommand::Left || c == NavCommand::Right)) {
        const float step = (s->maxValue - s->minValue) / 10;
        s->setValue(s->value() + (c == NavCommand::Right ? step : -step));
        return true;
    }
    // Dropping a stale focus first makes move start at the first widget in reading order.
    const bool used = valid ? move(c, nodes) : (focus_.reset(), move(c, nodes));
    shown_ = used && focus_;
    return used;
}

}  // namespace sf
