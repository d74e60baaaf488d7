// The player profile: the first-run grant, the read-add-write operations, the published instance,
// and the music setting.
#include <map>
#include <variant>
#include <vector>

#include "game/profile/menu_setting_manager_script.h"
#include "game/profile/saved_keys.h"
#include "play_world.h"

namespace play_test {
namespace {

using game::playerPreferenceManagerScript;

// Builds a scene of "Profile 0", "Profile 1" and so on, each object holding one
// playerPreferenceManagerScript, so a test can address the copies as "/Profile 0" and see which of
// them wins.
Json profilesScene(int copies) {
    Json objects = Json::array();
    for (int i = 0; i < copies; ++i)
        objects.push_back({{"name", "Profile " + std::to_string(i)},
                           {"components", Json::array({{{"type", "playerPreferenceManagerScript"}}})}});
    return {{"scene", "Profiles"}, {"objects", objects}};
}

// One row of the grant table. The values before the load and the want values after it belong to
// the keys totalGolds, bomb, totalHealth and TouchSensitivity. When absent is set, the four
// starting values are ignored.
struct GrantCase {
    const char* what;
    int coins, bombs, medkits;
    float touch;
    bool absent;  // a fresh install: nothing written yet
    int wantCoins, wantBombs, wantMedkits;
    float wantTouch;
};

TEST(Profile, FirstRunGrantDependsOnTheCoinBalanceAlone) {
    // The zero-balance row shows how the grant combines with what is stored: coins become 200,
    // bombs go from 5 to 5 + 2 = 7 and medkits from 1 to 1 + 3 = 4, while the touch sensitivity of
    // 1.0 is replaced by 3.5. A balance of -10 is not topped up.
    const GrantCase cases[] = {
        {"fresh install", 0, 0, 0, 0, true, 200, 2, 3, 3.5f},
        {"balance spent to exactly 0", 0, 5, 1, 1.0f, false, 200, 7, 4, 3.5f},
        {"negative balance", -10, 5, 1, 1.0f, false, -10, 5, 1, 1.0f},
        {"positive balance", 50, 0, 0, 2.0f, false, 50, 0, 0, 2.0f},
    };
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWorld w({}, {{"Profiles", profilesScene(1)}});
        // These writes must come before the load, because the grant is decided while the scene
        // loads. Either way the store ends with four entries, written here or by the grant, so the
        // count at the end catches a fifth key.
        if (!c.absent) {
            w.store().setInt("totalGolds", c.coins);
            w.store().setInt("bomb", c.bombs);
            w.store().setInt("totalHealth", c.medkits);
            w.store().setFloat("TouchSensitivity", c.touch);
        }
        w.load("Profiles");
        EXPECT_EQ(w.store().getInt("totalGolds"), c.wantCoins);
        EXPECT_EQ(w.store().getInt("bomb"), c.wantBombs);
        EXPECT_EQ(w.store().getInt("totalHealth"), c.wantMedkits);
        EXPECT_FLOAT_EQ(w.store().getFloat("TouchSensitivity"), c.wantTouch);
        // Nothing else is written by the grant.
        EXPECT_EQ(w.store().entries().size(), 4u);
    }
}

TEST(Profile, FirstCopyIsPublishedAndTheSecondGrantsNothing) {
    PlayWorld w({}, {{"Profiles", profilesScene(2)}});
    w.load("Profiles");
    EXPECT_EQ(playerPreferenceManagerScript::instance.get(),
              w.at("/Profile 0").getComponent<playerPreferenceManagerScript>());
    EXPECT_EQ(w.store().getInt("totalGolds"), 200);
    // The grant adds to the stored bombs, so a second grant by the other copy would leave 4 here
    // instead of 2.
    EXPECT_EQ(w.store().getInt("bomb"), 2);

    // The copy of an unloaded scene gives way to the next scene's first profile.
    w.load("MainMenu");
    EXPECT_EQ(playerPreferenceManagerScript::instance.get(),
              w.at("/Profile").getComponent<playerPreferenceManagerScript>());
    // The store outlives the scene, so the new profile finds a balance of 200 and must leave it
    // alone.
    EXPECT_EQ(w.store().getInt("totalGolds"), 200);
}

TEST(Profile, OperationsReadAddAndWriteTheirOwnKeys) {
    PlayWorld w({}, {{"Profiles", profilesScene(1)}});
    // A non-zero balance keeps the first-run grant from adding bombs and medkits or setting the
    // touch sensitivity during the load.
    w.store().setInt("totalGolds", 1000);
    w.load("Profiles");
    auto& p = w.on<playerPreferenceManagerScript>("/Profile 0");

    // An integer operation called by its bound name. The value before is written under the key,
    // the operation runs with arg, and the value after is read back from the same key.
    struct Case {
        const char* op;
        sf::Value arg;
        const char* key;
        int before, after;
    };
    // Most rows add, so before + arg = after. The mode, the three select indices and the gyro
    // sensitivity overwrite instead, as in 9 becoming 4. SetTimesPlayed takes no argument and adds
    // 1, so 9 becomes 10.
    const Case cases[] = {
        {"SetTotalGolds", -1500, "totalGolds", 1000, -500},  // no clamping
        {"SetTotalKills", 1, "totalkills", 4, 5},
        {"SetHeadShot", 1, "headshots", 0, 1},
        {"SetTotalBomb", -1, "bomb", 1, 0},
        {"SettotalHealth", 2, "totalHealth", 3, 5},
        {"SetTotalPlatinum", 7, "totalPlatinum", 1, 8},
        {"SetTotalLevels", 1, "totalLevel", 0, 1},
        {"SetTotalDeaths", 3, "totalDeaths", 2, 5},
        {"SetTotalScore", 10, "totalScore", 5, 15},
        {"SetTimesPlayed", {}, "timesPlayedString", 9, 10},
        {"SetModeSelection", 2, "ModeSelection", 1, 2},  // a set, not an add
        {"SetpistolSelectIndex", 4, "pistolSelectIndex", 9, 4},
        {"SetheavySelectIndex", 5, "heavySelectIndex", 9, 5},
        {"SetexHeavySelectIndex", 6, "exHeavySelectIndex", 9, 6},
        {"setGyroSensitivity", 3, "GyroSensitivity", 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Writing the starting value for each row makes it independent of what earlier rows left
        // in the shared store.
        w.store().setInt(c.key, c.before);
        PlayWorld::call(p, c.op, c.arg);
        EXPECT_EQ(w.store().getInt(c.key), c.after);
    }

    // Coins earned outside the balance also count toward the score.
    w.store().setInt("totalScore", 0);
    // The table left totalScore at 15, which is why it is zeroed first. totalCoins has not been
    // written before this call, so it counts up from 0.
    p.SetTotalCoins(30);
    EXPECT_EQ(w.store().getInt("totalCoins"), 30);
    EXPECT_EQ(w.store().getInt("totalScore"), 30);

    // The slide value is added to, 0.5 + 0.25 = 0.75, although it is a float like the
    // sensitivities below, which are simply replaced.
    w.store().setFloat("slidevalue", 0.5f);
    p.SetSlideValue(0.25f);
    EXPECT_FLOAT_EQ(p.GetSlideValue(), 0.75f);
    p.setTouchSensitivity(2.5f);
    p.setMusicSensitivity(0.4f);
    p.setSoundSensitivity(0.6f);
    EXPECT_FLOAT_EQ(w.store().getFloat("TouchSensitivity"), 2.5f);
    EXPECT_FLOAT_EQ(p.getMusicSensitivity(), 0.4f);
    EXPECT_FLOAT_EQ(p.getSoundSensitivity(), 0.6f);

    // Every get reads the store, so a write by name elsewhere is seen at once.
    w.store().setInt("bomb", 12);
    EXPECT_EQ(p.GetTotalBomb(), 12);
    // The 10 and the 6 were left by the SetTimesPlayed and SetexHeavySelectIndex rows of the table
    // above, so changing those rows changes what is expected here.
    EXPECT_EQ(p.GetTimesPLayed(), 10);
    EXPECT_EQ(p.GetexHeavySelectIndex(), 6);
}

// Every operation by its bound name against the key it must touch, on a store where every
// profile key holds its own value, so a wrong key, kind or binding shows as a changed neighbour.
TEST(Profile, EveryOperationWorksOnItsOwnKeyAlone) {
    using P = playerPreferenceManagerScript;
    using IntRead = int (P::*)();
    using FloatRead = float (P::*)();
    // How the expected store is worked out: Add puts the argument on top of the stored value, Set
    // replaces the value, and Get must return it and leave the store as it was.
    enum Effect { Add, Set, Get };
    // One bound operation. keys names each key it works on, two in the case of SetTotalCoins. An
    // empty arg means it takes none. read is filled for getters only, and the pointer type it
    // holds says whether the value is an int or a float.
    struct Op {
        const char* name;
        Effect effect;
        std::vector<std::string> keys;
        sf::Value arg;
        std::variant<std::monostate, IntRead, FloatRead> read;
    };
    // Rows stand in the order of the bound methods, because the test compares the two lists index
    // by index. A newly bound operation needs a row at the matching position, and a new key must
    // also go into intKeys or floatKeys below.
    const Op ops[] = {
        {"SetTotalKills", Add, {"totalkills"}, -3, {}},
        {"GetTotalKills", Get, {"totalkills"}, {}, &P::GetTotalKills},
        {"SetHeadShot", Add, {"headshots"}, 3, {}},
        {"GetHeadShot", Get, {"headshots"}, {}, &P::GetHeadShot},
        {"SetModeSelection", Set, {"ModeSelection"}, 2, {}},
        {"GetModeSelection", Get, {"ModeSelection"}, {}, &P::GetModeSelection},
        {"SetTotalCoins", Add, {"totalCoins", "totalScore"}, 3, {}},
        {"GetTotalCoins", Get, {"totalCoins"}, {}, &P::GetTotalCoins},
        {"SetTotalGolds", Add, {"totalGolds"}, -1500, {}},
        {"GetTotalGolds", Get, {"totalGolds"}, {}, &P::GetTotalGolds},
        {"SetTotalPlatinum", Add, {"totalPlatinum"}, 3, {}},
        {"GetTotalPlatinum", Get, {"totalPlatinum"}, {}, &P::GetTotalPlatinum},
        {"SetTotalLevels", Add, {"totalLevel"}, 3, {}},
        {"GetTotalLevels", Get, {"totalLevel"}, {}, &P::GetTotalLevels},
        {"SettotalHealth", Add, {"totalHealth"}, 3, {}},
        {"GettotalHealth", Get, {"totalHealth"}, {}, &P::GettotalHealth},
        {"SetTotalBomb", Add, {"bomb"}, -3, {}},
        {"GetTotalBomb", Get, {"bomb"}, {}, &P::GetTotalBomb},
        {"SetTotalDeaths", Add, {"totalDeaths"}, 3, {}},
        {"GetTotalDeaths", Get, {"totalDeaths"}, {}, &P::GetTotalDeaths},
        {"SetSlideValue", Add, {"slidevalue"}, 0.25f, {}},
        {"GetSlideValue", Get, {"slidevalue"}, {}, &P::GetSlideValue},
        {"SetTotalScore", Add, {"totalScore"}, 3, {}},
        {"GetTotalScore", Get, {"totalScore"}, {}, &P::GetTotalScore},
        {"SetTimesPlayed", Add, {"timesPlayedString"}, {}, {}},
        {"GetTimesPLayed", Get, {"timesPlayedString"}, {}, &P::GetTimesPLayed},
        {"SetpistolSelectIndex", Set, {"pistolSelectIndex"}, 3, {}},
        {"SetheavySelectIndex", Set, {"heavySelectIndex"}, 3, {}},
        {"SetexHeavySelectIndex", Set, {"exHeavySelectIndex"}, 3, {}},
        {"GetpistolSelectIndex", Get, {"pistolSelectIndex"}, {}, &P::GetpistolSelectIndex},
        {"GetheavySelectIndex", Get, {"heavySelectIndex"}, {}, &P::GetheavySelectIndex},
        {"GetexHeavySelectIndex", Get, {"exHeavySelectIndex"}, {}, &P::GetexHeavySelectIndex},
        {"setTouchSensitivity", Set, {"TouchSensitivity"}, 0.25f, {}},
        {"getTouchSensitivity", Get, {"TouchSensitivity"}, {}, &P::getTouchSensitivity},
        {"setGyroSensitivity", Set, {"GyroSensitivity"}, 3, {}},
        {"getGyroSensitivity", Get, {"GyroSensitivity"}, {}, &P::getGyroSensitivity},
        {"setMusicSensitivity", Set, {"MusicSensitivity"}, 0.25f, {}},
        {"getMusicSensitivity", Get, {"MusicSensitivity"}, {}, &P::getMusicSensitivity},
        {"setSoundSensitivity", Set, {"SoundSensitivity"}, 0.25f, {}},
        {"getSoundSensitivity", Get, {"SoundSensitivity"}, {}, &P::getSoundSensitivity},
    };
    // The two lists decide which kind each key is stored as. A key used in ops but missing from
    // both makes want.at throw.
    const std::vector<std::string> intKeys = {
        "timesPlayedString", "pistolSelectIndex", "heavySelectIndex", "exHeavySelectIndex", "totalCoins",
        "totalGolds", "totalHealth", "totalDeaths", "totalScore", "totalPlatinum", "totalLevel", "bomb",
        "ModeSelection", "totalkills", "headshots", "GyroSensitivity"};
    const std::vector<std::string> floatKeys = {"slidevalue", "TouchSensitivity", "MusicSensitivity",
                                                "SoundSensitivity"};

    PlayWorld w({}, {{"Profiles", profilesScene(1)}});
    // The load runs the grant on the empty store, but this leaves no trace in the checks because
    // each pass of the loop replaces the whole store.
    w.load("Profiles");
    auto& p = w.on<P>("/Profile 0");
    const sf::TypeInfo& type = p.type();

    // The bound operations are exactly these, in this order.
    ASSERT_EQ(type.methods.size(), std::size(ops));
    // The sizes were asserted equal first, since this loop indexes the bound methods by the length
    // of ops.
    for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(type.methods[i].name, ops[i].name);

    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        const sf::MethodInfo* bound = type.method(op.name);
        // Must stop the test here, because bound is dereferenced on the next line.
        ASSERT_NE(bound, nullptr);
        // The declared argument kind must match the table too: an operation without an argument
        // has the kind of an empty value.
        EXPECT_EQ(bound->arg, sf::kindOf(op.arg));

        // Absent keys read as 0.
        w.store().replaceAll({});
        // Setters hold monostate and match neither branch. In p.**r the inner star takes the
        // member pointer out of the variant and the rest calls it on p.
        if (auto* r = std::get_if<IntRead>(&op.read)) {
            EXPECT_EQ((p.**r)(), 0);
        } else if (auto* f = std::get_if<FloatRead>(&op.read)) {
            EXPECT_EQ((p.**f)(), 0.0f);
        }

        std::vector<sf::StoreEntry> start;
        // The type of a default value is left alone here, as the expectations below treat whatever
        // is not Float as an int.
        for (size_t i = 0; i < intKeys.size(); ++i) {
            start.push_back({intKeys[i], {}});
            // Values run from 100 for timesPlayedString to 115 for GyroSensitivity. As no two are
            // equal, a getter bound to a neighbouring key returns a wrong number.
            start.back().value.i = static_cast<int>(100 + i);
        }
        for (size_t i = 0; i < floatKeys.size(); ++i) {
            start.push_back({floatKeys[i], {}});
            start.back().value.type = sf::StoreType::Float;
            // Gives 1.5, 2.5, 3.5 and 4.5. These and the 0.25 argument are exact in binary, so
            // sums such as 1.5 + 0.25 = 1.75 can be compared with plain equality.
            start.back().value.f = 1.5f + static_cast<float>(i);
        }
        w.store().replaceAll(start);

        // Starts as a copy of the whole store. Only the keys of the operation are then changed, so
        // the other keys are expected to keep their values.
        std::map<std::string, sf::StoreValue> want;
        for (const sf::StoreEntry& e : start) want[e.key] = e.value;
        for (const std::string& key : op.keys) {
            sf::StoreValue& v = want.at(key);
            const bool isFloat = v.type == sf::StoreType::Float;
            // A Get leaves want untouched, so the call by name further down must not write
            // anything. The returned value is checked here through the member pointer.
            if (op.effect == Get) {
                if (auto* r = std::get_if<IntRead>(&op.read)) {
                    EXPECT_EQ((p.**r)(), v.i);
                } else if (auto* f = std::get_if<FloatRead>(&op.read)) {
                    EXPECT_EQ((p.**f)(), v.f);
                }
                // The getter must return the kind its key is stored as.
                EXPECT_EQ(isFloat, std::holds_alternative<FloatRead>(op.read));
            } else if (isFloat) {
                // std::get throws if a row gives a float key an int argument, so such rows need a
                // float literal like 0.25f.
                const float a = std::get<float>(op.arg);
                v.f = op.effect == Add ? v.f + a : a;
            } else {
                // Without an argument the step is 1, so SetTimesPlayed takes 100 to 101.
                // SetTotalCoins with 3 passes here twice, taking totalCoins from 104 to 107 and
                // totalScore from 108 to 111.
                const int a = std::holds_alternative<int>(op.arg) ? std::get<int>(op.arg) : 1;
                v.i = op.effect == Add ? v.i + a : a;
            }
        }
        // Goes through the binding by name, unlike the direct reads above, and has to come after
        // them, as they compare with the starting values.
        PlayWorld::call(p, op.name, op.arg);
        for (const sf::StoreEntry& e : w.store().entries()) {
            SCOPED_TRACE(e.key);
            ASSERT_TRUE(want.count(e.key));
            EXPECT_EQ(e.value, want.at(e.key));
        }
        // The loop above visits only entries that are present, so a key dropped by the operation
        // would show up only in this count.
        EXPECT_EQ(w.store().entries().size(), want.size());
    }
}

// The key families and the game mode a stored value plays.
TEST(SavedKeys, ProgressionAndGunKeysAndTheModeOfAStoredValue) {
    using game::GameMode;
    using game::gameModeOf;
    namespace key = game::savedKey;
    EXPECT_EQ(gameModeOf(0), GameMode::Classic);
    EXPECT_EQ(gameModeOf(2), GameMode::TeamDeathmatch);
    // Unknown and negative values are not rejected: they all fall back to the zombie mode.
    for (int other : {1, 3, -1, 99}) EXPECT_EQ(gameModeOf(other), GameMode::Zombie) << other;

    // Number 1 has no suffix, and the mode ending follows the number: 3 in zombie mode gives
    // "UnlockedLevels_3_zombie".
    const char* suffix[] = {"", "_2", "_3", "_4"};
    for (int e = 1; e <= 4; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(key::currentLevelKey(e, GameMode::Classic), std::string("CurrentLevel") + suffix[e - 1]);
        EXPECT_EQ(key::unlockedLevelsKey(e, GameMode::Zombie),
                  std::string("UnlockedLevels") + suffix[e - 1] + "_zombie");
        // Any mode but classic reads the zombie keys.
        EXPECT_EQ(key::currentLevelKey(e, GameMode::TeamDeathmatch), key::currentLevelKey(e, GameMode::Zombie));
    }
    EXPECT_EQ(key::gunOwnedKey(0), "g0");
    EXPECT_EQ(key::gunOwnedKey(9), "g9");
}

// With nothing published, get() still returns a usable object on the same store. It makes no
// first-run grant: on this empty store a grant would have added 2 bombs, leaving 5 instead of 3.
TEST(Profile, ScenesWithoutAProfileStillReachTheSavedState) {
    PlayWorld w({}, {{"Empty", {{"scene", "Empty"}, {"objects", Json::array({{{"name", "Nothing"}}})}}}});
    w.load("Empty");
    EXPECT_FALSE(playerPreferenceManagerScript::instance);
    playerPreferenceManagerScript::get().SetTotalBomb(3);
    EXPECT_EQ(w.store().getInt("bomb"), 3);
    EXPECT_TRUE(w.logged("holds no player profile"));
}

// Wires a slider to the settings script: a change of the slider calls SetmusicValue on
// "/Settings", which knows the slider, the two music sources and the profile by path.
Json musicScene() {
    Json sources = Json::array();
    Json objects = Json::array({
        {{"name", "Profile"}, {"components", Json::array({{{"type", "playerPreferenceManagerScript"}}})}},
        {{"name", "Slider"},
         {"components",
          Json::array({{{"type", "Slider"},
                        {"fields",
                         {{"onValueChanged", Json::array({{{"target", "/Settings:menuSettingManagerScript"},
                                                           {"method", "SetmusicValue"}}})}}}}})}},
    });
    for (int i = 0; i < 2; ++i) {
        const std::string name = "Music " + std::to_string(i);
        // The starting volume of 0.9 differs from the values the tests expect, so a match proves
        // that the script has set the volume.
        objects.push_back(
            {{"name", name}, {"components", Json::array({{{"type", "AudioSource"}, {"fields", {{"volume", 0.9}}}}})}});
        sources.push_back("/" + name);
    }
    // Comes after the loop because the list of source paths has to be complete when it is put into
    // the fields.
    objects.push_back(
        {{"name", "Settings"},
         {"components",
          Json::array(
              {{{"type", "menuSettingManagerScript"},
                {"fields",
                 {{"musicSlider", "/Slider"}, {"audioSourcesUsed", sources}, {"preferenceManager", "/Profile"}}}}})}});
    return {{"scene", "Music"}, {"objects", objects}};
}

TEST(MusicSetting, NoStoredValueMeansSilenceAndWritesNothing) {
    PlayWorld w({}, {{"Music", musicScene()}});
    w.load("Music");
    EXPECT_FLOAT_EQ(w.on<sf::Slider>("/Slider").value(), 0.0f);
    EXPECT_FLOAT_EQ(w.on<sf::AudioSource>("/Music 0").volume, 0.0f);
    EXPECT_FLOAT_EQ(w.on<sf::AudioSource>("/Music 1").volume, 0.0f);
    // An absent key and a stored 0 both read as 0, so only the missing type shows that loading the
    // scene did not write the setting.
    EXPECT_FALSE(w.store().typeOf("MusicSensitivity").has_value());
}

TEST(MusicSetting, SliderChangesAreStoredAndApplied) {
    PlayWorld w({}, {{"Music", musicScene()}});
    // Stored before the load, since the slider and the volumes take their starting value from it
    // as the scene comes up.
    w.store().setFloat("MusicSensitivity", 0.6f);
    w.load("Music");
    EXPECT_FLOAT_EQ(w.on<sf::Slider>("/Slider").value(), 0.6f);
    EXPECT_FLOAT_EQ(w.on<sf::AudioSource>("/Music 1").volume, 0.6f);

    // Setting the value fires onValueChanged and so runs SetmusicValue, which has to store the
    // value and pass it to both sources.
    w.on<sf::Slider>("/Slider").setValue(0.25f);  // as the player drags it
    EXPECT_FLOAT_EQ(w.store().getFloat("MusicSensitivity"), 0.25f);
    EXPECT_FLOAT_EQ(w.on<sf::AudioSource>("/Music 0").volume, 0.25f);
    EXPECT_FLOAT_EQ(w.on<sf::AudioSource>("/Music 1").volume, 0.25f);
}

}  // namespace
}  // namespace play_test
