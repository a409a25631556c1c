#include "game/interaction/transparentControlScript.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/MyEventsNames.h"

namespace gh {

namespace {
EventListener listenerOf(transparentControlScript* s) {
    return EventListener::bind<&transparentControlScript::transparentChanged>(s);
}

// A group of its own on each picture, so the HUD's show and hide fades multiply with it.
void setOpacity(eng::GameObject* go, float alpha) {
    if (!go) return;
    auto* g = go->getComponent<eng::CanvasGroup>();
    if (!g) g = go->addComponent<eng::CanvasGroup>();
    g->alpha = alpha;
}
}  // namespace

// Listening starts with the first frame (a template made on its own, before any managers,
// has nobody to listen to yet); the settings menu's changes then show at once.
void transparentControlScript::start() {
    EventManager::StartListening(MyEventsNames::GAMECONTROL_ALPHA_CHANGED, listenerOf(this));
    readAndApply();
}

void transparentControlScript::onEnable() {
    if (started()) start();
}

void transparentControlScript::onDisable() {
    EventManager::StopListening(MyEventsNames::GAMECONTROL_ALPHA_CHANGED, listenerOf(this));
}

void transparentControlScript::transparentChanged(const std::string&, bool) {
    readAndApply();
}

void transparentControlScript::readAndApply() {
    if (const GameSettings* s = GameSettings::Instance.get()) hud = s->getAlphaHud();
    for (const auto* r :
         {&sitHudGo, &upHudGo, &hintImageHudGo, &inHandHudGo, &stickBackHugGo, &stickHandleHugGo,
          &haveMaskaHudGo, &activeMaskaHudGo, &haveMantiyaHudGo, &activeMantiyaHudGo})
        setOpacity(r->get(), hud);
    if (eng::Text* t = TextHintText.get()) setOpacity(&t->gameObject(), hud);
    for (const auto& r : moreHudGos) setOpacity(r.get(), hud);
}

}  // namespace gh
