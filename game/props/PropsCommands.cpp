#include <cstdio>

#include "engine/app/Console.h"
#include "engine/core/World.h"
#include "game/GameCommands.h"

namespace gh {

namespace {
using eng::Console;

// Finds an object by name among all objects, hidden ones too (a prop may hide its target).
eng::GameObject* anyObjectNamed(const std::string& name) {
    for (eng::GameObject* go : eng::World::current().objects())
        if (go->name == name && !go->isDestroying()) return go;
    return nullptr;
}

bool pose(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    eng::GameObject* go = anyObjectNamed(a[0]);
    if (!go) return io.error("no object \"" + a[0] + "\"");
    const eng::Vec3 p = go->transform().position() + eng::Vec3(0.0f);  // no "-0.000"
    const eng::Vec3 e = go->transform().eulerAngles() + eng::Vec3(0.0f);
    char b[160];
    std::snprintf(b, sizeof b, "%.3f %.3f %.3f %.1f %.1f %.1f", p.x, p.y, p.z, e.x, e.y, e.z);
    io.print("pose " + a[0] + " " + b + (go->activeInHierarchy() ? " active" : " inactive"));
    return true;
}
}  // namespace

void registerPropsCommands() {
    Console::instance().add("pose", "pose NAME", pose);
}

}  // namespace gh
