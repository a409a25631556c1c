/*
 * Starts the game as a child process and collects what it prints, so that a test can judge a run
 * by its exit code and output lines. The constructor spawns the binary with stdout and stderr on
 * pipes, waitForLine follows stdout while the game runs, and finish drains the rest, reaps the
 * child and returns a RunResult. Text that waitForLine has read stays in text_, so the final
 * result still holds it. runGame joins start and finish for runs that need nothing in between.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout
    std::string err;  // stderr
    // The line end put in front lets the very first line match too, and the one behind demands a
    // whole line: "cell 0 3" is not found in "cell 0 3 2".
    bool has(const std::string& line) const {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }
};

// A running game process with its stdout read line by line.
class GameProcess {
  public:
    explicit GameProcess(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}) {
        int outPipe[2], errPipe[2];
        if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
        posix_spawn_file_actions_addclose(&fa, outPipe[0]);
        posix_spawn_file_actions_addclose(&fa, errPipe[0]);
        // No test outcome may hang on the network this machine happens to have.
        std::vector<std::string> all{GH_GAME_BINARY, "--offline"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv borrows the strings' own buffers, so `all` must not change between here and the
        // spawn.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) envs.emplace_back(*e);
        for (const auto& e : env) {
            // The key keeps its '=', so "LANG=C" replaces an inherited LANG but leaves LANGUAGE
            // alone. Entries must have the form NAME=value.
            const auto key = e.substr(0, e.find('=') + 1);
            std::erase_if(envs, [&](const std::string& x) { return x.rfind(key, 0) == 0; });
            envs.push_back(e);
        }
        std::vector<char*> envp;
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn(&pid_, GH_GAME_BINARY, &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        // The parent has to give up its write ends, or read would not report the end of the stream
        // once the game has exited.
        close(outPipe[1]);
        close(errPipe[1]);
        out_ = outPipe[0];
        err_ = errPipe[0];
        // Lets finish stop at an empty stderr pipe, even when another process still holds the
        // write end open.
        fcntl(err_, F_SETFL, O_NONBLOCK);
    }
    ~GameProcess() {
        // A test that returns early leaves no game running. Once reaped, the pid may belong to
        // another process, so it must not be signalled again.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    // Reads stdout until a line equal to `line` arrives (true) or the stream ends (false).
    bool waitForLine(const std::string& line,
                     std::chrono::seconds timeout = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (has(line)) return true;
            char buf[4096];
            const auto n = read(out_, buf, sizeof buf);
            if (n <= 0) return has(line);
            text_.append(buf, static_cast<std::size_t>(n));
        }
        return false;
    }
    void killHard() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    RunResult finish() {
        RunResult r;
        char buf[4096];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0)
            text_.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        while ((n = read(err_, buf, sizeof buf)) > 0)
            r.err.append(buf, static_cast<std::size_t>(n));
        // A death by signal is reported as shells do it, 128 plus the signal number: SIGKILL (9)
        // gives 137.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = text_;
        return r;
    }

  private:
    bool has(const std::string& line) const {
        return ("\n" + text_).find("\n" + line + "\n") != std::string::npos;
    }
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool reaped_ = false;
    std::string text_;
};

inline RunResult runGame(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}) {
    GameProcess p(args, env);
    return p.finish();
}

}  // namespace test
