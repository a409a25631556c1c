#pragma once

#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"

namespace eng::glsl {

// One source for GL 3.3 core and GLES 3.0; only the first lines differ. The traveller cut
// is a variant of its own: a shader that may discard loses early depth rejection. Lit
// shaders come in one variant per count of point and spot lights (0..8), and a baked variant
// for static geometry that carries its baked light per vertex; the directional light, spot
// cones and highlights are compiled in only where a draw needs them.
std::string vertex(Shader::Kind kind, bool slice, bool gles, bool baked = false);
std::string fragment(Shader::Kind kind, bool slice, bool gles, int lights, bool baked = false,
                     LightFeatures features = {true, true, true});
std::string uiVertex(bool gles);
std::string uiFragment(bool gles);

}  // namespace eng::glsl
