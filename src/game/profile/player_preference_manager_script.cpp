#include "game/profile/player_preference_manager_script.h"

#include <cstdint>

namespace game {

playerPreferenceManagerScript& playerPreferenceManagerScript::get() {
    if (instance) return *instance;
    static playerPreferenceManagerScript detached;
    static std::string warnedScene = "\x01";
    if (warnedScene != activeSceneName()) {
        warnedScene = activeSceneName();
        log().write("playerPreferenceManagerScript: scene \"" + warnedScene +
                    "\" holds no player profile; using the saved state directly");
    }
    return detached;
}

void playerPreferenceManagerScript::awake() {
    // The copy of an unloaded scene reads as empty, so the new scene's first profile takes over.
    if (!instance) instance = this;
    // First-run grant; a balance spent down to exactly 0 counts as fresh too.
    if (read(totalGolds) == 0) {
        add(totalGolds, kStartCoins);
        add(bomb, kStartGrenades);
        add(totalHealth, kStartMedkits);
        store().setFloat(TouchSensitivity, kStartTouchSensitivity);
    }
}

// Counters wrap like the stored 32-bit value instead of overflowing.
void playerPreferenceManagerScript::add(const std::string& key, int a) {
    const uint32_t sum = static_cast<uint32_t>(store().getInt(key)) + static_cast<uint32_t>(a);
    store().setInt(key, static_cast<int32_t>(sum));
}
int playerPreferenceManagerScript::read(const std::string& key) const { return store().getInt(key); }

void playerPreferenceManagerScript::SetTotalKills(int a) { add(totalkills, a); }
int playerPreferenceManagerScript::GetTotalKills() { return read(totalkills); }
void playerPreferenceManagerScript::SetHeadShot(int a) { add(headshots, a); }
int playerPreferenceManagerScript::GetHeadShot() { return read(headshots); }
void playerPreferenceManagerScript::SetModeSelection(int a) { store().setInt(ModeSelection, a); }
int playerPreferenceManagerScript::GetModeSelection() { return read(ModeSelection); }
void playerPreferenceManagerScript::SetTotalCoins(int a) {
    add(totalCoins, a);
    add(totalScore, a);
}
int playerPreferenceManagerScript::GetTotalCoins() { return read(totalCoins); }
void playerPreferenceManagerScript::SetTotalGolds(int a) { add(totalGolds, a); }
int playerPreferenceManagerScript::GetTotalGolds() { return read(totalGolds); }
void playerPreferenceManagerScript::SetTotalPlatinum(int a) { add(totalPlatinum, a); }
int playerPreferenceManagerScript::GetTotalPlatinum() { return read(totalPlatinum); }
void playerPreferenceManagerScript::SetTotalLevels(int a) { add(totalLevel, a); }
int playerPreferenceManagerScript::GetTotalLevels() { return read(totalLevel); }
void playerPreferenceManagerScript::SettotalHealth(int a) { add(totalHealth, a); }
int playerPreferenceManagerScript::GettotalHealth() { return read(totalHealth); }
void playerPreferenceManagerScript::SetTotalBomb(int a) { add(bomb, a); }
int playerPreferenceManagerScript::GetTotalBomb() { return read(bomb); }
void playerPreferenceManagerScript::SetTotalDeaths(int a) { add(totalDeaths, a); }
int playerPreferenceManagerScript::GetTotalDeaths() { return read(totalDeaths); }
void playerPreferenceManagerScript::SetSlideValue(float a) {
    store().setFloat(slidevalue, store().getFloat(slidevalue) + a);
}
float playerPreferenceManagerScript::GetSlideValue() { return store().getFloat(slidevalue); }
void playerPreferenceManagerScript::SetTotalScore(int a) { add(totalScore, a); }
int playerPreferenceManagerScript::GetTotalScore() { return read(totalScore); }
void playerPreferenceManagerScript::SetTimesPlayed() { add(timesPlayedString, 1); }
int playerPreferenceManagerScript::GetTimesPLayed() { return read(timesPlayedString); }
void playerPreferenceManagerScript::SetpistolSelectIndex(int a) { store().setInt(pistolSelectIndex, a); }
void playerPreferenceManagerScript::SetheavySelectIndex(int a) { store().setInt(heavySelectIndex, a); }
void playerPreferenceManagerScript::SetexHeavySelectIndex(int a) { store().setInt(exHeavySelectIndex, a); }
int playerPreferenceManagerScript::GetpistolSelectIndex() { return read(pistolSelectIndex); }
int playerPreferenceManagerScript::GetheavySelectIndex() { return read(heavySelectIndex); }
int playerPreferenceManagerScript::GetexHeavySelectIndex() { return read(exHeavySelectIndex); }
void playerPreferenceManagerScript::setTouchSensitivity(float input) { store().setFloat(TouchSensitivity, input); }
float playerPreferenceManagerScript::getTouchSensitivity() { return store().getFloat(TouchSensitivity); }
void playerPreferenceManagerScript::setGyroSensitivity(int input) { store().setInt(GyroSensitivity, input); }
int playerPreferenceManagerScript::getGyroSensitivity() { return read(GyroSensitivity); }
void playerPreferenceManagerScript::setMusicSensitivity(float input) { store().setFloat(MusicSensitivity, input); }
float playerPreferenceManagerScript::getMusicSensitivity() { return store().getFloat(MusicSensitivity); }
void playerPreferenceManagerScript::setSoundSensitivity(float input) { store().setFloat(SoundSensitivity, input); }
float playerPreferenceManagerScript::getSoundSensitivity() { return store().getFloat(SoundSensitivity); }

void playerPreferenceManagerScript::bind(Binder<playerPreferenceManagerScript>& b) {
    using P = playerPreferenceManagerScript;
    b.field("timesPlayedString", &P::timesPlayedString);
    b.field("pistolSelectIndex", &P::pistolSelectIndex);
    b.field("heavySelectIndex", &P::heavySelectIndex);
    b.field("exHeavySelectIndex", &P::exHeavySelectIndex);
    b.field("totalCoins", &P::totalCoins);
    b.field("totalGolds", &P::totalGolds);
    b.field("totalHealth", &P::totalHealth);
    b.field("totalDeaths", &P::totalDeaths);
    b.field("totalScore", &P::totalScore);
    b.field("totalPlatinum", &P::totalPlatinum);
    b.field("totalLevel", &P::totalLevel);
    b.field("slidevalue", &P::slidevalue);
    b.field("bomb", &P::bomb);
    b.field("ModeSelection", &P::ModeSelection);
    b.field("totalkills", &P::totalkills);
    b.field("headshots", &P::headshots);
    b.field("TouchSensitivity", &P::TouchSensitivity);
    b.field("GyroSensitivity", &P::GyroSensitivity);
    b.field("MusicSensitivity", &P::MusicSensitivity);
    b.field("SoundSensitivity", &P::SoundSensitivity);

    b.method("SetTotalKills", &P::SetTotalKills);
    b.method("GetTotalKills", &P::GetTotalKills);
    b.method("SetHeadShot", &P::SetHeadShot);
    b.method("GetHeadShot", &P::GetHeadShot);
    b.method("SetModeSelection", &P::SetModeSelection);
    b.method("GetModeSelection", &P::GetModeSelection);
    b.method("SetTotalCoins", &P::SetTotalCoins);
    b.method("GetTotalCoins", &P::GetTotalCoins);
    b.method("SetTotalGolds", &P::SetTotalGolds);
    b.method("GetTotalGolds", &P::GetTotalGolds);
    b.method("SetTotalPlatinum", &P::SetTotalPlatinum);
    b.method("GetTotalPlatinum", &P::GetTotalPlatinum);
    b.method("SetTotalLevels", &P::SetTotalLevels);
    b.method("GetTotalLevels", &P::GetTotalLevels);
    b.method("SettotalHealth", &P::SettotalHealth);
    b.method("GettotalHealth", &P::GettotalHealth);
    b.method("SetTotalBomb", &P::SetTotalBomb);
    b.method("GetTotalBomb", &P::GetTotalBomb);
    b.method("SetTotalDeaths", &P::SetTotalDeaths);
    b.method("GetTotalDeaths", &P::GetTotalDeaths);
    b.method("SetSlideValue", &P::SetSlideValue);
    b.method("GetSlideValue", &P::GetSlideValue);
    b.method("SetTotalScore", &P::SetTotalScore);
    b.method("GetTotalScore", &P::GetTotalScore);
    b.method("SetTimesPlayed", &P::SetTimesPlayed);
    b.method("GetTimesPLayed", &P::GetTimesPLayed);
    b.method("SetpistolSelectIndex", &P::SetpistolSelectIndex);
    b.method("SetheavySelectIndex", &P::SetheavySelectIndex);
    b.method("SetexHeavySelectIndex", &P::SetexHeavySelectIndex);
    b.method("GetpistolSelectIndex", &P::GetpistolSelectIndex);
    b.method("GetheavySelectIndex", &P::GetheavySelectIndex);
    b.method("GetexHeavySelectIndex", &P::GetexHeavySelectIndex);
    b.method("setTouchSensitivity", &P::setTouchSensitivity);
    b.method("getTouchSensitivity", &P::getTouchSensitivity);
    b.method("setGyroSensitivity", &P::setGyroSensitivity);
    b.method("getGyroSensitivity", &P::getGyroSensitivity);
    b.method("setMusicSensitivity", &P::setMusicSensitivity);
    b.method("getMusicSensitivity", &P::getMusicSensitivity);
    b.method("setSoundSensitivity", &P::setSoundSensitivity);
    b.method("getSoundSensitivity", &P::getSoundSensitivity);
}

}  // namespace game
