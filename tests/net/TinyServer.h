/*
 * Serves canned HTTP answers over real sockets, so that client tests need no outside network. The
 * constructor opens a port and starts a serving thread, which accepts connections and gives each
 * one a thread that reads the request, looks up its path and sends the route's bytes. The stop
 * flag, guarded by the mutex, ends the serving loop and wakes held answers. The destructor sets it
 * and then joins every thread before the socket is closed.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A small HTTP server on 127.0.0.1 for tests, one thread per connection. Each route gives the raw
// answer; "slow" routes hold the answer back until `delay` passes or the server stops.
class TinyServer {
  public:
    // The answer is sent byte for byte, so it must hold the status line and headers too; answer()
    // builds such a string.
    struct Route {
        std::string answer;
        std::chrono::milliseconds delay{0};
    };

    explicit TinyServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port is left at 0, so the kernel picks a free one and servers can run side by side.
        // getsockname then reads back which one it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, when the socket is listening and all members are ready for the thread to
        // use.
        thread_ = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        {
            // The flag changes under the lock so that a connection about to wait on cv_ cannot
            // miss the wake-up.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        // The serving thread goes first: once it has ended, the list of connections can no longer
        // grow while it is walked.
        thread_.join();
        for (auto& t : connections_) t.join();
        ::close(fd_);
    }
    TinyServer(const TinyServer&) = delete;
    TinyServer& operator=(const TinyServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

    // Extra headers must each end in \r\n, since the blank line that closes the header block
    // follows them directly.
    static std::string answer(int status, const std::string& body,
                              const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) +
               " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }
    // A port on which nothing listens.
    static int closedPort() {
        // Bound to get a free port number from the kernel, but never put into listening.
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

  private:
    bool stopping() {
        std::lock_guard lock(m_);
        return stop_;
    }
    void serve() {
        while (!stopping()) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 20 ms, so that the loop soon sees the stop flag even when nobody
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // The thread takes its own copy of the socket number and closes it whichever way
            // handle() returns.
            connections_.emplace_back([this, c] {
                handle(c);
                ::close(c);
            });
        }
    }
    void handle(int c) {
        std::string req;
        char buf[2048];
        // The request may come in pieces; the blank line marks the end of its headers. A body is
        // not waited for.
        while (req.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            // A client that sends nothing for 2 s is dropped, so its thread cannot hold up the
            // destructor for good.
            if (::poll(&p, 1, 2000) <= 0) return;
            const auto n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, static_cast<std::size_t>(n));
        }
        // Counted before any delay, so tests can tell that a held request has arrived.
        ++requests_;
        // The path lies between the first two spaces: "GET /hello HTTP/1.1" gives "/hello".
        const auto sp1 = req.find(' ');
        const auto sp2 = req.find(' ', sp1 + 1);
        const std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);
        auto it = routes_.find(path);
        const Route r = it != routes_.end() ? it->second : Route{answer(404, "no route")};
        if (r.delay.count() > 0) {
            std::unique_lock lock(m_);
            // True means the server is stopping, and the connection closes without an answer.
            // After the full delay it is false and the answer goes out.
            if (cv_.wait_for(lock, r.delay, [this] { return stop_; })) return;
        }
        std::size_t sent = 0;
        while (sent < r.answer.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return instead of a SIGPIPE that would end the test
            // program.
            const auto n = ::send(c, r.answer.data() + sent, r.answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    // Not changed after construction, so the connection threads read it without the lock.
    std::map<std::string, Route> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::thread> connections_;  // only the serving thread touches the list
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    // Atomic because connection threads raise it while the test thread reads it.
    std::atomic<int> requests_{0};
};

}  // namespace nettest
