#include "game/armoury/gun_selection.h"

#include "game/profile/player_preference_manager_script.h"
#include "game/profile/saved_keys.h"

namespace game {

namespace {
playerPreferenceManagerScript& profile() { return playerPreferenceManagerScript::get(); }
bool isGunNumber(int k) { return k >= 0 && k < GunSelection::kGuns; }
// An index outside the list is ignored, so lists shorter than the gun count are allowed.
void showElement(const std::vector<Ref<GameObject>>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) setActive(list[index], true);
}
}  // namespace

bool GunSelection::isOwned(int k) { return k == 0 || store().getInt(savedKey::gunOwnedKey(k)) != 0; }

void GunSelection::awake() { instance = this; }

void GunSelection::start() {
    setActive(NextBtn, true);
    UpdateCoins();
    // Each start marks gun 1 as owned and sets the saved choice back to gun 0.
    store().setInt(savedKey::gunOwnedKey(1), 1);
    store().setInt(savedKey::GunIndex, 0);
    RobotPowers();
    // When the delay ends Waitt hides every model, and the next fixed step brings back only the
    // one at vIndex.
    invoke("Waitt", kHideDelay);
}

// The one place that shows a gun model. It repeats every fixed step, so code that changes vIndex
// only has to hide the old model.
void GunSelection::fixedUpdate() {
    showElement(vehicles, vIndex);
    if (vIndex == 0) {
        // Gun 0 is always owned, so its lock picture, unlock button and both dialogues are kept
        // closed.
        UnLockVehicles();
        setAllActive(UnlockLable, false);
        return;
    }
    setAllActive(UnlockLable, false);
    // Gun 0 has no label, so the list is shifted by one: gun 3 uses element 2.
    if (store().getInt(savedKey::gunOwnedKey(vIndex)) != 1) showElement(UnlockLable, vIndex - 1);
}

void GunSelection::showLockState() {
    const bool owned = isOwned(vIndex);
    setActive(vlockImages, !owned);
    setActive(unlockBtns, !owned);
    setActive(NextBtn, owned);
}

void GunSelection::page(int step) {
    click();
    HideVehicles();
    // kGuns is added before the remainder because a negative number would give a negative
    // remainder: from gun 0 a step of -1 gives 9 % 10 = 9, and from gun 9 a step of +1 gives 20 %
    // 10 = 0.
    vIndex = (vIndex + step + kGuns) % kGuns;
    RobotPowers();
    showLockState();
    store().setInt(savedKey::GunIndex, vIndex);
}

void GunSelection::ButtonClick(std::string btnName) {
    if (btnName == "left") {
        page(-1);
    } else if (btnName == "right") {
        page(+1);
    } else if (btnName == "unlock") {
        click();
        UnlockLevelCheck();
    } else if (btnName == "yes") {
        click();
        setAllActive(UnlockLable, false);
        UnLockVehicles();
        // Ownership and payment both use vIndex, so it must still be the gun the dialogue was
        // opened for. The balance is not compared again here; UnlockLevelCheck does that before
        // the dialogue opens.
        UnlockedVehicles();
        DecreaseCoin();
        setActive(NextBtn, true);
        setActive(unlockDialogue, false);
    } else if (btnName == "no") {
        click();
        setActive(NoUnlockLevelDialogue, false);
        setActive(unlockDialogue, false);
    }
}

void GunSelection::GunClickEvent(int gun) {
    // Rejected before anything changes, so a wrong number leaves the display and the saved choice
    // as they were.
    if (!isGunNumber(gun)) return;
    playOwnOneShot(*this, gun < static_cast<int>(gunsounds.size()) ? gunsounds[gun] : nullptr);
    vIndex = gun;
    RobotPowers();
    showLockState();
    HideVehicles();
    store().setInt(savedKey::GunIndex, vIndex);
}

void GunSelection::UpdateCoins() {
    totalGOld = profile().GetTotalGolds();
    for (const Ref<Text>& t : Coin)
        if (t) t->text = blankThen(totalGOld);
}

void GunSelection::DecreaseCoin() {
    if (vIndex < 1 || vIndex >= kGuns) return;
    // SetTotalGolds takes a change, not a new total: buying gun 3 passes -5000. The texts are
    // refreshed afterwards so that they show the reduced balance.
    profile().SetTotalGolds(-kPrices[vIndex]);
    UpdateCoins();
}

void GunSelection::UnlockLevelCheck() {
    totalGOld = profile().GetTotalGolds();
    if (vIndex < 1 || vIndex >= kGuns) return;
    // An exact balance is enough: 3000 coins buy gun 2. The two dialogues get opposite states, so
    // one replaces the other.
    const bool affordable = totalGOld >= kPrices[vIndex];
    setActive(unlockDialogue, affordable);
    setActive(NoUnlockLevelDialogue, !affordable);
}

// Leaves the labels in UnlockLable alone; callers clear those themselves.
void GunSelection::UnLockVehicles() {
    for (const Ref<GameObject>* o : {&vlockImages, &unlockBtns, &NoUnlockLevelDialogue, &unlockDialogue})
        setActive(*o, false);
}

void GunSelection::UnlockedVehicles() {
    if (isGunNumber(vIndex)) store().setInt(savedKey::gunOwnedKey(vIndex), 1);
}

void GunSelection::RobotPowers() {
    setAllActive(robotPowers, false);
    showElement(robotPowers, vIndex);
}

void GunSelection::HideVehicles() { setAllActive(vehicles, false); }

void GunSelection::Waitt() { HideVehicles(); }

void GunSelection::bind(Binder<GunSelection>& b) {
    using G = GunSelection;
    // The shop indexes its lists by gun number: a short list is a content mistake, named at load.
    b.field("vehicles", &G::vehicles).minCount = kGuns;
    b.field("robotPowers", &G::robotPowers).minCount = kGuns;
    b.field("vlockImages", &G::vlockImages).required = true;
    b.field("unlockBtns", &G::unlockBtns).required = true;
    b.field("NextBtn", &G::NextBtn).required = true;
    b.field("UnlockLable", &G::UnlockLable).minCount = kGuns - 1;
    b.field("unlockDialogue", &G::unlockDialogue).required = true;
    b.field("NoUnlockLevelDialogue", &G::NoUnlockLevelDialogue).required = true;
    b.field("Coin", &G::Coin).required = true;
    b.field("vIndex", &G::vIndex);
    b.field("totalGOld", &G::totalGOld);
    b.field("ClickSound", &G::ClickSound);
    b.field("gunsounds", &G::gunsounds).minCount = kGuns;
    b.method("ButtonClick", &G::ButtonClick);
    b.method("GunClickEvent", &G::GunClickEvent);
    b.method("UpdateCoins", &G::UpdateCoins);
    b.method("DecreaseCoin", &G::DecreaseCoin);
    b.method("UnlockLevelCheck", &G::UnlockLevelCheck);
    b.method("UnLockVehicles", &G::UnLockVehicles);
    b.method("UnlockedVehicles", &G::UnlockedVehicles);
    b.method("RobotPowers", &G::RobotPowers);
    b.method("HideVehicles", &G::HideVehicles);
    b.method("Waitt", &G::Waitt);
}

}  // namespace game
