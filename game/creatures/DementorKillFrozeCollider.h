#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The dementor's body collider: the freezing ball turns the dementor to ice for good while
// its state allows it.
class DementorKillFrozeCollider : public eng::Component {
  public:
    int selfState = 0;
    int stateCanKillFroze = 2;
    int stateKilledFroze = 3;
    eng::Ref<eng::GameObject> DementorDeadLedGO;
    bool isItDementot1ForKey2 = false;
    bool isItDementot1ForKey6 = false;
    bool isItDementot1ForkeyDoor27 = false;
    int actionInd = -1;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;

    void frozeHit(eng::GameObject& other);

  private:
    void setColliderEnabled(bool on);
};

}  // namespace gh
