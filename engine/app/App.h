#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Console.h"
#include "engine/app/Frontend.h"
#include "engine/app/Options.h"

namespace eng {

class World;

// The executable's main loop: options, content, saves, the world, the console, frames.
class App {
  public:
    struct Hooks {
        std::function<void()> registerTypes;         // before any scene is read
        std::function<void(App&)> registerCommands;  // console commands of the game
        std::function<void(App&)> start;             // after the first scene is loaded
        std::string defaultScene = "sceneMain";
    };

    App(AppOptions options, Hooks hooks);
    ~App();
    int run();

    const AppOptions& options() const { return options_; }
    World& world() { return *world_; }
    void requestQuit() { quit_ = true; }
    long framesRun() const { return framesRun_; }

  private:
    void registerBuiltinCommands();
    bool loop();
    void printStats();
    static long minorFaults();
    // Commits what is left; false (with one line) when some of this run cannot be saved.
    bool saveAtExit();
    void readTerminal();

    AppOptions options_;
    Hooks hooks_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Frontend> frontend_;
    bool quit_ = false;
    long framesRun_ = 0;
    std::vector<double> frameMs_;
    std::vector<long> frameFaults_;
    bool terminalOpen_ = false;
    std::string terminalLine_;
};

// The whole program: parses the command line and runs the app. Returns the exit code.
int runMain(int argc, const char* const* argv, App::Hooks hooks);

}  // namespace eng
