/*
 * Keeps a Bullet world in step with the scene's colliders and bodies. A solid collider under a
 * body becomes a child of that body's compound shape; triggers and static geometry get a Bullet
 * object of their own. A fixed step copies changed transforms into Bullet, simulates, writes the
 * dynamic bodies back and then compares the contact points with the remembered pairs to send enter
 * and exit events. Queries first bring Bullet up to date, at most once per clock phase. Change
 * counters on colliders and bodies tell what has moved since it was last copied.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// The user index says what type the user pointer has, so it must be checked before the cast. An
// object without one of these tags, such as the overlapSphere probe, resolves to no collider.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Resting contacts hover around zero distance; anything closer than this counts as touching.
constexpr float kContactSlop = 0.01f;
// Bullet now and then drops a sliding contact point for a step or two before it finds it
// again; a pair counts as apart only once it has been missing for longer than this many steps.
constexpr int kTriggerGraceSteps = 1;
constexpr int kContactGraceSteps = 3;
// A ray needs a finite end point, so an infinite distance is cut down to this.
constexpr float kMaxRay = 1e5f;

// In creation order. The last one is active, and when it goes the one before it takes over again.
std::vector<PhysicsSystem*>& liveSystems() {
    static std::vector<PhysicsSystem*> v;
    return v;
}

// Turns a Bullet object and child number into a collider. For a body the number is an index into
// colliders(), so that list has to be in the order of the compound's children.
Collider* resolve(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
        const auto& parts = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
        if (child >= 0 && child < static_cast<int>(parts.size())) return parts[child];
        // Bullet may give no child number; with a single part there is no doubt which one was
        // meant.
        if (parts.size() == 1) return parts[0];
    }
    return nullptr;
}

// The side of a broadphase pair, as far as the pairing rules care.
struct Side {
    // Null for static geometry and for triggers outside a body.
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

// A body answers with the layer of its own object for all its solid parts, while accepts() looks
// at the layer of the single collider. A collider with its own object is never dynamic here, even
// when it rides a dynamic body.
Side describe(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderTag) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return {c->attachedRigidbody(), c->isTrigger(), false, c->gameObject().layer};
    }
    if (o->getUserIndex() == kBodyTag) {
        const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
        return {b, false, !b->isKinematic(), b->gameObject().layer};
    }
    return {};
}

// The usual rules: nothing happens between two static colliders or within one body; triggers
// need a body on one side; solid contacts need a dynamic body on one side.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Side a = describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Side b = describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a.body && !b.body) return false;
        if (a.body && a.body == b.body) return false;
        if (!Physics::layersCollide(a.layer, b.layer)) return false;
        // Comes before the dynamic test, so a kinematic body pairs with a static trigger although
        // it would not pair with a static wall.
        if (a.trigger || b.trigger) return true;
        return a.dynamic || b.dynamic;
    }
};

// A number that changes with the frame, with the physics step and on entering or leaving the fixed
// step. Frame 2, step 3 outside the fixed step gives (2 << 24) ^ 6 = 33554438. It is compared for
// equality and has no order.
std::uint64_t currentPhase() {
    if (!World::exists()) return 0;
    const Clock& c = World::current().clock();
    return (c.frameCount << 24) ^ (c.physicsStepCount << 1) ^ (c.inFixedStep ? 1u : 0u);
}

// The centre goes through the full transform, scale included. The pose itself carries no scale;
// that is built into the shape by ensureShape.
btTransform colliderPose(const Collider& c) {
    return bt::pose(c.transform().transformPoint(c.localCenter()), c.transform().rotation());
}

btTransform transformPose(const Transform& t) {
    return bt::pose(t.position(), t.rotation());
}

bool scaleDiffers(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) > 1e-5f * std::max(1.0f, std::max({b.x, b.y, b.z}));
}

// The vector must already be sorted by creation order. Keeping it so makes child numbers and
// processing order independent of when things were switched on or refiled.
template <class T>
void insertByCreation(std::vector<T*>& v, T* x) {
    auto it = std::lower_bound(v.begin(), v.end(), x, [](const T* a, const T* b) {
        return a->creationOrder() < b->creationOrder();
    });
    v.insert(it, x);
}

// Keeps the order of the rest. The result tells detach whether the collider was a solid part,
// which decides on a rebuild.
template <class T>
bool eraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

bool accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
    if (!c.inPhysics()) return false;
    if (c.isTrigger() && triggers == QueryTriggers::Ignore) return false;
    const int layer = c.gameObject().layer;
    // The range test comes first, so that no bit is asked for a layer outside the mask.
    return layer >= 0 && layer < Layers::kCount && (mask & Layers::bit(layer));
}

// Nearest (or every) hit that passes the mask, skipping triggers unless asked, backs of
// triangles and shapes the ray starts inside.
struct RayFilter : btCollisionWorld::RayResultCallback {
    RayFilter(const btVector3& f, const btVector3& t, float len, LayerMask m, QueryTriggers q,
              bool a)
        : from(f), to(t), length(len), mask(m), triggers(q), all(a) {
        // Makes Bullet drop the backs of mesh triangles before they are reported.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderTag)
            return accepts(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
        return o->getUserIndex() == kBodyTag;  // its parts are sorted out one by one
    }
    // Bullet goes on looking only up to the fraction returned here. Returning m_closestHitFraction
    // unchanged drops a hit without shortening the ray, so a filtered collider never hides one
    // behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet marks the shape part with -1 and puts the child number in the
        // triangle index. For a mesh the index is a real triangle and must not be taken for a
        // child.
        int child = -1;
        if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
            child = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = resolve(r.m_collisionObject, child);
        if (!c || !accepts(*c, mask, triggers)) return m_closestHitFraction;
        // The normal may arrive in the object's space and is then turned into world space, where
        // the ray direction is.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        const btVector3 dir = (to - from).normalized();
        if (n.length2() < 1e-12f || r.m_hitFraction <= 1e-6f || n.dot(dir) > 0)
            return m_closestHitFraction;  // started inside, or the back of a face
        RaycastHit h;
        h.collider.reset(c);
        h.point = bt::vec(from.lerp(to, r.m_hitFraction));
        h.normal = bt::vec(n.normalized());
        // The fraction runs from 0 to 1 along the ray: 0.25 of a ray 40 long is a distance of 10.
        h.distance = r.m_hitFraction * length;
        // The fraction stays at 1 in this mode, so farther hits keep coming in.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        // From here on Bullet reports nearer hits only, so the last one stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
    btVector3 from, to;
    float length;
    LayerMask mask;
    QueryTriggers triggers;
    bool all;
    RaycastHit best;
    // In the order Bullet finds them; raycastAll sorts them.
    std::vector<RaycastHit> hits;
};

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, every one written at
// start (some 4 MB). A scene has a few hundred pairs at most; past the pools Bullet allocates.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

// Holds a body's pose for Bullet: the target pose of a kinematic body, the last pose of a
// dynamic one.
struct PoseMotionState : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

}  // namespace

// The Bullet world and the bookkeeping around it. Its methods reach into private fields of
// Collider and Rigidbody, so those fields and the Bullet world must change together, through
// attach, detach, rebuildBody and placeBody.
struct PhysicsSystem::Impl {
    explicit Impl(PhysicsSystem& o) : owner(o) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // This takes the place of Bullet's own test of filter groups and masks.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static geometry is put in place when it moves; only moving things update each step.
        world.setForceUpdateAllAabbs(false);
    }

    PhysicsSystem& owner;
    // These four have to stand before the world: it is built from pointers to them and must be
    // destroyed before they are.
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    // Plain pointers that own nothing; a collider or body has to be removed before it dies.
    std::vector<Collider*> colliders;  // in creation order
    std::vector<Rigidbody*> bodies;
    // The phase of the last sync. The all-ones value means that Bullet is out of date.
    std::uint64_t syncedPhase = ~0ull;

    using Key = std::pair<std::uint64_t, std::uint64_t>;
    // Handlers can destroy colliders between the finding of a pair and its delivery, so the
    // references are tested for null before use.
    struct Pair {
        Ref<Collider> a, b;  // a was created first
        int missing = 0;     // steps in a row without a contact point
    };
    struct Contact {
        Ref<Collider> a, b;
        Vec3 point{0.0f};
        Vec3 normalTowardsA{0.0f};
    };
    std::map<Key, Pair> triggers;  // overlapping now
    // No event is sent when a contact ends, so a counter is enough and the colliders need not be
    // kept.
    std::map<Key, int> contacts;   // touching now, with the steps missing

    // The smaller number goes first, so 7 with 3 and 3 with 7 both give (3, 7), whichever side
    // Bullet reports first.
    static Key keyOf(const Collider& a, const Collider& b) {
        return std::minmax(a.creationOrder(), b.creationOrder());
    }

    // The nearest registered body wins, starting at the collider's own object. A body being
    // removed is already unregistered, so its colliders find the next one up.
    Rigidbody* findBody(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->registered_)
                return rb;
        return nullptr;
    }

    // The old shape is freed by the assignment, so no object in the world and no compound may
    // still point to it: detach, or the emptying of the compound, has to come first.
    void ensureShape(Collider& c) {
        const Vec3 s = bt::absScale(c.transform());
        if (c.shape_ && !c.shapeStale_ && !scaleDiffers(s, c.builtScale_)) return;
        c.shape_ = c.makeShape(s);
        c.builtScale_ = s;
        c.shapeStale_ = false;
    }

    // Takes a collider out of the Bullet world (its own object or its body's shape).
    void detach(Collider& c) {
        // The broadphase handle is set only while the object is in the world. The object itself is
        // kept for the next attach.
        if (c.object_ && c.object_->getBroadphaseHandle())
            world.removeCollisionObject(c.object_.get());
        if (Rigidbody* rb = c.body_) {
            // The collider must be out of solids_ before the rebuild, or it would go straight back
            // into the compound.
            if (eraseOne(rb->solids_, &c)) rebuildBody(*rb);
            eraseOne(rb->followers_, &c);
        }
        c.body_ = nullptr;
        c.childIndex_ = -1;
    }

    // Expects a detached collider. It becomes a child of the nearest body's compound if solid, an
    // object that follows the body if a trigger, or a static object if there is no body it can
    // join.
    void attach(Collider& c) {
        Rigidbody* rb = findBody(c);
        if (rb && !c.canMove()) {
            if (!c.toldStatic_)
                log::warn("{}: a mesh collider cannot move with a body; it stays static geometry",
                          c.gameObject().name);
            // Limits the warning to one per collider, however often it is refiled.
            c.toldStatic_ = true;
            rb = nullptr;
        }
        ensureShape(c);
        // Noted now so that the next sync does not handle the same state again.
        c.seenChange_ = c.transform().changeCount();
        c.seenLayer_ = c.gameObject().layer;
        if (rb && !c.isTrigger()) {
            c.body_ = rb;
            // The place among the solids becomes the child number during the rebuild.
            insertByCreation(rb->solids_, &c);
            rebuildBody(*rb);
            return;
        }
        c.body_ = rb;
        if (rb) rb->followers_.push_back(&c);
        if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object_;
        o.setCollisionShape(c.shape_.get());
        o.setUserPointer(&c);
        o.setUserIndex(kColliderTag);
        int flags =
            rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Bullet still finds contact points for such an object but pushes nothing. dispatchEvents
        // depends on those points to see overlaps.
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setFriction(0.5f);
        o.setRestitution(0);
        o.setWorldTransform(colliderPose(c));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        // Bullet skips a pair when both objects are asleep. A trigger that rides a body therefore
        // stays awake, or it would miss static triggers and sleeping bodies.
        o.forceActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    // Leaving and entering the world drops Bullet's pairs, so PairFilter is asked again. The
    // remembered triggers and contacts stay, so an overlap that goes on is not announced a second
    // time.
    void refile(Collider& c) {
        detach(c);
        attach(c);
    }

    // Rebuilds a body's compound shape from its solid colliders and puts it back in the world.
    void rebuildBody(Rigidbody& rb) {
        if (!rb.body_) return;
        // The body is taken out first because Bullet reads its flags and forms its pairs on
        // adding.
        if (rb.inWorld_) {
            world.removeRigidBody(rb.body_.get());
            rb.inWorld_ = false;
        }
        btCompoundShape& cs = *rb.compound_;
        while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
        const btTransform bodyPose = transformPose(rb.transform());
        // Children are placed relative to the body: with an unrotated body at x = 10, a collider
        // at x = 12 becomes a child at x = 2.
        const btTransform toBody = bodyPose.inverse();
        for (std::size_t i = 0; i < rb.solids_.size(); ++i) {
            Collider& c = *rb.solids_[i];
            ensureShape(c);
            // resolve and sync both use this number, so it must equal the place in solids_ as well
            // as in the compound.
            c.childIndex_ = static_cast<int>(i);
            cs.addChildShape(toBody * colliderPose(c), c.shape_.get());
        }
        // Removing children does not shrink the compound's box, so it is worked out afresh.
        cs.recalculateLocalAabb();
        placeBody(rb, bodyPose);
        rb.applyProperties(bt::vec(world.getGravity()));
        rb.seenLayer_ = rb.gameObject().layer;
        // Parts leaving a body that is being removed also end up here, and must not bring it back
        // into the world.
        if (rb.registered_) {
            world.addRigidBody(rb.body_.get());
            rb.inWorld_ = true;
        }
    }

    // Sets the current, interpolation and motion state poses together. Bullet derives a kinematic
    // body's speed from the difference between them, so equal poses mean a jump without speed. A
    // dynamic body keeps the velocity it had.
    void placeBody(Rigidbody& rb, const btTransform& pose) {
        rb.body_->setWorldTransform(pose);
        rb.body_->setInterpolationWorldTransform(pose);
        static_cast<PoseMotionState*>(rb.motion_.get())->pose = pose;
        if (rb.inWorld_) world.updateSingleAabb(rb.body_.get());
        rb.seenChange_ = rb.transform().changeCount();
    }

    // Every collider of the world that sits in this body's part of the hierarchy.
    std::vector<Collider*> collidersUnder(Rigidbody& rb) {
        std::vector<Collider*> out;
        for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
            if (c->registered_ && c->system_ == &owner) out.push_back(c);
        return out;
    }

    // Bodies go first, then colliders. The change counters keep this cheap when little has moved.
    // Refiling and rebuilding leave the two lists themselves alone, so both may happen inside the
    // loops.
    void sync() {
        for (Rigidbody* rb : bodies) {
            if (rb->gameObject().layer != rb->seenLayer_)
                rebuildBody(*rb);  // new pairs
            else if (rb->transform().changeCount() != rb->seenChange_)
                placeBody(*rb, transformPose(rb->transform()));
        }
        for (Collider* c : colliders) {
            const Transform& t = c->transform();
            if (t.changeCount() == c->seenChange_ && c->gameObject().layer == c->seenLayer_)
                continue;
            // A new layer needs new pairs and a new scale needs a new shape; a plain move needs
            // just a new pose.
            if (c->gameObject().layer != c->seenLayer_ ||
                scaleDiffers(bt::absScale(t), c->builtScale_)) {
                refile(*c);
                continue;
            }
            c->seenChange_ = t.changeCount();
            if (c->object_ && c->object_->getBroadphaseHandle()) {
                c->object_->setWorldTransform(colliderPose(*c));
                c->object_->setInterpolationWorldTransform(c->object_->getWorldTransform());
                // Bullet does not update the boxes of resting objects by itself here, so a moved
                // wall would otherwise still be looked for at its old place.
                world.updateSingleAabb(c->object_.get());
            } else if (Rigidbody* rb = c->body_; rb && c->childIndex_ >= 0) {
                const btTransform local =
                    transformPose(rb->transform()).inverse() * colliderPose(*c);
                // The last argument makes the compound refit its own box, which the update of the
                // world box then uses.
                rb->compound_->updateChildTransform(c->childIndex_, local, true);
                if (rb->inWorld_) world.updateSingleAabb(rb->body_.get());
            }
        }
        syncedPhase = currentPhase();
    }

    // Many queries in one phase cost one sync. A transform changed after the first of them is seen
    // in the next phase, or at once after syncTransforms.
    void ensureSynced() {
        if (syncedPhase != currentPhase()) sync();
    }

    // Kinematic bodies are left out, since their transforms lead and Bullet follows.
    void writeBack() {
        for (Rigidbody* rb : bodies) {
            if (!rb->inWorld_ || rb->isKinematic_) continue;
            const btTransform& w = rb->body_->getWorldTransform();
            Transform& t = rb->transform();
            const Vec3 p = bt::vec(w.getOrigin());
            const Quat q = rb->freezeRotation_ ? t.rotation() : bt::quat(w.getRotation());
            // Written only on a difference, so that a body at rest does not count as changed.
            if (p != t.position() || q != t.rotation()) t.setPositionAndRotation(p, q);
            // Without this the next sync would take Bullet's own result for a move made by the
            // game and place the body again.
            rb->seenChange_ = t.changeCount();
        }
        // Parts and triggers riding the bodies are put in place by the next sync.
        syncedPhase = ~0ull;
    }

    // Delivery: every live component of the collider's object and, when the collider sits on a
    // child, of the body's object.
    // Objects on their way out hear nothing more.
    static std::vector<Ref<Component>> receivers(const Collider& self) {
        // The list is complete before the first handler runs, so handlers may add or remove
        // components while it is worked through.
        std::vector<Ref<Component>> out;
        auto addAll = [&out](const GameObject& go) {
            if (go.isDestroying()) return;
            for (Component* k : go.getComponents<Component>()) out.emplace_back(k);
        };
        addAll(self.gameObject());
        // When the collider sits on the body's own object, adding that object again would call its
        // components twice.
        if (const Rigidbody* rb = self.attachedRigidbody();
            rb && &rb->gameObject() != &self.gameObject())
            addAll(rb->gameObject());
        return out;
    }

    static void sendTrigger(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
        if (!self || !other) return;
        for (auto& r : receivers(*self)) {
            Component* k = r.get();
            Collider* o = other.get();
            // Checked anew for each receiver, because the previous handler may have destroyed
            // either one.
            if (!k || !o) continue;
            if (enter)
                k->onTriggerEnter(*o);
            else
                k->onTriggerExit(*o);
        }
    }

    // Both sides are told, the collider created first before the other.
    static void deliverTrigger(const Pair& p, bool enter) {
        sendTrigger(p.a, p.b, enter);
        sendTrigger(p.b, p.a, enter);
    }

    // The velocity from before the step: by the time events go out, the solver has already stopped
    // or turned the body. Static geometry counts as still.
    static Vec3 velocityOf(const Collider& c) {
        const Rigidbody* rb = c.attachedRigidbody();
        return rb ? rb->stepStartVelocity_ : Vec3{0.0f};
    }

    static void sendCollision(const Ref<Collider>& self, const Ref<Collider>& other, Vec3 point,
                              Vec3 normal) {
        if (!self || !other) return;
        Collision col;
        col.point = point;
        col.normal = normal;
        // Seen from the receiver: a body falling at 5 onto a floor gets (0, -5, 0), and the floor
        // gets (0, 5, 0).
        col.relativeVelocity = velocityOf(*self) - velocityOf(*other);
        for (auto& r : receivers(*self)) {
            Component* k = r.get();
            Collider* o = other.get();
            if (!k || !o) continue;
            col.collider = o;
            col.rigidbody = o->attachedRigidbody();
            col.gameObject = &o->gameObject();
            k->onCollisionEnter(col);
        }
    }

    // Collects what touches now, compares it with the remembered pairs, updates those and only
    // then calls handlers. Handlers can remove colliders, which changes both maps, so none may run
    // while a map is being walked.
    void dispatchEvents() {
        std::map<Key, Pair> nowTriggers;
        std::map<Key, Contact> nowContacts;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                Collider* a = resolve(m->getBody0(), p.m_index0);
                Collider* b = resolve(m->getBody1(), p.m_index1);
                if (!a || !b || a == b || !a->registered_ || !b->registered_) continue;
                if (!a->body_ && !b->body_) continue;
                // The case of two missing bodies is gone by now, so equal means parts of one body.
                if (a->body_ == b->body_) continue;
                const Key k = keyOf(*a, *b);
                const bool aFirst = a->creationOrder() < b->creationOrder();
                if (a->isTrigger() || b->isTrigger()) {
                    // Bullet also keeps points for shapes that are merely close; a trigger needs a
                    // real overlap.
                    if (p.getDistance() > 0) continue;
                    // One pair can have many points, and the first one found is enough.
                    nowTriggers.try_emplace(k, aFirst ? Pair{a, b} : Pair{b, a});
                    continue;
                }
                // A touch begins within the slop and lasts while Bullet keeps the point, so a
                // body sliding along a floor does not touch it anew every few steps.
                const bool touching =
                    p.getDistance() <= kContactSlop ||
                    (contacts.count(k) && p.getDistance() <= m->getContactBreakingThreshold());
                if (!touching) continue;
                const bool dynamic =
                    (a->body_ && !a->body_->isKinematic_) || (b->body_ && !b->body_->isKinematic_);
                if (!dynamic) continue;
                const Vec3 pt = bt::vec(p.getPositionWorldOnB());
                const Vec3 nrm = bt::vec(p.m_normalWorldOnB);  // from b towards a
                // Bullet's normal points from b to a. If b was created first the two are swapped,
                // and the normal is turned round to match.
                nowContacts.try_emplace(k,
                                        aFirst ? Contact{a, b, pt, nrm} : Contact{b, a, pt, -nrm});
            }
        }

        std::vector<Pair> exits, enters;
        std::vector<Contact> hits;
        // With a grace of one step, a pair missing once stays with a count of 1; missing a second
        // time in a row makes it 2, and the exit is sent. Being found in between sets the count
        // back to 0.
        for (auto it = triggers.begin(); it != triggers.end();) {
            if (nowTriggers.count(it->first)) {
                it->second.missing = 0;
                ++it;
            } else if (++it->second.missing > kTriggerGraceSteps) {
                exits.push_back(it->second);
                it = triggers.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [k, p] : nowTriggers)
            if (triggers.try_emplace(k, p).second) enters.push_back(p);
        // The same with a grace of three: the fourth missing step in a row forgets the pair
        // without an event, and a later touch counts as new.
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (nowContacts.count(it->first)) {
                it->second = 0;
                ++it;
            } else if (++it->second > kContactGraceSteps) {
                it = contacts.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [k, c] : nowContacts)
            if (contacts.try_emplace(k, 0).second) hits.push_back(c);

        // Handlers may switch colliders off; what has left the world since is skipped.
        for (const Pair& p : exits) deliverTrigger(p, false);
        for (const Pair& p : enters) {
            // An earlier handler may have removed one of the two, and exitAll then took the pair
            // out of the map.
            if (!p.a || !p.b || !triggers.count(keyOf(*p.a, *p.b))) continue;
            deliverTrigger(p, true);
        }
        for (const Contact& c : hits) {
            if (!c.a || !c.b || !c.a->registered_ || !c.b->registered_) continue;
            // The receiver gets the normal pointing towards itself, so the second call turns it
            // round.
            sendCollision(c.a, c.b, c.point, c.normalTowardsA);
            sendCollision(c.b, c.a, c.point, -c.normalTowardsA);
        }
    }

    // A collider leaving while something is inside it (or it is inside something) says so.
    void exitAll(const Collider& c) {
        // Gathered first and told last, because an exit handler may change the map.
        std::vector<Pair> gone;
        const auto o = c.creationOrder();
        for (auto it = triggers.begin(); it != triggers.end();) {
            if (it->first.first == o || it->first.second == o) {
                gone.push_back(it->second);
                it = triggers.erase(it);
            } else {
                ++it;
            }
        }
        // Contacts are dropped silently, so touching again after a return is a new collision.
        for (auto it = contacts.begin(); it != contacts.end();)
            it = (it->first.first == o || it->first.second == o) ? contacts.erase(it)
                                                                 : std::next(it);
        for (const Pair& p : gone) deliverTrigger(p, false);
    }
};

// Being last in the list makes this the active system at once.
PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {
    liveSystems().push_back(this);
}

PhysicsSystem::~PhysicsSystem() {
    // Done first so that active() no longer returns this system during the teardown.
    std::erase(liveSystems(), this);
    // Anything still filed here must not reach back into a world that is gone.
    for (Collider* c : impl_->colliders) {
        impl_->detach(*c);
        c->registered_ = false;
        c->system_ = nullptr;
    }
    // The colliders are detached by now, so the compounds are empty. With registered_ cleared, a
    // later remove of a collider or body returns early.
    for (Rigidbody* rb : impl_->bodies) {
        if (rb->inWorld_) impl_->world.removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        rb->registered_ = false;
        rb->system_ = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::active() {
    return liveSystems().empty() ? nullptr : liveSystems().back();
}

void PhysicsSystem::add(Collider& c) {
    if (c.registered_) return;
    c.system_ = this;
    c.registered_ = true;
    insertByCreation(impl_->colliders, &c);
    impl_->attach(c);
}

// The exits go out while the collider is still filed and attached, so its body's components hear
// them too.
void PhysicsSystem::remove(Collider& c) {
    if (!c.registered_) return;
    impl_->exitAll(c);
    if (!c.registered_) return;  // an exit handler got there first
    impl_->detach(c);
    c.registered_ = false;
    eraseOne(impl_->colliders, &c);
}

void PhysicsSystem::refile(Collider& c) {
    if (c.registered_) impl_->refile(c);
}

void PhysicsSystem::add(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.system_ = this;
    // Must be set before the colliders are refiled, since findBody passes over unregistered
    // bodies.
    rb.registered_ = true;
    insertByCreation(impl_->bodies, &rb);
    // The Bullet body is made on the first add and kept, so switching off and on reuses it.
    if (!rb.body_) {
        rb.compound_ = std::make_unique<btCompoundShape>(true, 0);
        auto motion = std::make_unique<PoseMotionState>();
        motion->pose = transformPose(rb.transform());
        btRigidBody::btRigidBodyConstructionInfo info(1, motion.get(), rb.compound_.get());
        // Bullet was given the plain address, which stays the same when ownership moves.
        rb.motion_ = std::move(motion);
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kBodyTag);
    }
    // Velocities saved by remove come back here, so a body switched off and on goes on moving.
    rb.body_->setLinearVelocity(bt::vec(rb.velocity_));
    rb.body_->setAngularVelocity(bt::vec(rb.angularVelocity_));
    // Colliders already in the world under this object now belong to the body.
    for (Collider* c : impl_->collidersUnder(rb)) impl_->refile(*c);
    // Needed even after the refiling above: a body without solid colliders has not been put in the
    // world yet.
    impl_->rebuildBody(rb);
}

void PhysicsSystem::remove(Rigidbody& rb) {
    if (!rb.registered_) return;
    rb.velocity_ = bt::vec(rb.body_->getLinearVelocity());
    rb.angularVelocity_ = bt::vec(rb.body_->getAngularVelocity());
    // Cleared before the parts are refiled, or they would find this body again and put it back in
    // the world.
    rb.registered_ = false;
    if (rb.inWorld_) {
        impl_->world.removeRigidBody(rb.body_.get());
        rb.inWorld_ = false;
    }
    eraseOne(impl_->bodies, &rb);
    // A copy, because refiling takes the colliders out of solids_ and followers_.
    std::vector<Collider*> parts = rb.solids_;
    parts.insert(parts.end(), rb.followers_.begin(), rb.followers_.end());
    // They stay in the world, as static geometry or parts of a body further up.
    for (Collider* c : parts) impl_->refile(*c);
}

void PhysicsSystem::bodyPropertiesChanged(Rigidbody& rb) {
    if (rb.registered_) impl_->rebuildBody(rb);
}

// Moves the body to its transform at once, without waiting for the next sync.
void PhysicsSystem::teleport(Rigidbody& rb) {
    if (rb.registered_) impl_->placeBody(rb, transformPose(rb.transform()));
}

void PhysicsSystem::syncTransforms() {
    impl_->sync();
}

Vec3 PhysicsSystem::gravity() const {
    return bt::vec(impl_->world.getGravity());
}

void PhysicsSystem::setGravity(const Vec3& g) {
    impl_->world.setGravity(bt::vec(g));
    // Bullet bodies hold their own gravity and the world hands a new value only to those awake, so
    // sleeping ones get it here.
    for (Rigidbody* rb : impl_->bodies)
        if (rb->body_ && rb->useGravity_) rb->body_->setGravity(bt::vec(g));
}

// Bullet asks the filter when two boxes start to overlap, not again while they do. Solid parts
// need no refiling, as they go out and in with their body.
void PhysicsSystem::refreshLayerPairs() {
    for (Collider* c : impl_->colliders)
        if (c->object_ && c->object_->getBroadphaseHandle()) impl_->refile(*c);
    for (Rigidbody* rb : impl_->bodies) impl_->rebuildBody(*rb);
}

std::size_t PhysicsSystem::colliderCount() const {
    return impl_->colliders.size();
}

// The order matters: transforms in, speeds noted before the solver changes them, step, transforms
// out, and events last so that handlers see the new positions.
void PhysicsSystem::fixedStep() {
    impl_->sync();
    for (Rigidbody* rb : impl_->bodies)
        rb->stepStartVelocity_ = rb->body_ ? bt::vec(rb->body_->getLinearVelocity()) : Vec3{0.0f};
    const float dt = World::exists() ? World::current().clock().fixedDeltaTime : 0.02f;
    // With no substeps allowed Bullet takes a single step of exactly dt instead of cutting time
    // into its own step length.
    impl_->world.stepSimulation(dt, 0);
    impl_->writeBack();
    impl_->dispatchEvents();
}

bool PhysicsSystem::raycast(const Ray& ray, float maxDistance, LayerMask mask,
                            QueryTriggers triggers, RaycastHit* hit) {
    const float len = glm::length(ray.direction);
    // Written as a negation so that NaN is turned away along with zero and negative distances.
    if (len < 1e-5f || !(maxDistance > 0)) return false;
    impl_->ensureSynced();
    const float dist = std::min(maxDistance, kMaxRay);
    // Made unit length so that distances come out in world units: a direction of (0, 0, 4) with
    // distance 10 ends 10 away, not 40.
    const Vec3 dir = ray.direction / len;
    const btVector3 from = bt::vec(ray.origin), to = bt::vec(ray.origin + dir * dist);
    RayFilter cb(from, to, dist, mask, triggers, false);
    impl_->world.rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) *hit = cb.best;
    return true;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                  QueryTriggers triggers) {
    const float len = glm::length(ray.direction);
    if (len < 1e-5f || !(maxDistance > 0)) return {};
    impl_->ensureSynced();
    const float dist = std::min(maxDistance, kMaxRay);
    const Vec3 dir = ray.direction / len;
    const btVector3 from = bt::vec(ray.origin), to = bt::vec(ray.origin + dir * dist);
    RayFilter cb(from, to, dist, mask, triggers, true);
    impl_->world.rayTest(from, to, cb);
    // Bullet reports hits in the order of its search tree, not by distance.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return cb.hits;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& center, float radius,
                                                    LayerMask mask, QueryTriggers triggers) {
    if (!(radius > 0)) return {};
    impl_->ensureSynced();
    btSphereShape shape(radius);
    // The probe is tested against the world without being added to it, so it leaves no pairs
    // behind.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(bt::pose(center, Quat(1, 0, 0, 0)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kColliderTag)
                return accepts(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
            return o->getUserIndex() == kBodyTag;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet may put the probe on either side, so the collider is taken from the other
            // one.
            const bool firstIsProbe = w0->getCollisionObject() == self;
            Collider* c = firstIsProbe ? resolve(w1->getCollisionObject(), i1)
                                       : resolve(w0->getCollisionObject(), i0);
            // Points of shapes that are near but apart have a positive distance and do not count.
            // A collider met at several points is listed once.
            if (c && cp.getDistance() <= 0 && accepts(*c, mask, triggers) &&
                std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return 0;
        }
    } cb;
    cb.self = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    impl_->world.contactTest(&probe, cb);
    // Creation order gives the same result whatever order Bullet's search takes.
    std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return cb.found;
}

}  // namespace eng
