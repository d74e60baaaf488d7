#pragma once
// The gun shop of the main menu: the ten guns one at a time, paging and direct picks, buying the
// locked ones for coins, and the chosen gun in "GunIndex" for the next level.
#include <array>
#include <string>
#include <vector>

#include "game/platform/audio.h"
#include "game/platform/engine.h"
#include "game/platform/ui.h"

namespace game {

class GunSelection : public Behaviour {
public:
    // The shop activated last.
    static inline Ref<GunSelection> instance;

    static constexpr int kGuns = 10;
    // Coins per gun number; gun 0 is always owned and has no price.
    static constexpr std::array<int, kGuns> kPrices{0, 1000, 3000, 5000, 10000, 15000, 20000, 25000, 35000, 50000};
    static constexpr float kHideDelay = 1.0f;

    std::vector<Ref<GameObject>> vehicles;
    std::vector<Ref<GameObject>> robotPowers;
    Ref<GameObject> vlockImages;
    Ref<GameObject> unlockBtns;
    Ref<GameObject> NextBtn;
    // Element k - 1 is the label of gun k.
    std::vector<Ref<GameObject>> UnlockLable;
    Ref<GameObject> unlockDialogue;
    Ref<GameObject> NoUnlockLevelDialogue;
    std::vector<Ref<Text>> Coin;
    int vIndex = 0;
    int totalGOld = 0;
    const AudioClip* ClickSound = nullptr;
    std::vector<const AudioClip*> gunsounds;

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    // "left", "right", "unlock", "yes" or "no"; any other name does nothing.
    void ButtonClick(std::string btnName);
    void GunClickEvent(int gun);
    void UpdateCoins();
    void DecreaseCoin();
    void UnlockLevelCheck();
    void UnLockVehicles();
    void UnlockedVehicles();
    void RobotPowers();
    void HideVehicles();
    void Waitt();

    // Gun 0 always; gun k when its ownership key reads non-zero.
    static bool isOwned(int k);

    static void bind(Binder<GunSelection>& b);

private:
    // Lock picture, unlock button and Next for the gun on display.
    void showLockState();
    void page(int step);
    void click() const { playOwnOneShot(*this, ClickSound); }
};

}  // namespace game
