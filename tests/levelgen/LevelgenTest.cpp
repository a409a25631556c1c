// The level generator: the committed house is exactly what its source makes, a bad source row
// is an error naming its line, and the plan's openings really are holes in the walls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LevelSource.h"
#include "LevelWriter.h"

namespace fs = std::filesystem;

namespace {

// Loads the content catalogue on the first call and hands the same one to every parse after that.
// A failed load is recorded with EXPECT_TRUE, because ASSERT_TRUE cannot be used in a lambda that
// returns a value; the lambda then still returns whatever was read, and the tests go on with it.
const levelgen::Catalogue& catalogue() {
    static const levelgen::Catalogue cat = [] {
        levelgen::Catalogue c;
        std::string error;
        EXPECT_TRUE(levelgen::loadCatalogue(GH_CONTENT_DIR, c, error)) << error;
        return c;
    }();
    return cat;
}

// Binary mode leaves line endings as they are on disk, so a comparison with generated text is byte
// for byte. A file that cannot be opened comes back as an empty string, not as an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses the text and, only if that gave no errors, runs the whole-level checks, so a row that
// fails to parse is not followed by complaints from checkSource. The source is copied to out even
// when there are errors: callers must see an empty list before they use it. The file name becomes
// the prefix of each message, as in "t.txt:13".
std::vector<std::string> errorsOf(const std::string& text, levelgen::Source* out = nullptr,
                                  const std::string& file = "t.txt") {
    std::vector<std::string> errors;
    levelgen::Source s = levelgen::parseSource(text, file, catalogue(), errors);
    if (errors.empty()) levelgen::checkSource(s, errors);
    if (out) *out = s;
    return errors;
}

// Two rooms joined by a door, a start point and a fall-out volume: valid as it stands.
const std::string kBase =
    "material m House/Mat/stone\n"         // 1
    "material trim House/Mat/trim\n"       // 2
    "material night House/Mat/night\n"     // 3
    "material door House/Mat/door\n"       // 4
    "material brass House/Mat/brass\n"     // 5
    "defaults floormat=m wall=m ceil=m\n"  // 6
    "room A x=0..4 z=0..4\n"               // 7
    "room B x=4..8 z=0..4\n"               // 8
    "open A B at=2 door=doorStete1\n"      // 9
    "spawn s A 2 2 0\n"                    // 10
    "bind startSpawnPointGO s\n"           // 11
    "kosmos 1\n";                          // 12

}  // namespace

