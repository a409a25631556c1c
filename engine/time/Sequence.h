#pragma once

// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Door::open(float delay) {
//       co_await seconds(delay);
//       ...
//   }
//   startSequence(open(0.5f));
//
// A sequence runs synchronously up to its first wait when started, then resumes from the
// engine's frame loop. It stops when its owner's object is deactivated or destroyed, or
// through its handle. Write sequences as member functions or free functions taking their
// data as parameters: a capturing lambda's captures die before the sequence resumes.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class Component;

namespace detail {
struct SequenceRun;
}

class Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::SequenceRun* run = nullptr;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence inside another runs it to completion as part of the outer one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

  private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

// A handle to a started sequence; empty once it has finished or been stopped.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceRun> run) : run_(std::move(run)) {}
    bool running() const;
    void stop();
    explicit operator bool() const { return running(); }

  private:
    std::weak_ptr<detail::SequenceRun> run_;
};

namespace detail {

enum class WaitKind : std::uint8_t {
    None,
    Frame,
    GameTime,
    RealTime,
    EndOfFrame,
    PhysicsStep,
    Until
};

struct SequenceRun : std::enable_shared_from_this<SequenceRun> {
    Sequence::Handle root;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t notBeforeFrame = 0;
    std::function<bool()> predicate;

    ~SequenceRun();
    void destroyFrames();
};

// Suspends the calling sequence until the scheduler wakes it.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace detail

// Game seconds: the time scale applies.
detail::WaitAwaiter seconds(float t);
// Real seconds: independent of the time scale (simulated in headless runs).
detail::WaitAwaiter realSeconds(float t);
detail::WaitAwaiter nextFrame();
detail::WaitAwaiter endOfFrame();
detail::WaitAwaiter nextPhysicsStep();
// Checked once per frame after the frame's updates.
detail::WaitAwaiter waitUntil(std::function<bool()> predicate);

}  // namespace eng
