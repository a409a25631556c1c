#include <string>

#include "engine/app/Console.h"
#include "engine/render/RenderSystem.h"
#include "game/GameCommands.h"
#include "game/portals/Portal.h"
#include "game/portals/PortalRaycastToHeroScript.h"

namespace gh {

void registerPortalsCommands() {
    using eng::Console;
    Console& c = Console::instance();
    c.add("portals", "portals: one line per portal: active, seen by the hero, views last drawn",
          [](const Console::Args&, Console::Io& io) {
              for (const Portal* p : Portal::allPortals()) {
                  // Visible: the hero sees the screen this portal renders for.
                  const Portal* l = p->linkedPortal.get();
                  const auto* vis = l && l->screen
                                        ? l->screen->getComponent<PortalRaycastToHeroScript>()
                                        : nullptr;
                  const bool visible = p->isActive && (vis ? vis->VisibleForHero() : true);
                  io.print("portal " + p->name() + " " + (p->isActive ? "active" : "inactive") +
                           " " + (visible ? "visible" : "hidden") + " depth " +
                           std::to_string(p->lastDepth()));
              }
              return true;
          });
    c.add("render", "render stats: passes, draw calls, triangles and lights of the last frame",
          [](const Console::Args& a, Console::Io& io) {
              if (a.size() != 1 || a[0] != "stats") return io.error("usage: render stats");
              const eng::RenderSystem* rs = eng::RenderSystem::current();
              if (!rs) return io.error("render: no renderer");
              const auto& s = rs->stats();
              io.print("passes " + std::to_string(s.cameraRenders) + " drawcalls " +
                       std::to_string(s.drawCalls) + " triangles " + std::to_string(s.triangles) +
                       " lights " + std::to_string(s.lights));
              return true;
          });
}

}  // namespace gh
