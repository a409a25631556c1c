#pragma once

// The synthetic house the renderer is measured on: 30 rooms in a 6 x 5 grid with doorways,
// 300 props, 210 touch-target boxes, 150 trigger volumes, 60 lights and 15 portal pairs, built
// from the engine's own component types. Each room is a visibility cell and each doorway an
// opening, as the level generator will author them. Deterministic: the same call gives the
// same objects.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace housebench {

constexpr int kCols = 6, kRows = 5;
constexpr float kRoom = 6.0f, kWall = 0.2f, kHeight = 3.0f, kPitch = kRoom + kWall;

inline float roomX(int c) {
    return static_cast<float>(c) * kPitch;
}
inline float roomZ(int r) {
    return static_cast<float>(r) * kPitch;
}

// Doorways are off the rooms' middle, alternately, so that no line of sight runs down a row.
inline float doorOffset(int a, int b) {
    return ((a + b) % 2 == 0 ? 1.5f : -1.5f);
}

inline nlohmann::json vec(float x, float y, float z) {
    return nlohmann::json::array({x, y, z});
}

inline nlohmann::json box(const std::string& name, float x, float y, float z, float sx, float sy,
                          float sz, const nlohmann::json& material, bool collider = true) {
    nlohmann::json comps = nlohmann::json::array(
        {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", material}}});
    if (collider) comps.push_back({{"type", "BoxCollider"}});
    return {{"name", name},
            {"static", true},
            {"position", vec(x, y, z)},
            {"scale", vec(sx, sy, sz)},
            {"components", comps}};
}

// A wall along x (at z) or along z (at x) from lo to hi, with an optional doorway at `door`.
inline void wall(nlohmann::json& out, const std::string& name, bool alongX, float at, float lo,
                 float hi, const char* mat, bool hasDoor, float door) {
    const float dw = 1.4f, dh = 2.4f;
    auto seg = [&](const std::string& n, float a0, float a1, float y0, float y1) {
        const float c = (a0 + a1) / 2, len = a1 - a0, cy = (y0 + y1) / 2, h = y1 - y0;
        if (alongX)
            out.push_back(box(n, c, cy, at, len, h, kWall, mat));
        else
            out.push_back(box(n, at, cy, c, kWall, h, len, mat));
    };
    if (!hasDoor) {
        seg(name, lo, hi, 0, kHeight);
        return;
    }
    seg(name + "A", lo, door - dw / 2, 0, kHeight);
    seg(name + "B", door + dw / 2, hi, 0, kHeight);
    seg(name + "Top", door - dw / 2, door + dw / 2, dh, kHeight);
    nlohmann::json opening = {
        {"name", name + "Opening"},
        {"position", alongX ? vec(door, dh / 2, at) : vec(at, dh / 2, door)},
        {"rotation", vec(0, alongX ? 0.0f : 90.0f, 0)},
        {"components", nlohmann::json::array({{{"type", "CellOpening"}, {"size", {dw, dh}}}})}};
    out.push_back(opening);
}

// A small deterministic generator: the same seed, the same house.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

inline nlohmann::json portal(const std::string& id, const std::string& link, float x, float z,
                             const std::string& playerCam, float yaw) {
    return {
        {"id", id},
        {"name", "portal_" + id},
        {"layer", "portal"},
        {"position", vec(x, 1.25f, z)},
        {"rotation", vec(0, yaw, 0)},
        {"components",
         nlohmann::json::array(
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(1.4f, 2.5f, 1.6f)}},
              playerCam.empty() ? nlohmann::json{{"type", "Portal"},
                                                 {"linkedPortal", "#" + link},
                                                 {"screen", "#" + id + "/screen"}}
                                : nlohmann::json{{"type", "Portal"},
                                                 {"linkedPortal", "#" + link},
                                                 {"screen", "#" + id + "/screen"},
                                                 {"playerCam", playerCam}}})},
        {"children",
         nlohmann::json::array(
             {{{"name", "screen"},
               {"scale", vec(1.4f, 2.5f, 0.05f)},
               {"components",
                nlohmann::json::array(
                    {{{"type", "MeshRenderer"},
                      {"mesh", "box"},
                      {"material", {{"shader", "PortalScreen"}, {"color", {0.03, 0.036, 0.055}}}}},
                     {{"type", "PortalRaycastToHeroScript"}}})}},
              {{"name", "portalCamera"},
               {"components",
                nlohmann::json::array({{{"type", "Camera"},
                                        {"fieldOfView", 62},
                                        {"nearClipPlane", 0.05},
                                        {"farClipPlane", 40},
                                        {"backgroundColor", {0.03, 0.036, 0.055}}}})}}})}};
}

