/*
 * Casts a ray through the screen centre on each update, keeps in `shoot` whether it met a body
 * part, and sets the look of the aiming marks from that. The order within update() matters:
 * `shoot` is settled first, then the marks follow the enabled state of the Image on this object,
 * and shootcrosshair() comes last, so a change of aim shows in the same frame.
 */
#include "game/hud/crosshair_controller.h"

#include <cmath>

#include "game/platform/fps.h"
#include "game/platform/physics.h"
#include "game/platform/render.h"

namespace game {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void colourImage(const Ref<GameObject>& o, Color c) {
    if (!o) return;
    if (auto* img = o->getComponent<Image>()) img->color = c;
}

void enableImage(const Ref<GameObject>& o, bool on) {
    if (!o) return;
    if (auto* img = o->getComponent<Image>()) img->setEnabled(on);
}

}  // namespace

// `out` is written only once every digit pair has parsed, so a malformed text leaves it untouched.
// Each pair is divided by 255: "#DDDDDDAB" gives 221 / 255, about 0.87, for red, green and blue,
// and 171 / 255, about 0.67, for alpha. With six digits alpha keeps its initial 1.
bool parseHtmlColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

void CrosshairCOntroller::awake() { instance = this; }

void CrosshairCOntroller::start() { anim = getComponent<Animator>(); }

void CrosshairCOntroller::update() {
    if (Cam && hasPhysics()) {
        // The same three tags the weapons hit; the empty sky leaves the last look.
        const Ray ray = Cam->viewportPointToRay({0.5f, 0.5f});
        if (auto hit = physics().raycast(ray.origin, ray.direction)) shoot = isBodyTag(hit->gameObject().tag());
    }
    if (anim) anim->setBool("Walk", controller && glm::length(controller->move()) > 0);

    const Image* own = getComponent<Image>();
    const bool shown = own && own->enabled();
    for (auto& o : crosshairobj)
        if (o) o->setActive(shown);
    // Only the Image is switched here, because shootcrosshair() sets the active state of these
    // objects from the aim. An extra mark needs both switches on to be seen.
    for (auto& o : shootcrosshairobj) enableImage(o, shown);

    shootcrosshair();
}

void CrosshairCOntroller::shootcrosshair() {
    if (shoot) {
        if (anim) anim->setTrigger("shoot");
        for (auto& o : crosshairobj) colourImage(o, kOnTarget);
        for (auto& o : shootcrosshairobj)
            if (o) o->setActive(true);
    } else {
        for (auto& o : crosshairobj) {
            // Overwrites `newCol`, so a value bound to that field does not decide the idle colour.
            parseHtmlColor(kIdleColor, newCol);
            colourImage(o, newCol);
        }
        for (auto& o : shootcrosshairobj)
            if (o) o->setActive(false);
    }
}

void CrosshairCOntroller::bind(Binder<CrosshairCOntroller>& b) {
    using C = CrosshairCOntroller;
    b.field("Cam", &C::Cam).required = true;
    b.field("controller", &C::controller).required = true;
    b.field("anim", &C::anim);
    b.field("crosshairobj", &C::crosshairobj);
    b.field("shootcrosshairobj", &C::shootcrosshairobj);
    b.field("shoot", &C::shoot);
    b.field("newCol", &C::newCol);
    b.method("shootcrosshair", &C::shootcrosshair);
}

}  // namespace game
