/*
 * Drives the settings menu from opening to removal. On start it picks the control tab, plays the
 * opening animation and copies the current values of SoundManager and GameSettings into the
 * sliders, mute icons and language marks. Language presses, look sensitivity and opacity then go
 * straight to GameSettings, so there is no cancel step; closing saves the control preferences and
 * destroys the object. Object references are checked before use, so a layout may leave some empty.
 */
#include "game/menus/MenoConfig.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

namespace {
constexpr float kHideSeconds = 0.6f;

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}

void setSlider(const eng::Ref<eng::GameObject>& r, float v) {
    // Moves the handle without the change event; otherwise filling in the menu would report each
    // value as if the player had moved the slider.
    if (eng::GameObject* go = r.get())
        if (auto* s = go->getComponent<eng::Slider>()) s->setValueWithoutNotify(v);
}

void setAlpha(const eng::Ref<eng::GameObject>& r, float a) {
    eng::GameObject* go = r.get();
    if (!go) return;
    for (auto* img : go->getComponents<eng::Image>()) {
        eng::Color c = img->color;
        c.a = a;
        img->setColor(c);
    }
}
}  // namespace

void MenoConfig::start() {
    pressedConfigPanel();
    show();
}

void MenoConfig::show() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
    init();
    isShow = true;
}

void MenoConfig::init() {
    refreshSoundIndicators();
    setSlider(musicSliderGO, SoundManager::GetMusicVolume());
    setSlider(soundSliderGO, SoundManager::GetSoundVolume());
    GameSettings* s = GameSettings::Instance.get();
    if (s) {
        setSlider(sensitivitySliderGO, s->sensitivityControl);
        setSlider(transparenceSliderGO, s->alphaHud);
    }
    refreshLangIndicators();
    // Besides storing the same value again, this tints the preview images, which setting the
    // slider without its event did not do.
    if (s) setAlphaHud(s->alphaHud);
}

void MenoConfig::refreshSoundIndicators() {
    const bool soundOff = SoundManager::isSoundMuted();
    const bool musicOff = SoundManager::GetMusicMuted();
    setActive(sOnGO, !soundOff);
    setActive(sOffGO, soundOff);
    setActive(mOnGO, !musicOff);
    setActive(mOffGO, musicOff);
}

void MenoConfig::refreshLangIndicators() {
    // All marks go off first, so just the current language's are lit. Both lists are indexed by
    // language number, and an index past a list's end lights nothing in it.
    for (auto& r : langIndicators) setActive(r, false);
    for (auto& r : langImgsGO) setActive(r, false);
    const int lang = GameSettings::Instance ? GameSettings::Instance->getCurrLang() : 1;
    if (lang >= 0 && lang < static_cast<int>(langIndicators.size()))
        setActive(langIndicators[static_cast<std::size_t>(lang)], true);
    if (lang >= 0 && lang < static_cast<int>(langImgsGO.size()))
        setActive(langImgsGO[static_cast<std::size_t>(lang)], true);
}

void MenoConfig::selectTab(int tab) {
    tab_ = tab;
    const eng::Ref<eng::GameObject>* panels[] = {&langPanelGo, &soundPanelGo, &controlPanelGo};
    const eng::Ref<eng::GameObject>* backs[] = {&backLangGO, &backSoundGO, &backControlGO};
    const eng::Ref<eng::GameObject>* actives[] = {&backLangActiveGO, &backSoundActiveGO,
                                                  &backControlActiveGO};
    // Exactly one tab is open: for tab 1, panel 1 and its active back go on and its plain back
    // goes off, while tabs 0 and 2 get the reverse.
    for (int i = 0; i < 3; ++i) {
        setActive(*panels[i], i == tab);
        setActive(*actives[i], i == tab);
        setActive(*backs[i], i != tab);
    }
}

void MenoConfig::pressedLangPanel() {
    selectTab(0);
}

void MenoConfig::pressedSoundPanel() {
    selectTab(1);
}

void MenoConfig::pressedConfigPanel() {
    selectTab(2);
}

void MenoConfig::btnLangPressed(int ind) {
    // Languages run from 0 to 6; anything else is dropped before it reaches the settings.
    if (ind < 0 || ind >= 7) return;
    if (GameSettings* s = GameSettings::Instance.get()) s->setLang(ind);
    refreshLangIndicators();
}

void MenoConfig::pressedCloze() {
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get())
        ui->hideConfigMenu();
    else
        hide();
}

void MenoConfig::hide() {
    if (closing_) return;
    closing_ = true;
    if (GameSettings* s = GameSettings::Instance.get()) s->saveControlPreferences();
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
    isShow = false;
    // The object outlives this call by 0.6 seconds, which leaves time for the closing animation
    // set off by intPar 2; closing_ keeps a second press in that time from saving and scheduling
    // again.
    eng::destroy(&gameObject(), kHideSeconds);
}

void MenoConfig::setSensitivityControl(float sens) {
    if (GameSettings* s = GameSettings::Instance.get()) s->setSensitivityControl(sens);
}

void MenoConfig::setAlphaHud(float hud) {
    if (GameSettings* s = GameSettings::Instance.get()) s->setAlphaHud(hud);
    setAlpha(hintImageHudGO, hud);
    setAlpha(inHandHudGO, hud);
    setAlpha(stickBackHugGo, hud);
    setAlpha(stickHandleHugGo, hud);
}

eng::Sequence MenoConfig::refreshMutedAtEndOfFrame() {
    // Waits for the frame's other handlers, so the icons show the mute state after a toggle made
    // in this same frame, whichever handler ran first.
    co_await eng::endOfFrame();
    refreshSoundIndicators();
}

void MenoConfig::changeMuted() {
    startSequence(refreshMutedAtEndOfFrame());
}

}  // namespace gh
