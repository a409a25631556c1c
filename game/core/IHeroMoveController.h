#pragma once

namespace gh {

// The switches of the hero's movement controller between the human and the mouse shape, as
// the location manager uses them. The controller implements this; the scene points the
// location manager's `heroController` at its object.
class IHeroMoveController {
  public:
    virtual ~IHeroMoveController() = default;
    virtual void setControlToMouse() = 0;
    virtual void setControlToBasic() = 0;
    virtual void setControlToMouseFast() = 0;
    virtual void setControlToBasicFast() = 0;
};

}  // namespace gh
