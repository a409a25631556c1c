/*
 * Runs the hint view in phases: showHint resets it and starts openCamera, which waits, switches
 * the camera on and hands over to showHintFrame. The page buttons move frameIndex and redraw
 * through that same method, and pressedCloze starts closeCamera, which switches the camera off
 * after a delay. What is drawn comes from HintManager's current action, with frameIndex choosing
 * the entry. The opening_ and closing_ handles let a new request cancel a timer that is still
 * waiting.
 */
#include "game/ui/showHintPanelScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CurrentLanguage.h"
#include "game/ui/HintManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/TextDataSO.h"

namespace gh {

namespace {
constexpr float kFrameAfterCamera = 0.5f;
constexpr float kCameraAfterClose = 0.5f;
constexpr int kSoundPage = 10;

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}
// Also empties the reference, so a later call finds nothing to destroy.
void destroyRef(eng::Ref<eng::GameObject>& r) {
    if (eng::GameObject* go = r.get()) eng::destroy(go);
    r.reset();
}
}  // namespace

// The camera and the marker container are world objects of the play scene, so they go with it.
void showHintPanelScript::awake() {
    eng::World& w = eng::World::current();
    if (eng::GameObject* rig = eng::instantiate(hintCameraPrefab)) {
        rig_ = rig;
        camera_ = rig->getComponentInChildren<eng::Camera>(true);
    } else {
        eng::log::error("showHintPanelScript: no hint camera template {}", hintCameraPrefab.path);
    }
    markers_ = w.createGameObject("hintMarkers");
    if (HintManager* h = HintManager::Instance.get()) h->hintCamera = rig_;
}

void showHintPanelScript::start() {
    setActive(rig_, false);
}

void showHintPanelScript::onDestroy() {
    // Clears the manager's camera only while it is still this panel's rig, so one that has
    // replaced it stays.
    if (HintManager* h = HintManager::Instance.get(); h && h->hintCamera.get() == rig_.get())
        h->hintCamera.reset();
}

void showHintPanelScript::clearItemAndPanel() {
    destroyRef(item_);
    destroyRef(panel_);
}

// Destroys the children but keeps the container, which awake makes once and the frames share.
void showHintPanelScript::clearMarkers() {
    if (eng::GameObject* m = markers_.get())
        for (eng::Transform* c : m->transform().children()) eng::destroy(&c->gameObject());
}

void showHintPanelScript::showHint(float delay) {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
    // A close still waiting would otherwise switch the camera off and clear the item in the middle
    // of the new hint.
    closing_.stop();
    clearItemAndPanel();
    setActive(mantiyaBadgeGO, false);
    setActive(maskaBadgeGO, false);
    clearMarkers();
    const HintManager* h = HintManager::Instance.get();
    const HintDataListNew* action = h ? h->currActionData() : nullptr;
    // Without a current action both count and index are 0, so the page buttons return at once: 0
    // <= 0 and 0 >= -1.
    frameCount = action ? static_cast<int>(action->hintItemData.size()) : 0;
    frameIndex = 0;
    if (eng::Text* t = textHint.get()) t->setText("");
    opening_.stop();
    opening_ = startSequence(openCamera(delay));
}

eng::Sequence showHintPanelScript::openCamera(float delay) {
    co_await eng::seconds(delay);
    setActive(rig_, true);
    if (eng::Camera* c = camera_.get()) c->setEnabled(true);
    const HintManager* h = HintManager::Instance.get();
    const HintDataListNew* action = h ? h->currActionData() : nullptr;
    // The camera takes its place at the first entry now; item, text and markers follow
    // kFrameAfterCamera later from showHintFrame.
    if (action && !action->hintItemData.empty())
        if (eng::GameObject* r = rig_.get())
            r->transform().setPositionAndRotation(action->hintItemData[0].cameraPos,
                                                  action->hintItemData[0].cameraRot);
    co_await eng::seconds(kFrameAfterCamera);
    showHintFrame();
}

