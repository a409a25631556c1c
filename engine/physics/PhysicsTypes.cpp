/*
 * Makes the physics components available by name and sets up which layers collide. The
 * registration half binds field names to setter methods, so a value set through the registry goes
 * through the same clamping and change handling as a call from code. The settings half reads JSON
 * in two passes: layer names first, then the pairs to ignore, because the pairs look up names that
 * the first pass may just have defined. Bad entries are logged and skipped while the rest still
 * take effect, so a false result does not mean that nothing was applied.
 */
#include "engine/physics/PhysicsTypes.h"

#include <fstream>

#include "engine/content/ContentPaths.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void registerPhysicsTypes() {
    auto& r = TypeRegistry::instance();
    r.component<Collider>("Collider").property("isTrigger", &Collider::setIsTrigger);
    r.component<BoxCollider>("BoxCollider")
        .base<Collider>()
        .property("center", &BoxCollider::setCenter)
        .property("size", &BoxCollider::setSize);
    r.component<SphereCollider>("SphereCollider")
        .base<Collider>()
        .property("center", &SphereCollider::setCenter)
        .property("radius", &SphereCollider::setRadius);
    r.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .property("center", &CapsuleCollider::setCenter)
        .property("radius", &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::setDirection);
    // vertices and triangles arrive through separate setters, so for a moment the two may not
    // match. Neither setter checks them; MeshCollider::makeShape does.
    r.component<MeshCollider>("MeshCollider")
        .base<Collider>()
        .property("mesh", &MeshCollider::setMeshField)
        .property("vertices", &MeshCollider::setVerticesField)
        .property("triangles", &MeshCollider::setTrianglesField);
    r.component<Rigidbody>("Rigidbody")
        .property("mass", &Rigidbody::setMass)
        .property("drag", &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::setAngularDrag)
        .property("useGravity", &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::setIsKinematic)
        .property("freezeRotation", &Rigidbody::setFreezeRotation)
        .property("friction", &Rigidbody::setFriction)
        .op("wakeUp", &Rigidbody::wakeUp)
        .op("setIsKinematic", &Rigidbody::setIsKinematic)
        .op("setUseGravity", &Rigidbody::setUseGravity);
}

bool loadLayerSettings() {
    const auto path = ContentPaths::content() / "layers.json";
    std::ifstream in(path);
    // A file that cannot be opened counts as success, since a game need not define layers.
    if (!in) return true;  // the engine's own layers only
    const std::string file = "layers.json";
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches together with a root that is not an object.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::error("{}: not a JSON object; only the engine's own layers are named", file);
        return false;
    }
    bool ok = true;
    if (doc.contains("layers")) {
        const Json& layers = doc["layers"];
        if (!layers.is_object()) {
            log::error("{}: field 'layers': expected an object of number: name", file);
            ok = false;
        } else {
            for (const auto& [key, value] : layers.items()) {
                int n = -1;
                try {
                    std::size_t used = 0;
                    n = std::stoi(key, &used);
                    // stoi stops at the first character that is no digit: "8x" gives 8 with used =
                    // 1, but the key has 2 characters, so it is refused. Text without a number, or
                    // one too large for int, throws and ends up as -1 as well.
                    if (used != key.size()) n = -1;
                } catch (const std::exception&) {
                    n = -1;
                }
                // 0..7 are the engine's own.
                if (n < 8 || n >= Layers::kCount || !value.is_string() ||
                    value.get<std::string>().empty()) {
                    log::error(
                        "{}: field 'layers', entry \"{}\": expected a layer 8..31 with a name",
                        file, key);
                    ok = false;
                    continue;
                }
                Layers::define(n, value.get<std::string>());
            }
        }
    }
    if (doc.contains("ignoreCollisions")) {
        const Json& pairs = doc["ignoreCollisions"];
        for (std::size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
            const Json& p = pairs[i];
            // The size test comes before p[0] and p[1] are touched. An entry of the wrong form and
            // an unknown name both end as a negative layer and share one message.
            const int a = p.is_array() && p.size() == 2 && p[0].is_string()
                              ? Layers::nameToLayer(p[0].get<std::string>())
                              : -1;
            const int b = p.is_array() && p.size() == 2 && p[1].is_string()
                              ? Layers::nameToLayer(p[1].get<std::string>())
                              : -1;
            if (a < 0 || b < 0) {
                log::error("{}: field 'ignoreCollisions[{}]': expected two known layer names", file,
                           i);
                ok = false;
                continue;
            }
            Physics::ignoreLayerCollision(a, b);
        }
        // The loop above does not run for anything but an array, so a wrong type is reported here
        // once.
        if (!pairs.is_array()) {
            log::error("{}: field 'ignoreCollisions': expected a list of name pairs", file);
            ok = false;
        }
    }
    return ok;
}

}  // namespace eng
