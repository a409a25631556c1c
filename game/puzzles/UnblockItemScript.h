/*
 * Ties a block's picture to its place in the game's block list, so that pointer events arrive
 * there with the right index.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace gh {

class UnblockMiniGameScript;

// On a block's picture: hands the finger's down, drag and up to the game.
class UnblockItemScript : public eng::Component,
                          public eng::IPointerDownHandler,
                          public eng::IDragHandler,
                          public eng::IPointerUpHandler {
  public:
    // Index into the game's `items`; set by init() and passed along on pointer down.
    int itemInd = 0;
    eng::Ref<UnblockMiniGameScript> gameScript;

    // Pointer events alone drive this component, so it declines per-frame calls.
    bool wantsFrameCalls() const override { return false; }
    void init(int _itemInd, UnblockMiniGameScript* _gameScript);
    void onPointerDown(eng::PointerEventData& e) override;
    void onDrag(eng::PointerEventData& e) override;
    void onPointerUp(eng::PointerEventData& e) override;
};

}  // namespace gh
