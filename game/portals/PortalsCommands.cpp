#include <cstdio>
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
    c.add("render",
          "render stats | render scale [S] | render dynamic on|off [BUDGET_MS]: the last frame's "
          "passes, draw calls, triangles and lights; the 3D view's share of the screen",
          [](const Console::Args& a, Console::Io& io) {
              eng::RenderSystem* rs = eng::RenderSystem::current();
              if (!rs) return io.error("render: no renderer");
              if (!a.empty() && a[0] == "scale" && a.size() <= 2) {
                  float v = 0;
                  if (a.size() == 2) {
                      if (!Console::parseFloat(a[1], v) || v < 0.25f || v > 1)
                          return io.error("render scale takes a number from 0.25 to 1");
                      rs->setDynamicResolution(false);
                      rs->setRenderScale(v);
                  }
                  char b[48];
                  std::snprintf(b, sizeof b, "render scale %.2f%s",
                                static_cast<double>(rs->renderScale()),
                                rs->dynamicResolution() ? " dynamic" : "");
                  io.print(b);
                  return true;
              }
              if (!a.empty() && a[0] == "dynamic" && (a.size() == 2 || a.size() == 3) &&
                  (a[1] == "on" || a[1] == "off")) {
                  float budget = 16.7f;
                  if (a.size() == 3 && (!Console::parseFloat(a[2], budget) || budget < 1))
                      return io.error("render dynamic: the budget is milliseconds, at least 1");
                  rs->setDynamicResolution(a[1] == "on", budget);
                  io.print(std::string("render dynamic ") + a[1]);
                  return true;
              }
              if (a.size() != 1 || a[0] != "stats")
                  return io.error(
                      "usage: render stats | render scale [S] | render dynamic on|off [BUDGET_MS]");
              const auto& s = rs->stats();
              io.print("passes " + std::to_string(s.cameraRenders) + " drawcalls " +
                       std::to_string(s.drawCalls) + " triangles " + std::to_string(s.triangles) +
                       " lights " + std::to_string(s.lights));
              return true;
          });
}

}  // namespace gh