TEST(Levelgen, CommittedHouseIsWhatItsSourceMakes) {
    const fs::path content = GH_CONTENT_DIR;
    levelgen::Source s;
    // The name given here can end up in the output, since a scene object carries its source row in
    // "src". It has to be the name the committed files were made with, or they would differ in
    // that field alone.
    const auto errors = errorsOf(readFile(content / "house/house.txt"), &s, "content/house/house.txt");
    for (const auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(errors.empty());
    const auto files = levelgen::writeLevel(s, "Scene2");
    // Comparing inside EXPECT_TRUE keeps a failure down to the message below; EXPECT_EQ would
    // print both file bodies. A committed file that is missing reads as empty and so shows up here
    // as drift.
    for (const auto& [rel, body] : files)
        EXPECT_TRUE(readFile(content / rel) == body)
            << "content/" << rel << " drifted from content/house/house.txt: run make house";
    // The other direction: the loop above finds files that are changed or absent, this one finds
    // room files left behind after their room was renamed or removed in the source.
    for (const auto& e : fs::directory_iterator(content / "resources/House/Rooms"))
        EXPECT_TRUE(files.count("resources/House/Rooms/" + e.path().filename().string()))
            << e.path() << " is made by no room of the source";
}

TEST(Levelgen, ABadRowIsAnErrorNamingItsLine) {
    struct Case {
        std::string change;  // appended, or replacing line 9 when it starts with "open A B"
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"open A B at=2 door=doorStete99", "t.txt:9: no state \"doorStete99\""},
        {"open A B at=2 door=doorStete1 key=keyOfNothing", "t.txt:9: no item \"keyOfNothing\""},
        {"open A B at=2 door=alwaysYES", "t.txt:9: state \"alwaysYES\" has no values closed"},
        {"open A B at=3.9", "t.txt:9: at=3.9 puts the opening outside the shared wall"},
        {"room C x=1..3 z=1..3", "t.txt:13: room C overlaps room A"},
        {"room C x=9..12 z=0..4\nopen B C at=2", "t.txt:14: rooms B and C share no wall"},
        {"room C x=0..4 z=4..8 y=1\nopen A C at=2", "t.txt:14: the floors of A and C do not meet"},
        {"room C x=0..4 z=4..8", "t.txt:13: room C cannot be reached from the start"},
        {"room C x=0..4 z=4..8 ramp=N:0:1:3", "t.txt:13: the ramp is steeper than a hero walks"},
        {"room C x=0..4 z=4..8 colour=red", "t.txt:13: unknown key colour"},
        {"trigger t A 1 0 1 1 1 1 tag=portaltrigger",
         "t.txt:13: tag \"portaltrigger\" is not a game tag"},
        {"bind cameraK1SpawnPointGO nowhere",
         "t.txt:13: binding cameraK1SpawnPointGO: no object nowhere"},
        {"spawn far A 9 2 0", "t.txt:13: point far lies outside room A"},
        {"bind startSpawnPointGO s", "t.txt:13: field startSpawnPointGO bound twice"},
        {"light A 1 2", "t.txt:13: expected: light ROOM X Y Z"},
        {"deco A wood 1 0 1 1 1 1", "t.txt:13: no material \"wood\""},
        {"deco A m 3.5 0 2 0.8 1 1", "t.txt:13: this stands in front of the doorway of t.txt:9"},
        {"prop r House/Kit/Nothing A 1 0 1 0", "t.txt:13: no template \"House/Kit/Nothing\""},
        {"prop r House/Kit/Rock A 1 0 1 0 state=skalaNone", "t.txt:13: state: no state \"skalaNone\""},
        {"prop r House/Kit/Rock A 1 0 1 0 item=stone", "t.txt:13: item: no item \"stone\""},
        {"prop r House/Kit/Rock A 1 0 1 0 Light.range=3", "t.txt:13: House/Kit/Rock has no component Light"},
        {"prop r House/Kit/Rock A 1 0 1 0 shell:TouchListener[1].actionID=1",
         "t.txt:13: House/Kit/Rock has no component shell:TouchListener[1]"},
        {"prop r House/Kit/HeroTrigger A 1 0 1 0 state=1", "t.txt:13: template House/Kit/HeroTrigger names no state"},
        {"prop r House/Kit/Rock A 6 0 1 0", "t.txt:13: prop r lies outside room A"},
        {"bind vzrivHeartPrefab @House/Kit/Nothing", "t.txt:13: no template \"House/Kit/Nothing\""},
        {"prop r House/Kit/Rock A 1 0 1 0 lid:name=rLid", "t.txt:13: House/Kit/Rock has no child lid"},
        {"prop s House/Kit/Rock A 1 0 1 0", "t.txt:13: a second object named s"},
        {"include ../house.txt", "t.txt:13: include names a file beside the source"},
        {"include none.txt", "t.txt:13: cannot read none.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        std::string text = kBase;
        // rfind with position 0 is a "starts with" test. The length 30 is the whole old row
        // including its line break, which the replacement adds back, so the rows below keep their
        // numbers. The literal must match the row in kBase exactly: if it is not found, replace
        // throws.
        if (c.change.rfind("open A B", 0) == 0)
            text.replace(text.find("open A B at=2 door=doorStete1\n"), 30, c.change + "\n");
        else
            text += c.change + "\n";
        const auto errors = errorsOf(text);
        // The first error is the row's own; a dropped opening may leave a room unreached too.
        ASSERT_FALSE(errors.empty());
        // Only a part of the message has to match, so the text may go on after the expected words.
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_LE(errors.size(), 2u);
    }
    // The control for the table above: the base alone gives no error, so each error there comes
    // from its change.
    EXPECT_TRUE(errorsOf(kBase).empty());
    // A place with rooms but no fall-out volume under it.
    std::string noKosmos = kBase;
    // With no length, erase removes everything from that point to the end. This takes out one row
    // only because kosmos is the last row of kBase; a row added below it would vanish as well.
    noKosmos.erase(noKosmos.find("kosmos 1\n"));
    const auto e = errorsOf(noKosmos);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("no kosmos volume"), std::string::npos) << e[0];
}

