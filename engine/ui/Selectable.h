#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {

class Graphic;

// Base of the controls: an interactable flag (also off when a parent canvas group says so)
// and a tint of the target graphic for the pressed and disabled looks. The pressed look shows
// while a finger that went down on the control is over it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // by default the graphic on the same object
    Transition transition = Transition::ColorTint;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    bool isInteractable() const;
    void setInteractable(bool on);
    bool isPressed() const;

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;

  protected:
    void refreshLook();

  private:
    std::vector<int> down_;    // fingers that went down on it
    std::vector<int> inside_;  // fingers over it
    bool shownInteractable_ = true;
    bool shownPressed_ = false;
};

}  // namespace eng
