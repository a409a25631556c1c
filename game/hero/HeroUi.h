#pragma once

#include <string>

#include "engine/core/Math.h"

namespace gh {

class TouchListener;

// The hero's calls into the in-game UI manager. A scene without a HUD (tests, tools) still
// runs: each call is then skipped with one debug line.
namespace heroUi {
eng::Vec2 inputVector();
void resetJoystick();
void listenForHandRay3d(const std::string& objName, TouchListener* target);
void showGuideOnStartRotate();
void hideGuideOnStartRotate();
void showGuideOnStartMove();
void hideGuideOnStartMove();
void showMouseMagicCantUp();
void hideMouseMagicCantUp();
void showPanelHeroWakeUpOnStart();
void showGameControl();
void hideGameControl();
}  // namespace heroUi

}  // namespace gh
