#include "game/ui/ProgressIndicatorScript.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/IHintModel.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

// Listening starts with the first frame (before it the managers may not exist yet). By then the
// space's saved progress is loaded, so a continued game shows its percent at once; a label
// enabled again shows what it missed while it was off.
void ProgressIndicatorScript::start() {
    listen();
    refresh({}, false);
}

void ProgressIndicatorScript::onEnable() {
    if (!started()) return;
    listen();
    refresh({}, false);
}

void ProgressIndicatorScript::listen() {
    if (listening_) return;
    const auto l = EventListener::bind<&ProgressIndicatorScript::refresh>(this);
    EventManager::StartListening(MyEventsNames::PROGRESS_CHANGED, l);
    EventManager::StartListening(MyEventsNames::LANGUAGE_CHANGED, l);
    listening_ = true;
}

void ProgressIndicatorScript::onDisable() {
    if (!listening_) return;
    const auto l = EventListener::bind<&ProgressIndicatorScript::refresh>(this);
    EventManager::StopListening(MyEventsNames::PROGRESS_CHANGED, l);
    EventManager::StopListening(MyEventsNames::LANGUAGE_CHANGED, l);
    listening_ = false;
}

void ProgressIndicatorScript::refresh(const std::string&, bool) {
    eng::Text* t = percentText.get() ? percentText.get() : getComponent<eng::Text>();
    if (!t) return;
    // Without a hint system there is no progress to tell.
    IHintModel* hints = Seam<IHintModel>::get("getProgressInPercent");
    if (!hints) return;
    const auto percent = static_cast<long>(std::floor(hints->getProgressInPercent()));
    t->setText(fmt::format("{}: {}%", GeneralUIManager::uiTextOf(labelTextRow), percent));
}

}  // namespace gh
