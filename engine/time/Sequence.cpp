/*
 * Runs nested coroutines as one sequence. A shared SequenceRun keeps the innermost frame as its
 * leaf, and awaiting, waiting or finishing moves that leaf. Awaiting a child passes control
 * straight to it, and its end passes control back to the parent. A wait stores its wake condition
 * in the run and queues the run with the world's scheduler.
 */
#include "engine/time/Sequence.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        // The old frame is destroyed before its handle is overwritten, and o is emptied so that
        // its destructor cannot destroy the same frame again.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    auto& p = h_.promise();
    // The child shares its parent's run, so a wait at any depth queues the same run and a stop
    // covers the whole nest.
    p.run = parent.promise().run;
    p.continuation = parent;
    if (p.run) p.run->leaf = h_;
    return h_;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // An exception in a child also ends here, after unhandled_exception has set stopped; the
    // parent then stays suspended and the run counts as finished.
    if (p.continuation && p.run && !p.run->stopped) {
        p.run->leaf = p.continuation;
        return p.continuation;
    }
    if (p.run) p.run->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("sequence stopped by an exception: {}", e.what());
    } catch (...) {
        log::error("sequence stopped by an unknown exception");
    }
    // The whole sequence ends; an outer sequence must not carry on as if this part succeeded.
    if (run) run->stopped = true;
}

bool SequenceHandle::running() const {
    auto r = run_.lock();
    return r && !r->finished && !r->stopped;
}

void SequenceHandle::stop() {
    auto r = run_.lock();
    if (!r || r->stopped) return;
    r->stopped = true;
    if (Component* owner = r->owner) {
        // The owner is cleared before the call, and the local shared pointer keeps the run alive
        // while the owner forgets it.
        r->owner = nullptr;
        owner->forgetRun(r.get());
    }
    // A sequence stopping itself is torn down once it suspends.
    if (!r->running) r->destroyFrames();
}

namespace detail {

SequenceRun::~SequenceRun() {
    destroyFrames();
}

void SequenceRun::destroyFrames() {
    if (root) {
        auto h = root;
        // The handles are emptied first, so a destructor in the frames that leads back here finds
        // nothing to destroy twice. Child sequences awaited in a frame are destroyed along with
        // it.
        root = {};
        leaf = {};
        h.destroy();
    }
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    SequenceRun* run = h.promise().run;
    if (!run) return;  // not started through a component: leaves the frame suspended
    run->leaf = h;
    run->wait = kind;
    World& world = World::current();
    const Clock& c = world.clock();
    // A wait begun in frame 41 stores 42, so even a wait of zero seconds is marked for a later
    // frame.
    run->notBeforeFrame = c.frameCount + 1;
    switch (kind) {
        case WaitKind::GameTime:
            // The deadline is absolute: 0.5 seconds asked for at time 12 stores 12.5.
            run->until = c.time + amount;
            break;
        case WaitKind::RealTime:
            run->until = c.realtime + amount;
            break;
        case WaitKind::Until:
            run->predicate = std::move(predicate);
            break;
        default:
            break;
    }
    world.scheduler().enqueue(run->shared_from_this());
}

}  // namespace detail

detail::WaitAwaiter seconds(float t) {
    return {detail::WaitKind::GameTime, t, {}};
}
detail::WaitAwaiter realSeconds(float t) {
    return {detail::WaitKind::RealTime, t, {}};
}
detail::WaitAwaiter nextFrame() {
    return {detail::WaitKind::Frame, 0, {}};
}
detail::WaitAwaiter endOfFrame() {
    return {detail::WaitKind::EndOfFrame, 0, {}};
}
detail::WaitAwaiter nextPhysicsStep() {
    return {detail::WaitKind::PhysicsStep, 0, {}};
}
detail::WaitAwaiter waitUntil(std::function<bool()> p) {
    return {detail::WaitKind::Until, 0, std::move(p)};
}

}  // namespace eng
