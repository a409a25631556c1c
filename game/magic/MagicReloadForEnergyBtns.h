/*
 * Passes presses on to callbacks handed in by the panel and shows or hides each button. The set
 * knows nothing of states or energy; until initOnInstantiate has supplied the callbacks, a press
 * does nothing.
 */
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The energy-paid panel's button set: one button per magic.
class MagicReloadForEnergyBtns : public eng::Component {
  public:
    using Cb = std::function<void()>;
    eng::Ref<eng::GameObject> frozeMagicBtnGO, mouseMagicBtnGO, maskaMagicBtnGO, mantiyaMagicBtnGO;

    bool wantsFrameCalls() const override { return false; }
    void initOnInstantiate(Cb froze, Cb mouse, Cb maska, Cb mantiya) {
        onFroze = std::move(froze);
        onMouse = std::move(mouse);
        onMaska = std::move(maska);
        onMantiya = std::move(mantiya);
    }
    // MagicReloadBasic::pressButton calls these four methods by name, so renaming one breaks that
    // template.
    void pressedFrozeMagic() { call(onFroze); }
    void pressedMouseMagic() { call(onMouse); }
    void pressedMaskaMagic() { call(onMaska); }
    void pressedMantiyaMagic() { call(onMantiya); }
    void setActiveStateFrozeBtn(bool on) { set(frozeMagicBtnGO, on); }
    void setActiveStateMouseBtn(bool on) { set(mouseMagicBtnGO, on); }
    void setActiveStateMaskaBtn(bool on) { set(maskaMagicBtnGO, on); }
    void setActiveStateMantiyaBtn(bool on) { set(mantiyaMagicBtnGO, on); }

  private:
    static void call(const Cb& c) {
        // Calling an empty std::function would throw, so an unset callback is skipped.
        if (c) c();
    }
    static void set(const eng::Ref<eng::GameObject>& r, bool on) {
        // A button that is not assigned is passed over, so a set may lack some of them.
        if (eng::GameObject* g = r.get()) g->setActive(on);
    }
    Cb onFroze, onMouse, onMaska, onMantiya;
};

}  // namespace gh
