#include "game/ui/TextChangeLanguageListener.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

namespace {
std::string withIndentedBreaks(std::string s) {
    for (std::size_t p = 0; (p = s.find('&', p)) != std::string::npos; p += 2)
        s.replace(p, 1, "\n\t");
    return s;
}
}  // namespace

// Listening starts with the first frame (a template made on its own, before any managers,
// has nobody to listen to yet) and follows every later enable.
void TextChangeLanguageListener::onEnable() {
    if (started()) listen();
}

void TextChangeLanguageListener::listen() {
    if (listening_) return;
    EventManager::StartListening(
        MyEventsNames::LANGUAGE_CHANGED,
        EventListener::bind<&TextChangeLanguageListener::onLanguageChanged>(this));
    listening_ = true;
}

void TextChangeLanguageListener::onDisable() {
    if (!listening_) return;
    EventManager::StopListening(
        MyEventsNames::LANGUAGE_CHANGED,
        EventListener::bind<&TextChangeLanguageListener::onLanguageChanged>(this));
    listening_ = false;
}

void TextChangeLanguageListener::start() {
    listen();
    setText();
}

void TextChangeLanguageListener::setText() {
    eng::GameObject* go = targetGO.get() ? targetGO.get() : &gameObject();
    auto* text = go->getComponent<eng::Text>();
    if (!text) {
        eng::log::info("TextChangeLanguageListener: no text on {}", go->name);
        return;
    }
    text->setText(withIndentedBreaks(GeneralUIManager::uiTextOf(textInd)));
}

}  // namespace gh
