#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

class DrawLanesMiniGameScript;

// A numbered point of the line puzzle; a finger going down on it touches it.
class DrawLineMiniGamePoint : public eng::Component, public eng::IPointerDownHandler {
  public:
    int ind = 0;
    eng::Ref<eng::GameObject> notActiveGO, activeGO;
    eng::Ref<DrawLanesMiniGameScript> gameScript;
    bool wantsFrameCalls() const override { return false; }
    void setActive(int val);
    void onPointerDown(eng::PointerEventData& e) override;
};

// A drawn line; it takes the solved colour at the end.
class DrawLineMiniGameLineScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> lineInGo;
    bool wantsFrameCalls() const override { return false; }
    void setOnCompleteState(const eng::Color& newColor);
};

// Points joined by touching them one after another from point 0; touching a point already on
// the path cuts the path back to it. Solved when the path is exactly the required segments,
// in order.
class DrawLanesMiniGameScript : public CanvasPanelBasic {
  public:
    struct Line {
        int startPoint = 0, endPoint = 0, ind = 0;
        eng::Ref<eng::GameObject> skin;
    };

    std::vector<eng::Ref<eng::GameObject>> pointsGO;
    std::vector<eng::Vec2> pointPositions;  // where the points lie (template)
    std::vector<int> pointsState;
    std::vector<Line> lines;
    int currPoint = 0;
    std::vector<int> startLineTargets, endLineTargets;
    eng::Ref<eng::GameObject> lineContainerGO;
    eng::Ref<eng::GameObject> pointContainerGO;
    float basicLineWidth = 314;
    eng::Color completeLineColor{1.0f, 0.85f, 0.4f, 1.0f};
    int showHintActionID = -1;
    eng::Ref<eng::GameObject> hintIamgeGO;

    void myStart() override;
    void pointPressed(int p);

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;

  private:
    void showPoint(int p);
    void cutAfter(std::size_t keep);
    void buildHint();
};

}  // namespace gh
