#pragma once

#include "game/creatures/GuardianHitMagicCollider.h"
#include "game/creatures/MnogolikZone0Script.h"

namespace gh {

// The zone 0 guardian's body collider.
class MnogolikZone0HitMagicColliderScript : public GuardianHitMagicCollider<MnogolikZone0Script> {};

}  // namespace gh