// The house's objects, for a scene's "objects" list. `cells` authors the rooms as visibility
// cells; `portalPairs` (up to 15) pairs of portals are placed, room k with room 29 - k, using
// `playerCam` (an object reference; empty: the main camera). With `listeners` each pair is
// switched on by state 0 (always 1), as a scene needs; without, the caller switches them.
inline nlohmann::json houseObjects(bool cells = true, int portalPairs = 15,
                                   const std::string& playerCam = "#camera",
                                   bool listeners = false) {
    using nlohmann::json;
    json objs = json::array();
    const char* wallMats[] = {"Scene3/stoneWall", "Scene3/plaster"};
    const char* floorMats[] = {"Scene3/woodFloor", "Scene3/metalFloor", "Scene3/cobble"};
    const char* propMats[] = {"Scene3/crate", "Scene3/darkWood", "Scene3/rust", "Scene3/stoneWall"};
    const char* meshes[] = {"box", "cylinder", "sphere", "capsule"};
    Lcg rng{12345u};
    const float half = kRoom / 2;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const int k = r * kCols + c;
            const std::string n = "room" + std::to_string(k);
            const float x = roomX(c), z = roomZ(r);
            json room = json::array();
            room.push_back(box(n + "Floor", x, -0.1f, z, kPitch, 0.2f, kPitch, floorMats[k % 3]));
            room.push_back(
                box(n + "Ceiling", x, kHeight + 0.1f, z, kPitch, 0.2f, kPitch, "Scene3/darkWood"));
            const char* wm = wallMats[k % 2];
            // Each room owns its east and north walls; the west and south ones of the border.
            wall(room, n + "East", false, x + half + kWall / 2, z - half, z + half, wm,
                 c + 1 < kCols, z + doorOffset(c, r));
            wall(room, n + "North", true, z + half + kWall / 2, x - half, x + half, wm,
                 r + 1 < kRows, x + doorOffset(r, c));
            if (c == 0)
                wall(room, n + "West", false, x - half - kWall / 2, z - half, z + half, wm, false,
                     0);
            if (r == 0)
                wall(room, n + "South", true, z - half - kWall / 2, x - half, x + half, wm, false,
                     0);
            for (int i = 0; i < 10; ++i) {
                const float px = x - half + 0.8f + rng.next() * (kRoom - 1.6f);
                const float pz = z - half + 0.8f + rng.next() * (kRoom - 1.6f);
                const float s = 0.3f + rng.next() * 0.6f;
                const char* mesh = meshes[i % 4];
                room.push_back({{"name", n + "Prop" + std::to_string(i)},
                                {"static", true},
                                {"position", vec(px, s / 2, pz)},
                                {"rotation", vec(0, rng.next() * 360, 0)},
                                {"scale", vec(s, s, s)},
                                {"components", json::array({{{"type", "MeshRenderer"},
                                                             {"mesh", mesh},
                                                             {"material", propMats[i % 4]}},
                                                            {{"type", "BoxCollider"}}})}});
            }
            for (int i = 0; i < 7; ++i) {
                const float px = x - half + 0.5f + rng.next() * (kRoom - 1.0f);
                const float pz = z - half + 0.5f + rng.next() * (kRoom - 1.0f);
                json t = box(n + "Target" + std::to_string(i), px, 0.9f + rng.next(), pz, 0.25f,
                             0.25f, 0.25f, json{{"color", {0.5, 0.45, 0.3}}});
                t.erase("static");
                room.push_back(t);
            }
            for (int i = 0; i < 5; ++i) {
                const float px = x - half + 1 + rng.next() * (kRoom - 2);
                const float pz = z - half + 1 + rng.next() * (kRoom - 2);
                room.push_back({{"name", n + "Trigger" + std::to_string(i)},
                                {"position", vec(px, 1, pz)},
                                {"scale", vec(1.5f, 2, 1.5f)},
                                {"components",
                                 json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}})}});
            }
            for (int i = 0; i < 2; ++i)
                room.push_back(
                    {{"name", n + "Lamp" + std::to_string(i)},
                     {"position", vec(x + (i ? 1.5f : -1.5f), 2.6f, z + (i ? -1.0f : 1.0f))},
                     {"components", json::array({{{"type", "Light"},
                                                  {"lightType", "Point"},
                                                  {"color", {1.0, 0.72, 0.45}},
                                                  {"intensity", 1.1},
                                                  {"range", 5.5}}})}});
            json roomObj = {{"name", n}, {"children", room}};
            if (cells)
                roomObj = {
                    {"name", n},
                    {"position", vec(x, kHeight / 2, z)},
                    {"components", json::array({{{"type", "RenderCell"},
                                                 {"size", vec(kPitch, kHeight + 0.4f, kPitch)}}})},
                    {"children", json::array()}};
            if (cells) {
                // Children keep world placement: the room object sits at the cell's centre.
                for (auto& o : room) {
                    auto& p = o["position"];
                    p[0] = p[0].get<float>() - x;
                    p[1] = p[1].get<float>() - kHeight / 2;
                    p[2] = p[2].get<float>() - z;
                }
                roomObj["children"] = room;
            }
            objs.push_back(roomObj);
        }
    const std::string& cam = playerCam;
    for (int p = 0; p < portalPairs && p < 15; ++p) {
        const int a = p, b = kCols * kRows - 1 - p;
        const float ax = roomX(a % kCols), az = roomZ(a / kCols) - half + 0.3f;
        const float bx = roomX(b % kCols), bz = roomZ(b / kCols) - half + 0.3f;
        const std::string ia = "pa" + std::to_string(p), ib = "pb" + std::to_string(p);
        // Both stand before a south wall; the far one is turned round, so that looking into
        // one shows the other's room, as a doorway would.
        objs.push_back(portal(ia, ib, ax, az, cam, 0));
        objs.push_back(portal(ib, ia, bx, bz, cam, 180));
        if (listeners)
            objs.push_back(
                {{"name", "portals" + std::to_string(p)},
                 {"components",
                  json::array({{{"type", "PortalActiveListenerScript"},
                                {"actionID", 0},
                                {"stateValue", json::array({{{"value", 1}, {"actState", true}}})},
                                {"portal1", "#" + ia},
                                {"portal2", "#" + ib}}})}});
    }
    return objs;
}

}  // namespace housebench
