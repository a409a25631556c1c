#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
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

    // Splits "a; b; c" and queues the commands; a ';' inside quotes is part of its command.
    void queue(const std::string& text);
    // Reads commands from a regular file or a pipe, one a line, '#' comments (outside quotes).
    // The file is read as a stream while the commands run, so an endless one costs no memory
    // and a pipe without a writer yet never stops the frames. Anything else is one error line.
    void queueScriptFile(const std::string& path);
    // Runs queued commands until one waits or the queue is empty. Called once per frame.
    void pump();
    // Runs one command at once and returns its output (tests); waits are ignored.
    Io runNow(const std::string& line);
    bool idle() const { return queue_.empty() && !waiting_ && !script_; }
    bool failed() const { return failures_ > 0; }
    int failures() const { return failures_; }
    std::vector<std::string> usage() const;

    // Where output goes (stdout by default).
    std::function<void(const std::string&)> out;

    static Args split(const std::string& line);
    static bool parseInt(const std::string& s, int& out);
    static bool parseFloat(const std::string& s, float& out);

    // Longest script line taken; a longer one ends the script with an error.
    static constexpr std::size_t kMaxScriptLine = 64 * 1024;
    // How long a pipe may stay without a writer before the script is given up.
    static constexpr double kPipeWriterWaitSeconds = 10;

  private:
    struct Script;
    Console();
    ~Console();
    void execute(const std::string& line);
    // Queues the script's next complete lines; false once it is finished.
    bool readScript();
    void scriptError(const std::string& message);
    struct Command {
        std::string usage;
        Handler handler;
    };
    std::map<std::string, Command> commands_;
    std::deque<std::string> queue_;
    std::function<bool()> waiting_;
    std::unique_ptr<Script> script_;
    int failures_ = 0;
};

}  // namespace eng
