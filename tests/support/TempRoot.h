#pragma once

// One temporary folder per test process, set as TMPDIR, so everything a test makes in the
// temporary directory (its TempDirs, shader caches, the games it starts) lives under it. The
// folder goes when the process ends: normally, through a failed assertion, or by a crash or a
// kill signal. Folders left by processes that died harder than that (SIGKILL) are swept by the
// next test process.

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace test::tempRoot {

inline constexpr const char* kPrefix = "gh-tests-";

namespace detail {
inline char path[4096] = {0};
inline pid_t owner = 0;

inline int removeEntry(const char* p, const struct stat*, int, struct FTW*) {
    ::remove(p);
    return 0;
}
inline void removeTree(const char* p) {
    ::nftw(p, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}
inline void onFatal(int sig) {
    if (owner == ::getpid() && path[0]) removeTree(path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
inline void handleFatal(int sig) {
    // Its own stack, so that a stack overflow still gets its folder removed.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_handler = onFatal;
    sa.sa_flags = SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}
inline void atExit() {
    // A child forked by a test that exits must not take the parent's folder with it.
    if (owner == ::getpid() && path[0]) removeTree(path);
}
}  // namespace detail

// The base temporary directory (TMPDIR or /tmp) before the root replaced it.
inline std::string systemTemp() {
    const char* t = std::getenv("GH_SYSTEM_TMPDIR");
    if (!t) t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

// Removes the roots of test processes that no longer run.
inline void sweepStale(const std::string& base) {
    DIR* d = ::opendir(base.c_str());
    if (!d) return;
    const std::size_t n = std::strlen(kPrefix);
    while (const dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, kPrefix, n) != 0) continue;
        const long pid = std::strtol(e->d_name + n, nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        detail::removeTree((base + "/" + e->d_name).c_str());
    }
    ::closedir(d);
}

// Makes the root, points TMPDIR at it and arranges its removal; false if it cannot be made
// (the tests then use the system's temporary directory as before).
inline bool install() {
    const std::string base = systemTemp();
    sweepStale(base);
    std::string tmpl = base + "/" + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (tmpl.size() >= sizeof detail::path) return false;
    std::strcpy(detail::path, tmpl.c_str());
    if (!::mkdtemp(detail::path)) {
        detail::path[0] = 0;
        return false;
    }
    detail::owner = ::getpid();
    ::setenv("GH_SYSTEM_TMPDIR", base.c_str(), 0);
    ::setenv("TMPDIR", detail::path, 1);
    std::atexit(detail::atExit);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP})
        detail::handleFatal(sig);
    return true;
}

inline const char* path() {
    return detail::path;
}

}  // namespace test::tempRoot
