#pragma once

namespace gh {

// The guide hands of the first minutes, as the house's location script drives them. The
// in-game UI manager serves them; a test (or a later guide of its own) attaches through
// Seam<IStartGuideUi> and is then preferred.
class IStartGuideUi {
  public:
    static constexpr const char* seamName = "start guide";
    virtual ~IStartGuideUi() = default;
    virtual void startGuideHandToInventory() = 0;
    virtual void hideGuideHandToInventory() = 0;
    virtual void startGuideHandToCellPanelItem() = 0;
    virtual void hideGuideHandToCellPanelItem() = 0;
    virtual void startGuideHandToCellPanelCloze() = 0;
    virtual void hideGuideHandToCellPanelCloze() = 0;
};

}  // namespace gh
