/*
 * Appends text lines to a file from a background thread. append() puts lines in a queue under a
 * mutex, and run() takes the whole queue as a batch, writes it and then trims the file if it has
 * outgrown its cap. flush() waits for the writer to fall idle, and the destructor lets it drain
 * the queue before closing the file.
 */
#include "game/services/AnalyticsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace gh {

namespace {
int openAppend(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}
}  // namespace

AnalyticsJournal::AnalyticsJournal(std::filesystem::path file, std::uintmax_t capBytes)
    : file_(std::move(file)), cap_(capBytes) {
    std::error_code ec;
    // A failure here is ignored because the open that follows decides. If that fails, no thread
    // starts and append() drops its lines.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = openAppend(file_);
    open_ = fd_ >= 0;
    if (open_) thread_ = std::thread([this] { run(); });
}

AnalyticsJournal::~AnalyticsJournal() {
    {
        std::lock_guard lock(m_);
        // Set under the lock so the writer cannot miss it between testing its condition and going
        // to sleep. The descriptor is closed only after the join, when nothing writes to it.
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void AnalyticsJournal::append(std::string line) {
    if (!open_) return;
    {
        std::lock_guard lock(m_);
        queue_.push_back(std::move(line));
    }
    cv_.notify_one();
}

void AnalyticsJournal::flush() {
    std::unique_lock lock(m_);
    // An empty queue is not enough: the writer empties it before writing, and busy_ covers that
    // span.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void AnalyticsJournal::run() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping waits for an empty queue, so lines queued before shutdown are still written.
        if (queue_.empty() && stop_) break;
        std::deque<std::string> batch;
        // Swapping the queue out lets the lock go during disk work, so append() does not wait for
        // a write.
        batch.swap(queue_);
        busy_ = true;
        lock.unlock();
        for (const auto& l : batch) writeLine(l);
        trimIfOverCap();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void AnalyticsJournal::writeLine(const std::string& line) {
    const std::string out = line + "\n";
    // One write per line: with O_APPEND a line is whole or absent, never torn by a kill.
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n <= 0) return;  // swallowed: a full disk must not stop play
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void AnalyticsJournal::trimIfOverCap() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) <= cap_) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    // The cut falls just after a line end. In a 600-byte file the search starts at 300; a newline
    // at 340 keeps everything from 341. With no newline in the second half, nothing is kept.
    std::size_t from = all.find('\n', all.size() / 2);
    from = from == std::string::npos ? all.size() : from + 1;
    // The kept half goes to a new file that replaces the old one at once, so a kill in
    // between leaves either file whole.
    const std::filesystem::path tmp = file_.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(all.data() + from, static_cast<std::streamsize>(all.size() - from));
        out.flush();
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file_, ec);
    if (ec) return;
    // The old descriptor still refers to the file that was replaced, so the path is opened again
    // for later lines to reach the new one.
    const int fd = openAppend(file_);
    if (fd < 0) return;
    ::close(fd_);
    fd_ = fd;
}

}  // namespace gh