namespace {
// True when the point is strictly within the box; a point on a face counts as outside. The box is
// taken as aligned to the axes, with its centre in the same coordinates as the point.
bool inside(const nlohmann::json& collider, double x, double y, double z) {
    const auto& c = collider["center"];
    const auto& s = collider["size"];
    return std::abs(x - c[0].get<double>()) < s[0].get<double>() / 2 &&
           std::abs(y - c[1].get<double>()) < s[1].get<double>() / 2 &&
           std::abs(z - c[2].get<double>()) < s[2].get<double>() / 2;
}

// Looks only at the components of the room's direct children and ignores any position those
// children have. A collider one level deeper, such as the one on the door leaf under its hinge, is
// not seen, so a doorway counts as open even with a door hanging in it. The test for "center" must
// come before inside(), which reads that key from a const object, where a missing key is not
// allowed.
bool blocked(const nlohmann::json& room, double x, double y, double z) {
    for (const auto& child : room["children"])
        for (const auto& comp : child.value("components", nlohmann::json::array()))
            if (comp.value("type", "") == "BoxCollider" && comp.contains("center") &&
                inside(comp, x, y, z))
                return true;
    return false;
}
}  // namespace

// Both room templates are probed in house coordinates: B's wall is looked for at x=4.1, not at
// 0.1. Each room has its own layer of the shared wall, so x=3.9 tests A's side and x=4.1 tests
// B's. The row's at=2 puts the opening around z=2: at height 1 the wall is solid at z=0.8 and open
// at z=2, and at height 2.8 it is closed again.
TEST(Levelgen, TheDoorwayIsAHoleInBothWallsWithAStateBoundDoorInIt) {
    levelgen::Source s;
    ASSERT_TRUE(errorsOf(kBase, &s).empty());
    const auto files = levelgen::writeLevel(s, "Scene2");
    const auto a = nlohmann::json::parse(files.at("resources/House/Rooms/A.json"));
    const auto b = nlohmann::json::parse(files.at("resources/House/Rooms/B.json"));
    // The shared wall at x = 4: solid beside the doorway, open in it, closed above it.
    for (const auto* room : {&a, &b}) {
        EXPECT_TRUE(blocked(*room, room == &a ? 3.9 : 4.1, 1.0, 0.8));
        EXPECT_FALSE(blocked(*room, room == &a ? 3.9 : 4.1, 1.0, 2.0));
        EXPECT_TRUE(blocked(*room, room == &a ? 3.9 : 4.1, 2.8, 2.0));
    }
    // The floor under the doorway is walkable, and tagged for the footsteps.
    EXPECT_TRUE(blocked(a, 3.9, -0.1, 2.0));
    // The door hangs in room A's template, bound to its state, pressable by its name.
    const nlohmann::json* hinge = nullptr;
    for (const auto& c : a["children"])
        if (c.value("name", "") == "doorStete1_hinge") hinge = &c;
    ASSERT_NE(hinge, nullptr);
    const auto& move = (*hinge)["components"][0];
    EXPECT_EQ(move["type"], "MovePropSkinComponent");
    // The row names the state doorStete1; the output holds its number, which is 0 in the
    // catalogue. The same 0 is expected as the leaf's actionID below.
    EXPECT_EQ(move["actionIdnew"], 0);
    EXPECT_EQ(move["stateValue"].size(), 3u);
    const auto& leaf = (*hinge)["children"][0];
    EXPECT_EQ(leaf["name"], "doorStete1");
    bool touch = false, collider = false;
    for (const auto& c : leaf["components"]) {
        // The flags gather over all the components, so their order does not matter. The type is
        // tested first because actionID may be read only from a component that has it.
        touch |= c["type"] == "TouchListener" && c["actionID"] == 0;
        collider |= c["type"] == "BoxCollider";
    }
    EXPECT_TRUE(touch);
    EXPECT_TRUE(collider);
}

