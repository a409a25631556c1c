/*
 * Assembles the GLSL text for the scene and interface shaders. Each source is a header, then the
 * #define lines of the chosen kind and variant, then a fixed body whose #if blocks keep only the
 * code those defines ask for. Both stages of a scene program need the same gles and baked values:
 * with BAKED the fragment body reads v_lightUv, which the vertex body writes only under that
 * define. The functions return strings and keep no state; compiling and linking are left to the
 * caller.
 */
#include "engine/render/GlShaderSource.h"

namespace eng::glsl {

namespace {

// #version has to be the first directive of a shader, so this text leads every source. GLSL ES
// gives fragment shaders no default float precision, hence the precision lines there; desktop GLSL
// does without them.
std::string header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

std::string kindDefine(Shader::Kind kind) {
    switch (kind) {
        case Shader::Kind::Lit:
            return "#define KIND_LIT 1\n";
        case Shader::Kind::Unlit:
            return "#define KIND_UNLIT 1\n";
        case Shader::Kind::PortalScreen:
            return "#define KIND_SCREEN 1\n";
        // Outline takes the whole lit path as well; KIND_OUTLINE only changes how emission is
        // added, weighting it from 0.35 where the surface faces the eye to 1.0 at its rim.
        case Shader::Kind::Outline:
            return "#define KIND_LIT 1\n#define KIND_OUTLINE 1\n";
    }
    // Reached only by a value without a case above; with no kind defined, the fragment body
    // compiles its unlit path.
    return {};
}

// The attribute locations are fixed here, so vertex buffers must be laid out to match. With
// _WorldUV above 0 the largest component of the normal picks the plane, y winning ties, then x: a
// floor point at x = 4, z = 6 with _WorldUV 0.5 gets uv (2, 3). Tiling and offset apply after
// that, to mesh uv and world uv alike.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#if defined(BAKED)
layout(location = 3) in vec2 a_lightUv;
out vec2 v_lightUv;
#endif
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 _MainTex_ST;
uniform float _WorldUV;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 wp = u_model * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    vec2 uv = a_uv;
    if (_WorldUV > 0.0) {
        // Walls and floors of any size tile the same: texture from world position.
        vec3 an = abs(v_normal);
        if (an.y >= an.x && an.y >= an.z) uv = wp.xz;
        else if (an.x >= an.z) uv = wp.zy;
        else uv = wp.xy;
        uv *= _WorldUV;
    }
    v_uv = uv * _MainTex_ST.xy + _MainTex_ST.zw;
#if defined(BAKED)
    v_lightUv = a_lightUv;
#endif
    gl_Position = u_viewProj * wp;
}
)";

// Light fades as (1 - d^2 / range^2)^2: at range 10 (w = 0.01) a point 5 away gets 0.75^2 =
// 0.5625, and one 10 away gets nothing. The 1e-8 floor avoids dividing by zero at the light's own
// position. The bake scales a light only as far as its baked weight says: with g = 0.25, weight 1
// leaves a quarter and weight 0 leaves it whole. Fog keeps the full colour up to u_fogRange.x and
// reaches u_fogColor at y. A screen with displayMask 1 returns before fog, so its picture is not
// fogged here.
const char* kFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
#if defined(BAKED)
// Static geometry carries its baked light in the scene's light map: r = ambient occlusion,
// g = the share of the baked lights (u_lightBaked, u_dirBaked) that reaches it. The bake only
// ever takes light away, and the lights themselves stay live, so a baked light that is
// switched off or dimmed at run time still goes dark as it should and nothing is counted twice.
in vec2 v_lightUv;
uniform sampler2D u_lightMap;
uniform float u_lightBaked[8];
uniform float u_dirBaked;
#endif
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
#if defined(KIND_SCREEN)
uniform vec4 _MainTex_ST;
#endif
uniform vec4 _EmissionColor;
uniform int _EMISSION;
uniform float _Glossiness;
uniform int displayMask;
uniform vec3 sliceCentre;
uniform vec3 sliceNormal;
uniform float sliceOffsetDst;
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform int u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform vec4 u_viewport;
uniform vec4 u_lightPos[8];    // xyz position, w = 1 / range^2
uniform vec4 u_lightColor[8];  // rgb, w = 1 / (cos inner - cos outer) for spots, 0 for points
uniform vec4 u_lightSpot[8];   // xyz direction, w = cos outer
uniform vec3 u_dirDir;
uniform vec3 u_dirColor;

vec3 applyFog(vec3 c) {
    if (u_fog == 0) return c;
    float d = length(u_cameraPos - v_worldPos);
    float f = clamp((u_fogRange.y - d) / max(u_fogRange.y - u_fogRange.x, 0.0001), 0.0, 1.0);
    return mix(u_fogColor, c, f);
}

// Blinn-Phong with Schlick's stand-in for pow(x, n): one division instead of a log and an
// exp per light, which software renderers feel most.
float highlight(vec3 n, vec3 L, vec3 toEye, float shininess) {
    float nh = max(dot(n, normalize(L + toEye)), 0.0);
    return nh / (shininess - shininess * nh + nh);
}

