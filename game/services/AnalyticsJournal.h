#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace gh {

// The local analytics provider: events as JSON lines in one file, written by a thread of its
// own so a frame never waits on the disk. Each line goes out in one append, so a killed
// process leaves only whole lines. Past `capBytes` the older half of the file is dropped.
// A failure to write is swallowed: analytics never stops play.
class AnalyticsJournal {
  public:
    static constexpr std::uintmax_t defaultCapBytes = 512 * 1024;

    explicit AnalyticsJournal(std::filesystem::path file,
                              std::uintmax_t capBytes = defaultCapBytes);
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Whether the file could be opened for appending.
    bool available() const { return open_; }
    // Queues one line (without its newline).
    void append(std::string line);
    // Waits until every queued line has been written (tests, exit).
    void flush();
    const std::filesystem::path& file() const { return file_; }

  private:
    void run();
    void writeLine(const std::string& line);
    void trimIfOverCap();

    std::filesystem::path file_;
    std::uintmax_t cap_;
    int fd_ = -1;  // the writer thread's once it runs
    bool open_ = false;
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::string> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace gh
