#include "engine/app/Modules.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/CoreTypes.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

// Each engine module has one section in each function below; keep edits inside your own.

namespace eng {

void registerEngineTypes() {
    registerContentCore();
    // -- input
    // -- physics
    loadLayerSettings();
    registerPhysicsTypes();
    // -- nav
    registerNavTypes();
    // -- render
    registerRenderTypes();
    // -- ui
    registerUiTypes();
    // -- anim
    registerAnimTypes();
    // -- audio
    registerAudioTypes();
    // -- net
}

void addEngineSystems(World& world, const AppOptions& options) {
    (void)options;
    world.requireSystem<SceneManager>();
    // -- input
    world.requireSystem<InputSystem>();
    // -- physics
    world.requireSystem<PhysicsSystem>();
    // -- nav
    world.requireSystem<NavSystem>();
    // -- render
    addRenderSystem(world, options);
    // -- ui
    world.requireSystem<UiSystem>();
    // -- anim
    world.requireSystem<AnimatorSystem>();
    world.requireSystem<TweenSystem>();
    // -- audio
    if (!world.system<AudioSystem>()) world.addSystem(AudioSystem::create(options.headless));
    // -- net
    world.requireSystem<HttpSystem>();
    world.requireSystem<PrefsSystem>();
}

std::unique_ptr<Frontend> makeWindowFrontend() {
    // -- render: returns the SDL window front end
    return makeRenderWindow();
}

}  // namespace eng
