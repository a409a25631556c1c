#pragma once

#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueCallbacks.h"

namespace eng {

// An on/off control: a click flips `isOn`; `graphic` (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn = true;
    Ref<Graphic> graphic;
    ValueCallbacks<bool> onValueChanged;

    void start() override;
    void onPointerClick(PointerEventData& e) override;
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

  private:
    void showMark();
};

}  // namespace eng
