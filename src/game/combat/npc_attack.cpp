/*
 * Turns a call of Fire into one ray shot, then keeps the burst going from update. Fire lets
 * through at most one shot per fireRate; FireOneShot has aim choose targetPos, casts a ray to that
 * point and gives handOut the first hit outside the shooter. handOut decides by the struck
 * object's layer who takes the damage. shotsFired, doneShooting and shooting carry the burst
 * between frames, and mFlashState tells lateUpdate of a new shot so that it lights the muzzle
 * flash. onEnable has to run first, as it finds the AI, the player and the sound source.
 */
#include "game/combat/npc_attack.h"

#include <string>

#include "game/combat/combat_tiers.h"
#include "game/platform/fps.h"
#include "game/play/game_manager.h"
#include "game/platform/render.h"
#include "game/platform/damage_indicator.h"

namespace game {

namespace {

constexpr float kTracerDistance = -3;
constexpr float kSwimTracerDistance = 0;
constexpr float kFlashShare = 0.33f;  // of the fire interval

// The HUD's arrow toward whoever hurt the player.
void indicateAttacker(GameObject& fighter) { sf::damageIndicator().registerIndicator(fighter); }

// Starts at the object itself, so the root counts as under itself. Shots use this to pass through
// the shooter's own colliders.
bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

void NPCAttack::onEnable() {
    fighterNode = &gameObject();
    if (muzzleFlash) muzzleFlashNode = &muzzleFlash->gameObject();
    enemyAI = getComponent<sf::FpsEnemyAI>();
    // Cleared first, so that effects found at an earlier enabling don't stay when the AI or its
    // player is missing now.
    impactEffects = nullptr;
    if (enemyAI)
        if (GameObject* p = enemyAI->playerObject())
            if (auto* controller = p->getComponentInParent<FpsPlayer>()) impactEffects = controller->impactEffects();
    FpsPlayer* player = findPlayer();
    playerObj = player ? &player->gameObject() : nullptr;
    playerMovement = playerObj ? playerObj->getComponent<sf::FpsMovement>() : nullptr;
    audioSource = getComponent<AudioSource>();
    // Puts the last shot two intervals back: at 0.097 this is -0.194, so even at time 0 the first
    // shot needn't wait and no flash shows.
    shootStartTime = fireRate * -2;
    CheckLevel();
}

void NPCAttack::CheckLevel() { levelNo = currentLevelIndex(); }

bool NPCAttack::engaging() const {
    if (!enemyAI) return false;
    GameObject* target = enemyAI->target();
    if (target) {
        if (GameObject* playerNode = enemyAI->playerNode(); playerNode && target == playerNode) return true;
        if (sf::FpsMovement* m = enemyAI->playerMovement(); m && m->leanObject && target == m->leanObject.get())
            return true;
    }
    sf::FpsEnemyAI* other = enemyAI->targetFighter();
    return other && other->enabled();
}

void NPCAttack::update() {
    const double now = time().time;
    if (now > static_cast<double>(shootStartTime) + fireRate) shooting = false;
    // Fire clears doneShooting, so this branch only carries on a burst that has begun. Losing the
    // target or reaching the shot count ends it and resets the counters below.
    if (!doneShooting && shotsFired < burstShots + randShotsAmt && engaging()) {
        Fire();
        if (!randBurstState) {
            // Drawn once per burst, on the first update that carries it on. With randomShots 3 it
            // adds 0 to 2 shots to burstShots.
            randShotsAmt = randomShots > 0 ? random().range(0, randomShots) : 0;
            randBurstState = true;
        }
        return;
    }
    shotsFired = 0;
    doneShooting = true;
    randBurstState = false;
}

void NPCAttack::lateUpdate() {
    if (!muzzleFlash) return;
    const double elapsed = time().time - static_cast<double>(shootStartTime);
    // At a fire interval of 0.097 s the flash stays lit for about 0.032 s. mFlashState makes the
    // switch-on happen once per shot, and the flash goes off only after that shot's switch-on was
    // done.
    if (static_cast<double>(fireRate) * kFlashShare > elapsed) {
        if (mFlashState) {
            muzzleFlash->setEnabled(true);
            mFlashState = false;
        }
    } else if (!mFlashState) {
        muzzleFlash->setEnabled(false);
    }
}

void NPCAttack::Fire() {
    const double now = time().time;
    // A call during the interval fires nothing, and one that finds the interval over only clears
    // the flag. update clears it before calling Fire, so a burst doesn't lose a frame to this.
    if (shooting) {
        if (now > static_cast<double>(shootStartTime) + fireRate) shooting = false;
        return;
    }
    FireOneShot();
    shootStartTime = static_cast<float>(now);
    shooting = true;
    doneShooting = false;
}

// Sets targetPos from the AI's last visible position. Spread applies only beyond kPointBlank, and
// only a standing player's aim point is raised to eye height.
void NPCAttack::aim() {
    const Vec3 last = enemyAI ? enemyAI->lastVisiblePosition : Vec3(0);
    const Vec3 at = transform().position();
    const float d = glm::distance(at, last);
    auto spread = [this] {
        // Drawn into locals to fix the order x, y, z; as constructor arguments the draws could run
        // in any order. An inaccuracy of 0.5 moves each axis by up to 0.5 either way.
        const float x = random().range(-inaccuracy, inaccuracy);
        const float y = random().range(-inaccuracy, inaccuracy);
        const float z = random().range(-inaccuracy, inaccuracy);
        return Vec3(x, y, z);
    };
    if (enemyAI && enemyAI->targetFighter()) {
        targetPos = d > kPointBlank ? last + spread() : last;
        return;
    }
    if (d <= kPointBlank) {
        targetPos = last;
        return;
    }
    const bool low = playerMovement && (playerMovement->crouched || playerMovement->prone);
    if (low || !playerObj) {
        targetPos = last + spread();
        return;
    }
    const float eye = enemyAI ? enemyAI->targetEyeHeight : 0.0f;
    targetPos = last + spread() + playerObj->transform().up() * eye;
}

// Fires without looking at the interval or the burst length; Fire and update keep those.
void NPCAttack::FireOneShot() {
    aim();
    const float eyeHeight = enemyAI ? enemyAI->eyeHeight : 0.0f;
    rayOrigin = transform().position() + Vec3(0, eyeHeight, 0);
    const Vec3 toTarget = targetPos - rayOrigin;
    const float length = glm::length(toTarget);
    // With the target practically at the eye there is no direction to divide out, so the shot goes
    // straight ahead.
    targetDir = length > 1e-6f ? toTarget / length : transform().forward();

    // The tracer starts at the muzzle and the ray at the eye, both in the same direction. It is
    // drawn before the ray is cast, so a miss shows it too.
    if (muzzleFlashNode && impactEffects)
        impactEffects->tracer(targetDir, muzzleFlashNode->transform().position(), kTracerDistance,
                              kSwimTracerDistance, false);

    hitObject = false;
    const uint32_t mask = enemyAI ? enemyAI->sightMaskBits() : sf::kDefaultLayers;
    // The ray ends at the aim point, so nothing beyond it is struck.
    hits = sf::physics().raycastAll(rayOrigin, targetDir, length, mask);
    for (const sf::RaycastHit& h : hits) {
        if (isUnder(h.gameObject(), gameObject())) continue;
        hitObject = true;
        handOut(h);
        // One object takes the whole shot, so the order of the hits decides which.
        break;
    }

    if (audioSource) {
        audioSource->clip = firesnd;
        audioSource->pitch = random().range(fireFxRandPitch, 1.0f);
        if (audioSource->volume > 0 && firesnd) audioSource->playOneShot(*firesnd);
    }
    ++shotsFired;
    mFlashState = true;
    setEnabled(true);
}

void NPCAttack::handOut(const sf::RaycastHit& hit) {
    // The push is divided by a hundred physics steps' time: with a step of 0.02 s, a force of 20
    // becomes 10.
    if (hit.rigidbody)
        hit.rigidbody->addForceAtPosition(force * targetDir / (sf::Time::fixedDeltaTime * 100), hit.point);
    if (!hit.collider) return;
    GameObject& struck = hit.gameObject();
    // Damage may destroy the struck object, so this reference is checked before another component
    // is looked up on it.
    Ref<GameObject> alive(&struck);
    const int layer = struck.layer();
    if (layer != 20 && layer != 11 && impactEffects)
        impactEffects->impactEffect(hit.collider, hit.point, true, isMeleeAttack, hit.normal);
    // Each hit does between one and two times `damage`: 10 gives 10 to 20, before the player's
    // level factor.
    damageAmt = random().range(damage, 2 * damage);
    GameObject& me = gameObject();
    switch (layer) {
        case 0:
            if (auto* f = struck.getComponent<sf::FallingObject>()) f->ApplyDamage(damageAmt);
            if (!alive) return;
            // At most one of these three takes the damage, in this order, while a falling object
            // takes it in addition.
            if (auto* b = struck.getComponent<sf::BreakableObject>()) b->ApplyDamage(damageAmt);
            else if (auto* e = struck.getComponent<sf::ExplosiveObject>()) e->ApplyDamage(damageAmt);
            else if (auto* m = struck.getComponent<sf::MineObject>()) m->ApplyDamage(damageAmt);
            break;
        case 11:
        case 20:
            if (auto* p = struck.getComponent<FpsPlayer>()) {
                // The player's second layer is never scaled and shows no indicator.
                const float scale = layer == 11 ? playerDamageFactor(levelNo) : 1.0f;
                p->damage(damageAmt * scale, &me, isMeleeAttack);
                if (layer == 11) indicateAttacker(me);
            }
            if (!alive) return;
            if (auto* lean = struck.getComponent<sf::LeanDamageReceiver>()) lean->ApplyDamage(damageAmt);
            break;
        // Layer 23 writes to the log and is then treated like layer 13.
        case 23:
            log().write("a");
            [[fallthrough]];
        case 13: {
            if (auto* r = struck.getComponent<CharacterDamageReceiver>()) {
                sf::Hit h;
                h.amount = damageAmt;
                h.attacker = &me;
                h.attackerPosition = me.transform().position();
                r->applyDamage(h);
            }
            if (!alive) return;
            if (auto* part = struck.getComponent<sf::BodyPartDamageReceiver>())
                part->applyDamage(damageAmt, Vec3(0), me.transform().position(), &me, false, false);
            break;
        }
        default:
            break;
    }
}

// muzzleFlashNode and hits are left unbound: onEnable derives the first from muzzleFlash, and each
// shot refills the second.
void NPCAttack::bind(Binder<NPCAttack>& b) {
    using N = NPCAttack;
    b.field("enemyAI", &N::enemyAI);
    b.field("impactEffects", &N::impactEffects);
    b.field("playerMovement", &N::playerMovement);
    b.field("playerObj", &N::playerObj);
    b.field("fighterNode", &N::fighterNode);
    b.field("targetPos", &N::targetPos);
    b.field("inaccuracy", &N::inaccuracy);
    b.field("fireRate", &N::fireRate);
    b.field("burstShots", &N::burstShots);
    b.field("randomShots", &N::randomShots);
    b.field("force", &N::force);
    b.field("damage", &N::damage);
    b.field("isMeleeAttack", &N::isMeleeAttack);
    b.field("damageAmt", &N::damageAmt);
    b.field("doneShooting", &N::doneShooting);
    b.field("shotsFired", &N::shotsFired);
    b.field("randBurstState", &N::randBurstState);
    b.field("randShotsAmt", &N::randShotsAmt);
    b.field("shooting", &N::shooting);
    b.field("mFlashState", &N::mFlashState);
    b.field("rayOrigin", &N::rayOrigin);
    b.field("targetDir", &N::targetDir);
    b.field("hitObject", &N::hitObject);
    b.field("muzzleFlash", &N::muzzleFlash);
    b.field("firesnd", &N::firesnd);
    b.field("fireFxRandPitch", &N::fireFxRandPitch);
    b.field("audioSource", &N::audioSource);
    b.field("shootStartTime", &N::shootStartTime);
    b.field("levelNo", &N::levelNo);
    b.method("Fire", &N::Fire);
    b.method("FireOneShot", &N::FireOneShot);
    b.method("CheckLevel", &N::CheckLevel);
}

}  // namespace game
