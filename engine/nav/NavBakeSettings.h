#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace eng {

// How a navigation mesh is baked: for a human-sized agent unless a scene says otherwise (its
// "settings": {"navigation": {...}} block, same field names).
struct NavBakeSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;      // highest step walked up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.1f;
    float cellHeight = 0.1f;

    // Fields left out keep their value; each bad one is an entry in `errors`.
    void read(const nlohmann::json& j, std::vector<std::string>& errors);
};

}  // namespace eng
