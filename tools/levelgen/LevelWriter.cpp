/*
 * Turns a parsed level source into JSON text: one template per room and one scene that places
 * those templates together with the hero rig, triggers, props and spawn points. writeLevel drives
 * the run and returns a map from output path to text; it writes nothing to disk itself. For each
 * room a RoomWriter collects axis-aligned boxes in Merged buckets and finished objects in a child
 * list, and build() then turns the buckets into mesh objects and puts everything under one root.
 * The source must already have its opening sides and levels resolved and its room names valid,
 * because rooms and materials are looked up here without a fallback. Members are emitted in
 * insertion order and lengths rounded to millimetres, so an unchanged source gives unchanged text.
 */
#include "LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <nlohmann/json.hpp>

namespace levelgen {

namespace {

using J = nlohmann::ordered_json;

// Both rooms at a shared plane build their own wall on their own side of it, so a partition
// between two rooms is 0.4 m thick in total and every doorway has to be cut twice.
constexpr double kWall = 0.2;       // each room's own wall thickness, inside its plan
// The floor slab hangs below the room's `y` and the ceiling slab stands on `top()`, so neither
// takes height from the room. The visibility cell adds both to its own height.
constexpr double kSlab = 0.2;       // floor and ceiling thickness
// Relative to the rig's root. It serves as an override path as it stands, and as an object
// reference with "#rig/" put in front.
const std::string kHeroCameraPath =
    "posCont/sitUpCont/heroGoCont/rotateContY/rotateContX/damageCont/MainCamera";
// Added to the floor height for room spawns and for floor points; look points do not get it.
constexpr double kHeroFeet = 0.52;  // the hero's origin above the floor it stands on
constexpr double kPi = 3.14159265358979323846;

// Rounds to millimetres, which hides floating-point noise from the text. The comparison with zero
// also catches negative zero: -0.0004 rounds to -0.0, which would be printed with its sign, and
// comes back as plain 0.0.
double r3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}
// Positions, sizes, angles and colours all pass through here, so all of them carry at most three
// decimals.
J vec(double x, double y, double z) {
    return J::array({r3(x), r3(y), r3(z)});
}

// A box given by its corners, as a mesh part and (optionally) a collider of one merged object.
struct Box {
    // World coordinates, with the 0 corner below the 1 corner on each axis. `sub` is an index into
    // the material list later given to objects(), so its meaning depends on which bucket the box
    // is in.
    double x0, y0, z0, x1, y1, z1;
    int sub = 0;
    bool collide = true;
};

// Static geometry of one room and material set, merged into few objects. Long rooms are cut
// into cells of kCell metres, so that each piece is lit only by the lights near it: the
// renderer picks lights per object, and a pixel pays for every light its object has.
constexpr double kCell = 6.0;

// Collects first and emits later: add() and addExtra() may be called in any order, and objects()
// then groups the content by cell. Coordinates are in world space, so the resulting objects need
// no position of their own.
struct Merged {
    struct Extra {
        J part;
        double x, z;
    };
    std::vector<Box> boxes;
    std::vector<Extra> extraParts;  // rotated or round parts: drawn, not collided
    void add(double x0, double y0, double z0, double x1, double y1, double z1, int sub = 0,
             bool collide = true) {
        // Callers rely on this to drop empty or inverted boxes without testing for them. A doorway
        // that starts at the floor asks for a wall piece of zero height beneath it, and a hole
        // that reaches the ceiling asks for a lintel of zero height above it.
        if (x1 - x0 < 1e-3 || y1 - y0 < 1e-3 || z1 - z0 < 1e-3) return;
        // Cut at the cell grid, so that no box spans two cells.
        const double cx = std::floor(x0 / kCell + 1e-9) * kCell + kCell;
        // Peels off one cell at a time by recursion. A box from x 5 to 13 first gives 5..6 and
        // 6..13, and the second call splits the rest into 6..12 and 12..13. The small term added
        // before floor() puts a start lying a hair under a grid line into the next cell, so no
        // sliver is cut there.
        if (x1 > cx + 1e-6) {
            add(x0, y0, z0, cx, y1, z1, sub, collide);
            add(cx, y0, z0, x1, y1, z1, sub, collide);
            return;
        }
        // Reached only when the box fits one cell in x, so the cuts multiply: a slab of 8 by 8 m
        // starting at the origin ends as four boxes. Height is never cut.
        const double cz = std::floor(z0 / kCell + 1e-9) * kCell + kCell;
        if (z1 > cz + 1e-6) {
            add(x0, y0, z0, x1, y1, cz, sub, collide);
            add(x0, y0, cz, x1, y1, z1, sub, collide);
            return;
        }
        boxes.push_back({x0, y0, z0, x1, y1, z1, sub, collide});
    }
    // Extras are not cut at the grid, so a long one stays whole in the cell that holds its centre.
    // The part must already have its position, as part() gives it.
    void addExtra(J p) {
        const double x = p["position"][0].get<double>(), z = p["position"][2].get<double>();
        extraParts.push_back({std::move(p), x, z});
    }
    bool empty() const { return boxes.empty() && extraParts.empty(); }

    // floor() rather than a plain cast keeps the cells even on both sides of zero: x = -1 falls in
    // cell -1, where a cast would put it in cell 0 together with x = 1.
    static std::pair<long, long> cellOf(double x, double z) {
        return {static_cast<long>(std::floor(x / kCell)), static_cast<long>(std::floor(z / kCell))};
    }

    // Gives one object per occupied cell, and nothing at all for an empty bucket. The list of
    // materials is the same for each object, even where a cell uses only some of them.
    std::vector<J> objects(const std::string& name, const std::string& tag,
                           const J& materials) const {
        // Holds pointers into the two member vectors, which is sound because this method is const
        // and adds nothing to them. The ordered map also fixes the order of the cells, and with it
        // the numbering of the objects.
        std::map<std::pair<long, long>, std::pair<std::vector<const Box*>, std::vector<const J*>>>
            cells;
        // After the cuts in add() a box lies within one cell, so its centre names that cell
        // without doubt.
        for (const Box& b : boxes)
            cells[cellOf((b.x0 + b.x1) / 2, (b.z0 + b.z1) / 2)].first.push_back(&b);
        for (const Extra& e : extraParts) cells[cellOf(e.x, e.z)].second.push_back(&e.part);
        std::vector<J> out;
        int n = 0;
        for (const auto& [cell, content] : cells) {
            // The first cell keeps the bare name and the next ones get _1, _2 and so on, so a
            // small room has plain names. The numbers follow the order of the cells, so a new cell
            // can shift the names of those after it.
            const std::string objName = n++ ? name + "_" + std::to_string(n - 1) : name;
            out.push_back(object(objName, tag, materials, content.first, content.second));
        }
        return out;
    }

