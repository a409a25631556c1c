#pragma once

namespace eng {
class GameObject;
struct TemplateRef;
}  // namespace eng

namespace gh {

// What the touch actions and the inventory model need of the in-game UI manager; it
// attaches itself through Seam<IInGameUi>.
class IInGameUi {
  public:
    static constexpr const char* seamName = "in-game UI";
    virtual ~IInGameUi() = default;

    virtual void showMonologMsg(int monologInd) = 0;
    // Opens a puzzle panel made from the template; null when it could not be made.
    virtual eng::GameObject* createCanvasPanel(const eng::TemplateRef& panelTemplate) = 0;

    // The cell panel and the hand slots. Cell states: 1 selected, 2 holds an item, 3 empty.
    virtual void setCellAmount(int cellInd, int cellAmount) = 0;
    virtual void setCellState(int cellInd, int cellState) = 0;
    virtual void addItemSkinToPanel(int itemInd, int cellInd) = 0;
    virtual void removeItemSkinFromPanel(int itemInd, int cellInd) = 0;
    virtual void showTakeItemAnim(int itemInd, float delayForTakeAnim) = 0;
    virtual void setInHandImage(int imageInd) = 0;
    virtual void setInHandAmount(int amount) = 0;
    virtual void removeItemFromHand() = 0;
};

}  // namespace gh
