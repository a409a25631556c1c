#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

// A wheel lock: one button per wheel turns it one face on (9 wraps to 0); the lock opens on
// the press that brings the last wheel to the solution. Each wheel's ten faces (digits, skulls
// or pictures, from `faceSymbols`) are built under `wheelsContainerGO`.
class PanelZamokScript : public CanvasPanelBasic {
  public:
    eng::Ref<eng::GameObject> chekIsCopmleteGO;
    eng::Ref<eng::GameObject> wheelsContainerGO;
    std::vector<std::string> faceSymbols;  // the ten faces, value 0 first
    int faceFontSize = 72;
    float wheelSpacing = 132;
    std::vector<std::vector<eng::Ref<eng::GameObject>>> textGO;  // text0GO, text1GO, ...
    std::vector<int> currState;
    std::vector<int> targetState;

    void myStart() override;
    void cifraPressed(int wheel);
    void cifraPressed_0() { cifraPressed(0); }
    void cifraPressed_1() { cifraPressed(1); }
    void cifraPressed_2() { cifraPressed(2); }
    void cifraPressed_3() { cifraPressed(3); }
    void cifraPressed_4() { cifraPressed(4); }
    void chekIsCompleteMiniGame();

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;

  protected:
    PanelZamokScript(std::vector<int> solution, std::vector<int> sounds);

  private:
    void buildWheels();
    void showFace(int wheel);
    std::vector<int> wheelSounds_;
    std::vector<eng::Ref<eng::GameObject>> wheelButtons_;
    std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> neighbours_;
};

class PanelZamokCherepaScript : public PanelZamokScript {
  public:
    PanelZamokCherepaScript() : PanelZamokScript({3, 4, 5, 4}, {134, 135, 136, 137}) {}
};

class PanelZamokCifriScript : public PanelZamokScript {
  public:
    PanelZamokCifriScript() : PanelZamokScript({5, 1, 3, 9, 8}, {134, 135, 136, 137, 134}) {}
};

class PanelZamokKartiniScript : public PanelZamokScript {
  public:
    PanelZamokKartiniScript() : PanelZamokScript({4, 5, 4}, {134, 135, 136}) {}
};

}  // namespace gh
