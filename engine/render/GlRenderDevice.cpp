/*
 * Draws render passes and the interface through OpenGL. A frame runs from beginFrame through a
 * drawPass per view and drawUi to endFrame; at a reduced scale, passes without a target go to an
 * offscreen scene that is stretched to the screen once, before the interface. For each item
 * drawPass picks a shader variant by material, lights and features, building it on first use or
 * loading it from the program cache. Uniforms stay in their program, so serials and last-used
 * values tell what must be sent again. The calls need the context current that the device was made
 * in.
 */
#include "engine/render/GlRenderDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlShaderSource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace eng {

namespace {

// The baked variant's light map, clear of the units materials take from 0 up.
constexpr int kLightMapUnit = 7;

// Returns the shader even when it fails to compile; the failure shows in `ok`, which is cleared
// but never set here, so one flag can serve both stages. Line breaks in the driver's message
// become spaces to keep the log entry on one line.
GLuint compile(GLenum type, const std::string& src, const std::string& label, bool& ok) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint status = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &status);
    if (!status) {
        char buf[2048] = {0};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        std::string msg(buf);
        for (char& c : msg)
            if (c == '\n') c = ' ';
        log::error("shader {} ({}): {}", label, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   msg);
        ok = false;
    }
    return s;
}

const char* kindName(Shader::Kind k) {
    switch (k) {
        case Shader::Kind::Lit:
            return "Lit";
        case Shader::Kind::Unlit:
            return "Unlit";
        case Shader::Kind::PortalScreen:
            return "PortalScreen";
        case Shader::Kind::Outline:
            return "Outline";
    }
    return "?";
}

}  // namespace

