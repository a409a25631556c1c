#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace gh {

// The skeleton: the poses its animation events move it to.
class SkeletScript : public eng::Component {
  public:
    bool wantsFrameCalls() const override { return false; }
    // Pointing ended.
    void endUkazivaetAnim() { setIntPar(3); }
    // Pleased ended.
    void endUDovolenAnim() { setIntPar(1); }

  private:
    void setIntPar(int v) {
        if (auto* a = getComponent<eng::Animator>()) a->setInteger("intPar", v);
    }
};

}  // namespace gh
