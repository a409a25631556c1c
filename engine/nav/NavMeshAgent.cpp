/*
 * Walks an agent over a Detour mesh one frame at a time, keeping its own place (position_ and
 * poly_) apart from the object's transform. plan() turns destination_ into a corridor of polygons
 * in path_, corners() pulls that corridor into straight legs, and step() steers along the first
 * leg, slides over the surface and has keepCorridor() make the path start at the new polygon
 * again. When a link comes next, startLink() hands the movement to followLink() until the agent
 * lands and plans afresh. position_ stays at mesh level without baseOffset, and seenChange_ holds
 * the transform's change count after the agent's own writes, so a different count means that
 * someone else moved the object.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"

namespace eng {

namespace {
constexpr int kMaxPath = 1024;
// On a path with more corners than this, lengthOf() measures only as far as the last one returned.
constexpr int kMaxCorners = 16;
constexpr int kMaxVisited = 16;
// Below this the agent is standing; it does not turn (game code may be turning it).
constexpr float kTurnSpeed = 0.1f;
constexpr float kGroundProbe = 0.3f;

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// Goes at most maxDelta from one to the other without overshooting: from 0 to 3.5 with a maxDelta
// of 0.8 gives 0.8, and from 3.0 it gives 3.5. The length test keeps the division away from zero.
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDelta) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    return len <= maxDelta || len < 1e-6f ? to : from + d / len * maxDelta;
}
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // The system clears both members when it goes first, so an agent that outlives it does not
    // call into it.
    if (registered_ && system_) system_->remove(*this);
}

void NavMeshAgent::onEnable() {
    if (!system_) system_ = &World::current().requireSystem<NavSystem>();
    system_->add(*this);
    onMesh_ = false;  // find the place again: the object may have moved while off
}

void NavMeshAgent::onDisable() {
    // The path is kept: hasPath_ stays set, and step() plans it again once the agent is enabled
    // and placed.
    if (system_) system_->remove(*this);
    velocity_ = Vec3{0.0f};
}

// Sets poly_ and position_ together, as the queries need a point and the polygon it lies on. On
// failure all members keep their old values, and the caller decides what that means.
bool NavMeshAgent::placeOnMesh(NavMesh& mesh, const Vec3& p, float maxDistance) {
    Vec3 q;
    const std::uint64_t ref = mesh.nearestPolygon(p, &q, maxDistance);
    if (!ref) return false;
    poly_ = ref;
    position_ = q;
    onMesh_ = true;
    return true;
}

// Needs poly_ and position_ to be valid for this mesh. On false the previous path is untouched,
// which is why callers that must not go on with it call resetPath().
bool NavMeshAgent::plan(NavMesh& mesh) {
    Vec3 end;
    const auto endRef = static_cast<dtPolyRef>(mesh.nearestPolygon(destination_, &end));
    if (!endRef) return false;
    dtPolyRef buf[kMaxPath];
    int n = 0;
    const dtStatus st = mesh.query().findPath(static_cast<dtPolyRef>(poly_), endRef, &position_.x,
                                              &end.x, &mesh.filter(), buf, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return false;
    // A corridor that does not reach the end polygon is a partial one. The end is then pulled onto
    // its last polygon, so that target_ lies inside the corridor that corners() straightens.
    if (buf[n - 1] != endRef) mesh.query().closestPointOnPoly(buf[n - 1], &end.x, &end.x, nullptr);
    path_.assign(buf, buf + n);
    target_ = end;
    hasPath_ = true;
    // Measured at once, so remainingDistance() is right before the next step.
    remaining_ = lengthOf(corners(mesh));
    return true;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    NavMesh* mesh = system_ ? system_->navMesh() : nullptr;
    if (!mesh) return false;
    if (!onMesh_ && !placeOnMesh(*mesh, transform().position() - Vec3{0, baseOffset, 0}, 2))
        return false;
    destination_ = target;
    Vec3 snapped;
    if (!mesh->samplePosition(target, 50, snapped)) return false;
    destination_ = snapped;
    if (onLink_) {  // planned from where the link lands
        // path_ is left alone here; followLink() plans on landing only if this flag is set.
        hasPath_ = true;
        return true;
    }
    return plan(*mesh);
}

void NavMeshAgent::resetPath() {
    // On a link the agent still lands at its end; only the way on from there is dropped.
    hasPath_ = false;
    path_.clear();
    remaining_ = 0;
}

// Takes `p` at mesh level: baseOffset is not subtracted here, but writeTransform() adds it to the
// object. A path in progress is planned again from the new place, or dropped if that fails.
bool NavMeshAgent::warp(const Vec3& p) {
    NavMesh* mesh = system_ ? system_->navMesh() : nullptr;
    if (!mesh || !placeOnMesh(*mesh, p, 2)) return false;
    velocity_ = Vec3{0.0f};
    if (hasPath_ && !plan(*mesh)) resetPath();
    writeTransform();
    return true;
}

// The first point is the agent's own place, so pts[1] is the first corner to walk to.
std::vector<Vec3> NavMeshAgent::corners(NavMesh& mesh) const {
    std::vector<Vec3> out;
    if (path_.empty()) return out;
    std::vector<dtPolyRef> polys(path_.begin(), path_.end());
    float pts[kMaxCorners * 3];
    int count = 0;
    mesh.query().findStraightPath(&position_.x, &target_.x, polys.data(),
                                  static_cast<int>(polys.size()), pts, nullptr, nullptr, &count,
                                  kMaxCorners);
    for (int i = 0; i < count; ++i) out.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
    // A single point has length 0, and step() does not steer with fewer than two.
    if (out.empty()) out.push_back(position_);
    return out;
}

float NavMeshAgent::lengthOf(const std::vector<Vec3>& pts) {
    float d = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) d += glm::length(pts[i] - pts[i - 1]);
    return d;
}

// After a move the corridor starts where the agent now is: the polygons it walked through
// since the furthest one still on the path are put in front of the rest of the path.
void NavMeshAgent::keepCorridor(const std::vector<std::uint64_t>& visited, NavMesh& mesh) {
    // With path A B C D and visited A B X, the furthest match is B, X goes in front and the path
    // becomes X B C D. With visited A B C nothing goes in front and it becomes C D. Either way the
    // first polygon is the one the agent stands on.
    int onPath = -1, atVisit = -1;
    for (int i = static_cast<int>(path_.size()) - 1; i >= 0 && onPath < 0; --i)
        for (int j = static_cast<int>(visited.size()) - 1; j >= 0; --j)
            if (path_[i] == visited[j]) {
                onPath = i;
                atVisit = j;
                break;
            }
    if (onPath < 0) {
        if (!plan(mesh)) resetPath();  // wandered off the corridor altogether
        return;
    }
    std::vector<std::uint64_t> next;
    // Backwards, because visited runs in walking order and the current polygon must come first.
    for (int j = static_cast<int>(visited.size()) - 1; j > atVisit; --j) next.push_back(visited[j]);
    next.insert(next.end(), path_.begin() + onPath, path_.end());
    path_.swap(next);
}

// The mesh lies up to a cell height above the floor it was baked from; the agent stands on
// the static ground right under it when there is some close by.
float NavMeshAgent::groundHeight() const {
    RaycastHit hit;
    // Starting above lets ground a little higher than the mesh count too: at height 1.0 the ray
    // runs from 1.3 down to 0.7. With no hit, or a rigidbody as the first one, the mesh height is
    // used.
    const Vec3 from = position_ + Vec3{0, kGroundProbe, 0};
    if (Physics::raycast(from, Vec3{0, -1, 0}, hit, 2 * kGroundProbe, Layers::defaultRaycastMask(),
                         QueryTriggers::Ignore) &&
        !hit.rigidbody())
        return hit.point.y;
    return position_.y;
}

void NavMeshAgent::writeTransform() {
    if (updatePosition) {
        // Only the object gets the ground height; position_ keeps the mesh height for the next
        // query.
        const Vec3 p{position_.x, groundHeight(), position_.z};
        transform().setPosition(p + Vec3{0, baseOffset, 0});
    }
    seenChange_ = transform().changeCount();
}

// At the start of a link that comes next on the path, the agent steps onto it.
bool NavMeshAgent::startLink(NavMesh& mesh) {
    // path_[0] is the polygon under the agent and path_[1] the one it enters next.
    if (path_.size() < 2) return false;
    const dtNavMesh* nav = mesh.query().getAttachedNavMesh();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    const auto link = static_cast<dtPolyRef>(path_[1]);
    if (dtStatusFailed(nav->getTileAndPolyByRef(link, &tile, &poly)) ||
        poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
        return false;
    float a[3], b[3];
    if (dtStatusFailed(
            nav->getOffMeshConnectionPolyEndPoints(static_cast<dtPolyRef>(path_[0]), link, a, b)))
        return false;
    const dtOffMeshConnection* con = nav->getOffMeshConnectionByRef(link);
    // The link's radius with a little slack: a radius of 0.5 lets the agent step on from 0.55
    // away, measured horizontally.
    const float reach = (con ? con->rad : 0.5f) + 0.05f;
    if (glm::length(flat(Vec3{a[0], a[1], a[2]} - position_)) > reach) return false;
    onLink_ = true;
    linkEnd_ = {b[0], b[1], b[2]};
    // Drops the polygon being left and the link itself; the rest lies beyond the landing.
    path_.erase(path_.begin(), path_.begin() + 2);
    return true;
}

void NavMeshAgent::followLink(NavMesh& mesh, float dt) {
    const Vec3 to = linkEnd_ - position_;
    const float left = glm::length(to);
    const float stepLen = std::max(speed, 0.0f) * dt;
    // Lands when the rest fits in this step: at speed 3.5 and dt 0.1 that is within 0.35. The
    // second test keeps the divisions below away from a zero length even at speed 0.
    if (left <= stepLen || left < 1e-4f) {
        onLink_ = false;
        Vec3 landed;
        const std::uint64_t p = mesh.nearestPolygon(linkEnd_, &landed, 2);
        if (p) poly_ = p;
        // With no polygon near the landing the agent stays at the link's end and its path is
        // dropped.
        position_ = p ? landed : linkEnd_;
        if (hasPath_ && (!p || !plan(mesh))) resetPath();
        velocity_ = Vec3{0.0f};
    } else {
        velocity_ = to / left * std::max(speed, 0.0f);
        position_ += to / left * stepLen;
    }
    // On the link the agent is where the link says, not on the ground below.
    if (updatePosition) transform().setPosition(position_ + Vec3{0, baseOffset, 0});
    seenChange_ = transform().changeCount();
    // `to` was taken before the move, so the frame that lands still turns along the link.
    const Vec3 heading = flat(to);
    if (updateRotation && glm::length(heading) > 1e-3f) {
        const Quat want = math::lookRotation(glm::normalize(heading));
        transform().setRotation(
            math::rotateTowards(transform().rotation(), want, angularSpeed * dt));
        seenChange_ = transform().changeCount();
    }
    if (!onLink_ && hasPath_) remaining_ = lengthOf(corners(mesh));
}

void NavMeshAgent::step(NavMesh& mesh, std::uint64_t generation, float dt) {
    // Polygon references mean nothing in another mesh, so they go. hasPath_ and destination_ stay,
    // and the path is planned again once the agent is placed.
    if (generation != generation_) {
        generation_ = generation;
        onMesh_ = false;
        path_.clear();
    }
    const Vec3 here = transform().position() - Vec3{0, baseOffset, 0};
    if (!onMesh_ || transform().changeCount() != seenChange_) {
        // First frame, a new mesh, or the game moved the object: find the place on the mesh.
        if (!placeOnMesh(mesh, here, 2)) {
            if (!toldOffMesh_)
                log::warn("{}: the navigation agent is not near the navigation mesh",
                          gameObject().name);
            // Warns once, until the agent has been placed again.
            toldOffMesh_ = true;
            onMesh_ = false;
            return;
        }
        toldOffMesh_ = false;
        if (hasPath_ && !plan(mesh)) resetPath();
        seenChange_ = transform().changeCount();
    }
    // Without time passing the agent is still placed and planned, but not moved.
    if (dt <= 0) return;
    // Stopping keeps an agent from entering a link; one already on it goes on to the end.
    if (hasPath_ && !stopped_ && !onLink_) startLink(mesh);
    if (onLink_) {
        followLink(mesh, dt);
        return;
    }

    // Stays zero without a path, when stopped or within stoppingDistance, so the velocity then
    // eases down to a halt.
    Vec3 desired{0.0f};
    std::vector<Vec3> pts;
    if (hasPath_) {
        pts = corners(mesh);
        remaining_ = lengthOf(pts);
        if (!stopped_ && remaining_ > stoppingDistance && pts.size() >= 2) {
            // A corner right under the agent gives no direction, so it is passed over; the last
            // one is kept in any case.
            std::size_t k = 1;
            while (k + 1 < pts.size() && glm::length(flat(pts[k] - position_)) < 1e-3f) ++k;
            const Vec3 dir = flat(pts[k] - position_);
            const float len = glm::length(dir);
            // The limit below is sqrt(2 * acceleration * distance). At acceleration 8 with 1 unit
            // left it is 4, so a speed of 3.5 holds; with 0.25 left it is 2. The test on
            // remaining_ above keeps the root's argument positive.
            float sp = speed;
            // Braking: arrive at the stopping distance with no speed left.
            if (autoBraking && acceleration > 0)
                sp = std::min(sp, std::sqrt(2 * acceleration * (remaining_ - stoppingDistance)));
            if (len > 1e-6f) desired = dir / len * sp;
        }
    }
    // An acceleration of 0 or less means that the wanted velocity is taken at once.
    velocity_ = acceleration > 0 ? moveTowards(velocity_, desired, acceleration * dt) : desired;

    Vec3 move = velocity_ * dt;
    const float moveLen = glm::length(move);
    if (moveLen > 1e-7f) {
        // Never past the end of the path.
        if (hasPath_ && !pts.empty()) {
            const float toEnd = glm::length(flat(pts.back() - position_));
            // With a move of 0.4 and 0.1 left, the move is scaled to 0.1; velocity_ itself is not
            // changed.
            if (moveLen > toEnd) move *= toEnd / moveLen;
        }
        const Vec3 goal = position_ + move;
        float result[3];
        dtPolyRef visited[kMaxVisited];
        int nv = 0;
        const dtStatus st =
            mesh.query().moveAlongSurface(static_cast<dtPolyRef>(poly_), &position_.x, &goal.x,
                                          &mesh.filter(), result, visited, &nv, kMaxVisited);
        if (dtStatusSucceed(st) && nv > 0) {
            poly_ = visited[nv - 1];
            // moveAlongSurface() does not project its result onto the surface, so the height is
            // read from the polygon reached. If that fails, the result's own height stands.
            float h = result[1];
            if (dtStatusSucceed(mesh.query().getPolyHeight(visited[nv - 1], result, &h)))
                result[1] = h;
            position_ = {result[0], result[1], result[2]};
            // Comes after poly_ and position_ are set, since it may have to plan from them.
            if (hasPath_) keepCorridor(std::vector<std::uint64_t>(visited, visited + nv), mesh);
        }
        if (hasPath_) remaining_ = lengthOf(corners(mesh));
    }
    writeTransform();

    const Vec3 heading = flat(velocity_);
    if (updateRotation && glm::length(heading) > kTurnSpeed) {
        const Quat want = math::lookRotation(glm::normalize(heading));
        transform().setRotation(
            math::rotateTowards(transform().rotation(), want, angularSpeed * dt));
        // Taken again after the turn, or the next step could take it for a move by the game.
        seenChange_ = transform().changeCount();
    }
}

}  // namespace eng