GlRenderDevice::GlRenderDevice(const std::string& programCacheDir) {
    gles_ = GlContext::isGles();
    const auto* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* ven = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    // glGetString may return null, which std::string must not be given, hence the question marks.
    // Vendor, version and renderer together identify the driver to the program cache.
    description_ = std::string(ver ? ver : "?") + " on " + (ren ? ren : "?");
    cache_ = std::make_unique<ProgramCache>(programCacheDir,
                                            std::string(ven ? ven : "?") + "\n" + description_);

    // The common programs now, so that a broken driver shows at start; the rest on first use.
    // The traveller-cut variants wait for a scene with portals: each linked program costs the
    // driver a megabyte or two.
    for (Shader::Kind k : {Shader::Kind::Lit, Shader::Kind::Unlit, Shader::Kind::PortalScreen,
                           Shader::Kind::Outline})
        program(litKey(k, false, 0, {}));
    // One texel with both channels full: the light map that drawPass binds for meshes without a
    // bake of their own.
    const std::uint8_t allLight[2] = {255, 255};
    fullyLit_ = Texture::fromRg(1, 1, allLight, "fully lit");
    uiProgram_ = build(glsl::uiVertex(gles_), glsl::uiFragment(gles_), "UI");
    uiScreen_ = glGetUniformLocation(uiProgram_, "u_screen");
    glUseProgram(uiProgram_);
    glUniform1i(glGetUniformLocation(uiProgram_, "u_texture"), 0);
    glUseProgram(0);

    // Stands in wherever a material sampler or an interface batch has no usable texture, so the
    // shader reads 1 in all four channels.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    // Must be bound before the pointers below: glVertexAttribPointer records the buffer bound at
    // that moment in the vertex array, and drawUi later relies on that record.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

GlRenderDevice::~GlRenderDevice() {
    if (GlContext::generation() == 0) return;  // the context went first and took it all
    for (auto& [k, p] : programs_) glDeleteProgram(p.id);
    glDeleteProgram(uiProgram_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    // The snapshot and scene targets are made on first need, so their names are still 0 if no pass
    // sampled its own target or no frame was scaled.
    if (snapFbo_) glDeleteFramebuffers(1, &snapFbo_);
    if (snapTex_) glDeleteTextures(1, &snapTex_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteTextures(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
}

// Tries the cache, then compiles, links and stores the result. A failed program is logged and its
// name returned all the same, while ok_ turns false and stays so, since later successes are only
// and-ed into it.
unsigned GlRenderDevice::build(const std::string& vs, const std::string& fs,
                               const std::string& label) {
    const auto start = std::chrono::steady_clock::now();
    // Adds the elapsed time when the scope ends, so a cache hit that returns early is counted as
    // well as a full build.
    struct Timer {
        std::chrono::steady_clock::time_point start;
        double& total;
        ~Timer() {
            total +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    } timer{start, programMs_};
    if (const GLuint cached = cache_->load(vs, fs, label)) return cached;
    bool good = true;
    GLuint v = compile(GL_VERTEX_SHADER, vs, label, good);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, label, good);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Comes before the link because program parameters that bear on linking take effect at the
    // next glLinkProgram.
    cache_->prepare(p);
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint status = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &status);
    // A shader that failed to compile makes the link fail as well; checking `good` avoids a second
    // message for the same cause.
    if (!status && good) {
        char buf[2048] = {0};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        log::error("shader {}: link failed: {}", label, buf);
        good = false;
    }
    if (good) cache_->store(p, vs, fs);
    ok_ = ok_ && good;
    return p;
}

std::string GlRenderDevice::programReport() const {
    const ProgramCache::Counts& c = cache_->counts();
    const int total = static_cast<int>(programs_.size()) + 1;  // and the interface's
    if (!cache_->enabled())
        return std::to_string(total) + " programs built in " +
               std::to_string(static_cast<int>(programMs_)) + " ms (not kept)";
    return std::to_string(total) + " programs in " + std::to_string(static_cast<int>(programMs_)) +
           " ms: " + std::to_string(c.loaded) + " kept from an earlier run, " +
           std::to_string(c.built) + " built";
}

// Looks up the engine's uniforms once, then lists the material's own with their types. A name the
// linked program doesn't use gets location -1, which glUniform calls silently ignore, so most
// setters need no check.
void GlRenderDevice::introspect(Program& p) {
    const GLuint id = p.id;
    auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
    p.model = loc("u_model");
    p.viewProj = loc("u_viewProj");
    p.normalMatrix = loc("u_normalMatrix");
    p.cameraPos = loc("u_cameraPos");
    p.ambient = loc("u_ambient");
    p.fog = loc("u_fog");
    p.fogColor = loc("u_fogColor");
    p.fogRange = loc("u_fogRange");
    p.viewport = loc("u_viewport");
    // The location of element 0 lets one glUniform4fv call fill the array from its start.
    p.lightPos = loc("u_lightPos[0]");
    p.lightColor = loc("u_lightColor[0]");
    p.lightSpot = loc("u_lightSpot[0]");
    p.dirDir = loc("u_dirDir");
    p.dirColor = loc("u_dirColor");
    p.lightBaked = loc("u_lightBaked[0]");
    p.dirBaked = loc("u_dirBaked");
    const GLint lightMap = loc("u_lightMap");

    // Everything not prefixed u_ is a material parameter, looked up by name per draw.
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the program in use, so it must be current while the sampler units are
    // assigned. Units are program state and need setting only this once.
    glUseProgram(id);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name - 1, nullptr, &size, &type,
                           name);
        std::string n(name);
        if (n.rfind("u_", 0) == 0) continue;
        MaterialUniform u;
        u.name = n;
        u.location = glGetUniformLocation(id, name);
        u.type = type;
        if (type == GL_SAMPLER_2D) {
            // Samplers take units 0, 1, 2 and so on in the order GL lists them; setMaterial binds
            // to the same numbers. Up to seven samplers (0 to 6) stay clear of the light map's
            // unit.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        p.uniforms.push_back(std::move(u));
    }
    if (lightMap >= 0) glUniform1i(lightMap, kLightMapUnit);
    glUseProgram(0);
}

// Finds the variant or builds it on the spot, which can stall the first draw that needs it. A
// failed build is stored too, so it isn't retried at every draw.
GlRenderDevice::Program& GlRenderDevice::program(const ProgramKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second;
    Program p;
    p.id = build(glsl::vertex(key.kind, key.slice, gles_, key.baked),
                 glsl::fragment(key.kind, key.slice, gles_, key.lights, key.baked, key.features),
                 std::string(kindName(key.kind)) + (key.slice ? " (cut)" : "") +
                     (key.baked ? " (baked)" : "") +
                     (key.lights ? " " + std::to_string(key.lights) + " lights" : ""));
    introspect(p);
    return programs_.emplace(key, std::move(p)).first->second;
}

// Lit kinds always take the baked variant: an unbaked mesh reads the bake's constant "all
// light reaches" (set in drawPass), which draws exactly as the plain variant would. Half as
// many programs to link and keep, and each costs the driver a megabyte or two.
GlRenderDevice::ProgramKey GlRenderDevice::litKey(Shader::Kind kind, bool slice, int lights,
                                                  LightFeatures features) {
    // For example, Lit with 3 lights keeps its count and features in the key, while Unlit with 3
    // lights drops them, so unlit surfaces share one program per kind and slice state.
    const bool lit = kind == Shader::Kind::Lit || kind == Shader::Kind::Outline;
    if (!lit) return {kind, slice, 0, false, {}};
    return {kind, slice, lights, true, features};
}

// Derives the variant from the material and the item's lights. A material without a shader counts
// as Lit, and a non-zero sliceNormal vector selects the cut variant. Light count, directional
// light, spots and gloss are part of the key, so a change in one of them can mean a new program.
GlRenderDevice::Program& GlRenderDevice::programFor(const Material& m, const RenderPass& pass,
                                                    const DrawItem& item) {
    const Shader::Kind kind = m.shader ? m.shader->kind() : Shader::Kind::Lit;
    const Material::Property* n = m.property("sliceNormal");
    const bool slice =
        n && n->type == Material::Property::Type::Vector && Vec3(n->value) != Vec3(0.0f);
    const bool lit = kind == Shader::Kind::Lit || kind == Shader::Kind::Outline;
    if (!lit) return program(litKey(kind, slice, 0, {}));
    LightFeatures f;
    f.directional = pass.hasDirectional;
    // item.lights holds indices into pass.lights; a single spot among them is enough to need the
    // spot code.
    for (int i = 0; i < item.lightCount; ++i)
        f.spots = f.spots || pass.lights[item.lights[static_cast<std::size_t>(i)]].spot;
    f.specular = m.getFloat("_Glossiness") > 0;
    return program(litKey(kind, slice, item.lightCount, f));
}

// Builds a variant ahead of its first draw. It goes through litKey as drawing does, so both arrive
// at the same key, and the light count is clamped to the number an item can hold.
void GlRenderDevice::prepare(int kind, bool slice, int lights, bool /*baked: see litKey*/,
                             LightFeatures features) {
    const auto k = static_cast<Shader::Kind>(kind);
    program(litKey(k, slice, std::clamp(lights, 0, DrawItem::kMaxLights), features));
}

void GlRenderDevice::beginFrame(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // glClear obeys the scissor and the write masks, so they are reset first; otherwise leftovers
    // from the last frame could keep part of the screen uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screenW_ = w;
    screenH_ = h;
    scaled_ = scale_ < 0.999f;
    // Unscaled frames count as presented from the start, which turns presentScene into a no-op for
    // them.
    presented_ = !scaled_;
    if (!scaled_) return;
    // Rounded to the nearest pixel and at least 1: 1920 x 1080 at a scale of 0.5 gives 960 x 540.
    const int sw = std::max(1, static_cast<int>(static_cast<float>(w) * scale_ + 0.5f));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(h) * scale_ + 0.5f));
    // Storage is allocated again only when the scaled size changes; the names are kept and
    // attached anew.
    if (!sceneFbo_ || sw != sceneW_ || sh != sceneH_) {
        if (!sceneFbo_) {
            glGenFramebuffers(1, &sceneFbo_);
            glGenTextures(1, &sceneColor_);
            glGenRenderbuffers(1, &sceneDepth_);
        }
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        sceneW_ = sw;
        sceneH_ = sh;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneW_, sceneH_);
    // Uses the black clear colour set above. Passes that clear nothing themselves thus still start
    // from an empty scene.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Stretches the scaled scene over the screen, once per frame whichever of drawUi and endFrame
// comes first. A blit is cut by the scissor test, so that must be off here; drawPass leaves it
// off.
void GlRenderDevice::presentScene() {
    if (presented_) return;
    presented_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the target's current colours before the pass draws over them, because sampling a texture
// while rendering into it is undefined in GL. It needs a pass with a target and changes the
// framebuffer bindings, so drawPass calls it before binding its own.
void GlRenderDevice::snapshot(const RenderPass& pass) {
    const int w = pass.targetWidth, h = pass.targetHeight;
    if (!snapTex_ || snapW_ != w || snapH_ != h) {
        if (!snapTex_) glGenTextures(1, &snapTex_);
        if (!snapFbo_) glGenFramebuffers(1, &snapFbo_);
        glBindTexture(GL_TEXTURE_2D, snapTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, snapFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, snapTex_, 0);
        snapW_ = w;
        snapH_ = h;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pass.target->glFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, snapFbo_);
    // Only the pass's own part is read back: a view samples its target where it draws.
    const auto x0 = static_cast<GLint>(pass.viewport.x), y0 = static_cast<GLint>(pass.viewport.y);
    // Clamped to the target's size. For a target 512 wide, a viewport starting at 400 with width
    // 200 ends at 512.
    const auto x1 = std::min(w, x0 + static_cast<GLint>(pass.viewport.z));
    const auto y1 = std::min(h, y0 + static_cast<GLint>(pass.viewport.w));
    // Source and destination rectangles are the same, so pixels are copied one to one and keep
    // their place for lookups by screen position.
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Sends the values that hold for a whole pass, once per program and pass. The program must be in
// use already.
void GlRenderDevice::setPassUniforms(Program& p, const RenderPass& pass) {
    if (p.passSerial == passSerial_) return;
    p.passSerial = passSerial_;
    // No item has -1 lights, so setLights is forced to send again. Equal indices would not do as
    // proof, since they may point to other lights in the new pass.
    p.lastLightCount = -1;
    const Mat4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(p.cameraPos, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    glUniform3f(p.ambient, pass.ambient.x, pass.ambient.y, pass.ambient.z);
    glUniform1i(p.fog, pass.fog ? 1 : 0);
    glUniform3f(p.fogColor, pass.fogColor.x, pass.fogColor.y, pass.fogColor.z);
    glUniform2f(p.fogRange, pass.fogStart, pass.fogEnd);
    glUniform4f(p.viewport, pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
    if (pass.hasDirectional) {
        const Vec3 d = glm::normalize(pass.directional.direction);
        glUniform3f(p.dirDir, d.x, d.y, d.z);
        const Vec3& c = pass.directional.color;
        glUniform3f(p.dirColor, c.x, c.y, c.z);
        if (p.dirBaked >= 0) glUniform1f(p.dirBaked, pass.directional.baked ? 1.0f : 0.0f);
    }
}

// Skips the upload when the item has the same light list as the last one drawn with this program,
// so neighbouring items with equal lists cost nothing. A program without light uniforms has
// location -1 and returns at once.
void GlRenderDevice::setLights(Program& p, const RenderPass& pass, const DrawItem& item) {
    if (p.lightPos < 0) return;
    if (item.lightCount == p.lastLightCount && item.lights == p.lastLights) return;
    p.lastLightCount = item.lightCount;
    p.lastLights = item.lights;
    Vec4 pos[DrawItem::kMaxLights], col[DrawItem::kMaxLights], spot[DrawItem::kMaxLights];
    float baked[DrawItem::kMaxLights] = {};
    for (int i = 0; i < item.lightCount; ++i) {
        const LightData& l = pass.lights[item.lights[static_cast<std::size_t>(i)]];
        baked[i] = l.baked ? 1.0f : 0.0f;
        // The inverse squared range rides in w: a range of 10 gives 0.01. The range must not be
        // zero.
        pos[i] = Vec4(l.position, 1.0f / (l.range * l.range));
        // One over the width of the cone's soft edge in cosines: 0.9 inside and 0.8 outside give
        // 10. The floor caps it at 10000 when both angles are equal, and 0 marks a light that
        // isn't a spot.
        const float soft = l.spot ? 1.0f / std::max(l.cosInner - l.cosOuter, 1e-4f) : 0.0f;
        col[i] = Vec4(l.color, soft);
        spot[i] = Vec4(glm::normalize(l.direction), l.cosOuter);
    }
    if (item.lightCount > 0) {
        glUniform4fv(p.lightPos, item.lightCount, &pos[0][0]);
        glUniform4fv(p.lightColor, item.lightCount, &col[0][0]);
        glUniform4fv(p.lightSpot, item.lightCount, &spot[0][0]);
        if (p.lightBaked >= 0) glUniform1fv(p.lightBaked, item.lightCount, baked);
    }
}

// Walks the uniforms the program really uses and asks the material for each by name, so properties
// the shader lacks are ignored and missing ones take their default.
void GlRenderDevice::setMaterial(Program& p, const Material& m, const RenderPass& pass) {
    for (const MaterialUniform& u : p.uniforms) {
        const Material::Property* prop = m.property(u.name);
        if (u.type == GL_SAMPLER_2D) {
            // Kept when the property is absent, of another type, or its texture has no GL name.
            GLuint tex = white_;
            if (prop && prop->type == Material::Property::Type::Texture && prop->texture) {
                if (const GLuint t = prop->texture->glHandle()) tex = t;
            } else if (prop && prop->type == Material::Property::Type::RenderTexture &&
                       prop->renderTexture) {
                // The pass's own target shows its previous picture.
                if (prop->renderTexture.get() == pass.target && pass.snapshotTarget)
                    tex = snapTex_;
                else if (const GLuint t = prop->renderTexture->glColorTexture())
                    tex = t;
            }
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, tex);
            continue;
        }
        // Only Vector properties fill all four components; the other types carry their number in x
        // and leave the rest 0.
        Vec4 v =
            prop ? (prop->type == Material::Property::Type::Vector ? prop->value
                                                                   : Vec4(prop->value.x, 0, 0, 0))
                 : Material::defaultValue(u.name);
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            // An enabled keyword gives 1 whatever value is stored; otherwise the stored number is
            // cut to an integer.
            case GL_INT:
            case GL_BOOL:
                // Keywords are int switches of the same name.
                glUniform1i(u.location, m.isKeywordEnabled(u.name) ? 1 : static_cast<int>(v.x));
                break;
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Draws the items in the order given, changing GL state only where an item differs from the one
// before. Depth isn't written for transparent items, so the order of the list decides how they
// blend.
void GlRenderDevice::drawPass(const RenderPass& pass, const std::vector<DrawItem>& items) {
    // Makes the serial kept in each program stale, so setPassUniforms sends the new camera, fog
    // and directional light on first use.
    ++passSerial_;
    const GLuint fbo = pass.target ? pass.target->glFramebuffer() : (scaled_ ? sceneFbo_ : 0);
    if (pass.snapshotTarget && pass.target) snapshot(pass);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const auto vx = static_cast<GLint>(pass.viewport.x), vy = static_cast<GLint>(pass.viewport.y);
    const auto vw = static_cast<GLsizei>(pass.viewport.z),
               vh = static_cast<GLsizei>(pass.viewport.w);
    glViewport(vx, vy, vw, vh);
    // The pass's own part of the viewport: a portal's view is only as big as its screen.
    const bool clipped = pass.scissor.z > 0 && pass.scissor.w > 0;
    const auto sx = clipped ? static_cast<GLint>(pass.scissor.x) : vx;
    const auto sy = clipped ? static_cast<GLint>(pass.scissor.y) : vy;
    const auto sw = clipped ? static_cast<GLsizei>(pass.scissor.z) : vw;
    const auto sh = clipped ? static_cast<GLsizei>(pass.scissor.w) : vh;
    // True when the clip rectangle leaves out some of the viewport: 100, 100, 200, 200 within 0,
    // 0, 800, 600 does, one equal to the viewport doesn't.
    const bool partial = sx > vx || sy > vy || sx + sw < vx + vw || sy + sh < vy + vh;
    if (pass.clearColor || pass.clearDepth) {
        // glClear ignores the viewport, so without the scissor it would wipe the whole target,
        // including parts drawn by other cameras.
        glEnable(GL_SCISSOR_TEST);
        glScissor(sx, sy, sw, sh);
        glDepthMask(GL_TRUE);
        glClearColor(pass.background.x, pass.background.y, pass.background.z, pass.background.w);
        glClear((pass.clearColor ? GL_COLOR_BUFFER_BIT : 0u) |
                (pass.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
        glDisable(GL_SCISSOR_TEST);
    }
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(sx, sy, sw, sh);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // What an unbaked lit mesh (no light-map array) reads as its bake: the one texel of a map
    // that lets all light in.
    glVertexAttrib4f(3, 0.5f, 0.5f, 0, 1);

    // These locals mirror the GL state set just above and must change together with it; a missed
    // update would make a later item skip a call it needs.
    Program* current = nullptr;
    const Material* lastMaterial = nullptr;
    const Texture* lastLightMap = nullptr;
    bool blending = false;
    GLenum frontFace = GL_CCW;
    glFrontFace(frontFace);
    bool culling = true;
    for (const DrawItem& it : items) {
        // A portal's screen is a box the viewer may stand inside while he steps through (it
        // reaches away from him past the near plane): its far inner face must still be drawn.
        const bool twoSided = it.material && it.material->shader &&
                              it.material->shader->kind() == Shader::Kind::PortalScreen;
        // Equal values mean the state is wrong: a two-sided item while culling is on, or a
        // one-sided item while it is off.
        if (twoSided == culling) {
            culling = !twoSided;
            if (culling)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        Program& p = programFor(*it.material, pass, it);
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
            // Material values live in the program, so after a switch even the same material has to
            // be sent again.
            lastMaterial = nullptr;
        }
        if (it.transparent != blending) {
            blending = it.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque 1
                // gives 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        // Follows glUseProgram, as uniforms go to the current program, and precedes setLights,
        // whose remembered list it clears at the start of a pass.
        setPassUniforms(p, pass);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &it.model[0][0]);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
        // where the model matrix itself would tilt them.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &nm[0][0]);
        // A mirroring transform turns the winding round.
        const GLenum ff = glm::determinant(glm::mat3(it.model)) < 0 ? GL_CW : GL_CCW;
        if (ff != frontFace) glFrontFace(frontFace = ff);
        setLights(p, pass, it);
        if (it.material != lastMaterial) {
            setMaterial(p, *it.material, pass);
            lastMaterial = it.material;
        }
        const Texture* map = it.mesh->baked() ? it.mesh->lightMap.get() : fullyLit_.get();
        if (map != lastLightMap) {
            lastLightMap = map;
            // Its own unit, so a first upload binds nothing over the material's textures.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(kLightMapUnit));
            glBindTexture(GL_TEXTURE_2D, lastLightMap->glHandle());
            glActiveTexture(GL_TEXTURE0);
        }
        it.mesh->bindForDraw();
        const Mesh::Submesh& sm = it.mesh->submeshes()[it.submesh];
        // The last argument is a byte offset into the bound index buffer. Indices are 32-bit, so a
        // submesh starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(sm.first) * 4));
    }
    // Unbound so that later buffer or attribute calls can't alter the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The scaled scene is presented first, even for an empty list, so the interface lies on top of it
// at full screen resolution. Depth testing is off, so later batches cover earlier ones.
void GlRenderDevice::drawUi(const UiDrawList& list, int w, int h) {
    presentScene();
    if (list.batches().empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glUniform2f(uiScreen_, static_cast<float>(w), static_cast<float>(h));
    glBindVertexArray(uiVao_);
    // The array buffer binding isn't part of the vertex array, so glBufferData needs the buffer
    // bound explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const auto& v = list.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawList::Batch& b : list.batches()) {
        GLuint tex = white_;
        if (b.texture)
            if (const GLuint t = b.texture->glHandle()) tex = t;
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Presents the scene for frames in which drawUi wasn't called. An error is logged only the first
// time, so a fault that repeats each frame doesn't flood the log.
void GlRenderDevice::endFrame() {
    presentScene();
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR && !errorReported_) {
        log::error("renderer: GL error {:#x} in this frame", e);
        errorReported_ = true;
    }
}

}  // namespace eng
