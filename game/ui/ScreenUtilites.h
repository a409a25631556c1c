#pragma once

namespace gh {

class ScreenUtilites {
  public:
    // How many reference units one screen pixel is, on the tighter of the two axes.
    static float getScreenK(float basicWidth, float basicHeight);
};

}  // namespace gh
