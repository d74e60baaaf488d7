#pragma once
// A small world for the shooter kit's tests: the real engine with physics and navigation, every
// type registered (the game's rules attach, but find no level play to act on), and helpers that
// build the pieces of a level in code: floors and walls, a player with a weapon, fighters with a
// head, a nav mesh over what was built.
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "kits/fps/body_part_damage_receiver.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fighter_weapon.h"
#include "kits/fps/fps_enemy_ai.h"
#include "kits/fps/fps_look.h"
#include "kits/fps/fps_movement.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/grenade_throw.h"
#include "kits/fps/impact_effects.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/weapon_inventory.h"
#include "physics/nav_agent.h"
#include "physics/nav_mesh.h"
#include "support/test_world.h"

namespace kit_test {

using namespace sf;
using Json = nlohmann::json;

// A fighter's weapon that only counts the AI's decisions to shoot.
class CountingWeapon : public Behaviour, public FighterWeapon {
public:
    int fired = 0;
    void Fire() override { ++fired; }
};

class KitWorld : public sf::test::TestWorld {
public:
    KitWorld() : TestWorld({.physics = true, .seed = 3}) {
        registry().group("CountingWeapon", [](TypeRegistry& r) { r.add<CountingWeapon, Behaviour>("CountingWeapon"); });
        // No level play here: auto-shoot is off unless a test turns it on. The game's switch comes back after.
        gameAutoFire_ = FpsWeapon::autoFireEnabled;
        FpsWeapon::autoFireEnabled = nullptr;
        headClip_.name = "headshot_test";
    }
    ~KitWorld() override { FpsWeapon::autoFireEnabled = gameAutoFire_; }

    const AudioClip* headClip() const { return &headClip_; }

    // An object whose components are added while it is inactive, so their fields are set before
    // they are created; it is activated when `fill` returns.
    using TestWorld::make;
    GameObject& make(const std::string& name, Vec3 at, GameObject* parent, const std::function<void(GameObject&)>& fill) {
        GameObject& o = engine().createObject(name, parent);
        o.setActive(false);
        if (parent) o.transform().setLocalPosition(at);
        else o.transform().setPosition(at);
        fill(o);
        o.setActive(true);
        return o;
    }

    GameObject& floor(float half = 30) { return box("Floor", {0, -0.05f, 0}, {2 * half, 0.1f, 2 * half}); }

    // The player: capsule on layer 11, view 1.6 above its feet, one rifle-like weapon in hand.
    GameObject& player(Vec3 at, float yaw = 0) {
        GameObject& p = make("Player", at, nullptr, [&](GameObject& o) {
            o.setTag("Player");
            o.setLayer(11);
            auto& c = o.addComponent<CapsuleCollider>();
            c.setRadius(0.4f);
            c.setHeight(1.8f);
            c.setCenter({0, 0.9f, 0});
            // As in the scenes: a kinematic body, so that trigger volumes notice the player.
            auto& rb = o.addComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            o.addComponent<FpsPlayer>();
            o.addComponent<FpsMovement>();
            o.addComponent<FpsLook>();
            o.addComponent<GrenadeThrow>();
        });
        p.transform().setEulerAngles({0, yaw, 0});
        GameObject& view = make("Camera", {0, 1.6f, 0}, &p, [](GameObject&) {});
        GameObject& root = make("Weapons", {0, 0, 0}, &view, [](GameObject& o) { o.addComponent<ImpactEffects>(); });
        p.getComponent<FpsPlayer>()->view = &view;
        p.getComponent<FpsPlayer>()->weaponRoot = &root;
        p.getComponent<GrenadeThrow>()->throwPoint = &view;
        GameObject& gun = make("Rifle", {0.2f, -0.2f, 0.4f}, &root, [](GameObject& o) {
            auto& w = o.addComponent<FpsWeapon>();
            w.weaponName = "Rifle";
            w.maxAmmo = w.ammo = 30;
            w.damage = 25;
            w.fireRate = 0.1f;
            w.range = 100;
            w.automatic = true;
        });
        make("Knife", {0, 0, 0}, &root, [](GameObject& o) {
            auto& w = o.addComponent<FpsWeapon>();
            w.weaponName = "Knife";
            w.melee = true;
            w.range = 2.2f;
            w.damage = 35;
        }).setActive(false);
        auto& inv = p.addComponent<WeaponInventory>();
        inv.weapons = {root.find("Knife")->getComponent<FpsWeapon>(), gun.getComponent<FpsWeapon>()};
        inv.startWeaponOffset = 1;
        return p;
    }
    FpsPlayer& playerOf(GameObject& p) { return *p.getComponent<FpsPlayer>(); }
    FpsWeapon& gunOf(GameObject& p) { return *p.find("Camera/Weapons/Rifle")->getComponent<FpsWeapon>(); }

    struct FighterOptions {
        bool ai = true;
        bool agent = true;
        bool friendly = false;
        bool headSound = true;
        std::string bodyTag = "Flesh";
    };
    // A fighter: a capsule body on layer 13 with its receiver, a head on layer 23 tagged "HeadShot"
    // with a body part, an enemy AI with a counting weapon and a nav agent.
    GameObject& fighter(const std::string& name, Vec3 at, FighterOptions opt) {
        GameObject& f = make(name, at, nullptr, [&](GameObject& o) {
            o.setTag(opt.bodyTag);
            o.setLayer(13);
            auto& c = o.addComponent<CapsuleCollider>();
            c.setRadius(0.45f);
            c.setHeight(1.9f);
            c.setCenter({0, 0.95f, 0});
            auto& rb = o.addComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            o.addComponent<CharacterDamageReceiver>();
            if (opt.agent) o.addComponent<NavAgent>();
            if (opt.ai) {
                auto& ai = o.addComponent<FpsEnemyAI>();
                ai.friendly = opt.friendly;
                ai.huntPlayer = false;
                o.addComponent<CountingWeapon>();
            }
        });
        make("Head", {0, 1.7f, 0}, &f, [&](GameObject& o) {
            o.setTag("HeadShot");
            o.setLayer(23);
            o.addComponent<SphereCollider>().setRadius(0.25f);
            auto& part = o.addComponent<BodyPartDamageReceiver>();
            if (opt.headSound) part.headshotSound = &headClip_;
        });
        return f;
    }
    GameObject& fighter(const std::string& name, Vec3 at) { return fighter(name, at, FighterOptions{}); }

    // A template compiled from JSON, kept for the world's life.
    const Template& makeTemplate(const Json& doc) {
        auto t = std::make_unique<Template>();
        t->name = doc.value("template", "t");
        std::vector<std::string> errors;
        content().compileDocument(doc, t->name + ".json", t->prefab, errors, true);
        for (auto& e : errors) ADD_FAILURE() << e;
        templates_.push_back(std::move(t));
        return *templates_.back();
    }

    void buildNav() { ASSERT_TRUE(navigation().build(physics())); }

private:
    std::vector<std::unique_ptr<Template>> templates_;
    AudioClip headClip_;
    std::function<bool()> gameAutoFire_;
};

// A listener attached for one test only (the lists are shared by every scene).
template <class L, class F>
struct Scoped {
    L& list;
    int id;
    Scoped(L& l, F f) : list(l), id(l.add(std::move(f))) {}
    ~Scoped() { list.remove(id); }
};
template <class L, class F>
Scoped(L&, F) -> Scoped<L, F>;

}  // namespace kit_test
