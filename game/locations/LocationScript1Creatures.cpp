// The house's side of its creatures: the knights and the skeleton waking as the hero comes
// near, the bat, the chance sounds, the spider and the speaker, the dementors of the K24
// hearts and of the finale, and the faceless ones at the great portal.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/GameStates.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"
#include "game/locations/LocationScript1.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

static_assert(idx(S::kruglLestnica_K14) == 45 && idx(S::completeOgnemet_k7) == 139);
static_assert(idx(S::dementor4_K24) == 114 && idx(S::dementor7_K24) == 117);

// Animator values of the knights and the skeleton.
constexpr int ricarIdle = 1, ricarAlert = 2;
constexpr int skeletIdle = 1, skeletAlert = 2, skeletTakesCoins = 4;
// The spider's animator: it runs off when the speaker plays.
constexpr int paukFlees = 3;

void setPar(const eng::Ref<eng::GameObject>& go, int v) {
    eng::Animator* a = go ? go->getComponent<eng::Animator>() : nullptr;
    if (a) a->setInteger("intPar", v);
}

void setPar(const eng::Ref<eng::Animator>& a, int v) {
    if (eng::Animator* p = a.get()) p->setInteger("intPar", v);
}

void showGo(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

// One chance in `possible` to play one of the listed sounds, chosen evenly.
void chanceSound(float possible, const std::vector<int>& inds) {
    if (inds.empty() || eng::Random::value01() > possible) return;
    SoundManager::PlaySound(inds[eng::Random::index(inds.size())]);
}

eng::Sequence hideAfter(eng::Ref<eng::GameObject> go, float s) {
    co_await eng::seconds(s);
    showGo(go, false);
}

eng::Sequence spiderFlees(eng::Ref<eng::GameObject> pauk) {
    co_await eng::seconds(1.0f);
    setPar(pauk, paukFlees);
    if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg")) ui->showMonologMsg(51);
    SoundManager::PlaySound(102);
}

eng::Sequence speakerStops(LocationScript1* self) {
    co_await eng::seconds(30.0f);
    self->setState(idx(S::kolonka_K29), 4, true, true);
}

eng::Sequence bezlikBelFreed(eng::Ref<eng::Animator> bel) {
    co_await eng::seconds(3.0f);
    setPar(bel, 5);
}

}  // namespace

void LocationScript1::completeOgnemet_K7() {
    if (getState(idx(S::completeOgnemet_k7)) != 1) return;
    setState(idx(S::completeOgnemet_k7), 2, true, true);
    monolog(24);
}

void LocationScript1::enteRricar1Trigger() {
    if (getState(idx(S::ricar1State)) != 1) return;
    setPar(ricar1Go, ricarAlert);
    SoundManager::PlaySound(58);
}

void LocationScript1::exitRicar1Trigger() {
    setPar(ricar1Go, ricarIdle);
    if (getState(idx(S::ricar1State)) == 1) SoundManager::PlaySound(61);
}

void LocationScript1::odelyMeshokOnRicar1() {
    setPar(ricar1Go, ricarIdle);
    SoundManager::PlaySound(61);
}

void LocationScript1::enteRricar2Trigger() {
    if (getState(idx(S::monetsK0K23)) == 3) return;
    setPar(ricar2_K23GO, ricarAlert);
    setPar(skelet_K23GO, skeletAlert);
    SoundManager::PlaySound(96);
    SoundManager::PlaySound(58);
    showGo(loopSoundSkeletK23GO, true);
}

void LocationScript1::exitRicar2Trigger() {
    setPar(ricar2_K23GO, ricarIdle);
    setPar(skelet_K23GO, skeletIdle);
    showGo(loopSoundSkeletK23GO, false);
    if (getState(idx(S::monetsK0K23)) != 3) SoundManager::PlaySound(61);
}

void LocationScript1::monetsToSkelet() {
    setPar(ricar2_K23GO, ricarIdle);
    setPar(skelet_K23GO, skeletTakesCoins);
    showGo(loopSoundSkeletK23GO, false);
    SoundManager::PlaySound(61);
}

// Every entry starts its own hiding, so a second entry within 3 s shows the bat again.
void LocationScript1::enterBatTrigger() {
    SoundManager::PlaySound(112);
    showGo(batGo, true);
    startSequence(hideAfter(batGo, 3.0f));
}

void LocationScript1::enterSoundRik() {
    chanceSound(possibleSound, ricSoundsInds);
}

void LocationScript1::enterSoundGrom() {
    chanceSound(possibleSound, gromSoundsInds);
}

void LocationScript1::startSpiderFleesAndKolonkaStops() {
    startSequence(spiderFlees(paukGo));
    startSequence(speakerStops(this));
}

void LocationScript1::killedDementorFroze() {
    if (getState(idx(S::bezlik3AndDementors_K24)) != 2) return;
    for (int d = idx(S::dementor4_K24); d <= idx(S::dementor7_K24); ++d)
        if (getState(d) != 3) return;
    setState(idx(S::bezlik3AndDementors_K24), 3, true, true);
    for (S d : {S::devka18, S::devka19, S::devka20}) step(idx(d), 2, 3);
}

void LocationScript1::killdementorBezlikBel() {
    SoundManager::PlaySound(309);
    SoundManager::PlaySound(310);
    setState(idx(S::portal_K0), 4, true, true);
    showGo(dementorBezlikBelGO, false);
    showGo(dementorBezlikBelLedGO, true);
    setPar(BezlikBelAnimator, 2);
    if (SoundManager* sm = SoundManager::Instance()) sm->playMusicFinal();
    startSequence(bezlikBelFreed(BezlikBelAnimator));
}

// Yellow, blue, red and green, in the order of the four faceless ones, open the portal.
void LocationScript1::checkPortalState() {
    static constexpr int open[] = {5, 4, 3, 6};
    for (int i = 0; i < 4; ++i)
        if (getState(idx(S::bezlikFinish1) + i) != open[i]) return;
    setState(idx(S::portal_K0), 2, true, true);
}

// Each loop sounds while at least one faceless one stands in its pose.
void LocationScript1::playSoundBezlikKristActive() {
    ++bezlikStoitKristActiveCounter;
    showGo(loopSoundbezlikKristStoitActive, true);
}

void LocationScript1::playSoundBezlikKristNotActive() {
    ++bezlikStoitKristNotActiveCounter;
    showGo(loopSoundbezlikKristStoitNotActive, true);
}

void LocationScript1::stopSoundBezlikKristActive() {
    if (--bezlikStoitKristActiveCounter > 0) return;
    bezlikStoitKristActiveCounter = 0;
    showGo(loopSoundbezlikKristStoitActive, false);
}

void LocationScript1::stopSoundBezlikKristNotActive() {
    if (--bezlikStoitKristNotActiveCounter > 0) return;
    bezlikStoitKristNotActiveCounter = 0;
    showGo(loopSoundbezlikKristStoitNotActive, false);
}

}  // namespace gh
