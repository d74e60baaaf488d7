#pragma once
// The player profile: the one way the game reads and changes the player's totals, the game mode
// and the sensitivities. Every copy works straight on the saved state and caches nothing, so all
// copies agree; the first live one is published as `instance`.
#include <string>

#include "game/platform/engine.h"

namespace game {

class playerPreferenceManagerScript : public Behaviour {
public:
    static inline Ref<playerPreferenceManagerScript> instance;

    // The published profile, or a detached copy working on the same keys when the scene holds none
    // (logged), so a missing profile costs a log line instead of a crash.
    static playerPreferenceManagerScript& get();

    void awake() override;

    void SetTotalKills(int a);
    int GetTotalKills();
    void SetHeadShot(int a);
    int GetHeadShot();
    void SetModeSelection(int a);
    int GetModeSelection();
    void SetTotalCoins(int a);
    int GetTotalCoins();
    void SetTotalGolds(int a);
    int GetTotalGolds();
    void SetTotalPlatinum(int a);
    int GetTotalPlatinum();
    void SetTotalLevels(int a);
    int GetTotalLevels();
    void SettotalHealth(int a);
    int GettotalHealth();
    void SetTotalBomb(int a);
    int GetTotalBomb();
    void SetTotalDeaths(int a);
    int GetTotalDeaths();
    void SetSlideValue(float a);
    float GetSlideValue();
    void SetTotalScore(int a);
    int GetTotalScore();
    void SetTimesPlayed();
    int GetTimesPLayed();
    void SetpistolSelectIndex(int a);
    void SetheavySelectIndex(int a);
    void SetexHeavySelectIndex(int a);
    int GetpistolSelectIndex();
    int GetheavySelectIndex();
    int GetexHeavySelectIndex();
    void setTouchSensitivity(float input);
    float getTouchSensitivity();
    void setGyroSensitivity(int input);
    int getGyroSensitivity();
    void setMusicSensitivity(float input);
    float getMusicSensitivity();
    void setSoundSensitivity(float input);
    float getSoundSensitivity();

    // The key names, each equal to its own field name.
    std::string timesPlayedString = "timesPlayedString";
    std::string pistolSelectIndex = "pistolSelectIndex";
    std::string heavySelectIndex = "heavySelectIndex";
    std::string exHeavySelectIndex = "exHeavySelectIndex";
    std::string totalCoins = "totalCoins";
    std::string totalGolds = "totalGolds";
    std::string totalHealth = "totalHealth";
    std::string totalDeaths = "totalDeaths";
    std::string totalScore = "totalScore";
    std::string totalPlatinum = "totalPlatinum";
    std::string totalLevel = "totalLevel";
    std::string slidevalue = "slidevalue";
    std::string bomb = "bomb";
    std::string ModeSelection = "ModeSelection";
    std::string totalkills = "totalkills";
    std::string headshots = "headshots";
    std::string TouchSensitivity = "TouchSensitivity";
    std::string GyroSensitivity = "GyroSensitivity";
    std::string MusicSensitivity = "MusicSensitivity";
    std::string SoundSensitivity = "SoundSensitivity";

    // What a fresh profile starts with.
    static constexpr int kStartCoins = 200;
    static constexpr int kStartGrenades = 2;
    static constexpr int kStartMedkits = 3;
    static constexpr float kStartTouchSensitivity = 3.5f;

    static void bind(Binder<playerPreferenceManagerScript>& b);

private:
    void add(const std::string& key, int a);
    int read(const std::string& key) const;
};

}  // namespace game