void showHintPanelScript::showHintFrame() {
    const HintManager* h = HintManager::Instance.get();
    const HintDataListNew* action = h ? h->currActionData() : nullptr;
    // The action is looked up afresh here, so the index is checked against its own list and not
    // against frameCount, which showHint took earlier.
    if (!action || frameIndex < 0 || frameIndex >= static_cast<int>(action->hintItemData.size()))
        return;
    const HintItemDataNew& f = action->hintItemData[static_cast<std::size_t>(frameIndex)];
    if (eng::GameObject* r = rig_.get())
        r->transform().setPositionAndRotation(f.cameraPos, f.cameraRot);
    // Both references are empty after this, so a frame without an item or panel shows none left
    // from the one before.
    clearItemAndPanel();
    // With 3 frames, index 0 offers right only, 1 both and 2 left only; a single frame offers
    // neither.
    const bool right = frameIndex < frameCount - 1;
    const bool left = frameIndex > 0;
    setActive(btnRightGO, right);
    setActive(imRightGO, right);
    setActive(btnLeftGO, left);
    setActive(imLeftGO, left);
    const std::string& s = GameSettings::getCurrSpaceName();
    // The item's frame shows only with an item in it: an empty box reads as something missing.
    if (eng::GameObject* cont = itemContainerGO.get())
        if (eng::Transform* frame = cont->transform().parent())
            frame->gameObject().setActive(f.needUseItem);
    if (f.needUseItem) {
        const eng::TemplateRef t{"InventoryItems/" + s + "/item" + std::to_string(f.itemToUse)};
        eng::GameObject* cont = itemContainerGO.get();
        if (eng::GameObject* item = eng::instantiate(t, cont ? &cont->transform() : nullptr)) {
            item->transform().setLocalPosition(eng::Vec3(0.0f));
            item_ = item;
        }
    }
    setActive(maskaBadgeGO, f.neewUseMaska);
    setActive(mantiyaBadgeGO, f.needUseMantiya);
    setActive(frozeBadgeGO, f.needUseFroze);
    setActive(mouseBadgeGO, f.needUseMouse);
    // Index 0 means no text; the empty string also removes the words of the previous frame.
    if (eng::Text* t = textHint.get())
        t->setText(f.textInd == 0 ? std::string()
                                  : TextDataSO::ui()->text(f.textInd, currentLanguage()));
    clearMarkers();
    eng::GameObject* m = markers_.get();
    for (const IndicatorItemNew& ind : f.indicatorItem) {
        eng::GameObject* go = eng::instantiate(eng::TemplateRef{"hints/" + ind.indicatorName},
                                               m ? &m->transform() : nullptr);
        // A marker that can't be made is skipped and the rest still appear.
        if (!go) continue;
        go->transform().setLocalPosition(ind.indicatorPos);
        go->transform().setRotation(ind.indicatprRot);
    }
    if (f.needShowCanavsPanel) {
        eng::GameObject* c = panelContainerGO.get();
        panel_ = eng::instantiate(eng::TemplateRef{"hints/" + s + "/" + f.canvasPanelName},
                                  c ? &c->transform() : nullptr);
    }
}

void showHintPanelScript::pressedLeft() {
    if (frameIndex <= 0) return;
    --frameIndex;
    showHintFrame();
    SoundManager::PlaySound(kSoundPage);
}

void showHintPanelScript::pressedRight() {
    if (frameIndex >= frameCount - 1) return;
    ++frameIndex;
    showHintFrame();
    SoundManager::PlaySound(kSoundPage);
}

void showHintPanelScript::pressedCloze() {
    if (closing_) return;
    // A pending opening would otherwise switch the camera on or fill the frame after the close.
    opening_.stop();
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->hideHintPanel();
    clearMarkers();
    closing_ = startSequence(closeCamera());
}

void showHintPanelScript::hide() {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
}

eng::Sequence showHintPanelScript::closeCamera() {
    co_await eng::seconds(kCameraAfterClose);
    if (eng::Camera* c = camera_.get()) c->setEnabled(false);
    setActive(rig_, false);
    // Item and panel stay until the camera is off, while the markers went at the press.
    clearItemAndPanel();
}

}  // namespace gh
