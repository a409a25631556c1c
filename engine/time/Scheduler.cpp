/*
 * Waiting sequences sit in three queues, one for each point in the frame where they can wake.
 * enqueue() picks the queue from the kind of wait, and the run functions pass their queue to
 * runQueue(), which resumes what is due and keeps the rest.
 */
#include "engine/time/Scheduler.h"

#include "engine/core/Component.h"

namespace eng {

using detail::SequenceRun;
using detail::WaitKind;

void Scheduler::enqueue(const std::shared_ptr<SequenceRun>& run) {
    switch (run->wait) {
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(run);
            break;
        case WaitKind::PhysicsStep:
            physics_.push_back(run);
            break;
        default:
            frame_.push_back(run);
            break;
    }
}

void Scheduler::startNow(const std::shared_ptr<SequenceRun>& run) {
    resume(run);
}

void Scheduler::resume(const std::shared_ptr<SequenceRun>& run) {
    if (run->stopped || run->finished || !run->leaf) return;
    run->wait = WaitKind::None;
    run->predicate = nullptr;
    run->running = true;
    run->leaf.resume();
    run->running = false;
    // The sequence may have finished or been stopped while running, so its frames are destroyed
    // here, once control is back outside them.
    if (run->finished || run->stopped) {
        run->destroyFrames();
        if (run->owner) run->owner->forgetRun(run.get());
    }
}

void Scheduler::runQueue(std::vector<std::shared_ptr<SequenceRun>>& queue, bool frameChecks) {
    if (queue.empty()) return;
    std::vector<std::shared_ptr<SequenceRun>> due;
    // A resumed sequence may enqueue itself again, so the loop works on a separate list. This
    // keeps the iteration valid and stops a sequence from waking twice in one pass.
    due.swap(queue);
    std::vector<std::shared_ptr<SequenceRun>> keep;
    for (auto& run : due) {
        if (run->stopped || run->finished) continue;
        bool ready = true;
        // The frame limit comes first, so a predicate is not called too early. The 1e-9 absorbs
        // rounding: ten additions of 0.1 give slightly less than 1 but still end a wait until 1.
        if (frameChecks) {
            if (clock_.frameCount < run->notBeforeFrame)
                ready = false;
            else if (run->wait == WaitKind::GameTime)
                ready = clock_.time >= run->until - 1e-9;
            else if (run->wait == WaitKind::RealTime)
                ready = clock_.realtime >= run->until - 1e-9;
            else if (run->wait == WaitKind::Until)
                ready = !run->predicate || run->predicate();
        }
        if (ready)
            resume(run);
        else
            keep.push_back(run);
    }
    // Sequences that waited again while this queue ran were appended to `queue` already.
    keep.insert(keep.end(), queue.begin(), queue.end());
    queue.swap(keep);
}

void Scheduler::runFrameWaits() {
    runQueue(frame_, true);
}
void Scheduler::runEndOfFrame() {
    runQueue(endOfFrame_, false);
}
void Scheduler::runPhysicsStep() {
    runQueue(physics_, false);
}

std::size_t Scheduler::waitingCount() const {
    return frame_.size() + endOfFrame_.size() + physics_.size();
}

}  // namespace eng
