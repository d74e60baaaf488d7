#include "kits/fps/mine_object.h"

#include "kits/fps/blast.h"
#include "kits/fps/character_damage_receiver.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/gameplay_hooks_install.h"
#include "kits/fps/impact_effects.h"

namespace sf {

void MineObject::onTriggerEnter(GameObject& other) {
    if (other.getComponentInParent<FpsPlayer>() || other.getComponentInParent<CharacterDamageReceiver>()) Detonate();
}

void MineObject::ApplyDamage(float) { Detonate(); }

void MineObject::Detonate() {
    if (!armed || detonated) return;
    detonated = true;
    Blast b;
    b.centre = transform().position();
    b.radius = radius;
    b.damage = explosionDamage;
    b.force = blastForce;
    b.mask = static_cast<uint32_t>(blastMask);
    b.source = &gameObject();
    if (FpsPlayer* p = findPlayer())
        if (ImpactEffects* fx = p->impactEffects()) fx->explosionEffect(b.centre);
    Ref<MineObject> self(this);
    explode(b);
    if (!self) return;
    anyDetonated.notify(*this);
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
