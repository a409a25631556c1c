#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// Text commands that drive the game: from --exec, --script, or typed in the window.
// Output lines are stable ("state 10 = 3"); an error is one line starting "error: ".
class Console {
  public:
    struct Io {
        std::vector<std::string> lines;
        std::string errorText;
        // A command may make the console wait before the next one runs.
        std::function<bool()> waitUntil;
        void print(const std::string& line) { lines.push_back(line); }
        bool error(const std::string& message) {
            errorText = message;
            return false;
        }
    };
    using Args = std::vector<std::string>;
    using Handler = std::function<bool(const Args& args, Io& io)>;

    static Console& instance();

    void add(const std::string& name, const std::string& usage, Handler h);
    bool has(const std::string& name) const { return commands_.count(name) > 0; }

    // Splits "a; b; c" and queues the commands.
    void queue(const std::string& text);
    void queueScriptFile(const std::string& path);
    // Runs queued commands until one waits or the queue is empty. Called once per frame.
    void pump();
    // Runs one command at once and returns its output (tests); waits are ignored.
    Io runNow(const std::string& line);
    bool idle() const { return queue_.empty() && !waiting_; }
    bool failed() const { return failures_ > 0; }
    int failures() const { return failures_; }
    std::vector<std::string> usage() const;

    // Where output goes (stdout by default).
    std::function<void(const std::string&)> out;

    static Args split(const std::string& line);
    static bool parseInt(const std::string& s, int& out);
    static bool parseFloat(const std::string& s, float& out);

  private:
    Console();
    void execute(const std::string& line);
    struct Command {
        std::string usage;
        Handler handler;
    };
    std::map<std::string, Command> commands_;
    std::deque<std::string> queue_;
    std::function<bool()> waiting_;
    int failures_ = 0;
};

}  // namespace eng
