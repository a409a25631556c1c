/*
 * Runs text commands from a queue that is filled by callers and by one script file or pipe. Text
 * is cut into commands at semicolons and line ends, each command into words, and the first word
 * picks the handler. pump works through the queue, refilling it from the script when empty, until
 * a handler asks to wait or a pipe has nothing to read. A failed command is printed and counted,
 * and the ones behind it still run.
 */
#include "engine/app/Console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {

Console& Console::instance() {
    static Console c;
    return c;
}

Console::Console() {
    out = [](const std::string& l) {
        std::fputs(l.c_str(), stdout);
        std::fputc('\n', stdout);
        // Flushed per line, so a reader at the other end of a pipe sees each answer at once.
        std::fflush(stdout);
    };
}

void Console::add(const std::string& name, const std::string& usage, Handler h) {
    // A second command under the same name replaces the first.
    commands_[name] = Command{usage, std::move(h)};
}

namespace {
// Splits at ';' and line ends outside quotes; with `comments`, '#' outside quotes ends the line.
std::vector<std::string> commandsOf(const std::string& text, bool comments) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, inComment = false;
    auto flush = [&] {
        const auto b = cur.find_first_not_of(" \t\r\n");
        const auto e = cur.find_last_not_of(" \t\r\n");
        if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
        cur.clear();
    };
    // `echo "a;b"; quit` gives `echo "a;b"` and `quit`. The quote marks are kept here because
    // split needs them later.
    for (char c : text) {
        if (c == '\n') {
            flush();
            // Quotes do not span lines, so one left open cannot swallow the commands below it.
            quoted = inComment = false;
        } else if (inComment) {
            continue;
        } else if (c == '"') {
            quoted = !quoted;
            cur += c;
        } else if (!quoted && c == ';') {
            flush();
        } else if (!quoted && comments && c == '#') {
            inComment = true;
        } else {
            cur += c;
        }
    }
    flush();
    return out;
}
}  // namespace

// The one open script. It owns fd, so resetting or replacing script_ also closes the file.
struct Console::Script {
    std::string path;
    int fd = -1;
    bool pipe = false;
    // Once data has come, the wait for more has no limit.
    bool writerSeen = false;
    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
    std::string pending;  // bytes after the last complete line
    std::size_t lineNo = 0;
    ~Script() {
        if (fd >= 0) ::close(fd);
    }
};

// Defined here because script_ can only be destroyed where Script is a complete type.
Console::~Console() = default;

void Console::queue(const std::string& text) {
    // '#' is ordinary text here; only scripts have comments.
    for (auto& c : commandsOf(text, false)) queue_.push_back(std::move(c));
}

void Console::scriptError(const std::string& message) {
    out("error: " + message);
    ++failures_;
}

void Console::queueScriptFile(const std::string& path) {
    // Opened without waiting: a pipe with no writer yet would block here for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        scriptError("cannot read script " + path + ": " + std::strerror(errno));
        return;
    }
    struct stat st {};
    // Asked of the open descriptor, so the answer is about the very file that will be read.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        scriptError("script " + path + " is not a file or a pipe");
        return;
    }
    auto s = std::make_unique<Script>();
    s->path = path;
    s->fd = fd;
    s->pipe = S_ISFIFO(st.st_mode);
    // A pipe stays non-blocking so that readScript cannot hang on it; a regular file goes back to
    // plain reads.
    if (!s->pipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    script_ = std::move(s);
}

