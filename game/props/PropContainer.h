#pragma once

#include <string>

namespace eng {
class GameObject;
}

namespace gh {

// "VC_container", the scene object that carries every run-time prop for the whole scene.
// A scene without it gets an error line naming `who` and a fresh container, so its props
// still work.
eng::GameObject& propContainer(const std::string& who);

}  // namespace gh
