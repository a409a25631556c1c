#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

// What the source refers to by name: states (with their value lists), items and tags.
struct Catalogue {
    std::vector<std::string> stateNames;
    std::vector<int> stateValueCounts;   // values 0..count-1 are valid
    std::vector<std::string> itemNames;  // item id = index + 1
    std::vector<std::string> tags;
    std::string contentDir;  // where `prop` rows find their templates ("" for none)

    int stateIndex(const std::string& nameOrNumber) const;  // -1 when unknown
    int itemId(const std::string& nameOrNumber) const;      // 0 when unknown
    bool hasTag(const std::string& t) const;
};

// Reads the state catalogue and tag registry under CONTENT_DIR, and the game's item names.
bool loadCatalogue(const std::string& contentDir, Catalogue& cat, std::string& error);

struct Vec3d {
    double x = 0, y = 0, z = 0;
};

// A rectangular place cell: floor at `y` (rising along `rampDir` between `rampA` and `rampB`,
// metres from the low wall, by `rise`), walls `h` high above the highest floor.
struct Room {
    int line = 0;
    std::string name, title;
    int place = 1;
    double x0 = 0, x1 = 0, z0 = 0, z1 = 0, y = 0, h = 3.2;
    std::string floorTag, floorMat, wallMat, ceilMat;
    char rampDir = 0;  // 'N', 'S', 'E', 'W' or 0
    double rampA = 0, rampB = 0, rise = 0;
    bool ceiling = true;

    double top() const { return y + rise + h; }
    // Floor height at a point of the room's plan.
    double floorAt(double x, double z) const;
};

struct Opening {
    int line = 0;
    std::string a, b;  // the rooms on either side
    double at = 0, w = 1.1, h = 2.2;
    int doorState = -1;  // -1: an open doorway
    std::string doorName;
    int keyItem = 0;
    bool swingIntoA = false;
    bool sliding = false;
    bool passage = false;  // 1 shut, 2 open, 3 passed (still open), 4 sealed
    // The press: from value pressFrom to pressTo (0: the door has no touch action, the story
    // moves it). The values in which the leaf stands open; every other value shows it shut.
    int pressFrom = 1, pressTo = 2;
    std::vector<int> openValues{2};
    int valueCount = 4;
    // Resolved: side of `a` the opening is on, and the floor level at it.
    char side = 0;
    double level = 0;
};

struct Window {
    int line = 0;
    std::string room;
    char side = 'N';
    double at = 0, w = 1.0, h = 1.2, sill = 1.0;
};

struct Light {
    int line = 0;
    std::string room;
    Vec3d local;
    double r = 1.0, g = 0.72, b = 0.45, range = 7, intensity = 1.0;
    std::string lamp = "lamp";  // "lamp", "candle", "torch", "none"
};

struct Deco {
    int line = 0;
    std::string room, mat;
    Vec3d local, size;  // local: centre in plan, bottom above the floor
    bool collide = true;
};

// A named pose: a spawn point (on the floor) or a look point (at a height).
struct Point {
    int line = 0;
    std::string name, room;
    Vec3d local;
    double yaw = 0;
    bool onFloor = true;
};

struct Trigger {
    int line = 0;
    std::string name, room, tag;
    Vec3d local, size;
    int heroTriggerType = -1;
};

// A way between rooms that is not walked: a portal, a ladder, the picture, the chest.
struct Jump {
    int line = 0;
    std::string from, to, via;
};

// One field a `prop` row sets on its template: the component TYPE (its INDEX-th of that type)
// of the child at PATH ("" for the template's root).
struct PropField {
    std::string path, type, field;
    int index = 0;
    std::string json;  // the value, as JSON text
};

// A template placed in a room, with the fields it differs in.
struct Prop {
    int line = 0;
    std::string name, templ, room;
    Vec3d local;
    double yaw = 0;
    std::string tag;
    std::vector<PropField> fields;
    // Touch targets below the root are named NAME_CHILD, so that every press of the house
    // sends a name of its own (unless an animation moves them by their path): (path, name).
    std::vector<std::pair<std::string, std::string>> touchNames;
};

struct Binding {
    int line = 0;
    std::string field, object;
};

struct Source {
    std::string file;
    std::map<std::string, std::string> materials;
    std::vector<Room> rooms;
    std::vector<Opening> openings;
    std::vector<Window> windows;
    std::vector<Light> lights;
    std::vector<Deco> decos;
    std::vector<Point> points;
    std::vector<Trigger> triggers;
    std::vector<Binding> bindings;
    std::vector<Prop> props;
    std::vector<Jump> jumps;
    std::string startRoom;  // the room of startSpawnPointGO: every room is reached from it
    std::map<std::string, bool> switches;  // "LocationScript1", "HeroTriggerScript": emitted?
    double ambient[3] = {0.05, 0.05, 0.07};
    double fog[5] = {0.02, 0.025, 0.04, 4, 22};
    double navCell = 0.1;  // navigation mesh cell size (metres)
    std::vector<int> kosmosPlaces;

    // Each row's file and line, by the row's index in the source with its includes expanded.
    std::vector<std::string> lineFiles;
    std::vector<int> lineNumbers;

    const Room* room(const std::string& n) const;
    std::string where(int line) const;  // "FILE:LINE"
};

// Reads the source; every problem is one line "file:LINE: what" in `errors`.
Source parseSource(const std::string& text, const std::string& file, const Catalogue& cat,
                   std::vector<std::string>& errors);

// Checks the plan: rooms that overlap, openings that do not sit on a wall two rooms share or
// whose floors do not meet, points outside their room, bindings to missing objects.
void checkSource(Source& s, std::vector<std::string>& errors);

}  // namespace levelgen
