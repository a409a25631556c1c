#pragma once

namespace gh {

// A component beside a touch target that hears the target's presses by name and answers only
// in some values of its state (a locked thing's monologue, a sound): the target asks it whether
// a press would do anything now before it offers a button no action of its own fits.
class IPressFeedback {
  public:
    virtual ~IPressFeedback() = default;
    virtual bool hearsPresses() const = 0;
    virtual bool reactsNow() const = 0;
};

}  // namespace gh