    static J object(const std::string& name, const std::string& tag, const J& materials,
                    const std::vector<const Box*>& boxes, const std::vector<const J*>& extra) {
        J parts = J::array();
        J comps = J::array();
        for (const Box* b : boxes) {
            J p;
            p["mesh"] = "box";
            p["position"] = vec((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2, (b->z0 + b->z1) / 2);
            p["scale"] = vec(b->x1 - b->x0, b->y1 - b->y0, b->z1 - b->z0);
            // Submesh 0 is left out of the text, here and in part(), so a part without the key
            // belongs to the first material.
            if (b->sub) p["submesh"] = b->sub;
            parts.push_back(p);
        }
        for (const J* p : extra) parts.push_back(*p);
        J mr;
        mr["type"] = "MeshRenderer";
        mr["mesh"] = J{{"name", name}, {"parts", parts}};
        // A single material goes under its own key; a longer list is kept in order, since the
        // parts' submesh numbers index it.
        if (materials.size() == 1)
            mr["material"] = materials[0];
        else
            mr["materials"] = materials;
        comps.push_back(mr);
        for (const Box* b : boxes) {
            // One collider for each solid box on the same object, with the same centre and size as
            // the drawn part. Extras never reach this loop, so they cannot block anything.
            if (!b->collide) continue;
            J c;
            c["type"] = "BoxCollider";
            c["center"] = vec((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2, (b->z0 + b->z1) / 2);
            c["size"] = vec(b->x1 - b->x0, b->y1 - b->y0, b->z1 - b->z0);
            comps.push_back(c);
        }
        J o;
        o["name"] = name;
        if (!tag.empty()) o["tag"] = tag;
        o["static"] = true;
        o["components"] = comps;
        return o;
    }
};

// Position is the centre of the shape and the angles are degrees. The rotation key is written only
// when some angle is set.
J part(const std::string& mesh, double x, double y, double z, double sx, double sy, double sz,
       int sub, double rx = 0, double ry = 0, double rz = 0) {
    J p;
    p["mesh"] = mesh;
    p["position"] = vec(x, y, z);
    if (rx != 0 || ry != 0 || rz != 0) p["rotation"] = vec(rx, ry, rz);
    p["scale"] = vec(sx, sy, sz);
    if (sub) p["submesh"] = sub;
    return p;
}

// An inline material description, used where the other calls pass the name of a material from the
// source.
J unlit(double r, double g, double b) {
    return J{{"shader", "Unlit"}, {"color", vec(r, g, b)}};
}

// Everything but N, S and E ends in the default, so an unresolved side of 0 would come out as 'E'.
// holesOn() skips such openings before it calls this.
char opposite(char s) {
    switch (s) {
        case 'N':
            return 'S';
        case 'S':
            return 'N';
        case 'E':
            return 'W';
        default:
            return 'E';
    }
}

// A hole in one wall of a room, in the wall's own along/height terms.
struct Hole {
    // `lo` and `hi` are world x on the N and S walls and world z on E and W. `bottom` and `top`
    // are world heights, not heights above the room's floor.
    double lo, hi, bottom, top;
    bool framed;  // a doorway or arch gets a frame on this side
    bool window;
};

// Builds one room's template. The buildX() methods append to the buckets and the child list and
// build() reads them out once, so a writer serves one room and one call. It holds references only,
// so the source must outlive it.
struct RoomWriter {
    const Source& s;
    const Room& r;
    Merged walls, floor, ceiling;
    std::vector<J> children;

    // Throws std::out_of_range for a name the source does not define. Apart from the room's own
    // materials, each room needs "trim" and "night", and a room that owns a door needs "door" and
    // "brass" as well.
    std::string matRes(const std::string& m) const { return s.materials.at(m); }

    // The wall of a side: its along range and where it stands.
    void sideFrame(char side, double& lo, double& hi) const {
        // The N and S walls run the full width and own the corners; E and W stop one wall
        // thickness short at both ends. Without that the corner columns would be built twice, with
        // faces in the same plane.
        if (side == 'N' || side == 'S')
            lo = r.x0, hi = r.x1;
        else
            lo = r.z0 + kWall, hi = r.z1 - kWall;
    }

    // A box on a side, given along, height and depth from the wall's outer plane (0) inwards.
    void sideBox(Merged& m, char side, double a0, double a1, double y0, double y1, double d0,
                 double d1, int sub, bool collide = true) {
        // Depth grows into the room, so it is subtracted on N and E, whose outer plane is the high
        // one, and added on S and W. For a north wall with z1 = 10, depths 0 to 0.2 become z 9.8
        // to 10.
        switch (side) {
            case 'N':
                m.add(a0, y0, r.z1 - d1, a1, y1, r.z1 - d0, sub, collide);
                break;
            case 'S':
                m.add(a0, y0, r.z0 + d0, a1, y1, r.z0 + d1, sub, collide);
                break;
            case 'E':
                m.add(r.x1 - d1, y0, a0, r.x1 - d0, y1, a1, sub, collide);
                break;
            default:
                m.add(r.x0 + d0, y0, a0, r.x0 + d1, y1, a1, sub, collide);
                break;
        }
    }

    // Gathers the doorways and windows of one wall, in order along it.
    std::vector<Hole> holesOn(char side) const {
        std::vector<Hole> holes;
        for (const auto& o : s.openings) {
            // An opening that was not placed on a wall has side 0 and cuts no hole. The other
            // methods that walk the openings skip it in the same way.
            if (!o.side) continue;
            char mine = 0;
            if (o.a == r.name) mine = o.side;
            // The side is stored as room `a` sees it. The same doorway on a's north wall is on b's
            // south wall, so both rooms cut a matching hole.
            if (o.b == r.name) mine = opposite(o.side);
            if (mine != side) continue;
            holes.push_back({o.at - o.w / 2, o.at + o.w / 2, o.level, o.level + o.h, true, false});
        }
        for (const auto& w : s.windows) {
            if (w.room != r.name || w.side != side) continue;
            const bool ns = side == 'N' || side == 'S';
            // In a ramp room the floor height differs along the wall, so the sill is measured from
            // the floor at the window's own place on the wall plane.
            const double fx = ns ? w.at : (side == 'E' ? r.x1 : r.x0);
            const double fz = ns ? (side == 'N' ? r.z1 : r.z0) : w.at;
            const double b = r.floorAt(fx, fz) + w.sill;
            holes.push_back({w.at - w.w / 2, w.at + w.w / 2, b, b + w.h, true, true});
        }
        // buildWalls() sweeps each wall once from low to high and needs the holes in that order.
        std::sort(holes.begin(), holes.end(),
                  [](const Hole& a, const Hole& b) { return a.lo < b.lo; });
        return holes;
    }

    // Fills each wall from its low end to its high end: solid pieces between the holes, then the
    // parts above and below each hole, then the frame. On a wall from 0 to 6 with a 1.1 m door at
    // 3, the solid pieces are 0..2.45 and 3.55..6.
    void buildWalls() {
        const double bottom = r.y, top = r.top();
        for (char side : {'N', 'S', 'E', 'W'}) {
            double lo, hi;
            sideFrame(side, lo, hi);
            // The end of the part of the wall already dealt with; the solid piece after the last
            // hole starts from it.
            double cursor = lo;
            auto solid = [&](double a0, double a1) {
                // Skips the gap between holes that touch, and a negative length when one hole
                // starts before the previous one ends.
                if (a1 - a0 < 0.01) return;
                sideBox(walls, side, a0, a1, bottom, top, 0, kWall, 0);
                // A darker skirting marks where the floor ends, readable in any light.
                if (!r.rampDir)
                    sideBox(walls, side, a0, a1, bottom, bottom + 0.12, kWall, kWall + 0.025, 1,
                            false);
            };
            for (const Hole& h : holesOn(side)) {
                solid(cursor, h.lo);
                // The lintel, and on the next line the piece beneath. The latter is what closes
                // the wall below a window, and below a doorway whose floor level lies above the
                // room's base height, as at the top of a ramp.
                sideBox(walls, side, h.lo, h.hi, h.top, top, 0, kWall, 0);
                sideBox(walls, side, h.lo, h.hi, bottom, h.bottom, 0, kWall, 0);
                // Frame: two jambs and a head standing proud of the wall face.
                const double fw = 0.09, proud = 0.04;
                // Frame parts are drawn but have no collider, so the clear width for walking stays
                // the full width of the hole. Submesh 1 is the trim material in the list build()
                // passes for the walls.
                sideBox(walls, side, h.lo - fw, h.lo, h.bottom, h.top + fw, 0, kWall + proud, 1,
                        false);
                sideBox(walls, side, h.hi, h.hi + fw, h.bottom, h.top + fw, 0, kWall + proud, 1,
                        false);
                sideBox(walls, side, h.lo - fw, h.hi + fw, h.top, h.top + fw, 0, kWall + proud, 1,
                        false);
                // The glass does get a collider, so a window stays closed to anything that moves,
                // while the bars and the sill are only drawn.
                if (h.window) {
                    // Moonlit glass behind two glazing bars, and a sill.
                    sideBox(walls, side, h.lo, h.hi, h.bottom, h.top, 0.02, 0.05, 2, true);
                    const double mid = (h.lo + h.hi) / 2, midY = (h.bottom + h.top) / 2;
                    sideBox(walls, side, mid - 0.025, mid + 0.025, h.bottom, h.top, 0.05, 0.08, 1,
                            false);
                    sideBox(walls, side, h.lo, h.hi, midY - 0.025, midY + 0.025, 0.05, 0.08, 1,
                            false);
                    sideBox(walls, side, h.lo - fw, h.hi + fw, h.bottom - 0.06, h.bottom, 0,
                            kWall + 0.12, 1, false);
                }
                cursor = h.hi;
            }
            solid(cursor, hi);
        }
    }

    // Adds the floor, flat or in three parts for a ramp, and then the ceiling. The ramp's step
    // edges go into the wall bucket, so build() must call this before it emits the walls.
    void buildFloorAndCeiling() {
        if (!r.rampDir) {
            floor.add(r.x0, r.y - kSlab, r.z0, r.x1, r.y, r.z1);
        } else {
            const bool ns = r.rampDir == 'N' || r.rampDir == 'S';
            const bool positive = r.rampDir == 'N' || r.rampDir == 'E';
            const double len = ns ? r.z1 - r.z0 : r.x1 - r.x0;
            // The low end of the ramp direction. Distances are measured from there and `dir` turns
            // them into world coordinates, so one set of formulas covers all four directions. With
            // z from 0 to 10, 'N' starts at 0 and goes up, while 'S' starts at 10 and goes down.
            const double base = ns ? (positive ? r.z0 : r.z1) : (positive ? r.x0 : r.x1);
            const double dir = positive ? 1 : -1;
            // A level slab between two distances from the low wall. For S and W the world
            // coordinates come out reversed and are swapped, since add() would drop an inverted
            // box.
            auto along = [&](double d0, double d1, double y) {
                double a = base + dir * d0, b = base + dir * d1;
                if (a > b) std::swap(a, b);
                if (ns)
                    floor.add(r.x0, y - kSlab, a, r.x1, y, b);
                else
                    floor.add(a, y - kSlab, r.z0, b, y, r.z1);
            };
            // The low landing and the high landing. With rampA 2, rampB 8 and rise 3 in a 10 m
            // room, the first 2 m lie at `y` and the last 2 m at y + 3. A ramp that starts right
            // at the wall has no low landing, as add() drops the empty slab.
            along(0, r.rampA, r.y);
            along(r.rampB, len, r.y + r.rise);
            // The ramp: one tilted slab, with step nosings drawn on it.
            const double L = r.rampB - r.rampA;
            // Length of the sloping surface and its angle in degrees. A run of 6 m with a rise of
            // 3 m gives about 6.71 m and 26.6 degrees. rampB must be greater than rampA, because
            // the cosine used below goes to zero as the run does.
            const double slope = std::sqrt(L * L + r.rise * r.rise);
            const double ang = std::atan2(r.rise, L) * 180.0 / kPi;
            const double mid = base + dir * (r.rampA + r.rampB) / 2;
            // The slab turns about its centre, so the centre is lowered until the top face passes
            // through the middle of the rise. Measured vertically, half the thickness is 0.1 /
            // cos(angle), about 0.112 m at 26.6 degrees. Lowering by 0.1 alone would leave a small
            // step at both landings.
            const double cy = r.y + r.rise / 2 - (kSlab / 2) / std::cos(ang * kPi / 180.0);
            const double width = ns ? r.x1 - r.x0 : r.z1 - r.z0;
            const double cx = ns ? (r.x0 + r.x1) / 2 : mid;
            const double cz = ns ? mid : (r.z0 + r.z1) / 2;
            // A positive turn about x carries +z downwards, while a positive turn about z carries
            // +x upwards. That is why N and E, which both rise towards higher coordinates, have
            // opposite signs.
            double rx = 0, rz = 0;
            if (r.rampDir == 'N') rx = -ang;
            if (r.rampDir == 'S') rx = ang;
            if (r.rampDir == 'E') rz = ang;
            if (r.rampDir == 'W') rz = -ang;
            // Written as an object of its own because the buckets hold only unrotated solid boxes.
            // It carries the floor tag itself, so that the slope counts as the same floor as the
            // landings.
            J ramp;
            ramp["name"] = r.name + "_ramp";
            ramp["tag"] = r.floorTag;
            ramp["static"] = true;
            ramp["position"] = vec(cx, cy, cz);
            ramp["rotation"] = vec(rx, 0, rz);
            // The extra 2 cm let each end run 1 cm into its landing, which closes the seam between
            // them.
            ramp["scale"] = ns ? vec(width, kSlab, slope + 0.02) : vec(slope + 0.02, kSlab, width);
            ramp["components"] = J::array(
                {J{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", matRes(r.floorMat)}},
                 J{{"type", "BoxCollider"}}});
            children.push_back(ramp);
            // About one edge every 0.3 m: a run of 3.1 m gives 10 steps and so 9 edges, 0.31 m
            // apart. The minimum of 2 keeps one edge in the middle of even the shortest ramp.
            const int steps = std::max(2, static_cast<int>(L / 0.3));
            for (int i = 1; i < steps; ++i) {
                const double f = static_cast<double>(i) / steps;
                const double d = r.rampA + L * f;
                // The 12 mm lift puts the strip on the slope rather than inside it. Strips are
                // drawn without colliders, so walking meets only the smooth slab.
                const double py = r.y + r.rise * f + 0.012;
                const double pa = base + dir * d;
                const double px = ns ? (r.x0 + r.x1) / 2 : pa;
                const double pz = ns ? pa : (r.z0 + r.z1) / 2;
                walls.addExtra(
                    ns ? part("box", px, py, pz, width - 2 * kWall, 0.02, 0.05, 1, rx, 0, rz)
                       : part("box", px, py, pz, 0.05, 0.02, width - 2 * kWall, 1, rx, 0, rz));
            }
        }
        // A room without a ceiling gets neither slab nor beams; its walls still rise to top().
        if (!r.ceiling) return;
        const double top = r.top();
        ceiling.add(r.x0, top, r.z0, r.x1, top + kSlab, r.z1);
        // Beams across the shorter span, every 2.4 m.
        const bool acrossX = (r.x1 - r.x0) <= (r.z1 - r.z0);
        const double len = acrossX ? r.z1 - r.z0 : r.x1 - r.x0;
        // Starts 1.2 m from the low wall and stops before coming within 0.6 m of the far one. A 6
        // m room has beams at 1.2 and 3.6 m, and a room of 1.7 m has none. They hang 0.22 m into
        // the room without colliders.
        for (double d = 1.2; d < len - 0.6; d += 2.4) {
            if (acrossX)
                ceiling.add(r.x0, top - 0.22, r.z0 + d - 0.1, r.x1, top, r.z0 + d + 0.1, 1, false);
            else
                ceiling.add(r.x0 + d - 0.1, top - 0.22, r.z0, r.x0 + d + 0.1, top, r.z1, 1, false);
        }
    }

    // Writes a light object for each light of the room and collects the visible lamp bodies in a
    // bucket of their own, so that they are merged by cell like the walls.
    void buildLights() {
        Merged lamps;
        // Counts this room's lights only, so adding one elsewhere does not rename these.
        int i = 0;
        for (const auto& l : s.lights) {
            if (l.room != r.name) continue;
            const double fx = r.x0 + l.local.x, fz = r.z0 + l.local.z;
            const double fy = r.floorAt(fx, fz) + l.local.y;
            // A light reaches no further than its room's far corner: beyond that it would only
            // be paid for, pixel by pixel, on the other side of a wall.
            double reach = 0;
            for (double cx : {r.x0, r.x1})
                for (double cz : {r.z0, r.z1})
                    for (double cy : {r.y, r.top()})
                        reach = std::max(reach,
                                         std::sqrt((cx - fx) * (cx - fx) + (cy - fy) * (cy - fy) +
                                                   (cz - fz) * (cz - fz)));
            // For a light 2.2 m up in the middle of a 4 by 4 m room 3 m high, the farthest corner
            // is about 3.58 m away. The default range of 7 is therefore cut to about 4.08; a
            // smaller range in the source is kept.
            const double range = std::min(l.range, reach + 0.5);
            J o;
            o["name"] = r.name + "_light" + std::to_string(i++);
            o["position"] = vec(fx, fy, fz);
            o["components"] = J::array({J{{"type", "Light"},
                                          {"lightType", "Point"},
                                          {"color", vec(l.r, l.g, l.b)},
                                          {"intensity", r3(l.intensity)},
                                          {"range", r3(range)}}});
            children.push_back(o);
            // The shapes are placed around the light's own point. Any kind not named in this
            // chain, "none" among them, leaves the light without a body.
            if (l.lamp == "lamp") {
                // A hanging shade on its cord, the glowing bulb under it.
                lamps.addExtra(part("cylinder", fx, fy + 0.14, fz, 0.34, 0.06, 0.34, 0));
                lamps.addExtra(part("sphere", fx, fy, fz, 0.13, 0.13, 0.13, 1));
                // The cord runs from just above the shade to the ceiling height. With top() at 3.2
                // and the light at 2.2 it is 0.8 m long and centred at 2.8; a lamp hung right
                // under the ceiling gets none.
                const double cord = r.top() - (fy + 0.2);
                if (cord > 0.05)
                    lamps.addExtra(part("box", fx, fy + 0.2 + cord / 2, fz, 0.015, cord, 0.015, 0));
            } else if (l.lamp == "candle") {
                lamps.addExtra(part("cylinder", fx, fy - 0.2, fz, 0.05, 0.08, 0.05, 2));
                lamps.addExtra(part("sphere", fx, fy - 0.09, fz, 0.035, 0.06, 0.035, 1));
            } else if (l.lamp == "torch") {
                lamps.addExtra(part("box", fx, fy - 0.25, fz, 0.06, 0.4, 0.06, 0));
                lamps.addExtra(part("sphere", fx, fy, fz, 0.12, 0.18, 0.12, 1));
            }
        }
        if (!lamps.empty())
            for (auto& o : lamps.objects(r.name + "_lamps", "",
                                         J::array({unlit(0.1, 0.08, 0.06), unlit(1.0, 0.78, 0.45),
                                                   unlit(0.85, 0.8, 0.7)})))
                children.push_back(o);
    }

    // One merged set per material, since a set has a single material and is named after it.
    // Materials are taken in order of first use in the source, which keeps the order of the output
    // steady.
    void buildDeco() {
        std::vector<std::string> mats;
        for (const auto& d : s.decos)
            if (d.room == r.name && std::find(mats.begin(), mats.end(), d.mat) == mats.end())
                mats.push_back(d.mat);
        for (const auto& m : mats) {
            Merged deco;
            for (const auto& d : s.decos) {
                if (d.room != r.name || d.mat != m) continue;
                const double cx = r.x0 + d.local.x, cz = r.z0 + d.local.z;
                // The floor is sampled at the centre of the piece only, so on a ramp a wide piece
                // stands level at the height of its middle.
                const double by = r.floorAt(cx, cz) + d.local.y;
                deco.add(cx - d.size.x / 2, by, cz - d.size.z / 2, cx + d.size.x / 2, by + d.size.y,
                         cz + d.size.z / 2, 0, d.collide);
            }
            for (auto& o : deco.objects(r.name + "_" + m, "", J::array({matRes(m)})))
                children.push_back(o);
        }
    }

    // Hangs each door on a hinge object at one edge of the doorway and the leaf under it, so that
    // turning the hinge swings the leaf. The leaf takes presses; the hinge holds the component
    // that poses it by state.
    void buildDoors() {
        for (const auto& o : s.openings) {
            // Only room `a` writes the door. Both rooms see the opening, so without this test
            // there would be two leaves with the same id.
            if (o.a != r.name || !o.side || o.doorState < 0) continue;
            const bool ns = o.side == 'N' || o.side == 'S';
            // u: along the wall; n: the way the leaf swings.
            const double ux = ns ? 1 : 0, uz = ns ? 0 : 1;
            double nx = 0, nz = 0;
            if (o.side == 'N') nz = 1;
            if (o.side == 'S') nz = -1;
            if (o.side == 'E') nx = 1;
            if (o.side == 'W') nx = -1;
            // Unless this flag is set the leaf opens away from `a`, into `b`.
            if (o.swingIntoA) nx = -nx, nz = -nz;
            const Room* a = s.room(o.a);
            const double planeX = ns ? 0 : (o.side == 'E' ? a->x1 : a->x0);
            const double planeZ = ns ? (o.side == 'N' ? a->z1 : a->z0) : 0;
            const double lo = o.at - o.w / 2;
            // The hinge stands in the shared plane between the two walls, 3 cm in from the low
            // edge of the hole. Any change here must be repeated in doorHinge().
            const double hx = ns ? lo + 0.03 : planeX, hz = ns ? planeZ : lo + 0.03;
            // The yaw that turns the leaf's own +x axis towards a direction in plan. Along +x this
            // is 0 and along +z it is -90, so a shut door on an E or W wall has yaw -90.
            auto yawOf = [](double tx, double tz) {
                const double y = std::atan2(-tz, tx) * 180.0 / kPi;
                return y == 0 ? 0.0 : y;
            };
            const double closedYaw = yawOf(ux, uz);
            const double openYaw = yawOf(nx, nz);
            // Leaves 3 cm at each side and 3 cm above: a 1.1 m doorway gets a leaf of 1.04 m. The
            // 3 cm on the hinge side are the offset used for the hinge position.
            const double leafW = o.w - 0.06, leafH = o.h - 0.03;
            const std::string hinge = o.doorName + "_hinge";
            J leaf;
            leaf["id"] = o.doorName;
            leaf["name"] = o.doorName;
            // Shifted by half its size, so that the hinge sits at the leaf's lower corner rather
            // than at its centre.
            leaf["position"] = vec(leafW / 2, leafH / 2, 0);
            leaf["scale"] = vec(leafW, leafH, 0.06);
            J actions = J::array();
            if (o.pressTo) {
                // No button where the door has nothing to do (open for good, broken in).
                actions.push_back(J{{"type", "TouchListener"},
                                    {"actionID", o.doorState},
                                    {"touchTypeToUI", "none"},
                                    {"listenOutlineObjs", J::array({"#" + o.doorName})}});
                if (o.keyItem) {
                    actions.push_back(J{{"type", "ActionOnTouchChangeStateUseItem"},
                                        {"currtState", o.pressFrom},
                                        {"targetState", o.pressTo},
                                        {"itemForRemoveID", o.keyItem},
                                        {"touchListenTypeUseHand", "door"}});
                    // Pressed without its key the door says so (another key, or none).
                    actions.push_back(J{{"type", "MonologNetotKeyNew"},
                                        {"actionID", o.doorState},
                                        {"statesAr", J::array({o.pressFrom})},
                                        {"totKeyId", o.keyItem}});
                } else
                    actions.push_back(J{{"type", "ActionOnTouchChangeState"},
                                        {"currtState", o.pressFrom},
                                        {"targetState", o.pressTo},
                                        {"touchListenTypeUseHand", "door"}});
                // Only a plain door shuts again: one that took a key would want the key it used
                // up, a passage or a story door would lose its step.
                if (!o.keyItem && !o.passage && o.pressFrom == 1 && o.pressTo == 2)
                    actions.push_back(J{{"type", "ActionOnTouchChangeState"},
                                        {"currtState", 2},
                                        {"targetState", 1},
                                        {"touchListenTypeUseHand", "hand"}});
            }
            leaf["components"] = actions;
            // Each insert goes to the front, so the renderer, inserted second, ends up first, then
            // the collider, then the touch actions. A door without a press action still gets the
            // first two and blocks the way.
            actions.insert(actions.begin(), J{{"type", "BoxCollider"}});
            actions.insert(
                actions.begin(),
                J{{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", matRes("door")}});
            leaf["components"] = actions;
            // Handle on both faces, at the free edge; panels on the faces.
            J handle;
            handle["name"] = o.doorName + "_handle";
            // Children of the leaf are scaled with it, so these numbers are fractions of the leaf.
            // 0.42 of the width from the centre is near the free edge, dividing by leafW and leafH
            // keeps the knob 5 cm across, and 2.6 times the 6 cm thickness lets it stick out on
            // both faces.
            handle["position"] = vec(0.42, -0.05 / leafH * 1.0, 0);
            handle["scale"] = vec(0.05 / leafW, 0.05 / leafH, 2.6);
            handle["components"] = J::array(
                {J{{"type", "MeshRenderer"}, {"mesh", "sphere"}, {"material", matRes("brass")}}});
            J panels;
            panels["name"] = o.doorName + "_panels";
            panels["position"] = vec(0, 0, 0);
            panels["scale"] = vec(1, 1, 1);
            panels["components"] = J::array(
                {J{{"type", "MeshRenderer"},
                   {"mesh", J{{"name", o.doorName + "_panels"},
                              {"parts", J::array({part("box", 0, 0.22, 0, 0.7, 0.36, 1.3, 0),
                                                  part("box", 0, -0.22, 0, 0.7, 0.36, 1.3, 0)})}}},
                   {"material", matRes("trim")}}});
            leaf["children"] = J::array({handle, panels});
            J h;
            h["id"] = hinge;
            h["name"] = hinge;
            h["position"] = vec(hx, o.level, hz);
            h["rotation"] = vec(0, closedYaw, 0);
            // One pose per value of the door's state: open in its open values, shut otherwise.
            const J openPos = o.sliding ? vec(hx - ux * (o.w - 0.1), o.level, hz - uz * (o.w - 0.1))
                                        : vec(hx, o.level, hz);
            J poses = J::array();
            // Values run from 1 to valueCount - 1, and value 0 has no pose. With the defaults, a
            // count of 4 and open value 2, the door is shut at 1, open at 2 and shut again at 3.
            for (int v = 1; v < o.valueCount; ++v) {
                const bool isOpen =
                    std::find(o.openValues.begin(), o.openValues.end(), v) != o.openValues.end();
                J e{{"value", v},
                    {"pos", isOpen ? openPos : vec(hx, o.level, hz)},
                    {"rot", vec(0, isOpen && !o.sliding ? openYaw : closedYaw, 0)}};
                // Both kinds carry a full position and rotation; this flag tells which of the two
                // changes between the poses.
                if (o.sliding)
                    e["needMove"] = true;
                else
                    e["needRotate"] = true;
                e["tweenTime"] = 1;
                e["sound"] = isOpen ? 11 : 13;
                poses.push_back(e);
            }
            h["components"] = J::array({J{{"type", "MovePropSkinComponent"},
                                          {"targetGO", "#" + hinge},
                                          {"actionIdnew", o.doorState},
                                          {"stateValue", poses}}});
            h["children"] = J::array({leaf});
            children.push_back(h);
        }
    }

    // The builders must all run before any bucket is read, as the ramp adds its step edges to the
    // walls. Floor, walls and ceiling come first among the children, then whatever the builders
    // made directly, then the visibility objects.
    J build() {
        buildWalls();
        buildFloorAndCeiling();
        buildLights();
        buildDeco();
        buildDoors();
        std::vector<J> out;
        for (auto& o : floor.objects(r.name + "_floor", r.floorTag, J::array({matRes(r.floorMat)})))
            out.push_back(o);
        for (auto& o :
             walls.objects(r.name + "_walls", "",
                           J::array({matRes(r.wallMat), matRes("trim"), matRes("night")})))
            out.push_back(o);
        for (auto& o : ceiling.objects(r.name + "_ceiling", "",
                                       J::array({matRes(r.ceilMat), matRes("trim")})))
            out.push_back(o);
        for (auto& c : children) out.push_back(c);
        for (auto& c : visibilityObjects()) out.push_back(c);
        J root;
        root["name"] = r.name;
        if (!r.title.empty()) root["comment"] = r.title;
        // Returned as one small object, as are the doorways below, because a position with its
        // yaw, or three lists of equal length, come from a single pass.
        J spawn = roomSpawn();
        J ways = doorways();
        // The bounds cover the space between floor and ceiling without the slabs. The neighbour
        // list and the three doorway lists are read by the same index, so they must keep the same
        // length and order.
        root["components"] = J::array({J{{"type", "HouseRoom"},
                                         {"roomName", r.name},
                                         {"place", r.place},
                                         {"boundsMin", vec(r.x0, r.y, r.z0)},
                                         {"boundsMax", vec(r.x1, r.top(), r.z1)},
                                         {"spawnPosition", spawn["p"]},
                                         {"spawnYaw", spawn["yaw"]},
                                         {"neighbours", neighbours()},
                                         {"doorwayPoints", ways["p"]},
                                         {"doorwayNormals", ways["n"]},
                                         {"doorwayDoors", ways["d"]}}});
        root["children"] = out;
        return root;
    }

    // Where a door's hinge stands shut, as buildDoors() places it.
    struct DoorPose {
        double x, z, yaw;
    };
    // Valid only for an opening this room owns, since the side is read as that of `a` while the
    // planes are taken from this room. It has to agree with buildDoors() in the 3 cm offset and in
    // the yaw, 0 on N and S and -90 on E and W.
    DoorPose doorHinge(const Opening& o) const {
        const bool ns = o.side == 'N' || o.side == 'S';
        const double planeX = ns ? 0 : (o.side == 'E' ? r.x1 : r.x0);
        const double planeZ = ns ? (o.side == 'N' ? r.z1 : r.z0) : 0;
        const double lo = o.at - o.w / 2;
        const double yaw = ns ? 0.0 : std::atan2(-1.0, 0.0) * 180.0 / kPi;
        return {ns ? lo + 0.03 : planeX, ns ? planeZ : lo + 0.03, yaw};
    }

    // The room as the renderer's visibility cell (its floor and ceiling slabs inside it), and a
    // cell opening in each doorway it owns, shut by the door's leaf when the door hangs in it.
    // Windows get none: their glass shows the night, not another room.
    std::vector<J> visibilityObjects() const {
        std::vector<J> out;
        // For a floor at 0 and a height of 3.2 the cell runs from -0.2 to 3.4, so it is 3.6 m high
        // with its centre at 1.6.
        const double y0 = r.y - kSlab, y1 = r.top() + kSlab;
        out.push_back(
            J{{"name", r.name + "_cell"},
              {"position", vec((r.x0 + r.x1) / 2, (y0 + y1) / 2, (r.z0 + r.z1) / 2)},
              {"components", J::array({J{{"type", "RenderCell"},
                                         {"size", vec(r.x1 - r.x0, y1 - y0, r.z1 - r.z0)}}})}});
        for (const auto& o : s.openings) {
            // One opening per doorway, written by room `a` as the door is; the neighbour does not
            // repeat it.
            if (o.a != r.name || !o.side) continue;
            const bool ns = o.side == 'N' || o.side == 'S';
            const double x = ns ? o.at : (o.side == 'E' ? r.x1 : r.x0);
            const double z = ns ? (o.side == 'N' ? r.z1 : r.z0) : o.at;
            J c{{"type", "CellOpening"}, {"size", J::array({r3(o.w), r3(o.h)})}};
            if (o.doorState >= 0) {
                const DoorPose shut = doorHinge(o);
                c["door"] = "#" + o.doorName + "_hinge";
                c["doorShutPosition"] = vec(shut.x, o.level, shut.z);
                c["doorShutRotation"] = vec(0, shut.yaw, 0);
            }
            out.push_back(J{{"name", r.name + "_to_" + o.b},
                            {"position", vec(x, o.level + o.h / 2, z)},
                            {"rotation", vec(0, ns ? 0 : 90, 0)},
                            {"components", J::array({c})}});
        }
        return out;
    }

    // Where each doorway of the room is (its centre on the floor), which way it leads and the
    // door in it: the walking test's route, and a guide for whoever places things by doors.
    J doorways() const {
        J points = J::array(), normals = J::array(), doors = J::array();
        for (const auto& o : s.openings) {
            if (!o.side || (o.a != r.name && o.b != r.name)) continue;
            // The side belongs to `a`, so the wall plane is taken from a's plan even when this
            // room is `b`. Using this room's own planes would put the point on the wrong wall.
            const Room* a = s.room(o.a);
            const bool ns = o.side == 'N' || o.side == 'S';
            const double x = ns ? o.at : (o.side == 'E' ? a->x1 : a->x0);
            const double z = ns ? (o.side == 'N' ? a->z1 : a->z0) : o.at;
            double nx = o.side == 'E' ? 1 : (o.side == 'W' ? -1 : 0);
            double nz = o.side == 'N' ? 1 : (o.side == 'S' ? -1 : 0);
            // The normal points out of the room being written, so the two rooms of a doorway list
            // the same point with opposite normals.
            if (o.b == r.name) nx = -nx, nz = -nz;
            points.push_back(vec(x, o.level, z));
            normals.push_back(vec(nx, 0, nz));
            // An open doorway still gets an entry, an empty one, to keep the three lists aligned.
            doors.push_back(o.doorState >= 0 ? o.doorName : "");
        }
        return J{{"p", points}, {"n", normals}, {"d", doors}};
    }

    J neighbours() const {
        // One entry per doorway, in the order of doorways(): a room seen through two doorways
        // is listed twice.
        std::vector<std::string> n;
        for (const auto& o : s.openings) {
            if (!o.side) continue;
            // Accepts the same openings as doorways() does. Changing the test in one method and
            // not in the other would pair a neighbour with the wrong door.
            const std::string other = o.a == r.name ? o.b : (o.b == r.name ? o.a : "");
            if (!other.empty()) n.push_back(other);
        }
        return J(n);
    }

    // A point named "@" plus the room's name sets the spawn and its yaw. Without one the hero
    // stands in the middle of the room, or, where there is a ramp, near the low wall, with yaw 0.
    J roomSpawn() const {
        for (const auto& p : s.points)
            if (p.room == r.name && p.name == "@" + r.name) {
                const double x = r.x0 + p.local.x, z = r.z0 + p.local.z;
                return J{{"p", vec(x, r.floorAt(x, z) + kHeroFeet, z)}, {"yaw", r3(p.yaw)}};
            }
        double x = (r.x0 + r.x1) / 2, z = (r.z0 + r.z1) / 2;
        // Keeps the spawn off the slope where the low landing allows. A landing of 2 m gives 1 m
        // from the wall, one of 1 m gives 0.7 m, and the distance never exceeds 1 m.
        if (r.rampDir == 'N') z = r.z0 + std::min(1.0, r.rampA / 2 + 0.2);
        if (r.rampDir == 'S') z = r.z1 - std::min(1.0, r.rampA / 2 + 0.2);
        if (r.rampDir == 'E') x = r.x0 + std::min(1.0, r.rampA / 2 + 0.2);
        if (r.rampDir == 'W') x = r.x1 - std::min(1.0, r.rampA / 2 + 0.2);
        return J{{"p", vec(x, r.floorAt(x, z) + kHeroFeet, z)}, {"yaw", 0.0}};
    }
};

// One object per line: small diffs when one row of the source changes.
std::string dumpTemplate(const J& root) {
    std::string out = "{\n";
    bool first = true;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + J(it.key()).dump() + ": ";
        // Only the elements of these two top-level arrays get lines of their own; other members,
        // and everything inside an element, are written compactly on one line.
        if (it.value().is_array() && (it.key() == "children" || it.key() == "objects")) {
            out += "[\n";
            for (std::size_t i = 0; i < it.value().size(); ++i)
                out += "    " + it.value()[i].dump() + (i + 1 < it.value().size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it.value().dump();
        }
    }
    return out + "\n}\n";
}

// The rig's own hero components, and with the house's hero the camera that drives the
// portals and plays the jump zoom.
J heroRigOverrides(const J& heroComps, bool houseHero) {
    // Paths start at the rig's root. The capsule always receives its components, the camera only
    // when the house's hero is used.
    J o = J::array({J{{"path", "heroFpsCapsule"}, {"components", heroComps}}});
    if (houseHero)
        o.push_back(
            J{{"path", kHeroCameraPath},
              {"components",
               J::array({J{{"type", "Animator"}, {"controller", "Animators/HeroJumpPortal"}},
                         J{{"type", "MainCameraHeroScript"}}, J{{"type", "MainCamera"}}})}});
    return o;
}

J pointObject(const Source& s, const Point& p) {
    const Room& r = *s.room(p.room);
    const double x = r.x0 + p.local.x, z = r.z0 + p.local.z;
    // A floor point ignores the height in its row and stands the hero on the floor there; a look
    // point takes that height above the floor. Both follow a ramp.
    const double y = p.onFloor ? r.floorAt(x, z) + kHeroFeet : r.floorAt(x, z) + p.local.y;
    return J{{"id", p.name},
             {"name", p.name},
             {"position", vec(x, y, z)},
             {"rotation", vec(0, p.yaw, 0)}};
}

// A press sends the name of the pressed object, so a template's touch targets are named
// after the prop: the one target takes the prop's own name (the root becomes NAME_prop),
// several take NAME_child. Renamed last, so that the field overrides still find them.
void renameTouchTargets(const Prop& p, J& o, J& overrides) {
    std::vector<std::string> paths;
    // A target the row names itself is left out here; propObject() writes that name afterwards.
    for (const auto& path : p.touchPaths)
        if (!p.names.count(path)) paths.push_back(path);
    if (paths.empty()) return;
    // Both counts matter. If a prop has two targets and the row names one, the other still gets
    // the longer form, so the prop's plain name is used only where there is a single target. The
    // root's id does not change, only its name.
    if (paths.size() == 1 && p.touchPaths.size() == 1) {
        o["name"] = p.name + "_prop";
        overrides.push_back(J{{"path", paths[0]}, {"name", p.name}});
        return;
    }
    for (const auto& path : paths) {
        const auto slash = path.rfind('/');
        // Only the last step of the path goes into the name: for a prop "desk", the target
        // "body/drawer" becomes "desk_drawer".
        const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
        overrides.push_back(J{{"path", path}, {"name", p.name + "_" + leaf}});
    }
}

// A template placed in its room: its world pose and the fields it differs in, one override
// per child, one entry per component.
J propObject(const Source& s, const Prop& p) {
    const Room& r = *s.room(p.room);
    const double x = r.x0 + p.local.x, z = r.z0 + p.local.z;
    J o{{"template", p.templ},
        {"id", p.name},
        {"name", p.name},
        {"src", s.where(p.line)},
        {"position", vec(x, r.floorAt(x, z) + p.local.y, z)},
        {"rotation", vec(0, p.yaw, 0)}};
    if (!p.tag.empty()) o["tag"] = p.tag;
    if (!p.params.empty()) {
        J params = J::object();
        // The values are JSON text and are parsed here, so a number stays a number in the output.
        // Text that is not valid JSON makes parse() throw, here and for the fields below.
        for (const auto& [k, v] : p.params) params[k] = J::parse(v);
        o["params"] = params;
    }
    // The two lists keep paths and components in the order the rows first mention them, which a
    // map alone would sort away. The maps only find the entries.
    std::vector<std::string> paths;
    std::map<std::string, std::vector<std::pair<std::string, int>>> comps;  // path -> (type, n)
    std::map<std::tuple<std::string, std::string, int>, J> fields;
    for (const auto& f : p.fields) {
        if (std::find(paths.begin(), paths.end(), f.path) == paths.end()) paths.push_back(f.path);
        auto& list = comps[f.path];
        const std::pair<std::string, int> key{f.type, f.index};
        if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
        // Rows for the same child, type and index gather in one object: one that sets a range and
        // one that sets a colour give a single component entry with two keys. If a field is set
        // twice, the later value stays.
        fields[{f.path, f.type, f.index}][f.field] = J::parse(f.json);
    }
    J overrides = J::array();
    for (const auto& path : paths) {
        J cl = J::array();
        for (const auto& [type, n] : comps[path]) {
            J c{{"type", type}};
            // Left out for the first component of its type, so an entry without it means index 0.
            if (n > 0) c["nth"] = n;
            for (auto& [k, v] : fields[{path, type, n}].items()) c[k] = v;
            cl.push_back(c);
        }
        J ov{{"components", cl}};
        // An override without a path applies to the template's root.
        if (!path.empty()) ov["path"] = path;
        overrides.push_back(ov);
    }
    // Names last: the overrides above find their children by the template's names. A name
    // the row gives wins over the one made from the prop's.
    renameTouchTargets(p, o, overrides);
    for (const auto& [path, name] : p.names) overrides.push_back(J{{"path", path}, {"name", name}});
    if (!overrides.empty()) o["overrides"] = overrides;
    return o;
}

}  // namespace

// Assembles the scene's object list and renders each room to its own file on the way. The result
// maps relative paths to file contents. It throws if the source lacks either of the two switches
// or a material that is used.
std::map<std::string, std::string> writeLevel(const Source& s, const std::string& sceneName) {
    std::map<std::string, std::string> files;
    J objects = J::array();
    objects.push_back(J{{"template", "Managers"}});
    objects.push_back(J{{"name", "GameSpace"},
                        {"components", J::array({J{{"type", "ContinueIfHeroSaved"}, {"space", 0}},
                                                 J{{"type", "GameSpaceStarter"}, {"space", 0}}})}});
    objects.push_back(J{{"name", "VC_container"}});
    // Until the house's own location script lands, the plain start-up one wakes the hero at
    // the start; the house's bindings are checked either way.
    J location{{"id", "location"}, {"name", "currLocationGO"}};
    J locComps = J::array();
    std::string startSpawn;
    // Needed by the plain start-up script only. If several rows bind this field, the last one
    // counts.
    for (const auto& b : s.bindings)
        if (b.field == "startSpawnPointGO") startSpawn = b.object;
    // The same switch is read again for the hero's components and for the rig overrides. The three
    // choices belong together: the location script, the hero that goes with it, and the camera
    // that hero refers to.
    if (s.switches.at("LocationScript1")) {
        // The hero is the rig the generator places, not a row of the source.
        J ls{{"type", "LocationScript1"}, {"heroGO", "#rig/heroFpsCapsule"}};
        for (const auto& b : s.bindings) {
            const bool list = b.field.find('[') != std::string::npos;
            // A bound object becomes a reference by id; a leading '@' marks plain text, which is
            // written without the mark and without '#'.
            if (!list) ls[b.field] = b.object[0] == '@' ? b.object.substr(1) : "#" + b.object;
        }
        for (const auto& b : s.bindings) {
            const auto br = b.field.find('[');
            if (br == std::string::npos) continue;
            const std::string f = b.field.substr(0, br);
            // The number is read up to the closing bracket. A row for index 2 that comes first
            // makes the list [null, null, object], and later rows fill the gaps, so the order of
            // the rows does not matter.
            const auto i = static_cast<std::size_t>(std::stoi(b.field.substr(br + 1)));
            if (!ls.contains(f)) ls[f] = J::array();
            while (ls[f].size() <= i) ls[f].push_back(nullptr);
            ls[f][i] = "#" + b.object;
        }
        locComps.push_back(ls);
    } else {
        locComps.push_back(J{{"type", "LocationScript3"},
                             {"heroGO", "#rig/heroFpsCapsule"},
                             {"heroSpawnPositionOnStartGO", "#" + startSpawn}});
    }
    location["components"] = locComps;
    objects.push_back(location);
    for (const auto& p : s.points)
        if (p.name[0] != '@') objects.push_back(pointObject(s, p));
    objects.push_back(J{
        {"name", "LocationManager"},
        {"components",
         J::array(
             {J{{"type", "LocationManager"},
                {"currLocationScript", "#location"},
                {"heroController", "#rig/heroFpsCapsule"},
                {"mainCameraGO",
                 "#rig/posCont/sitUpCont/heroGoCont/rotateContY/rotateContX/damageCont/MainCamera"},
                {"outlineShader", "Outline"},
                {"outLineColor", J::array({0.55, 0.45, 0.2, 1})}}})}});
    // With the house's own location script comes the house's own hero: energy, death and the
    // long waking; without it the rig's second-space hero stands in.
    J heroComps = J::array();
    if (s.switches.at("LocationScript1")) {
        // The component stays listed but switched off, and HeroScript takes over the link to the
        // location object that it holds in the other branch.
        heroComps.push_back(J{{"type", "HeroScript3"}, {"enabled", false}});
        heroComps.push_back(
            J{{"type", "HeroMoveController"}, {"frozeMagicPrefab", "Life/FrozeBall"}});
        heroComps.push_back(J{{"type", "HeroScript"},
                              {"currLocationGO", "#location"},
                              {"cameraDeadPrefab", "Life/CameraDead"},
                              {"wakeUpOnStartPrefab", "Life/WakeUpOnStart"},
                              {"wakeUpOnKillDementorPrefab", "Life/WakeUpOnFaint"},
                              {"killHeroSounds", J::array({44, 172})},
                              {"heroCameraJumpPortalAnimator", "#rig/" + kHeroCameraPath}});
    } else {
        heroComps.push_back(J{{"type", "HeroScript3"}, {"currLocationGO", "#location"}});
    }
    objects.push_back(
        J{{"template", "Hero/HeroRig"},
          {"id", "rig"},
          {"overrides", heroRigOverrides(heroComps, s.switches.at("LocationScript1"))}});
    // The template reference is the file's path without "resources/" in front and ".json" behind;
    // the two must stay in step or the scene would not find its room.
    for (const auto& r : s.rooms) {
        RoomWriter w{s, r, {}, {}, {}, {}};
        const std::string path = "House/Rooms/" + r.name;
        files["resources/" + path + ".json"] = dumpTemplate(w.build());
        objects.push_back(J{{"template", path}});
    }
    // Takes the centre and the full size of the volume. A type of 0 or below, such as the default
    // -1, leaves a bare trigger collider, as does switching the trigger script off.
    auto triggerObject = [&](const std::string& name, const std::string& tag, double cx, double cy,
                             double cz, double sx, double sy, double sz, int type) {
        J o{{"name", name}};
        if (!tag.empty()) o["tag"] = tag;
        o["layer"] = "Ignore Raycast";
        o["position"] = vec(cx, cy, cz);
        J comps =
            J::array({J{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(sx, sy, sz)}}});
        if (type > 0 && s.switches.at("HeroTriggerScript"))
            comps.push_back(J{{"type", "HeroTriggerScript"}, {"heroTriggerType", type}});
        o["components"] = comps;
        return o;
    };
    for (const auto& t : s.triggers) {
        const Room& r = *s.room(t.room);
        const double x = r.x0 + t.local.x, z = r.z0 + t.local.z;
        // The row gives the bottom of the volume above the floor, while the collider is centred,
        // hence half the height. A trigger 2 m high set at 0 has its centre 1 m above the floor.
        const double y = r.floorAt(x, z) + t.local.y + t.size.y / 2;
        objects.push_back(
            triggerObject(t.name, t.tag, x, y, z, t.size.x, t.size.y, t.size.z, t.heroTriggerType));
    }
    for (const auto& p : s.props) objects.push_back(propObject(s, p));
    // The fall-out catchers: one wide volume under each place.
    for (int p : s.kosmosPlaces) {
        // Starts from an inverted range that the first room of the place replaces, so each place
        // listed here needs at least one room.
        double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9, y0 = 1e9;
        for (const auto& r : s.rooms) {
            if (r.place != p) continue;
            x0 = std::min(x0, r.x0), x1 = std::max(x1, r.x1);
            z0 = std::min(z0, r.z0), z1 = std::max(z1, r.z1);
            y0 = std::min(y0, r.y);
        }
        // The volume reaches 20 m past the rooms on each side and is 4 m high, centred 8 m under
        // the lowest floor. With that floor at 0 it spans heights -10 to -6.
        objects.push_back(triggerObject("kosmosTrigger" + std::to_string(p), "", (x0 + x1) / 2,
                                        y0 - 8, (z0 + z1) / 2, x1 - x0 + 40, 4, z1 - z0 + 40, 15));
    }
    objects.push_back(J{{"template", "UI/InGameUi"}});
    J scene;
    scene["comment"] =
        "Generated by tools/levelgen from content/house/house.txt: edit the source, not this file.";
    // The first three fog numbers are the colour, the last two the start and end distances. The
    // navigation cell size is rounded to millimetres like the other lengths.
    scene["settings"] = J{{"ambient", vec(s.ambient[0], s.ambient[1], s.ambient[2])},
                          {"fog", J{{"color", vec(s.fog[0], s.fog[1], s.fog[2])},
                                    {"start", r3(s.fog[3])},
                                    {"end", r3(s.fog[4])}}},
                          {"navigation", J{{"cellSize", r3(s.navCell)}}}};
    scene["objects"] = objects;
    files["scenes/" + sceneName + ".json"] = dumpTemplate(scene);
    return files;
}

}  // namespace levelgen
