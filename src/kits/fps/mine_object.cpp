/*
 * Sets off a blast when a player or fighter enters the trigger or damage arrives. Both ways lead
 * to Detonate(), which acts only while armed and not yet detonated, then switches the object off.
 */
#include "kits/fps/mine_object.h"

#include "kits/fps/blast.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"

namespace sf {

void MineObject::onTriggerEnter(GameObject& other) {
    if (other.getComponentInParent<FpsPlayer>() || other.getComponentInParent<CharacterDamageReceiver>()) Detonate();
}

void MineObject::ApplyDamage(float) { Detonate(); }

void MineObject::Detonate() {
    if (!armed || detonated) return;
    // Set before the blast, so damage that comes back to this mine stops at the check above.
    detonated = true;
    Blast b = blastAt(gameObject(), radius, explosionDamage, blastForce, blastMask);
    Ref<MineObject> self(this);
    detonate(b);
    if (!self) return;
    anyDetonated.notify(*this);
    // A listener may have destroyed the mine, hence the second test.
    if (self) gameObject().setActive(false);
}

void MineObject::bind(Binder<MineObject>& b) {
    b.field("armed", &MineObject::armed);
    b.field("detonated", &MineObject::detonated);
    b.field("explosionDamage", &MineObject::explosionDamage);
    b.field("radius", &MineObject::radius);
    b.field("blastForce", &MineObject::blastForce);
    b.field("blastMask", &MineObject::blastMask);
    b.method("ApplyDamage", &MineObject::ApplyDamage);
    b.method("Detonate", &MineObject::Detonate);
}

}  // namespace sf
