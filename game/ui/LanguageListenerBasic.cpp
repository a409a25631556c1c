#include "game/ui/LanguageListenerBasic.h"

#include "engine/content/SceneLoader.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/MyEventsNames.h"

namespace gh {

// Listening starts with the first frame (a template made on its own, before any managers,
// has nobody to listen to yet) and follows every later enable.
void LanguageListenerBasic::onEnable() {
    if (started()) listen();
}

void LanguageListenerBasic::listen() {
    if (listening_) return;
    EventManager::StartListening(
        MyEventsNames::LANGUAGE_CHANGED,
        EventListener::bind<&LanguageListenerBasic::onLanguageChanged>(this));
    listening_ = true;
}

void LanguageListenerBasic::onDisable() {
    if (!listening_) return;
    EventManager::StopListening(
        MyEventsNames::LANGUAGE_CHANGED,
        EventListener::bind<&LanguageListenerBasic::onLanguageChanged>(this));
    listening_ = false;
}

void LanguageListenerBasic::start() {
    listen();
    showPicture();
}

void LanguageListenerBasic::showPicture() {
    const int lang = GameSettings::Instance ? GameSettings::Instance->getCurrLang()
                                            : static_cast<int>(GameSettings::languages::eng);
    eng::TemplateRef t{resourcesPath + std::to_string(lang)};
    eng::GameObject* parent = parentGO.get() ? parentGO.get() : &gameObject();
    eng::GameObject* made = eng::instantiate(t, &parent->transform());
    if (!made) return;  // the old picture stays rather than none
    if (eng::GameObject* old = currGO.get()) eng::destroy(old);
    currGO = made;
}

}  // namespace gh
