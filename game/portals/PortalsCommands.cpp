/*
 * Adds console commands that inspect portals and drive them by hand: one lists the portals, two
 * send the hero through a jump, and one reads or sets the renderer's load. The handlers keep
 * nothing between calls; the hero, the scene objects and the renderer are looked up each time, so
 * they follow a change of scene. A missing object or a refused argument ends a call before it
 * acts.
 */
#include <cstdio>
#include <string>

#include "engine/app/Console.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "game/GameCommands.h"
#include "game/hero/HeroScript.h"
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
                  // The ray script sits on the linked portal's screen, since that screen shows
                  // what this portal draws. Without a link, a screen or the script this stays
                  // null, and an active portal then counts as visible.
                  const auto* vis = l && l->screen
                                        ? l->screen->getComponent<PortalRaycastToHeroScript>()
                                        : nullptr;
                  // Reads the answer of the last check and casts no new ray; an inactive portal is
                  // hidden whatever that answer was.
                  const bool visible = p->isActive && (vis ? vis->VisibleForHero() : true);
                  // Gives, for example, "portal A active visible depth 3". The depth is 0 when the
                  // last Render skipped its views.
                  io.print("portal " + p->name() + " " + (p->isActive ? "active" : "inactive") +
                           " " + (visible ? "visible" : "hidden") + " depth " +
                           std::to_string(p->lastDepth()));
              }
              return true;
          });
    c.add("jump",
          "jump POINT [none|zoom|fade] [FROM]: the hero's portal jump to a point; with FROM the "
          "view turns by the yaw from FROM to POINT",
          [](const Console::Args& a, Console::Io& io) {
              if (a.empty() || a.size() > 3) return false;
              using E = HeroScript::JumpPortajEffect;
              // Holds when no effect is named, so "jump B" and "jump B zoom" do the same.
              E effect = E::cameraZoomInOut;
              if (a.size() >= 2) {
                  if (a[1] == "none")
                      effect = E::none;
                  else if (a[1] == "fade")
                      effect = E::camearFadeInOut;
                  else if (a[1] != "zoom")
                      return io.error("jump: the effect is none, zoom or fade");
              }
              eng::GameObject* to = eng::GameObject::find(a[0]);
              if (!to) return io.error("no object " + a[0]);
              // FROM is known by its place as the third word, so it needs an effect before it:
              // "jump B zoom A".
              eng::GameObject* from = a.size() == 3 ? eng::GameObject::find(a[2]) : nullptr;
              // A FROM that was named but not found stops the command, instead of jumping without
              // the turn.
              if (a.size() == 3 && !from) return io.error("no object " + a[2]);
              HeroScript* h = HeroScript::current.get();
              if (!h) return io.error("no hero of the house in this scene");
              const bool ok =
                  from ? h->jumpToPortalCalcRot(&to->transform(), &from->transform(), effect)
                       : h->jumpToPortal(&to->transform(), effect);
              // A refused jump is still a command carried out: only the printed word tells it from
              // a jump that was made.
              io.print(std::string(ok ? "jump " : "jump refused ") + a[0]);
              return true;
          });
    c.add("portaltouch", "portaltouch TRIGGER: the hero touches a portal trigger, as walking in",
          [](const Console::Args& a, Console::Io& io) {
              if (a.size() != 1) return false;
              eng::GameObject* go = eng::GameObject::find(a[0]);
              if (!go) return io.error("no object " + a[0]);
              eng::Collider* col = go->getComponent<eng::Collider>();
              if (!col) return io.error(a[0] + " has no collider");
              HeroScript* h = HeroScript::current.get();
              if (!h) return io.error("no hero of the house in this scene");
              // Calls the hero's handler directly, without physics: neither the hero's distance
              // nor the collider's enabled state is looked at here.
              h->onTriggerEnter(*col);
              io.print("portaltouch " + a[0]);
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
                      // Both ends of the range are accepted; 0.2 or 1.5 is turned down before any
                      // setting is touched.
                      if (!Console::parseFloat(a[1], v) || v < 0.25f || v > 1)
                          return io.error("render scale takes a number from 0.25 to 1");
                      // Switched off along with setting the scale, so that the number given stays
                      // in force instead of being adjusted to a frame budget.
                      rs->setDynamicResolution(false);
                      rs->setRenderScale(v);
                  }
                  // The longest line for a scale in range, "render scale 0.50 dynamic", takes 26
                  // bytes with its end mark, so it fits.
                  char b[48];
                  std::snprintf(b, sizeof b, "render scale %.2f%s",
                                static_cast<double>(rs->renderScale()),
                                rs->dynamicResolution() ? " dynamic" : "");
                  io.print(b);
                  return true;
              }
              if (!a.empty() && a[0] == "dynamic" && (a.size() == 2 || a.size() == 3) &&
                  (a[1] == "on" || a[1] == "off")) {
                  // Used when the third word is left out; it is passed on with "off" as well.
                  float budget = 16.7f;
                  if (a.size() == 3 && (!Console::parseFloat(a[2], budget) || budget < 1))
                      return io.error("render dynamic: the budget is milliseconds, at least 1");
                  rs->setDynamicResolution(a[1] == "on", budget);
                  io.print(std::string("render dynamic ") + a[1]);
                  return true;
              }
              // Whatever matched no form above ends here too: "render" alone, "render dynamic"
              // without on or off, or "render scale 1 2".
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
