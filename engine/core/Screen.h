#pragma once

namespace eng {

// The size of what the player sees, in pixels. Screen positions (touches, the mouse, the
// interface) have their origin at the bottom-left corner with y growing upwards.
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void set(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

  private:
    static inline int width_ = 1024;
    static inline int height_ = 576;
};

}  // namespace eng
