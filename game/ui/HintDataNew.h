#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace gh {

// One marker of a hint frame: a template under "hints/", placed under the marker container.
struct IndicatorItemNew {
    std::string indicatorName;
    eng::Vec3 indicatorPos{0.0f};
    eng::Quat indicatprRot{1.0f, 0.0f, 0.0f, 0.0f};
};

// One frame of a hint: where the hint camera stands and what it shows.
struct HintItemDataNew {
    eng::Vec3 cameraPos{0.0f};
    eng::Quat cameraRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool needUseItem = false;
    int itemToUse = 0;
    bool neewUseMaska = false, needUseMantiya = false, needUseFroze = false, needUseMouse = false;
    int textInd = 0;
    std::vector<IndicatorItemNew> indicatorItem;
    bool needShowCanavsPanel = false;
    std::string canvasPanelName;
};

// A state value that means an action is done, for actions no game code completes: any one
// of `values` reached by `state` completes it.
struct HintDoneWhen {
    int state = 0;
    std::vector<int> values;
};

// One action of the main line, with the frames of its hint.
struct HintDataListNew {
    explicit HintDataListNew(int id = 0) : actionInd(id) {}
    int actionInd = 0;
    std::string actionName = "NEW ACTION";
    int locationInSpace = 1;
    std::vector<HintItemDataNew> hintItemData;
    std::vector<HintDoneWhen> doneWhen;
};

// The hint data of one game space, read from content/hints/<space name>.txt: one line per
// group, action, frame and marker (the format is described at the top of each file).
struct HintDataNew {
    int spaceId = 0;
    std::vector<std::string> locationInSpaceName{"", "основная линия", "за картиной", "в сундуке"};
    std::vector<HintDataListNew> hintDataList;

    // Null after setting `error` to "line N: what is wrong".
    static std::shared_ptr<const HintDataNew> parse(const std::string& text, std::string& error);
    // content/hints/<name>.txt; a missing file is empty data, a bad one an error.
    static std::shared_ptr<const HintDataNew> load(const std::string& name, std::string& error);
    // The frame line the console prints and the files hold.
    static std::string frameLine(const eng::Vec3& pos, const eng::Quat& rot);
};

}  // namespace gh
