#include "engine/app/Console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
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
        std::fflush(stdout);
    };
}

void Console::add(const std::string& name, const std::string& usage, Handler h) {
    commands_[name] = Command{usage, std::move(h)};
}

void Console::queue(const std::string& text) {
    std::string cur;
    auto flush = [&] {
        const auto b = cur.find_first_not_of(" \t\r\n");
        const auto e = cur.find_last_not_of(" \t\r\n");
        if (b != std::string::npos) queue_.push_back(cur.substr(b, e - b + 1));
        cur.clear();
    };
    for (char c : text) {
        if (c == ';' || c == '\n')
            flush();
        else
            cur += c;
    }
    flush();
}

void Console::queueScriptFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        out("error: cannot read script " + path);
        ++failures_;
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        queue(line);
    }
}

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

bool Console::parseInt(const std::string& s, int& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e;
}

bool Console::parseFloat(const std::string& s, float& v) {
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
    for (const auto& l : io.lines) out(l);
    if (!ok) {
        if (io.errorText.empty()) io.errorText = "usage: " + it->second.usage;
        out("error: " + io.errorText);
        ++failures_;
    }
    if (io.waitUntil) waiting_ = std::move(io.waitUntil);
}

void Console::pump() {
    while (true) {
        if (waiting_) {
            if (!waiting_()) return;
            waiting_ = nullptr;
        }
        if (queue_.empty()) return;
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        execute(line);
    }
}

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
