#pragma once

namespace eng {

// Whether a GL context is current, and which one. GPU copies of textures, meshes and render
// targets remember the generation they were made in, so a copy from a closed context is
// neither used nor deleted.
class GlContext {
  public:
    static unsigned generation() { return generation_; }  // 0: no context
    static bool isGles() { return gles_; }
    static void opened(bool gles) {
        generation_ = ++counter_;
        gles_ = gles;
    }
    static void closed() { generation_ = 0; }

  private:
    static inline unsigned generation_ = 0;
    static inline unsigned counter_ = 0;
    static inline bool gles_ = false;
};

}  // namespace eng
