#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"

namespace eng {
class AudioSource;
class Transform;
}  // namespace eng

namespace gh {

// The handle of one sound of the sound manager. A refused request gives an invalid handle on
// which every operation does nothing (except the two that only remember a value).
class SMSound {
  public:
    std::string Name;
    eng::Ref<eng::AudioSource> Source;
    bool IsLoading = false;
    eng::SequenceHandle LoadingCoroutine;
    bool IsPossessedLoading = false;  // holds the manager's single loading slot
    float SelfVolume = 1;
    bool IsAttachedToTransform = false;
    eng::Ref<eng::Transform> Attach;
    bool IsValid = true;
    bool IsPausable = true;

    float GetVolume() const { return SelfVolume; }
    SMSound& SetVolume(float v);
    SMSound& SetLooped(bool b);
    SMSound& SetPausable(bool b);
    SMSound& Set3D(bool b);
    SMSound& AttachToObject(eng::Transform* t);
    SMSound& Stop();
};

}  // namespace gh
