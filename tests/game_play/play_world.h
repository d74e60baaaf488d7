/*
 * Writes a small game project as JSON documents, loads it into the engine and gives tests short
 * ways to act on it. A PlayLayout is turned into scene documents by playScene, and the PlayWorld
 * constructor writes these together with the templates before loading the content. The layout is
 * therefore fixed at construction, while saved state is set between construction and the scene
 * load. Objects refer to each other by path strings, so renaming one means changing the fields and
 * the test paths that name it. The helpers for the managers need a play scene loaded first.
 */
#pragma once
// A small play world for the level-play tests: the five scenes a level needs (main menu and the
// four play scenes, built from one description), enemy and effect templates, an in-memory saved
// state, and helpers to run frames and look inside.

#include <cmath>
#include <string>
#include <vector>

#include "engine/gameplay_hooks.h"
#include "engine/widgets.h"
#include "game/play/game_manager.h"
#include "game/play/ui_manager.h"
#include "game/profile/player_preference_manager_script.h"
#include "services/analytics.h"
#include "support/test_world.h"

namespace play_test {

using sf::Vec3;
using Json = nlohmann::json;

// The values a test may vary. The same layout goes into each of the four play scenes.
struct PlayLayout {
    // The length of this list is also the number of levels: {2, 2, 4} makes "Level 1" to "Level
    // 3", the last with a target of 4.
    std::vector<int> targets{3, 3, 3, 3, 3, 3};  // EnemyCounter of each level object
    std::vector<Vec3> spawnPoints;               // default: six points far from the start
    // The last point is not used as a start by the level, so three points give two possible
    // places.
    int starts = 3;                              // player start points, around the origin
    int wave = 3;                                // alwaysActiveEnemies
    int num = 0;                                 // the respawn gate
    // Needed because an empty spawnPoints list asks for the default points. It has no effect when
    // spawnPoints is filled.
    bool noSpawnPoints = false;                  // an empty spawn-point container
    // The constructor writes templates numbered 0 to 2 for each family, so a value above 3 would
    // refer to templates it does not provide.
    int robotKinds = 3;                          // entries of `enemies` (and of `_zombiesenemies`)
};

// Used for positions and also for rotations, which are given as angles in degrees.
inline Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

inline Json text(const std::string& name, bool active = true) {
    // Json::array is spelled out because nlohmann decides between object and array from the shape
    // of a braced list. The component list has to stay an array even with a single entry.
    return {{"name", name}, {"active", active}, {"components", Json::array({{{"type", "Text"}}})}};
}
// For objects that tests only switch, look up or place; they carry no component of their own.
inline Json plain(const std::string& name, bool active = true) { return {{"name", name}, {"active", active}}; }

// An enemy with 100 hit points and a tagged head that takes damage separately. Its death runs two
// bindings in the listed order: spawnneEnemy on its receiver, then SetActive with false. A killed
// enemy is thus switched off rather than removed.
inline Json enemyTemplate(const std::string& name) {
    // The death bindings name their targets by path, starting at the template's own root object.
    const std::string self = "/" + name;
    return {
        {"template", name},
        {"object",
         {{"name", name},
          {"components",
           Json::array(
               {{{"type", "CharacterDamageReceiver"},
                 {"fields",
                  {{"hitPoints", 100},
                   {"onDeath", Json::array({{{"target", self + ":CharacterDamageReceiver"}, {"method", "spawnneEnemy"}},
                                            {{"target", self}, {"method", "SetActive"}, {"arg", false}}})}}}},
                {{"type", "SpawnLocation"}}})},
          {"children",
           Json::array({{{"name", "Head"},
                         {"tag", "HeadShot"},
                         {"components", Json::array({{{"type", "BodyPartDamageReceiver"},
                                                      {"fields", {{"headshotSound", "clip:headshot"}}}}})}}})}}}};
}

// Builds the child lists first, then the field tables of the two managers, and last the object
// list that holds them. In the fields, "/A/B" names an object, "/A/B:Type" a component on it,
// "clip:" a sound and "template:" a template.
inline Json playScene(const std::string& sceneName, const PlayLayout& layout) {
    // A copy, so that the default points can be added while the layout stays unchanged for the
    // next scene.
    std::vector<Vec3> points = layout.spawnPoints;
    // The defaults stand at x = 100 to 150 in steps of 10, far from the starts, which lie a few
    // units from the origin.
    if (points.empty() && !layout.noSpawnPoints)
        for (int i = 0; i < 6; ++i) points.push_back({100.0f + 10.0f * i, 0, 0});

    // Level objects are all created switched off, so an active one was chosen by the level start.
    // Names count from 1 and list entries from 0: entry 4 becomes "Level 5".
    Json levels = Json::array();
    for (size_t i = 0; i < layout.targets.size(); ++i)
        levels.push_back({{"name", "Level " + std::to_string(i + 1)},
                          {"active", false},
                          {"components", Json::array({{{"type", "LevelStats"},
                                                       {"fields", {{"EnemyCounter", layout.targets[i]}}}}})}});
    // Start i stands at (i, 0, -i) and is turned by 30 degrees times i, so position and heading
    // both tell which one was taken. Start 1, for example, is at (1, 0, -1) and faces 30 degrees.
    Json starts = Json::array();
    for (int i = 0; i < layout.starts; ++i)
        starts.push_back({{"name", "Start " + std::to_string(i)},
                          {"position", vec({float(i), 0, float(-i)})},
                          {"rotation", vec({0, 30.0f * i, 0})}});
    // With noSpawnPoints and no points given, this stays empty. The container object still exists,
    // and the GameManager field still refers to it.
    Json spawn = Json::array();
    for (size_t i = 0; i < points.size(); ++i)
        spawn.push_back({{"name", "Point " + std::to_string(i)}, {"position", vec(points[i])}});
    // Objects and references are filled in the same loop, so entry i of the inventory is always
    // "Weapon i". Tests depend on this when they compare the selected entry with the active
    // object.
    Json weapons = Json::array(), weaponRefs = Json::array();
    // Twelve weapons give entries 0 to 11. The grenades sit in entry 11, so a shorter list would
    // leave that entry without a weapon.
    for (int i = 0; i < 12; ++i) {
        weapons.push_back({{"name", "Weapon " + std::to_string(i)},
                           {"components", Json::array({{{"type", "FpsWeapon"}, {"fields", {{"maxAmmo", 30}}}}})}});
        weaponRefs.push_back("/Player/Weapons/Weapon " + std::to_string(i) + ":FpsWeapon");
    }
    // Both families get the same number of kinds, and 0 leaves both lists empty.
    Json robots = Json::array(), zombies = Json::array();
    for (int k = 0; k < layout.robotKinds; ++k) {
        robots.push_back("template:robot_" + std::to_string(k));
        zombies.push_back("template:zombie_" + std::to_string(k));
    }

    // Dialogs, notices and effects begin switched off, so a test can see play turn them on. Texts
    // inside Briefing and Win are active themselves but count as inactive until their parent is
    // shown.
    Json canvas = {
        {"name", "Canvas"},
        {"children", Json::array({text("Clock"),
                                  text("Level"),
                                  text("Coins"),
                                  text("Kills"),
                                  text("Target"),
                                  text("Grenades"),
                                  text("Medkits"),
                                  {{"name", "Health"}, {"components", Json::array({{{"type", "Image"}}})}},
                                  plain("NoMedkit", false),
                                  plain("EnoughHealth", false),
                                  plain("HealEffect", false),
                                  {{"name", "Briefing"}, {"active", false}, {"children", Json::array({text("Text")})}},
                                  plain("Pause", false),
                                  {{"name", "Win"},
                                   {"active", false},
                                   {"children", Json::array({text("Score"), text("KillsDone"), text("Heads")})}},
                                  plain("Lose", false),
                                  plain("Reward", false),
                                  plain("CoinEffect", false),
                                  plain("Victory", false),
                                  plain("VictorySound", false),
                                  plain("LevelComplete", false),
                                  plain("LevelFailed", false),
                                  plain("Crosshair"),
                                  plain("HeadshotImage", false),
                                  plain("Controls"),
                                  {{"name", "AutoShot"}, {"components", Json::array({{{"type", "Toggle"}}})}}})}};

    // The keys must match the field names registered for GameManager letter by letter, unusual
    // spellings included. levelStats is not bound here, because starting a level sets it to the
    // component of the chosen level object.
    Json gm = {{"Levels", "/Levels"},
               {"Player", "/Player"},
               {"playerweapon", "/Player/Weapons:WeaponInventory"},
               {"playerPosition", "/PlayerStarts"},
               {"FPSController", Json::array({"/Canvas/Controls"})},
               {"FxCamera", "/FxCamera"},
               {"healthbar", "/Canvas/Health:Image"},
               {"alwaysActiveEnemies", layout.wave},
               {"num", layout.num},
               {"spawnPoints", "/SpawnPoints"},
               {"enemies", robots},
               {"_zombiesenemies", zombies},
               {"levelnotext", "/Canvas/Level:Text"},
               {"levelcompletesound", "/Canvas/LevelComplete"},
               {"levelfailedsound", "/Canvas/LevelFailed"},
               {"SFXPlayer", "/GameManager:AudioSource"},
               {"HurtSound", "clip:hurt_1"},
               {"coins", "/Canvas/Coins:Text"},
               {"EnemyTotalSpawn", "/Canvas/Target:Text"},
               {"Enemycounter", "/Canvas/Kills:Text"},
               {"crosshair", "/Canvas/Crosshair"},
               {"headshootimage", "/Canvas/HeadshotImage"},
               {"grenade", "/Canvas/Grenades:Text"},
               {"autoShoottoggle", "/Canvas/AutoShot:Toggle"},
               {"playertotalHealth", "/Canvas/Medkits:Text"},
               {"healthinfo", "/Canvas/NoMedkit"},
               {"alreadyenoughhealth", "/Canvas/EnoughHealth"},
               {"healthEffect", "/Canvas/HealEffect"},
               {"usehealthsound", "clip:medkit"},
               {"levelcompletescore", "/Canvas/Win/Score:Text"},
               {"levelcompletekill", "/Canvas/Win/KillsDone:Text"},
               {"levelcompleteheadshot", "/Canvas/Win/Heads:Text"},
               {"_directionalLight", "/Sun"},
               {"PlayerTransformTDM", "/TDMStart"},
               {"_hidegameObject", Json::array({"/ClassicOnly"})},
               {"_showgameObject", Json::array({"/TDMOnly"})},
               {"AvatarBox", "/Canvas/Briefing"},
               {"AvatarBoxText", "/Canvas/Briefing/Text:Text"}};
    // As with the GameManager fields, the spelling of the keys has to stay as registered. Both
    // managers point into the same canvas.
    Json ui = {{"PauseDialouge", "/Canvas/Pause"},    {"WinDialouge", "/Canvas/Win"},
               {"LoseDialouge", "/Canvas/Lose"},      {"headshoot", "clip:headshot"},
               {"_coineffect", "/Canvas/CoinEffect"}, {"_specialReward", "/Canvas/Reward"},
               {"_winnerwinner", "/Canvas/Victory"},  {"_winnerwinnersound", "/Canvas/VictorySound"}};

    // The profile object is part of each play scene, so tests can load one directly without
    // passing through the main menu. ClassicOnly starts on and TDMOnly off, which makes the swap
    // in team deathmatch visible. The inventory reads GunIndex and adds 1, so a stored 0 selects
    // "Weapon 1".
    Json objects = Json::array({
        {{"name", "Profile"}, {"components", Json::array({{{"type", "playerPreferenceManagerScript"}}})}},
        {{"name", "Sound"},
         {"components", Json::array({{{"type", "AudioSource"}},
                                     {{"type", "SoundHandler"},
                                      {"fields",
                                       {{"aSource", "/Sound:AudioSource"},
                                        {"clicksound", "clip:click"},
                                        {"Medkitsound", "clip:medkit"},
                                        {"Boombsound", Json::array({"clip:grenade_throw"})}}}}})}},
        canvas,
        {{"name", "Clock"},
         {"components", Json::array({{{"type", "CalculateTime"}, {"fields", {{"timertxt", "/Canvas/Clock:Text"}}}}})}},
        plain("FxCamera", false),
        plain("Sun"),
        plain("ClassicOnly"),
        plain("TDMOnly", false),
        {{"name", "TDMStart"}, {"position", vec({-50, 0, 7})}, {"rotation", vec({0, 90, 0})}},
        {{"name", "Levels"}, {"children", levels}},
        {{"name", "PlayerStarts"}, {"children", starts}},
        {{"name", "SpawnPoints"}, {"children", spawn}},
        {{"name", "Player"},
         {"tag", "Player"},
         {"components", Json::array({{{"type", "FpsPlayer"}}, {{"type", "GrenadeThrow"}}})},
         {"children", Json::array({plain("Camera"),
                                   {{"name", "Weapons"},
                                    {"components", Json::array({{{"type", "WeaponInventory"},
                                                                 {"fields",
                                                                  {{"weapons", weaponRefs},
                                                                   {"startWeaponKey", "GunIndex"},
                                                                   {"startWeaponOffset", 1}}}}})},
                                    {"children", weapons}}})}},
        {{"name", "UI"},
         {"components", Json::array({{{"type", "AudioSource"}}, {{"type", "UIManager"}, {"fields", ui}}})}},
        {{"name", "GameManager"},
         {"components", Json::array({{{"type", "AudioSource"}}, {{"type", "GameManager"}, {"fields", gm}}})}},
    });
    // The same name also appears in the file name and in the build list written by PlayWorld, and
    // the three have to agree.
    return {{"scene", sceneName}, {"objects", objects}};
}

// One world per test. Set the saved state with `store()` before `load`.
class PlayWorld : public sf::test::TestWorld {
public:
    // Both parameters are used up here: the documents are written once, and later changes to a
    // layout do not reach the world. An extra scene is given as its name and its complete
    // document.
    explicit PlayWorld(const PlayLayout& layout = {},
                       const std::vector<std::pair<std::string, Json>>& extraScenes = {})
        : TestWorld({.clips = true, .seed = 7}) {
        // The build list is fixed to these five names; extra scenes get a file but no entry here.
        writeJson("build.json", {{"scenes", {"MainMenu", "GamePlay", "GamePlay2", "GamePlay3", "GamePlay4"}}});
        writeJson(
            "scenes/MainMenu.json",
            {{"scene", "MainMenu"},
             {"objects", Json::array({{{"name", "Profile"},
                                       {"components", Json::array({{{"type", "playerPreferenceManagerScript"}}})}}})}});
        // The four scenes differ in nothing but their name. Different saved keys or event prefixes
        // in a test therefore come from the scene name, not from the content.
        for (const char* s : {"GamePlay", "GamePlay2", "GamePlay3", "GamePlay4"})
            writeJson(std::string("scenes/") + s + ".json", playScene(s, layout));
        for (auto& [name, doc] : extraScenes) writeJson("scenes/" + name + ".json", doc);
        for (int k = 0; k < 3; ++k) {
            writeJson("templates/robot_" + std::to_string(k) + ".json", enemyTemplate("robot_" + std::to_string(k)));
            writeJson("templates/zombie_" + std::to_string(k) + ".json", enemyTemplate("zombie_" + std::to_string(k)));
        }
        // A bare object is enough, since the pickup test looks only for its name and its position.
        writeJson("templates/pickup_fx.json", {{"template", "pickup_fx"}, {"object", {{"name", "pickup_fx"}}}});
        linkGameAudio();
        // Loading comes last, after the documents and the audio that their references point to are
        // in place.
        loadContent();
    }

