/*
 * Fills the final panel when it is switched on: copies the two death counts from the GameManager,
 * shows them, and picks the result picture and the sound. Deaths after that moment do not change
 * the panel unless ShowResult runs again.
 */
#include "game/play/tdm_final_score.h"

#include <string>

#include "game/play/game_manager.h"
#include "game/play/scene_refs.h"

namespace game {

void TDMFinalScore::ShowResult() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // A side's score is the other side's deaths: 7 enemy deaths are 7 points for the friends.
    friendkilled = gm->TDMEnemyDeathCount;
    enemykilled = gm->TDMFriendDeathCount;
    setText(enemyscore, blankThen(enemykilled));
    setText(friendscore, blankThen(friendkilled));
    const bool lost = enemykilled > friendkilled;
    // At 5 to 5 lost is false, so a draw shows its own picture but keeps the level-complete sound.
    setActive(enemykilled == friendkilled ? Draw : lost ? Loser : victory, true);
    // The panel came up with the level-complete sound; a defeat gets only the failed one.
    setActive(gm->levelcompletesound, !lost);
    setActive(lost ? gm->levelfailedsound : gm->levelcompletesound, true);
}

void TDMFinalScore::bind(Binder<TDMFinalScore>& b) {
    using F = TDMFinalScore;
    b.field("victory", &F::victory).required = true;
    b.field("Loser", &F::Loser).required = true;
    b.field("Draw", &F::Draw).required = true;
    b.field("friendscore", &F::friendscore).required = true;
    b.field("enemyscore", &F::enemyscore).required = true;
    b.field("enemykilled", &F::enemykilled);
    b.field("friendkilled", &F::friendkilled);
    b.method("ShowResult", &F::ShowResult);
}

}  // namespace game