// Reads at most one block and queues the commands of the lines it completes. False means the
// script is finished or has failed, and pump then drops it; true may also mean that nothing was
// ready.
bool Console::readScript() {
    Script& s = *script_;
    // A block can end inside a line. From `echo a`, a line end and `ec`, the first command is
    // queued and `ec` stays in pending. At the end of the script a last line without a line end is
    // taken too.
    auto takeLines = [&](bool atEnd) {
        std::size_t start = 0, nl;
        while ((nl = s.pending.find('\n', start)) != std::string::npos) {
            ++s.lineNo;
            for (auto& c : commandsOf(s.pending.substr(start, nl - start), true))
                queue_.push_back(std::move(c));
            start = nl + 1;
        }
        s.pending.erase(0, start);
        if (atEnd && !s.pending.empty()) {
            for (auto& c : commandsOf(s.pending, true)) queue_.push_back(std::move(c));
            s.pending.clear();
        }
    };
    if (s.pipe) {
        pollfd p{s.fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) {
            // Nothing yet. A writer that never comes must not hold the run for ever.
            const std::chrono::duration<double> waited =
                std::chrono::steady_clock::now() - s.opened;
            if (!s.writerSeen && waited.count() > kPipeWriterWaitSeconds) {
                scriptError("no one writes to script " + s.path);
                return false;
            }
            return true;
        }
        if (!(p.revents & POLLIN)) {  // the writer is gone and all was read
            takeLines(true);
            return false;
        }
        s.writerSeen = true;
    }
    char buf[4096];
    const ssize_t n = ::read(s.fd, buf, sizeof buf);
    if (n < 0) {
        // Neither is an end of the script; it is tried again later.
        if (errno == EAGAIN || errno == EINTR) return true;
        scriptError("cannot read script " + s.path + ": " + std::strerror(errno));
        return false;
    }
    if (n == 0) {
        takeLines(true);
        return false;
    }
    s.pending.append(buf, static_cast<std::size_t>(n));
    takeLines(false);
    // pending now holds only the unfinished line, so this bounds memory when no line end ever
    // comes.
    if (s.pending.size() > kMaxScriptLine) {
        scriptError("script " + s.path + " line " + std::to_string(s.lineNo + 1) +
                    " is longer than " + std::to_string(kMaxScriptLine) + " bytes");
        return false;
    }
    return true;
}

// Quotes group text and are removed. `any` records that a word has begun even if it is empty, so
// `pref name "" string` gives four words, the third one empty.
Console::Args Console::split(const std::string& line) {
    Args a;
    std::string cur;
    bool quoted = false;
    bool any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) a.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) a.push_back(cur);
    return a;
}

// The whole text must be a number in range: `12x`, empty text and a leading plus all fail. v may
// have been changed even then.
bool Console::parseInt(const std::string& s, int& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e;
}

bool Console::parseFloat(const std::string& s, float& v) {
    // Needed because strtof uses nothing of an empty text, which would pass the end test below.
    // Infinities, NaN and overflow such as `1e99` are refused by isfinite.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

void Console::execute(const std::string& line) {
    Io io;
    Args args = split(line);
    if (args.empty()) return;
    const std::string name = args.front();
    args.erase(args.begin());
    auto it = commands_.find(name);
    bool ok;
    if (it == commands_.end()) {
        ok = io.error("unknown command \"" + name + "\"");
    } else {
        try {
            ok = it->second.handler(args, io);
        } catch (const std::exception& ex) {
            ok = io.error(name + ": " + ex.what());
        }
    }
    // What the handler printed before failing still comes out, ahead of the error.
    for (const auto& l : io.lines) out(l);
    if (!ok) {
        if (io.errorText.empty()) io.errorText = "usage: " + it->second.usage;
        out("error: " + io.errorText);
        ++failures_;
    }
    // Only stored here; pump tests it before it takes the next command.
    if (io.waitUntil) waiting_ = std::move(io.waitUntil);
}

void Console::pump() {
    while (true) {
        if (waiting_) {
            if (!waiting_()) return;
            waiting_ = nullptr;
        }
        // The script is read only when the queue is empty, so commands keep their order. A regular
        // file is read block after block until a command turns up or it ends.
        while (queue_.empty() && script_) {
            const bool more = readScript();
            if (!more) script_.reset();
            // A pipe with nothing to read yet is looked at again next frame.
            if (more && queue_.empty() && script_->pipe) return;
        }
        if (queue_.empty()) return;
        std::string line = std::move(queue_.front());
        // Removed before it runs, as a handler may queue more commands.
        queue_.pop_front();
        execute(line);
    }
}

// Runs one command at once, past the queue and any wait, and returns its output instead of
// printing it. Failures are not counted, exceptions reach the caller, and a waitUntil is left for
// the caller to act on.
Console::Io Console::runNow(const std::string& line) {
    Io io;
    Args args = split(line);
    if (args.empty()) return io;
    const std::string name = args.front();
    args.erase(args.begin());
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        io.error("unknown command \"" + name + "\"");
        return io;
    }
    if (!it->second.handler(args, io) && io.errorText.empty())
        io.errorText = "usage: " + it->second.usage;
    return io;
}

std::vector<std::string> Console::usage() const {
    std::vector<std::string> u;
    for (const auto& [k, v] : commands_) u.push_back(v.usage);
    return u;
}

}  // namespace eng
