#include "kits/fps/player_shot.h"

#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/props.h"

namespace sf {

Hit playerHit(float amount, GameObject* player, Vec3 target) {
    Hit h;
    h.amount = amount;
    h.attacker = player;
    h.byPlayer = true;
    if (player) {
        h.attackerPosition = player->transform().position();
        const Vec3 d = target - h.attackerPosition;
        // When both points coincide there is no direction to normalize, and the default stays.
        if (glm::length(d) > 1e-5f) h.direction = glm::normalize(d);
    }
    return h;
}

bool playerMayHurt(GameObject& struck) {
    for (const auto& gate : PlayerShotHooks::fighterGates)
        if (gate && !gate(struck)) return false;
    return true;
}

void deliverPlayerShot(Shot& shot, GameObject& struck) {
    Ref<GameObject> alive(&struck);
    if (struck.compareTag(kHeadShotTag)) {
        shot.hit.head = true;
        if (shot.weapon) {
            shot.weapon->damage = kHeadHitDamage;
            shot.hit.amount = static_cast<float>(kHeadHitDamage);
        }
        PlayerShotHooks::headHit.notify(shot.weapon, struck);
        if (!alive) return;
    }
    const int layer = struck.layer();
    const float amount = shot.hit.amount;
    if (layers::isProp(layer)) {
        if (auto* f = struck.getComponent<FallingObject>()) f->ApplyDamage(amount);
        auto* breakable = struck.getComponent<BreakableObject>();
        auto* explosive = struck.getComponent<ExplosiveObject>();
        if (breakable) breakable->ApplyDamage(amount);
        else if (explosive) explosive->ApplyDamage(amount);
        else if (auto* mine = struck.getComponent<MineObject>()) mine->ApplyDamage(amount);
        if (layer == layers::kProps && !breakable && !explosive) PlayerShotHooks::propHandOver.notify(struck, amount);
    } else if (layers::isFighter(layer)) {
        if (playerMayHurt(struck)) {
            if (auto* part = struck.getComponent<BodyPartDamageReceiver>()) {
                part->applyDamage(shot.hit);
            } else if (auto* body = struck.getComponentInParent<CharacterDamageReceiver>()) {
                body->applyDamage(shot.hit);
            }
        }
    }
    if (!alive) return;
    for (ShotReceiver* r : struck.getComponents<ShotReceiver>()) r->receiveShot(shot);
    PlayerShotHooks::hits.notify(shot);
}

}  // namespace sf
