#pragma once

namespace eng {

class Camera;

// Implemented by components that sit on a camera's object and take part in its rendering
// (portals render their views from the player camera's pre-cull).
class CameraCallbacks {
  public:
    virtual ~CameraCallbacks() = default;
    // Before the camera gathers what it sees; other cameras may render from here.
    virtual void onPreCull(Camera&) {}
    virtual void onPostRender(Camera&) {}
};

}  // namespace eng
