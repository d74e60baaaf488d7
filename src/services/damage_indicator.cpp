/*
 * Keeps a process-wide list of recent attackers and draws a mark on a ring for each.
 * registerIndicator adds or renews entries in game time; the HUD's lateUpdate ages the list, then
 * turns each entry's position into a bearing from the viewer and places a mark there. Marks are
 * matched to entries by index and reused, so a mark does not belong to one attacker.
 */
#include "services/damage_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace sf {

DamageIndicator& damageIndicator() {
    static DamageIndicator indicator;
    return indicator;
}

// There is one entry per attacker: a second hit restarts its time and adds no further mark.
void DamageIndicator::registerIndicator(GameObject& attacker) {
    const double now = hasEngine() ? engine().time().time : 0;
    for (auto& e : entries_)
        if (e.attacker.get() == &attacker) {
            e.registeredAt = now;
            e.position = attacker.transform().position();
            return;
        }
    entries_.push_back({Ref<GameObject>(&attacker), attacker.transform().position(), now});
}

void DamageIndicator::update(double now) {
    std::erase_if(entries_, [&](const DamageIndicatorEntry& e) { return now - e.registeredAt > duration; });
    for (auto& e : entries_)
        if (e.attacker) e.position = e.attacker->transform().position();
}

// With a duration of 2, an age of 0.5 gives 1, 1.5 gives 0.5 and 2 gives 0. The first test also
// avoids dividing by zero.
float DamageIndicator::alphaOf(const DamageIndicatorEntry& e, double now) const {
    if (duration <= 0) return 0;
    const double age = now - e.registeredAt;
    const double half = duration / 2;
    if (age <= half) return 1;
    return static_cast<float>(std::clamp(1.0 - (age - half) / half, 0.0, 1.0));
}

float DamageIndicator::bearing(const Transform& viewer, Vec3 target) {
    // The inverse rotation puts the target in the viewer's own axes, where x is right and z ahead;
    // height is ignored. A target on the viewer's spot has no direction and gets 0.
    const Vec3 local = glm::inverse(viewer.rotation()) * (target - viewer.position());
    if (std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f) return 0;
    return glm::degrees(std::atan2(local.x, local.z));
}

void DamageIndicatorHud::lateUpdate() {
    DamageIndicator& list = damageIndicator();
    const double now = engine().time().time;
    list.update(now);
    GameObject* from = viewer ? viewer.get() : engine().scene().findWithTag("Player");
    const auto& entries = list.entries();
    while (marks_.size() < entries.size()) {
        GameObject& mark = engine().createObject("Indicator " + std::to_string(marks_.size()), &gameObject());
        auto& rect = mark.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
        auto& image = mark.addComponent<Image>();
        image.raycastTarget = false;
        marks_.emplace_back(&mark);
    }
    // Dead marks must go before the walk below, which dereferences each one.
    std::erase_if(marks_, [](const Ref<GameObject>& m) { return !m; });
    shown = 0;
    for (size_t i = 0; i < marks_.size(); ++i) {
        GameObject& mark = *marks_[i];
        // Surplus marks are switched off and kept for later, and with no viewer all of them are
        // off.
        const bool on = i < entries.size() && from;
        mark.setActive(on);
        if (!on) continue;
        const float b = DamageIndicator::bearing(from->transform(), entries[i].position);
        const float r = glm::radians(b);
        auto* rect = mark.getComponent<RectTransform>();
        // Bearing 0 is the top of the ring and 90 its right side, hence sine for x and cosine for
        // y.
        rect->anchoredPosition = {radius * std::sin(r), radius * std::cos(r)};
        rect->sizeDelta = size;
        mark.transform().setLocalEulerAngles({0, 0, -b});  // the long side points outward
        auto* image = mark.getComponent<Image>();
        image->sprite = sprite;
        image->color = {color.r, color.g, color.b, color.a * list.alphaOf(entries[i], now)};
        ++shown;
    }
}

void DamageIndicatorHud::bind(Binder<DamageIndicatorHud>& b) {
    b.field("viewer", &DamageIndicatorHud::viewer);
    b.field("radius", &DamageIndicatorHud::radius);
    b.field("size", &DamageIndicatorHud::size);
    b.field("color", &DamageIndicatorHud::color);
    b.field("sprite", &DamageIndicatorHud::sprite);
    b.field("shown", &DamageIndicatorHud::shown);
}

void registerDamageIndicatorTypes(TypeRegistry& r) {
    r.add<DamageIndicatorHud, Behaviour>("DamageIndicatorHud");
    registerStaticReset([] { damageIndicator().clear(); });
}

}  // namespace sf
