#pragma once

#include "game/creatures/GuardianHitMagicCollider.h"
#include "game/creatures/MouseZone1Script.h"

namespace gh {

// The rat's body collider.
class MouseZone1HitMagicColliderScript : public GuardianHitMagicCollider<MouseZone1Script> {};

}  // namespace gh
