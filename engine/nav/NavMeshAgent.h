#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMesh;
class NavSystem;

// Walks its object over the navigation mesh to a destination: accelerates up to `speed`,
// turns towards where it goes at `angularSpeed`, brakes so that it stops within
// `stoppingDistance`, and never leaves the mesh. Setting the object's position moves the
// agent there (onto the nearest point of the mesh).
class NavMeshAgent : public Component {
  public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    float speed = 3.5f;           // units per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // units per second squared
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;  // the object stands this far above the mesh
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    // False when there is no mesh or no point of it near `target`. A target off the mesh is
    // moved to its nearest point; one out of reach gives a path that ends as near as it gets.
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool s) { stopped_ = s; }
    // Along the path; 0 without one.
    float remainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are found at once
    bool isOnNavMesh() const { return onMesh_; }
    bool isOnOffMeshLink() const { return onLink_; }
    const Vec3& velocity() const { return velocity_; }
    // Puts the agent on the mesh near `p` at once; false when nothing is near.
    bool warp(const Vec3& p);
    void resetPath();

    // One frame of movement; called by the NavSystem.
    void step(NavMesh& mesh, std::uint64_t generation, float dt);

  private:
    bool placeOnMesh(NavMesh& mesh, const Vec3& p, float maxDistance);
    bool plan(NavMesh& mesh);
    void keepCorridor(const std::vector<std::uint64_t>& visited, NavMesh& mesh);
    std::vector<Vec3> corners(NavMesh& mesh) const;
    static float lengthOf(const std::vector<Vec3>& pts);
    void writeTransform();
    // Links: the agent goes straight from one end to the other.
    bool startLink(NavMesh& mesh);
    void followLink(NavMesh& mesh, float dt);
    float groundHeight() const;

    NavSystem* system_ = nullptr;
    bool registered_ = false;
    bool onMesh_ = false;
    bool toldOffMesh_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t poly_ = 0;
    Vec3 position_{0.0f};
    std::vector<std::uint64_t> path_;
    Vec3 target_{0.0f}, destination_{0.0f};
    bool hasPath_ = false;
    bool stopped_ = false;
    Vec3 velocity_{0.0f};
    float remaining_ = 0;
    std::uint64_t seenChange_ = ~0ull;
    bool onLink_ = false;
    Vec3 linkEnd_{0.0f};
    friend class NavSystem;
};

}  // namespace eng
