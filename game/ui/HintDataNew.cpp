/*
 * Turns the text of a hint data file into actions with their frames, markers and done-when
 * conditions. load builds the path, reads the file and passes the whole text to parse, which picks
 * a branch by the first word of each line. Nesting comes from order alone: a frame or condition
 * joins the action listed last, a marker joins that action's newest frame. The first bad line ends
 * the parse with null, so no half-read data gets out.
 */
#include "game/ui/HintDataNew.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/ContentPaths.h"
#include "game/core/GameStates.h"

namespace gh {

namespace {
// Reads one word and takes it only if the whole of it is a number: "12x" converts to 12 with 2 of
// its 3 characters used, so it is refused. A failed read may still have written v, so callers must
// go by the result.
bool readInt(std::istringstream& in, int& v) {
    std::string s;
    if (!(in >> s)) return false;
    std::size_t used = 0;
    try {
        v = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}

// Takes exactly n words and leaves what follows in the stream, which is how a frame's options stay
// readable after its seven numbers. On failure out may be partly filled.
bool readFloats(std::istringstream& in, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        std::string s;
        if (!(in >> s)) return false;
        std::size_t used = 0;
        try {
            out[i] = std::stof(s, &used);
        } catch (...) {
            return false;
        }
        if (used != s.size()) return false;
    }
    return true;
}

std::string rest(std::istringstream& in) {
    std::string s;
    std::getline(in >> std::ws, s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// x y z w, as the console prints it; normalised so a hand-typed pose stays a rotation.
bool readPose(std::istringstream& in, eng::Vec3& pos, eng::Quat& rot) {
    float f[7];
    if (!readFloats(in, f, 7)) return false;
    pos = eng::Vec3(f[0], f[1], f[2]);
    // The quaternion's constructor takes w first, while the text has it last.
    eng::Quat q(f[6], f[3], f[4], f[5]);
    // A rotation of almost zero length has no direction to normalise and would give unusable
    // numbers; 0 0 0 2 is fine and becomes 0 0 0 1.
    if (glm::length(q) < 1e-4f) return false;
    rot = glm::normalize(q);
    return true;
}
}  // namespace

// Writes the pose in the order readPose takes it back. Rounding to four decimals can leave the
// quaternion slightly off unit length, which normalising on reading makes up for.
std::string HintDataNew::frameLine(const eng::Vec3& p, const eng::Quat& q) {
    return fmt::format("frame {:.2f} {:.2f} {:.2f} {:.4f} {:.4f} {:.4f} {:.4f}", p.x, p.y, p.z, q.x,
                       q.y, q.z, q.w);
}

std::shared_ptr<const HintDataNew> HintDataNew::parse(const std::string& text, std::string& error) {
    auto d = std::make_shared<HintDataNew>();
    // Replaces the default group names with a single empty one for group 0, so the first group
    // line has to be number 1.
    d->locationInSpaceName = {""};
    std::set<int> ids;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("line {}: {}", n, what);
        return nullptr;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so N in an error is the line an editor shows.
        ++n;
        // getline removes only the line feed, so the carriage return of a CRLF file is cut here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        if (key == "space") {
            if (!readInt(in, d->spaceId) || d->spaceId < 0) return fail("space takes a number");
        } else if (key == "group") {
            int g = 0;
            if (!readInt(in, g) || g != static_cast<int>(d->locationInSpaceName.size()))
                return fail(fmt::format("groups are numbered 1, 2, ... in order; expected {}",
                                        d->locationInSpaceName.size()));
            d->locationInSpaceName.push_back(rest(in));
        } else if (key == "action") {
            int id = 0, g = 0;
            std::string gk;
            if (!readInt(in, id) || !(in >> gk) || gk != "group" || !readInt(in, g))
                return fail("expected: action ID group G NAME");
            if (id < 0) return fail("an action id is 0 or more");
            if (!ids.insert(id).second) return fail(fmt::format("action {} is listed twice", id));
            if (g < 0 || g >= static_cast<int>(d->locationInSpaceName.size()))
                return fail(fmt::format("no group {}", g));
            // An action is checked for frames when the next one begins; the last one is checked
            // after the loop.
            if (!d->hintDataList.empty() && d->hintDataList.back().hintItemData.empty())
                return fail("the action before has no frame");
            HintDataListNew a(id);
            a.locationInSpace = g;
            if (std::string name = rest(in); !name.empty()) a.actionName = name;
            d->hintDataList.push_back(std::move(a));
        } else if (key == "frame") {
            if (d->hintDataList.empty()) return fail("a frame needs an action before it");
            HintItemDataNew f;
            if (!readPose(in, f.cameraPos, f.cameraRot))
                return fail("expected: frame X Y Z QX QY QZ QW [options]");
            // Options come in any order, and text, item and panel also take the word after them:
            // "text 12 item 3 mouse" sets a row, an item and one flag.
            for (std::string opt; in >> opt;) {
                if (opt == "text") {
                    if (!readInt(in, f.textInd) || f.textInd < 0) return fail("text takes a row");
                } else if (opt == "item") {
                    if (!readInt(in, f.itemToUse) || f.itemToUse < 0)
                        return fail("item takes an item index");
                    f.needUseItem = true;
                } else if (opt == "maska") {
                    f.neewUseMaska = true;
                } else if (opt == "mantiya") {
                    f.needUseMantiya = true;
                } else if (opt == "froze") {
                    f.needUseFroze = true;
                } else if (opt == "mouse") {
                    f.needUseMouse = true;
                } else if (opt == "panel") {
                    if (!(in >> f.canvasPanelName) ||
                        !eng::ContentPaths::isSafeRelative(f.canvasPanelName))
                        return fail("panel takes a template name");
                    f.needShowCanavsPanel = true;
                } else {
                    return fail("unknown frame option \"" + opt + "\"");
                }
            }
            d->hintDataList.back().hintItemData.push_back(std::move(f));
        } else if (key == "when") {
            if (d->hintDataList.empty()) return fail("when needs an action before it");
            // Names are looked up in the table of the space read so far, so the space line has to
            // come before a when line that relies on it.
            const auto& names =
                d->spaceId == 1 ? GameStates::space1Names() : GameStates::space0Names();
            std::string state, list;
            // The values are one word: "3,4" is read as two values, while "3, 4" leaves a 4 behind
            // and is refused.
            if (!(in >> state >> list) || !rest(in).empty())
                return fail("expected: when STATE VALUE[,VALUE...]");
            HintDoneWhen w;
            // A name becomes its position in the table; anything else has to be a number within
            // that table.
            if (auto it = std::find(names.begin(), names.end(), state); it != names.end()) {
                w.state = static_cast<int>(it - names.begin());
            } else {
                std::istringstream num(state);
                if (!readInt(num, w.state) || w.state < 0 ||
                    w.state >= static_cast<int>(names.size()))
                    return fail("no state \"" + state + "\" in game space " +
                                std::to_string(d->spaceId));
            }
            std::istringstream values(list);
            for (std::string part; std::getline(values, part, ',');) {
                std::istringstream one(part);
                int v = 0;
                if (!readInt(one, v) || v < 1) return fail("when takes values 1, 2, ...");
                w.values.push_back(v);
            }
            d->hintDataList.back().doneWhen.push_back(std::move(w));
        } else if (key == "marker") {
            if (d->hintDataList.empty() || d->hintDataList.back().hintItemData.empty())
                return fail("a marker needs a frame before it");
            IndicatorItemNew m;
            float f[4];
            if (!(in >> m.indicatorName) || !eng::ContentPaths::isSafeRelative(m.indicatorName) ||
                !readFloats(in, f, 3))
                return fail("expected: marker NAME X Y Z [QX QY QZ QW]");
            m.indicatorPos = eng::Vec3(f[0], f[1], f[2]);
            in >> std::ws;
            // Nothing after the position means the marker keeps its identity rotation; otherwise
            // four numbers are required.
            if (!in.eof()) {
                if (!readFloats(in, f, 4)) return fail("a marker's rotation takes four numbers");
                eng::Quat q(f[3], f[0], f[1], f[2]);
                if (glm::length(q) < 1e-4f) return fail("a marker's rotation is not a rotation");
                m.indicatprRot = glm::normalize(q);
            }
            d->hintDataList.back().hintItemData.back().indicatorItem.push_back(std::move(m));
        } else {
            return fail("unknown line \"" + key + "\"");
        }
    }
    if (!d->hintDataList.empty() && d->hintDataList.back().hintItemData.empty())
        return fail("the last action has no frame");
    if (d->locationInSpaceName.size() < 2) return fail("the main line, group 1, is missing");
    return d;
}

std::shared_ptr<const HintDataNew> HintDataNew::load(const std::string& name, std::string& error) {
    if (!eng::ContentPaths::isSafeRelative(name)) {
        error = "\"" + name + "\" is not a hint data name";
        return nullptr;
    }
    const auto file = eng::ContentPaths::content() / "hints" / (name + ".txt");
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives data without actions and leaves error alone, unlike one
    // that fails to parse.
    if (!in) return std::make_shared<const HintDataNew>();
    std::stringstream ss;
    ss << in.rdbuf();
    auto d = parse(ss.str(), error);
    if (!d) error = file.string() + " " + error;
    return d;
}

}  // namespace gh
