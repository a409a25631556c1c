#pragma once

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/magic/MagicReloadBasic.h"

namespace eng {
class Image;
}

namespace gh {

class GameControlScript;
class MagicReloadForTimeBtns;

// One magic of the timed panel: a gauge that must be full to use it, refilling over time
// (and, for the mask and the mantle, running down while worn). Its four kinds differ only in
// their values; each is registered under its own name.
class MagicReloadForTimeMagic : public eng::Component {
  public:
    using Magic = MagicReloadBasic::Magic;
    enum class fillColorType : int { noColorOnStart = 0, full = 1, empty = 2 };

    eng::Ref<eng::GameObject> activeContGO, notActiveContGO, fillableContSkinGO, boostContGO;
    eng::Ref<eng::Image> fillableSkinIMAGE;
    eng::Color fullFillColor{0.55f, 0.85f, 1, 1}, emptyFillColor{0.35f, 0.4f, 0.5f, 1};
    eng::TemplateRef obtainedAnimPrefab;
    bool needBoostReload = false;
    // Mouse only.
    eng::Ref<eng::GameObject> upContGO, mouseCantUpGO;

    float reloadStep = 0.02f;
    float useStep = 0;
    bool needUpdateTimer = false;
    fillColorType currFillColor = fillColorType::noColorOnStart;
    std::string key;

    bool wantsFrameCalls() const override { return false; }

    Magic kind() const { return kind_; }
    float fillAmount() const;
    bool isFullFill() const { return fillAmount() >= 1; }
    bool isNullFill() const { return fillAmount() <= 0; }

    void startMagic(bool isNewGame, MagicReloadForTimeBtns* btns, GameControlScript* hud,
                    float reloadStepIn, float useStepIn);
    void tick();
    void pressedBtnMagic();
    void pressedBoost();
    void fire();
    void fastHide();
    void obtained(eng::GameObject* animContainer);
    void setCantUpShown(bool on);
    MagicReloadBasic::MagicInfo info() const;
    int stateOf() const;

  protected:
    explicit MagicReloadForTimeMagic(Magic k) : kind_(k) {}

  private:
    void setFill(float v);
    void setFullState();
    void setNotFullState();
    void setUseState();
    void lookByAmount();
    void drawGauge();
    void setColor(fillColorType c);
    void setMagicBtn(bool on);
    void setBoostBtn(bool on);
    // The advert refill is offered where the scene allows it and an advert can be shown.
    bool offersBoost() const;
    void takeOff(bool withSound);
    void putOn();
    void setControlType(int type);
    eng::Sequence fillAfterObtained();
    const char* analyticsType() const;

    Magic kind_;
    float _fillAmount = 1;
    eng::Ref<MagicReloadForTimeBtns> btns_;
    eng::Ref<GameControlScript> hud_;
};

}  // namespace gh
