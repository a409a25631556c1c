/*
 * Forwards button presses of the timed panel to whatever callbacks have been installed, and shows
 * or hides a button object on request. It holds no state of any magic: a press only runs the
 * matching function, and MagicReloadForTimeMagic picks the setter to call by its own kind. Gaps
 * are tolerated both ways, since an empty callback or an unset object is skipped.
 */
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The timed panel's button set: a button per magic and an advert-refill button per magic.
class MagicReloadForTimeBtns : public eng::Component {
  public:
    using Cb = std::function<void()>;
    eng::Ref<eng::GameObject> frozeMagicBtnGO, mouseMagicBtnGO, maskaMagicBtnGO, mantiyaMagicBtnGO;
    eng::Ref<eng::GameObject> frozeBoostMagicBtnGO, mouseBoostMagicBtnGO, maskaBoostMagicBtnGO,
        mantiyaBoostMagicBtnGO;
    // Nothing in this class fills these, so the code that creates the buttons must assign them
    // before a press can have an effect.
    Cb onFroze, onMouse, onMaska, onMantiya, onBoostFroze, onBoostMouse, onBoostMaska,
        onBoostMantiya;

    bool wantsFrameCalls() const override { return false; }

    void pressedFrozeMagic() { call(onFroze); }
    void pressedMouseMagic() { call(onMouse); }
    void pressedMaskaMagic() { call(onMaska); }
    void pressedMantiyaMagic() { call(onMantiya); }
    void pressedBoostFrozeMagic() { call(onBoostFroze); }
    void pressedBoostMouseMagic() { call(onBoostMouse); }
    void pressedBoostMaskaMagic() { call(onBoostMaska); }
    void pressedBoostMantiyaMagic() { call(onBoostMantiya); }

    void setActiveStateFrozeBtn(bool on) { set(frozeMagicBtnGO, on); }
    void setActiveStateMouseBtn(bool on) { set(mouseMagicBtnGO, on); }
    void setActiveStateMaskaBtn(bool on) { set(maskaMagicBtnGO, on); }
    void setActiveStateMantiyaBtn(bool on) { set(mantiyaMagicBtnGO, on); }
    void setActiveStateFrozeBoostBtn(bool on) { set(frozeBoostMagicBtnGO, on); }
    void setActiveStateMouseBoostBtn(bool on) { set(mouseBoostMagicBtnGO, on); }
    void setActiveStateMaskaBoostBtn(bool on) { set(maskaBoostMagicBtnGO, on); }
    void setActiveStateMantiyaBoostBtn(bool on) { set(mantiyaBoostMagicBtnGO, on); }

  private:
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    static void call(const Cb& c) {
        if (c) c();
    }
    static void set(const eng::Ref<eng::GameObject>& r, bool on) {
        if (eng::GameObject* g = r.get()) g->setActive(on);
    }
};

}  // namespace gh