    // Asks about the whole chain of parents, so an object that is switched on under a hidden
    // dialog still gives false.
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string textOf(const std::string& path) { return on<sf::Text>(path).text; }

    // Reads the static pointer on each call without checking it. Call it after a play scene is
    // loaded, and do not keep the reference across another load.
    game::GameManager& gm() { return *game::GameManager::instance; }
    game::UIManager& ui() { return *game::UIManager::instance; }

    // A registered field by its content name, private ones included.
    static sf::Value field(const sf::Component& c, const std::string& name) {
        // The lookup gives null for an unknown name, and a field may also be registered without a
        // getter. Both cases throw, so a misspelled name fails the test instead of yielding some
        // default.
        const sf::FieldInfo* f = c.type().field(name);
        if (!f || !f->get) throw std::runtime_error("no readable field " + name);
        return f->get(c);
    }
    // std::get throws when the field holds another type, so this works for int fields alone.
    static int intField(const sf::Component& c, const std::string& name) { return std::get<int>(field(c, name)); }
    // Runs an operation by its registered name, the way content bindings name theirs. The default
    // argument is an empty value, for operations that take none.
    static void call(sf::Component& c, const std::string& method, const sf::Value& arg = {}) {
        const sf::MethodInfo* m = c.type().method(method);
        if (!m) throw std::runtime_error("no operation " + method);
        m->call(c, arg);
    }

