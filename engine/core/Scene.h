#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace eng {

class GameObject;

// A loaded scene: the objects created from one scene file (or made at run time into it).
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> rootObjects() const;
    bool isPersistent() const { return persistent_; }
    // The scene file's "settings" block (lighting, fog, navigation ...), read by the systems.
    nlohmann::json settings = nlohmann::json::object();

  private:
    friend class World;
    std::string name_;
    bool persistent_ = false;
};

}  // namespace eng
