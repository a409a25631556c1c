#pragma once

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Camera;
class Text;
}  // namespace eng

namespace gh {

// The hint panel: a second camera looks at the place of the current action, frame by frame,
// with its markers, the item to use, the magic badges and a text.
class showHintPanelScript : public eng::Component {
  public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Text> textHint;
    eng::Ref<eng::GameObject> btnLeftGO, imLeftGO, btnRightGO, imRightGO;
    eng::Ref<eng::GameObject> maskaBadgeGO, mantiyaBadgeGO, frozeBadgeGO, mouseBadgeGO;
    eng::Ref<eng::GameObject> panelContainerGO, itemContainerGO;
    // The hint camera, made in the play scene's world when the panel wakes.
    eng::TemplateRef hintCameraPrefab{"hints/HintCamera"};

    int frameCount = 0;
    int frameIndex = 0;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    void showHint(float delay);
    void hide();
    void pressedLeft();
    void pressedRight();
    void pressedCloze();

    eng::GameObject* markerContainer() const { return markers_.get(); }
    eng::GameObject* itemModel() const { return item_.get(); }
    eng::GameObject* shownPanel() const { return panel_.get(); }
    eng::Camera* hintCamera() const { return camera_.get(); }

  private:
    eng::Sequence openCamera(float delay);
    eng::Sequence closeCamera();
    void showHintFrame();
    void clearItemAndPanel();
    void clearMarkers();
    eng::Ref<eng::GameObject> rig_, markers_, item_, panel_;
    eng::Ref<eng::Camera> camera_;
    eng::SequenceHandle opening_, closing_;
};

}  // namespace gh
