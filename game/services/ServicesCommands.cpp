/*
 * Registers the console commands that inspect and drive ads, remote settings, the connectivity
 * check and recent analytics events. Each handler looks up its scene singleton when the command
 * runs, acts on it, then prints its state as one or more text lines. A missing singleton is
 * reported through io.error where the command needs it, while arguments that fit no known form
 * return false.
 */
#include <variant>

#include "engine/app/Console.h"
#include "engine/net/HttpClient.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LoadServerData.h"
#include "game/services/LocalAdProvider.h"
#include "game/services/NoInternetScript.h"

namespace gh {

namespace {
using eng::Console;

// Rewards paid to ads asked for from the console.
int consoleRewards = 0;

// Builds the line even with no ads manager in the scene: the cast of a null pointer gives null,
// and the flags read 0. "showing" is also 0 when the active provider is not a LocalAdProvider.
std::string adsStatus() {
    AdsManager* m = AdsManager::Instance.get();
    const auto* local = m ? dynamic_cast<const LocalAdProvider*>(m->manager()) : nullptr;
    return std::string("ads mode ") + LocalAdProvider::modeName(LocalAdProvider::mode) + " init " +
           (m && m->isInitAds ? "1" : "0") + " showing " +
           (local && local->isShowing() ? "1" : "0") + " consent " +
           (AdsManager::isConsentObtained ? "1" : "0") + " rewards " +
           std::to_string(consoleRewards);
}

bool ads(const Console::Args& a, Console::Io& io) {
    using Mode = LocalAdProvider::Mode;
    // The mode words only set the static mode, so they work without an AdsManager; "show" and
    // "consent" need one.
    if (a.size() == 1) {
        if (a[0] == "ready")
            LocalAdProvider::mode = Mode::ready;
        else if (a[0] == "unready")
            LocalAdProvider::mode = Mode::unready;
        else if (a[0] == "fail")
            LocalAdProvider::mode = Mode::fail;
        else if (a[0] == "close-early")
            LocalAdProvider::mode = Mode::closeEarly;
        else if (a[0] == "show" || a[0] == "consent") {
            AdsManager* m = AdsManager::Instance.get();
            if (!m) return io.error("no advertising manager in this scene");
            // The reward callback may run after this command has printed its status, so a later
            // plain "ads" shows the final count.
            if (a[0] == "show")
                m->showReward_Coins([] { ++consoleRewards; });
            else
                m->OnPressedConsennt();
        } else
            return false;
    } else if (!a.empty())
        return false;
    io.print(adsStatus());
    return true;
}

bool remote(const Console::Args& a, Console::Io& io) {
    // Settings are required even for "load", because serverDataName is passed to the loader along
    // with the address.
    GameSettings* s = GameSettings::Instance.get();
    if (!s) return io.error("no game settings in this scene");
    if (a.size() == 2 && a[0] == "load") {
        LoadServerData* l = LoadServerData::Instance.get();
        if (!l) return io.error("no remote settings loader in this scene");
        if (!eng::HttpClient::isFetchable(a[1])) return io.error("only http or https addresses");
        l->LoadData(a[1], s->serverDataName);
    } else if (!a.empty())
        return false;
    const LoadServerData* l = LoadServerData::Instance.get();
    io.print("remote loading " + std::string(l && l->isLoading() ? "1" : "0") + " interval " +
             std::to_string(s->intervalInterstitital) + " firstAdTime " +
             std::to_string(s->firstAdTime));
    io.print("remote crossAdLink " + s->crossAdLink + " crossAdImageLink " + s->crossAdImageLink);
    io.print("remote crossAdLinkInv " + s->crossAdLinkInv + " crossAdImageLinkInv " +
             s->crossAdImageLinkInv);
    return true;
}

bool net(const Console::Args& a, Console::Io& io) {
    NoInternetScript* n = NoInternetScript::Instance.get();
    if (!n) return io.error("no connectivity checker in this scene");
    // Both actions keep the component's own limits: a second "probe" starts no second loop, and
    // "show" does nothing while connected or during the pause. When "show" does open the message,
    // the line below reports mayShow 0.
    if (a.size() == 1 && a[0] == "probe")
        n->startProbe();
    else if (a.size() == 1 && a[0] == "show")
        n->show();
    else if (!a.empty())
        return false;
    io.print(std::string("net connect ") + (n->isConnect ? "1" : "0") + " mayShow " +
             (n->mayShow ? "1" : "0") + " probing " + (n->isProbing() ? "1" : "0"));
    return true;
}
}  // namespace

void registerServicesCommands() {
    Console& c = Console::instance();
    c.add("ads", "ads [ready|unready|fail|close-early|show|consent]", ads);
    c.add("remote", "remote [load URL]", remote);
    c.add("net", "net [probe|show]", net);
    c.add("analytics", "analytics (the last 20 events sent)",
          [](const Console::Args& a, Console::Io& io) {
              if (!a.empty()) return false;
              // An int value prints as name = 5 and a string as name = "x"; an event holding
              // neither prints its name alone. The closing line gives the number of events listed.
              for (const auto& e : AnalyticsManager::recent()) {
                  std::string line = "event " + e.name;
                  if (const int* i = std::get_if<int>(&e.value))
                      line += " " + e.param + " = " + std::to_string(*i);
                  else if (const std::string* s = std::get_if<std::string>(&e.value))
                      line += " " + e.param + " = \"" + *s + "\"";
                  io.print(line);
              }
              io.print("analytics " + std::to_string(AnalyticsManager::recent().size()));
              return true;
          });
}

}  // namespace gh
