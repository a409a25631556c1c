#pragma once

#include <functional>

#include "engine/content/Callback.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

// Runs its click callbacks (scene-bound calls, then run-time listeners) when clicked while
// interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    CallbackList onClick;

    void onPointerClick(PointerEventData& e) override;
    // A click from code or the console, under the same conditions as a finger's.
    void press();

    // Told of every click that runs its callbacks, before them (a game's default click sound),
    // unless the button answers with its own feedback.
    static inline std::function<void(Button&)> clickObserver;
    bool observed = true;
};

}  // namespace eng
