#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBakeSettings.h"

class dtNavMesh;
struct dtNavMeshParams;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

// A way across what the mesh cannot join by walking (a gap, a ladder, a stair too steep):
// agents go straight from one end to the other.
struct NavLink {
    Vec3 start{0.0f}, end{0.0f};
    float radius = 0.5f;  // how near an end must be to the mesh
    bool bidirectional = true;
};

// World-space triangles to bake from, wound so that (b-a)x(c-a) points up on floors, and the
// links between places they leave apart.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavLink> links;
};

// A baked navigation mesh (one Detour tile for a room-sized scene, square tiles for a larger
// one) and its queries.
class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null, with the reason in `error`, when nothing walkable comes out.
    static std::unique_ptr<NavMesh> bake(const NavGeometry& geometry, const NavBakeSettings& s,
                                         std::string& error);
    // A file written by save(); null with the reason when it is not one or is damaged.
    static std::unique_ptr<NavMesh> load(const std::filesystem::path& file, std::string& error);
    bool save(const std::filesystem::path& file, std::string& error) const;

    // The nearest point of the mesh within maxDistance (straight-line, any direction).
    bool samplePosition(const Vec3& p, float maxDistance, Vec3& onMesh) const;
    // The corners of the shortest path, start and end included. A destination off the mesh is
    // moved to its nearest point; when the mesh does not connect them the path ends as close
    // as it can get and `complete` is false.
    bool calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                       bool* complete = nullptr) const;
    int polygonCount() const;
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    const NavBakeSettings& settings() const { return settings_; }

    // For the agents.
    const dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }
    // Nearest polygon, searching ever wider around p; 0 when none.
    std::uint64_t nearestPolygon(const Vec3& p, Vec3* onMesh, float maxDistance = 50) const;

  private:
    NavMesh();
    bool init(const dtNavMeshParams& params, std::string& error);
    bool addTile(unsigned char* data, int size, std::string& error);

    NavBakeSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::unique_ptr<dtNavMeshParams> params_;
    std::vector<std::vector<unsigned char>> tiles_;  // as saved
};

}  // namespace eng