TEST(Levelgen, APropIsItsTemplateAtItsPoseWithItsStateAndItemByName) {
    levelgen::Source s;
    ASSERT_TRUE(errorsOf(kBase + "prop rock House/Kit/Rock B 1 0.5 2 90 state=skalaSin_K0 "
                                 "item=kristalKrasn crystal:TouchListener.actionID=doorStete1\n",
                         &s)
                    .empty());
    const auto scene =
        nlohmann::json::parse(levelgen::writeLevel(s, "Scene2").at("scenes/Scene2.json"));
    // Stays a null value if no object is called rock, and the is_object check then ends the test
    // before any field is read.
    nlohmann::json rock;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "rock") rock = o;
    ASSERT_TRUE(rock.is_object());
    EXPECT_EQ(rock["template"], "House/Kit/Rock");
    EXPECT_EQ(rock["id"], "rock");
    EXPECT_EQ(rock["position"], nlohmann::json::array({5.0, 0.5, 2.0}));
    EXPECT_EQ(rock["src"], "t.txt:13");
    // The template's parameters take the row's state and item; a field the row sets by hand
    // is an override of its own.
    EXPECT_EQ(rock["params"], (nlohmann::json{{"state", 50}, {"item", 16}}));
    ASSERT_EQ(rock["overrides"].size(), 1u);
    EXPECT_EQ(rock["overrides"][0]["path"], "crystal");
    EXPECT_EQ(rock["overrides"][0]["components"][0]["actionID"], 0);
    // The rock's animator finds its shell and crystal by name: they keep it.
    EXPECT_FALSE(rock["overrides"][0].contains("name"));
}

TEST(Levelgen, APropNamesItsChildrenSoTwoPlacementsKeepTheirTouchTargetsApart) {
    levelgen::Source s;
    // The row gives the two new names first and the touch field last, yet the field must come out
    // first. Overrides find a child by its path, so renaming shell before setting its field would
    // leave the path "shell" without a match.
    ASSERT_TRUE(errorsOf(kBase + "prop rock House/Kit/Rock B 1 0.5 2 90 crystal:name=rockCrystal "
                                 "shell:name=rockShell shell:TouchListener.actionID=doorStete1\n",
                         &s)
                    .empty());
    const auto scene =
        nlohmann::json::parse(levelgen::writeLevel(s, "Scene2").at("scenes/Scene2.json"));
    std::vector<nlohmann::json> overrides;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "rock") overrides = o["overrides"];
    // The fields first, found by the template's names, then the new names.
    ASSERT_EQ(overrides.size(), 3u);
    EXPECT_EQ(overrides[0]["path"], "shell");
    EXPECT_EQ(overrides[0]["components"][0]["actionID"], 0);
    EXPECT_FALSE(overrides[0].contains("name"));
    EXPECT_EQ(overrides[1], (nlohmann::json{{"path", "crystal"}, {"name", "rockCrystal"}}));
    EXPECT_EQ(overrides[2], (nlohmann::json{{"path", "shell"}, {"name", "rockShell"}}));
}

TEST(Levelgen, TheLocationScriptGetsItsBindingsOnceSwitchedOn) {
    // The points are bound with index 1 before index 0, so the expected array p0, p1 shows that
    // the index decides the order and not the order of the rows.
    const std::string bound = kBase +
                              "spawn p0 A 1 1 0\nspawn p1 B 1 1 0\n"
                              "bind jumpZone0Points[1] p1\nbind jumpZone0Points[0] p0\n";
    // Builds the level and returns the first component of the object whose id is "location". If
    // there is none it returns a null value, and reading a field from that throws, which fails the
    // test.
    auto locationOf = [](const std::string& text) {
        levelgen::Source s;
        EXPECT_TRUE(errorsOf(text, &s).empty());
        const auto scene =
            nlohmann::json::parse(levelgen::writeLevel(s, "Scene2").at("scenes/Scene2.json"));
        for (const auto& o : scene["objects"])
            if (o.value("id", "") == "location") return o["components"][0];
        return nlohmann::json();
    };
    // Off: the plain start-up script wakes the hero at the bound start point.
    const auto off = locationOf(bound);
    EXPECT_EQ(off["type"], "LocationScript3");
    // The row binds startSpawnPointGO, but LocationScript3 receives the point under this other
    // field name. With LocationScript1 switched on, the field keeps the name used in the row.
    EXPECT_EQ(off["heroSpawnPositionOnStartGO"], "#s");
    // The switch and the prefab binding stand ahead of the materials and rooms here, so these rows
    // must be accepted before anything else is declared. A leading @ names a template and is
    // written as a plain path, while an object is written with a leading #.
    const auto on =
        locationOf("switch LocationScript1 on\nbind vzrivHeartPrefab @House/Kit/Rock\n" + bound);
    EXPECT_EQ(on["type"], "LocationScript1");
    EXPECT_EQ(on["startSpawnPointGO"], "#s");
    EXPECT_EQ(on["vzrivHeartPrefab"], "House/Kit/Rock") << "a template, not an object";
    EXPECT_EQ(on["jumpZone0Points"], nlohmann::json::array({"#p0", "#p1"}));
}

