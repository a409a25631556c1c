/*
 * Keeps a banner in step with the game settings: a load picks a picture address and a link by
 * place, downloads the picture and shows it once a texture arrives. start() subscribes, disables
 * the image and loads at once; SERVER_DATA_LOADED runs the same load again, so settings that
 * arrive later replace the first ones. request_ holds the download in flight, which is cancelled
 * before a new one starts or when the component is destroyed.
 */
#include "game/services/CrossAdScript.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/MyEventsNames.h"

namespace gh {

void CrossAdScript::start() {
    listen(true);
    if (eng::Image* i = im.get()) i->setEnabled(false);
    load();
}

void CrossAdScript::onEnable() {
    // Before start() has run this does nothing, because start() subscribes by itself.
    if (started()) listen(true);
}

void CrossAdScript::onDisable() {
    listen(false);
}

void CrossAdScript::onDestroy() {
    if (request_) eng::HttpClient::cancel(request_);
    request_ = 0;
}

void CrossAdScript::listen(bool on) {
    // start() and the enable calls may ask for the same state twice; this keeps a single
    // subscription.
    if (on == listening_) return;
    listening_ = on;
    auto l = EventListener::bind<&CrossAdScript::serverDataLoaded>(this);
    if (on)
        EventManager::StartListening(MyEventsNames::SERVER_DATA_LOADED, l);
    else
        EventManager::StopListening(MyEventsNames::SERVER_DATA_LOADED, l);
}

void CrossAdScript::serverDataLoaded(const std::string&, bool) {
    load();
}

void CrossAdScript::load() {
    const GameSettings* s = GameSettings::Instance.get();
    if (!s) return;
    const bool menu = place == crossBanerPlace::mainMenu;
    crossSAdImageLink = menu ? s->crossAdImageLink : s->crossAdImageLinkInv;
    crossSAdLink = menu ? s->crossAdLink : s->crossAdLinkInv;
    if (crossSAdImageLink.empty() && crossSAdLink.empty()) return;
    if (request_) eng::HttpClient::cancel(request_);
    // The callback holds a Ref, not a bare pointer, and checks it before use, as the answer may
    // outlive the component.
    eng::Ref<CrossAdScript> self(this);
    request_ = eng::HttpClient::getImage(crossSAdImageLink, timeoutSeconds,
                                         [self](const eng::HttpImageResult& r) {
                                             if (CrossAdScript* c = self.get()) c->onPicture(r);
                                         });
}

void CrossAdScript::onPicture(const eng::HttpImageResult& r) {
    // Cleared on success and failure alike, so isDownloading() turns false and a later load() has
    // no finished request to cancel.
    request_ = 0;
    if (!r.ok || !r.texture) {
        eng::log::info(r.ok ? std::string("the banner picture has no texture") : r.error);
        return;
    }
    eng::Image* i = im.get();
    if (!i) return;
    i->setSprite(eng::Sprite::fromTexture(r.texture, "crossAd"));
    i->setEnabled(true);
    isLoadedIm = true;
}

void CrossAdScript::pressedIm() {
    if (!isLoadedIm) return;
    // Only web addresses leave the game; a link from the file is outside input.
    if (!eng::Platform::openURL(crossSAdLink)) eng::log::warn("cannot open " + crossSAdLink);
}

}  // namespace gh