void main() {
#if defined(SLICE)
    // The traveller cut: a zero normal keeps everything.
    vec3 cut = sliceCentre + sliceNormal * sliceOffsetDst;
    if (dot(v_worldPos - cut, sliceNormal) > 0.0) discard;
#endif
#if defined(KIND_SCREEN)
    if (displayMask == 1) {
        // Scale and offset place the part of the view the texture holds.
        vec2 suv = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
        suv = suv * _MainTex_ST.xy + _MainTex_ST.zw;
        fragColor = vec4(texture(_MainTex, suv).rgb, 1.0);
        return;
    }
    fragColor = vec4(applyFog(_Color.rgb), _Color.a);
#else
    vec4 albedo = _Color * texture(_MainTex, v_uv);
    vec3 c = albedo.rgb;
#if defined(KIND_LIT)
    vec3 n = normalize(v_normal);
#if defined(BAKED)
    vec2 v_bake = texture(u_lightMap, v_lightUv).rg;
    vec3 diffuse = u_ambient * v_bake.x;
#else
    vec3 diffuse = u_ambient;
#endif
    vec3 spec = vec3(0.0);
    // Highlights cost most of a light's work; matte materials are built without them.
#if defined(SPECULAR)
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    float shininess = 4.0 + 96.0 * _Glossiness;
#endif
#if defined(DIRECTIONAL)
    {
        vec3 L = -u_dirDir;
        float nl = max(dot(n, L), 0.0);
#if defined(BAKED)
        nl *= mix(1.0, v_bake.y, u_dirBaked);
#endif
        diffuse += u_dirColor * nl;
#if defined(SPECULAR)
        if (nl > 0.0) spec += u_dirColor * highlight(n, L, toEye, shininess);
#endif
    }
#endif
    // LIGHTS is a constant of the variant, so the loop unrolls: a loop bounded by a uniform
    // costs software renderers half the frame.
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 L = u_lightPos[i].xyz - v_worldPos;
        float d2 = dot(L, L);
        float fall = max(1.0 - d2 * u_lightPos[i].w, 0.0);
        float att = fall * fall;
        L *= inversesqrt(max(d2, 1e-8));
#if defined(SPOTS)
        if (u_lightColor[i].w > 0.0)
            att *= clamp((dot(-L, u_lightSpot[i].xyz) - u_lightSpot[i].w) * u_lightColor[i].w, 0.0, 1.0);
#endif
#if defined(BAKED)
        att *= mix(1.0, v_bake.y, u_lightBaked[i]);
#endif
        float nl = max(dot(n, L), 0.0) * att;
        diffuse += u_lightColor[i].rgb * nl;
#if defined(SPECULAR)
        // No highlight on the side the light does not reach.
        spec += u_lightColor[i].rgb * (att * step(1e-6, nl) * highlight(n, L, toEye, shininess));
#endif
    }
    c = albedo.rgb * diffuse + spec * _Glossiness;
#endif
    if (_EMISSION == 1) {
#if defined(KIND_OUTLINE)
        float rim = 1.0 - max(dot(normalize(v_normal), normalize(u_cameraPos - v_worldPos)), 0.0);
        c += _EmissionColor.rgb * (0.35 + 0.65 * rim * rim);
#else
        c += _EmissionColor.rgb;
#endif
    }
    fragColor = vec4(applyFog(c), albedo.a);
#endif
}
)";

// Maps positions from 0..u_screen to clip space -1..1, y pointing up: on a screen 800 wide, x =
// 600 becomes 0.5. Neither component of u_screen may be zero.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is multiplied by the vertex colour, so a white texel shows that colour unchanged.
const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
uniform sampler2D u_texture;
void main() { fragColor = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace

std::string vertex(Shader::Kind kind, bool slice, bool gles, bool baked) {
    // The defines must stand after the #version line and before the body that tests them.
    return header(gles) + kindDefine(kind) + (slice ? "#define SLICE 1\n" : "") +
           (baked ? "#define BAKED 1\n" : "") + kVertex;
}
std::string fragment(Shader::Kind kind, bool slice, bool gles, int lights, bool baked,
                     LightFeatures features) {
    // LIGHTS is written out as a number, so each count gives a different source. The body indexes
    // uniform arrays of 8 with it, so callers must keep lights within 0..8; at 0 the loop never
    // runs. The three feature defines are tested only inside the KIND_LIT code and change nothing
    // for the other kinds.
    return header(gles) + kindDefine(kind) + (slice ? "#define SLICE 1\n" : "") +
           (baked ? "#define BAKED 1\n" : "") + "#define LIGHTS " + std::to_string(lights) + "\n" +
           (features.directional ? "#define DIRECTIONAL 1\n" : "") +
           (features.spots ? "#define SPOTS 1\n" : "") +
           (features.specular ? "#define SPECULAR 1\n" : "") + kFragment;
}
std::string uiVertex(bool gles) {
    return header(gles) + kUiVertex;
}
std::string uiFragment(bool gles) {
    return header(gles) + kUiFragment;
}

}  // namespace eng::glsl
