#include "app/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "game/profile/player_preference_manager_script.h"
#include "kits/fps/fps_look.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/weapon_inventory.h"
#include "physics/nav_mesh.h"

namespace sf {

namespace {

constexpr double kLookInterval = 0.1;     // seconds between two looks round: a person's glance
constexpr double kThreatMemory = 3.0;     // seconds it turns toward where a hit came from
constexpr double kSightingMemory = 8.0;   // seconds it walks to where it last saw a fighter
constexpr float kMeleeKeepAway = 6.0f;    // backs off from fighters this close
constexpr float kArrived = 2.0f;
constexpr float kCoverSearch = 16.0f;     // runs for cover no farther than this
constexpr double kCoverHold = 3.0;        // seconds it stays behind cover after the last hit
constexpr float kCoverHealthMargin = 20;  // leaves cover once this far above its cover mark

// Layers that hide what is behind them and stop the player's shots: props, fighters, their parts.
uint32_t blockMask() {
    return layers::bit(layers::kProps) | layers::bit(layers::kPlayerOnlyProps) | layers::bit(layers::kFighters) |
           layers::bit(layers::kFighterParts);
}

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

FpsWeapon* weaponInHand(FpsPlayer& player) {
    auto* inventory = player.getComponent<WeaponInventory>();
    return inventory ? inventory->current() : nullptr;
}

GunFeel feelOf(const FpsWeapon& w) { return {w.automatic, w.spread, w.range}; }

}  // namespace

AutoplayBot::AutoplayBot(const BotSkill& skill, uint32_t seed) : skill_(skill), aim_(skill, seed), trigger_(skill), rng_(seed ^ 0x5bd1e995u) {
    damagedListener_ = FpsPlayer::anyDamaged.add([this](FpsPlayer&, const PlayerDamage& d) {
        // The damage marks on the screen show where a hit came from; that is all a person learns.
        if (d.attacker) lastHit_ = {d.attacker->transform().position(), now()};
    });
}

AutoplayBot::~AutoplayBot() {
    FpsPlayer::anyDamaged.remove(damagedListener_);
    input() = InputState{};
}

double AutoplayBot::now() const { return engine().time().time; }

Vec3 AutoplayBot::eye(FpsPlayer& player) const {
    GameObject* pivot = player.viewPivot();
    return pivot ? pivot->transform().position() : player.transform().position() + Vec3(0, 1.6f, 0);
}

Vec2 AutoplayBot::viewAngles(FpsPlayer& player) const {
    GameObject* pivot = player.viewPivot();
    const Vec3 forward = pivot ? pivot->transform().forward() : player.transform().forward();
    return {yawOf(forward), pitchOf(forward)};
}

void AutoplayBot::think(float dt) {
    InputState& in = input();
    in.move = {0, 0};
    in.setHeld(Action::Medkit, false);
    in.setHeld(Action::Reload, false);
    FpsPlayer* player = findPlayer();
    if (!player || player->dead || dt <= 0) {
        in.setHeld(Action::Fire, false);
        return;
    }
    if (!started_) {
        started_ = true;
        calmSince_ = now();
        scanYaw_ = viewAngles(*player).x;
    }
    if (now() >= nextLook_) {
        nextLook_ = now() + kLookInterval;
        perceive(*player);
        chooseTarget(*player);
    }
    steerView(*player, dt);
    steerFeet(*player, dt);
    useSupplies(*player);
}

void AutoplayBot::perceive(FpsPlayer& player) {
    GameObject* pivot = player.viewPivot();
    ViewCone cone;
    cone.eye = eye(player);
    cone.forward = pivot ? pivot->transform().forward() : player.transform().forward();
    seen_ = visibleFighters(cone, blockMask());
    if (!seen_.empty()) lastSighting_ = {seen_.front().body, now()};
}

bool AutoplayBot::withinReach(FpsPlayer& player, const FighterSighting& s) const {
    const FpsWeapon* w = weaponInHand(player);
    return w && s.distance <= TriggerDiscipline::reach(feelOf(*w), s.halfWidth);
}

void AutoplayBot::chooseTarget(FpsPlayer& player) {
    const FighterSighting* keep = nullptr;
    const FighterSighting* nearest = nullptr;
    for (const FighterSighting& s : seen_) {
        if (hasTarget_ && s.fighter == target_.fighter) keep = &s;
        if (!nearest || s.distance < nearest->distance) nearest = &s;
    }
    // It stays on its fighter, unless that one is out of reach and another is not.
    if (keep && (withinReach(player, *keep) || !withinReach(player, *nearest))) {
        target_ = *keep;
        return;
    }
    hasTarget_ = nearest != nullptr;
    if (!nearest) return;
    // A new face: a moment to notice it, then a first rough aim.
    target_ = *nearest;
    outOfReachSince_ = now();
    reactionLeft_ = skill_.reactionTime;
    aim_.newTarget();
    goForHead_ = std::uniform_real_distribution<float>(0, 1)(rng_) < skill_.headAimChance;
}

void AutoplayBot::turnView(FpsPlayer& player, Vec2 turn) {
    auto* look = player.getComponent<FpsLook>();
    const float sensitivity = look && look->sensitivity > 0 ? look->sensitivity : 1.0f;
    input().lookDelta += turn / sensitivity;
}

void AutoplayBot::steerView(FpsPlayer& player, float dt) {
    const Vec2 view = viewAngles(player);
    FpsWeapon* w = weaponInHand(player);
    bool onAim = false;
    if (hasTarget_) {
        reactionLeft_ -= dt;
        if (reactionLeft_ <= 0) {
            const Vec3 point = goForHead_ && target_.headVisible ? target_.head : target_.body;
            const Vec3 d = point - eye(player);
            const Vec2 wanted{yawOf(d), pitchOf(d)};
            turnView(player, aim_.turn(view, wanted, dt));
            aim_.advance(dt);
            onAim = aim_.readyToFire(view, wanted) && withinReach(player, target_);
        }
    } else {
        // Nothing in sight: toward where the last hit came from, else the way it walks.
        const bool threatened = now() - lastHit_.at < kThreatMemory;
        const Vec3 toward = threatened ? lastHit_.position - eye(player) : Vec3(0);
        const Vec2 wanted = threatened ? Vec2{yawOf(toward), 0.0f} : Vec2{walkYaw_, 0.0f};
        const Vec2 gap{angleBetweenYaws(view.x, wanted.x), wanted.y - view.y};
        const float distance = glm::length(gap);
        if (distance > 1e-3f) turnView(player, gap * (std::min(distance, skill_.turnSpeed * 0.6f * dt) / distance));
    }
    const bool ready = w && (w->maxAmmo == 0 || w->ammo > 0) && w->canFire();
    const bool close = w && TriggerDiscipline::fillsCone(feelOf(*w), target_.halfWidth, target_.distance);
    input().setHeld(Action::Fire, w && trigger_.trigger(feelOf(*w), onAim, close, ready, w->shotsFired, dt));
}

bool AutoplayBot::seekCover(FpsPlayer& player) {
    const Vec3 here = player.transform().position();
    const Vec3 threat = lastHit_.position;
    GameObject* obstacles = engine().scene().find("/Arena/Obstacles");
    if (!obstacles) return false;
    float best = kCoverSearch;
    bool found = false;
    for (const auto& o : obstacles->children()) {
        if (!o->activeInHierarchy()) continue;
        const Vec3 c = o->transform().position();
        const Vec3 scale = o->transform().lossyScale();
        const Vec3 away = flat(c - threat);
        if (glm::length(away) < 1e-3f) continue;
        const Vec3 spot = flat(c) + glm::normalize(away) * (0.5f * std::max(scale.x, scale.z) + 1.0f);
        const float d = glm::distance(flat(here), spot);
        // Cover only if the obstacle stands between the threat and the spot, at head height.
        if (d >= best || clearLine(threat + Vec3(0, 1.5f, 0), spot + Vec3(0, 1.2f, 0), player.gameObject(), blockMask()))
            continue;
        best = d;
        coverPoint_ = spot;
        found = true;
    }
    return found;
}

void AutoplayBot::walkToward(FpsPlayer& player, Vec3 goal) {
    const Vec3 here = player.transform().position();
    std::vector<Vec3> corners;
    Vec3 next = goal;
    if (navigation().findPath(here, goal, corners) || !corners.empty()) {
        for (const Vec3& c : corners)
            if (glm::distance(flat(c), flat(here)) > 0.6f) {
                next = c;
                break;
            }
    }
    const Vec3 way = flat(next - here);
    if (glm::length(way) < 1e-3f) return;
    const Vec3 dir = glm::normalize(way);
    walkYaw_ = yawOf(dir);
    // The stick is relative to the body's facing.
    const Vec3 forward = flat(player.transform().forward());
    const Vec3 right = flat(player.transform().right());
    input().move = {glm::dot(dir, right), glm::dot(dir, forward)};
}

Vec3 AutoplayBot::nextExploreGoal(Vec3 from) {
    // The red spawn discs are in plain view: a person walks from one to the next.
    GameObject* points = engine().scene().find("/SpawnPoints");
    if (!points || points->childCount() == 0) return from;
    exploreIndex_ = (exploreIndex_ + 1 + static_cast<int>(rng_() % 2)) % points->childCount();
    return points->child(exploreIndex_)->transform().position();
}

void AutoplayBot::steerFeet(FpsPlayer& player, float dt) {
    const Vec3 here = player.transform().position();
    const bool underFire = now() - lastHit_.at < 1.5;
    FpsWeapon* w = weaponInHand(player);
    const bool reloading = w && w->reloading;
    if (!inCover_ && underFire && player.hitPoints < skill_.coverBelow && (!hasTarget_ || reloading) &&
        seekCover(player)) {
        inCover_ = true;
    }
    if (inCover_) {
        if (underFire) coverUntil_ = now() + kCoverHold;
        const bool healed = player.hitPoints >= skill_.coverBelow + kCoverHealthMargin;
        if (now() > coverUntil_ || healed) inCover_ = false;
        else if (glm::distance(flat(here), flat(coverPoint_)) > 0.8f) walkToward(player, coverPoint_);
        if (inCover_) return;
    }
    if (hasTarget_) {
        calmSince_ = now();
        scanYaw_ = viewAngles(player).x;
        // Too far for the gun in hand: it waits for the fighter to come, and goes to one that does not.
        if (withinReach(player, target_)) {
            outOfReachSince_ = now();
        } else if (now() - outOfReachSince_ >= skill_.patience) {
            walkToward(player, target_.body);
            return;
        }
        Vec2 move{0, 0};
        if (target_.distance < kMeleeKeepAway) move.y = -1;  // out of reach of claws and fists
        if (skill_.strafes) {
            if (now() >= nextStrafe_) {
                nextStrafe_ = now() + std::uniform_real_distribution<double>(0.8, 1.8)(rng_);
                strafe_ = std::uniform_int_distribution<int>(0, 1)(rng_) ? 0.7f : -0.7f;
            }
            move.x = strafe_;
        }
        input().move = move;
        return;
    }
    if (now() - lastHit_.at < kThreatMemory) {  // stands and looks for the shooter
        calmSince_ = now();
        scanYaw_ = yawOf(lastHit_.position - here);
        return;
    }
    if (now() - calmSince_ < skill_.patience) {
        // Holds its ground and looks round: fighters come to it.
        const float t = static_cast<float>(now() - calmSince_);
        walkYaw_ = scanYaw_ + 60.0f * std::sin(t * 0.8f);
        return;
    }
    Vec3 goal;
    if (now() - lastSighting_.at < kSightingMemory) {
        goal = lastSighting_.position;
        if (glm::distance(flat(here), flat(goal)) < kArrived) lastSighting_.at = -1e9;
    } else {
        if (!hasExploreGoal_ || glm::distance(flat(here), flat(exploreGoal_)) < kArrived) {
            exploreGoal_ = nextExploreGoal(here);
            hasExploreGoal_ = true;
        }
        goal = exploreGoal_;
    }
    // Walking into something for a while: try another way.
    if (now() >= stuckCheck_) {
        if (glm::distance(flat(here), flat(stuckFrom_)) < 0.5f) {
            exploreGoal_ = nextExploreGoal(here);
            lastSighting_.at = -1e9;
        }
        stuckFrom_ = here;
        stuckCheck_ = now() + 2.0;
    }
    walkToward(player, goal);
    (void)dt;
}

void AutoplayBot::useSupplies(FpsPlayer& player) {
    FpsWeapon* w = weaponInHand(player);
    if (w && !hasTarget_ && !w->reloading && w->maxAmmo > 0 && w->ammo < w->maxAmmo / 2 && w->reserveAmmo != 0)
        input().setHeld(Action::Reload, true);
    if (player.hitPoints < skill_.medkitBelow && now() >= nextMedkit_ &&
        game::playerPreferenceManagerScript::get().GettotalHealth() > 0) {
        input().setHeld(Action::Medkit, true);
        nextMedkit_ = now() + 2.5;
    }
}

}  // namespace sf
