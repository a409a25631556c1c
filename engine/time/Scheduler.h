#pragma once

#include <memory>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/Sequence.h"

namespace eng {

// Wakes waiting sequences at their points in the frame.
class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    void enqueue(const std::shared_ptr<detail::SequenceRun>& run);
    // Runs a freshly started sequence up to its first wait.
    void startNow(const std::shared_ptr<detail::SequenceRun>& run);

    void runFrameWaits();   // after the frame's updates: frames, seconds, conditions
    void runEndOfFrame();   // after rendering
    void runPhysicsStep();  // after each physics step
    std::size_t waitingCount() const;

    const Clock& clock() const { return clock_; }

  private:
    void resume(const std::shared_ptr<detail::SequenceRun>& run);
    void runQueue(std::vector<std::shared_ptr<detail::SequenceRun>>& queue, bool frameChecks);

    const Clock& clock_;
    std::vector<std::shared_ptr<detail::SequenceRun>> frame_;
    std::vector<std::shared_ptr<detail::SequenceRun>> endOfFrame_;
    std::vector<std::shared_ptr<detail::SequenceRun>> physics_;
};

}  // namespace eng
