/*
 * Runs the closing half of a puzzle panel's life and keeps the list of living panels. Completion
 * fires the listeners, then asks for a timed close; the close either tells the in-game UI to take
 * the screen back or, for an energy panel, destroys the object. inHideState is true until that
 * hand-back and guards it from happening twice. Helpers shrink the layout to fit low screens and
 * convert an element's centre to the root's units.
 */
#include "game/puzzles/CanvasPanelBasic.h"

#include <algorithm>

#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
constexpr int kOpenCloseClick = 127;
}

void CanvasPanelBasic::awake() {
    std::erase_if(live_, [](const eng::Ref<CanvasPanelBasic>& r) { return !r.get(); });
    live_.emplace_back(this);
}

void CanvasPanelBasic::onDestroy() {
    std::erase_if(
        live_, [this](const eng::Ref<CanvasPanelBasic>& r) { return !r.get() || r.get() == this; });
}

CanvasPanelBasic* CanvasPanelBasic::openPanel() {
    // Walked backwards because awake appends, so the newest panel that is still shown and not
    // handed back wins.
    for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
        CanvasPanelBasic* p = it->get();
        if (p && p->inHideState && p->gameObject().activeInHierarchy() &&
            !p->gameObject().isDestroying())
            return p;
    }
    return nullptr;
}

std::string CanvasPanelBasic::typeName() const {
    // typeid on a polymorphic object yields the derived panel's type; a type without a registry
    // entry falls back to its demangled C++ name.
    return eng::TypeRegistry::instance().find(typeid(*this))
               ? eng::TypeRegistry::instance().find(typeid(*this))->name
               : eng::TypeRegistry::demangle(typeid(*this).name());
}

void CanvasPanelBasic::addCompleteListener(eng::Delegate<> listener) {
    CanvasGameCompleteDelegateFunc.push_back(std::move(listener));
}

void CanvasPanelBasic::removeCompleteListener(const eng::Delegate<>& listener) {
    auto& v = CanvasGameCompleteDelegateFunc;
    auto it = std::find(v.begin(), v.end(), listener);
    if (it != v.end()) v.erase(it);
}

void CanvasPanelBasic::callCompleteListeners() {
    // A listener may remove itself (its opener disabled) while the list runs.
    const auto listeners = CanvasGameCompleteDelegateFunc;
    for (const auto& l : listeners) l();
}

bool CanvasPanelBasic::completeMiniGame(float closeDelay, int successSound,
                                        ChekIsCompleteScript* indicator) {
    if (isCompleteMiniGame) return false;
    // Set before the listeners run, so a listener that completes the panel again gets false and
    // nothing fires twice.
    isCompleteMiniGame = true;
    if (indicator) indicator->setOpen();
    callCompleteListeners();
    if (successSound) SoundManager::PlaySound(successSound);
    clozePanel(closeDelay);
    return true;
}

// The first call starts a wait and a second call during it closes at once. After clozePanel(2), a
// clozePanel(0) one second later plays the click, stops the wait and hides the panel without the
// remaining second.
void CanvasPanelBasic::clozePanel(float delay) {
    if (delay == 0) SoundManager::PlaySound(kOpenCloseClick);
    if (isGetEnergyPanel) {
        startCloze2(delay);
        return;
    }
    if (clozeDelayCoroutine) {
        clozeDelayCoroutine.stop();
        clozeDelayCoroutine = {};
        startHide();
        return;
    }
    clozeDelayCoroutine = startSequence(clozeDelay(delay));
}

eng::Sequence CanvasPanelBasic::clozeDelay(float delay) {
    if (delay > 0)
        co_await eng::seconds(delay);
    else
        co_await eng::nextFrame();
    // Cleared before hiding, so a later clozePanel does not take this finished wait for a pending
    // one.
    clozeDelayCoroutine = {};
    startHide();
}

void CanvasPanelBasic::startHide() {
    if (!inHideState) return;
    inHideState = false;
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->onHideCanvasPanel();
}

// Follows the same two-call rule as clozePanel, but ends by destroying the object and never calls
// onHideCanvasPanel.
void CanvasPanelBasic::startCloze2(float delay) {
    if (cloze2Coroutine) {
        cloze2Coroutine.stop();
        cloze2Coroutine = {};
        inHideState = false;
        eng::destroy(&gameObject());
        return;
    }
    cloze2Coroutine = startSequence(cloze2(delay));
}

eng::Sequence CanvasPanelBasic::cloze2(float delay) {
    if (delay > 0)
        co_await eng::seconds(delay);
    else
        co_await eng::nextFrame();
    cloze2Coroutine = {};
    inHideState = false;
    eng::destroy(&gameObject());
}

void CanvasPanelBasic::fitToScreen() {
    // A panel laid out for the 1024 x 576 reference keeps a margin on wider, lower screens:
    // everything but the root's own dimming shrinks about the centre to fit.
    auto* root = getComponent<eng::RectTransform>();
    if (!root) return;
    root->layout();
    const eng::Vec2 screen = root->size();
    float need = 0;
    for (eng::Transform* c : gameObject().transform().children())
        if (const auto* rt = c->gameObject().getComponent<eng::RectTransform>())
            need = std::max(need, 2.0f * (std::abs(c->localPosition().y) + rt->size().y * 0.5f));
    if (need <= 0 || screen.y <= 0) return;
    // Needed height is twice the farthest vertical reach from the centre. A child at y 50 with
    // height 500 needs 2 * (50 + 250) = 600; on a screen 576 high k is 560 / 600, about 0.93. The
    // 16 units leave 8 at top and bottom, and k never exceeds 1, so panels are not enlarged.
    const float k = std::min(1.0f, (screen.y - 16.0f) / need);
    if (k >= 1.0f) return;
    for (eng::Transform* c : gameObject().transform().children()) {
        c->setLocalScale(c->localScale() * k);
        c->setLocalPosition(c->localPosition() * k);
    }
}

// Goes through world space, so nesting and scaling between the element and the root are accounted
// for. Null elements and those without a RectTransform give no point.
std::optional<eng::Vec2> CanvasPanelBasic::pointOf(const eng::GameObject* element) const {
    if (!element) return std::nullopt;
    const auto* root = getComponent<eng::RectTransform>();
    const auto* rt = element->getComponent<eng::RectTransform>();
    if (!root || !rt) return std::nullopt;
    const eng::Rect r = rt->rect();
    const eng::Vec3 world =
        element->transform().transformPoint(eng::Vec3(r.center().x, r.center().y, 0.0f));
    const eng::Vec3 local = gameObject().transform().inverseTransformPoint(world);
    return eng::Vec2(local.x, local.y);
}

}  // namespace gh
