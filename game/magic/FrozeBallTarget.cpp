/*
 * Turns a contact with an object tagged "magicFroze" into one change of a shared game state, with
 * a log line and a sound. A missing state table or a bad index is logged and changes nothing.
 */
#include "game/magic/FrozeBallTarget.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "game/core/GameStates.h"
#include "game/sound/SoundManager.h"

namespace gh {

void FrozeBallTarget::onCollisionEnter(const eng::Collision& c) {
    const eng::GameObject* other = c.gameObject;
    if (!other || !other->compareTag("magicFroze")) return;
    GameStates* st = GameStates::Instance.get();
    if (!st || !st->hasTable() || !st->isValidIndex(actionID)) {
        eng::log::error("FrozeBallTarget on '{}': no state {} to break", gameObject().name,
                        actionID);
        return;
    }
    // A further contact once the state equals brokenValue ends here, so the state is not written
    // and the sound not played again.
    if (st->getSettledGameStateValue(actionID) == brokenValue) return;
    eng::log::info("FrozeBallTarget {} broken", gameObject().name);
    st->setGameStateValue(actionID, brokenValue, true, true);
    SoundManager::PlaySound(sound);
}

}  // namespace gh
