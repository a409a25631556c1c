#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"
#include "game/core/decEnergyType.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Transform;
}  // namespace eng

namespace gh {

class MnogolikMainScript;

// The hunting many-faced creature's body: it watches from its post, hunts the hero over the
// navigation mesh while it sees them, strikes when close and walks back; the freezing ball
// turns it to ice through its controller.
class MnogolikiyScript : public eng::Component {
  public:
    eng::Ref<MnogolikMainScript> mainScript;
    eng::Ref<eng::NavMeshAgent> navMeshAgent;
    float huntDist = 10;
    float navGoSpeed = 1;
    // Never 0: the agent is only slowed, never stopped, so it keeps its place on the mesh.
    float navStopSpeed = 0.01f;
    bool isGoNow = false;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Transform> stayPoint, heroTransform, spawnTransform, targetToMove;
    bool isHuntMode = false;
    bool mayStartHunt = true;
    bool isHeroRayHit = false;
    std::uint32_t layerMask = 0;
    std::vector<int> rikSounds{357, 358, 359, 360};
    std::vector<int> atakaSounds{361, 362, 363};
    eng::SequenceHandle stopContinueHuntCoroutine;
    int huntIncCounter = 0;
    decEnergyType decEnType = decEnergyType::damageMnogolik;
    eng::Ref<eng::AudioSource> audioSorse;
    std::shared_ptr<const eng::AudioClip> clipStoit, clipIdet;
    bool isSoundMuted = false;

    static constexpr float eyeHeight = 2.8f;
    static constexpr float strikeDist = 2.5f;
    static constexpr float giveUpTime = 2.0f;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;

    void soundMuteChanged(const std::string& name, bool isHeroMadeEvent);
    void soundVolumeChanged(const std::string& name, bool isHeroMadeEvent);

    // "stand", "hunt", "strike" or "return", for the console.
    const char* stateName() const;

  private:
    void scanForHero();
    void huntUpdate();
    void startHunt();
    void strike();
    void cancelGiveUp();
    void setIntPar(int v);
    void setSpeed(float s);
    void setDestination(eng::Transform* t);
    void playLoop(const std::shared_ptr<const eng::AudioClip>& clip);
    bool isHero(const eng::Transform* t) const;
    eng::Sequence giveUpTimer();
    eng::Sequence strikeSequence();
    bool striking_ = false;
};

}  // namespace gh
