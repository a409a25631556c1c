#include "game/sound/UIButtonClicks.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/sound/SoundManager.h"
#include "game/sound/UIButtonSound.h"

namespace gh {

void UIButtonClicks::awake() {
    if (eng::Button::clickObserver) return;  // the first copy serves
    installed_ = true;
    eng::Ref<UIButtonClicks> self(this);
    eng::Button::clickObserver = [self](eng::Button& b) {
        const UIButtonClicks* c = self.get();
        if (!c || b.getComponent<UIButtonSound>()) return;
        // Not pausable: menus are pressed while the game is paused.
        SoundManager::PlaySoundUI(c->soundInd);
    };
}

void UIButtonClicks::onDestroy() {
    if (installed_) eng::Button::clickObserver = nullptr;
}

}  // namespace gh
