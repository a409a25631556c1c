#pragma once

#include "engine/core/Component.h"

namespace gh {

// Marks a trigger volume the hero reacts to by its type; the hero's life cycle dispatches it.
class HeroTriggerScript : public eng::Component {
  public:
    enum class HeroTriggerType : int {
        zone0KillDementor = 1,
        heroEnterVerhZone0Action93 = 2,
        gotoKrisaAction101 = 3,
        gotoRicarAction103 = 4,
        gotoSundukFromZone1Action10 = 5,
        completeOgnemetSundukAction11 = 6,
        gotoRoom3PeshAction120 = 7,
        gotoKristZelPeshAction124 = 8,
        trigMonolog64 = 9,
        gotoAfterAtronah1Action133 = 10,
        gototronah2MouseAction134 = 11,
        heroEnterRoomAtronah1 = 12,
        heroEnterRoomKolyaHeart = 13,
        finalPortalActivateDialogDevkaDementor = 14,
        kosmosTrigger = 15,
    };
    HeroTriggerType heroTriggerType = HeroTriggerType::zone0KillDementor;
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace gh