    // Enemies of the scene that are still alive, in creation order.
    std::vector<sf::CharacterDamageReceiver*> liveEnemies() {
        std::vector<sf::CharacterDamageReceiver*> out;
        // A killed enemy is only switched off and its component can still be listed, so the dead
        // flag has to be tested as well. The pointers returned do not keep the enemies alive and
        // should not be held across a scene load.
        for (sf::Component* c : engine().liveComponents(sf::registry().of<sf::CharacterDamageReceiver>())) {
            auto* r = static_cast<sf::CharacterDamageReceiver*>(c);
            if (!r->dead) out.push_back(r);
        }
        return out;
    }
    // Does not look at the dead flag, unlike liveEnemies, so a fallen enemy that still exists is
    // counted too.
    int spawned() {
        return static_cast<int>(engine().liveComponents(sf::registry().of<sf::CharacterDamageReceiver>()).size());
    }
    void killAll(bool head = false) {
        std::string err;
        // With nobody alive the hook returns false and this fails the test, so call it only when
        // enemies are on the field. A failed ASSERT leaves just this helper; the calling test
        // carries on.
        ASSERT_TRUE(sf::gameplayHooks().kill(nullptr, head, err)) << err;
    }
    // The names in the order sent since the last clear. This refers to the live list, so compare
    // it at once or copy it.
    const std::vector<std::string>& events() const { return sf::analytics().names(); }
    // Matches any part of a line, so a test can name the telling words and leave out the rest of
    // the message.
    bool logged(const std::string& part) const {
        for (auto& l : sf::log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

};

}  // namespace play_test