TEST(Levelgen, APropsTouchTargetsAreNamedAfterIt) {
    // A press sends the pressed object's name, so each must be unique in the house.
    auto renamedIn = [](const std::string& row) {
        levelgen::Source s;
        EXPECT_TRUE(errorsOf(kBase + row + "\n", &s).empty()) << row;
        const auto scene =
            nlohmann::json::parse(levelgen::writeLevel(s, "Scene2").at("scenes/Scene2.json"));
        std::map<std::string, std::string> out;
        for (const auto& o : scene["objects"]) {
            if (o.value("id", "") != "p") continue;
            out[""] = o["name"];
            for (const auto& ov : o.value("overrides", nlohmann::json::array()))
                if (ov.contains("name")) out[ov["path"]] = ov["name"];
        }
        return out;
    };
    using M = std::map<std::string, std::string>;
    // With two touch targets, each takes the prop's name as a prefix. In the lever below, the
    // handle itself takes the name "p" and the root becomes "p_prop", so that only one object
    // answers to "p".
    EXPECT_EQ(renamedIn("prop p House/Kit/RockPlaced B 1 0 2 0"),
              (M{{"", "p"}, {"shell/shellPress", "p_shellPress"},
                 {"crystal/crystalPress", "p_crystalPress"}}));
    EXPECT_EQ(renamedIn("prop p House/Kit/LeverScripted B 1 0 2 0"),
              (M{{"", "p_prop"}, {"pivot/handle", "p"}}));
}

TEST(Levelgen, APropsPressCallsTheHousesScript) {
    levelgen::Source s;
    ASSERT_TRUE(errorsOf(kBase +
                             "prop slot House/Kit/MagicSlot B 1 0 2 0 call=pressedMagiyaSlot\n"
                             "prop girl House/Kit/Girl B 3 0 2 0 call=spiritPressed:5\n"
                             "prop lock House/Kit/CrystalSlot A 1 0 1 0\n",
                         &s)
                    .empty());
    const auto scene =
        nlohmann::json::parse(levelgen::writeLevel(s, "Scene2").at("scenes/Scene2.json"));
    // A path can have two overrides, one with fields and a later one with just a new name. Keeping
    // only those with components stops the rename from replacing the fields under the same key.
    std::map<std::string, nlohmann::json> overrideOf;  // "prop:path" -> override
    for (const auto& o : scene["objects"])
        if (o.contains("overrides"))
            for (const auto& ov : o["overrides"])
                if (ov.contains("components"))
                    overrideOf[o.value("id", "") + ":" + ov.value("path", "")] = ov;
    const auto& slot = overrideOf["slot:cradle/awake"];
    // The whole list is compared, so a call without a number must produce exactly one entry and no
    // "arg". With spiritPressed:5 the part after the colon becomes the whole number 5.
    EXPECT_EQ(slot["components"][0]["onPressed"],
              nlohmann::json::parse(R"([{"target": "#location", "component": "LocationScript1",
                                        "op": "pressedMagiyaSlot"}])"));
    EXPECT_EQ(overrideOf["girl:figure/figurePress"]["components"][0]["onPressed"][0]["arg"], 5);
    // A target that an animation finds by its path keeps its name.
    EXPECT_EQ(overrideOf.count("lock:socket"), 0u);

    // Here the first error must equal the expected text in full. The valid rows above need no
    // callAt, but Rock has two touch targets and the row has to say which one makes the call.
    struct Case {
        std::string row, expected;
    } cases[] = {
        {"prop r House/Kit/Rock B 1 0 2 0 call=op",
         "t.txt:13: call= needs callAt=PATH: the template has 2 touch targets"},
        {"prop r House/Kit/Rock B 1 0 2 0 call=op callAt=halfL",
         "t.txt:13: callAt=halfL: no touch target there"},
        {"prop r House/Kit/Girl B 1 0 2 0 call=spiritPressed:two",
         "t.txt:13: call=spiritPressed:two: the argument is a whole number"},
        {"prop r House/Kit/Girl B 1 0 2 0 callAt=figure", "t.txt:13: callAt= without call="},
    };
    for (const auto& c : cases) {
        const auto errors = errorsOf(kBase + c.row + "\n");
        ASSERT_FALSE(errors.empty()) << c.row;
        EXPECT_EQ(errors.front(), c.expected);
    }
}
