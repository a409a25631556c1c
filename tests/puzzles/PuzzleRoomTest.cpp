#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "e2e/Run.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> room(const test::TempDir& d, const std::string& exec) {
    return {"--headless",
            "--scene",
            "PuzzleTest",
            "--data-dir",
            d.path().string(),
            "--exec",
            "seed 3; waitcontrol; " + exec + "; quit"};
}

// "target NAME state S x y z" lines, by name.
std::map<std::string, int> targetStates(const std::string& out) {
    std::map<std::string, int> m;
    static const std::regex line(R"(target (\S+) state (-?\d+) \S+ \S+ \S+)");
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::smatch s;
        if (std::regex_match(l, s, line)) m[s[1]] = std::stoi(s[2]);
    }
    return m;
}

}  // namespace

TEST(PuzzleRoom, EveryPanelOpensFromItsTargetIsSolvedByTouchesAndSetsItsState) {
    test::TempDir d;
    // This player has answered the rate prompt, so no later start covers the room with it.
    const auto first = test::runGame(room(d, "pref mayAskKey 0 int; targets"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto before = targetStates(first.out);
    ASSERT_GE(before.size(), 15u);
    // The mechanism's other two parts come from the hand in the house; here they are placed.
    std::string exec = "state 163 2; state 164 2; ";
    for (const auto& [name, s] : before) {
        EXPECT_EQ(s, 1) << name;
        if (name == "linesHint")  // a plaque, not a panel
            exec += "touch linesHint hand; ";
        else if (name == "energyMenu")  // the menu: its mini game, then back
            exec +=
                "touch energyMenu hand; wait 0.5; getenergy game; wait 0.3; panel solve; "
                "wait 2.5; panel; getenergy; getenergy back; wait 0.5; ";
        else if (name == "kniga" || name == "podsMagic")  // pages: nothing to solve
            exec += "touch " + name + " hand; wait 0.5; panel close; wait 1; panel; ";
        else  // the skull lock opens by its solve button, the others by the hand
            exec += "touch " + name + (name == "lockCherepa" ? " solve" : " hand") +
                    "; wait 0.5; panel solve; wait 2.5; panel; ";
    }
    const auto r = test::runGame(room(d, exec + "targets"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto after = targetStates(r.out);
    for (const auto& [name, s] : after)
        EXPECT_EQ(s, name == "kniga" || name == "energyMenu" ? 1 : 2) << name << "\n" << r.out;
    EXPECT_TRUE(r.has("getenergy level 1")) << "the menu's mini game was solved";
    std::size_t closed = 0;
    for (std::size_t at = r.out.find("panel none"); at != std::string::npos;
         at = r.out.find("panel none", at + 1))
        ++closed;
    const auto again = test::runGame(room(d, "getenergy"));
    EXPECT_TRUE(again.has("getenergy level 1")) << "the level counter outlives the process";
    EXPECT_EQ(closed, before.size() - 1) << "each panel closed (the plaque has none)";
}

TEST(PuzzleRoom, APanelClosedUnsolvedChangesNoState) {
    test::TempDir d;
    const auto r = test::runGame(
        room(d,
             "touch lockCifri hand; wait 0.5; panel touch 0; panel touch 1; panel; panel close; "
             "wait 1; panel; targets; touch lockCifri hand; wait 0.5; panel"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("panel PanelZamokCifriScript wheels 1 1 0 0 0")) << r.out;
    EXPECT_TRUE(r.has("panel none")) << r.out;
    EXPECT_EQ(targetStates(r.out)["lockCifri"], 1);
    EXPECT_TRUE(r.has("panel PanelZamokCifriScript wheels 0 0 0 0 0"))
        << "a new opening starts afresh";
}
