#pragma once

namespace gh {

// What the settings and the touch actions need of the hint manager; it attaches itself
// through Seam<IHintModel>.
class IHintModel {
  public:
    static constexpr const char* seamName = "hint manager";
    virtual ~IHintModel() = default;
    virtual void initStates() = 0;
    virtual void deleteProgress(int spaceInd) = 0;
    virtual void completeAction(int actionInd, bool needLogAnalitics) = 0;
    // Done actions in percent, the first two not counted (the progress indicator shows it).
    virtual float getProgressInPercent() = 0;
};

}  // namespace gh
