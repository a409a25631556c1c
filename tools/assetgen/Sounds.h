#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// One generated one-shot sound: "SoundManager/Sounds/S<index>.wav".
struct SoundInfo {
    int index;
    const char* group;  // what kind of sound it is: "step", "click", "creak", "creature", ...
    const char* use;    // what the game plays it for, for the people who wire scenes
    bool loop;          // made to be played on a loop: no fades, the end runs into the start
};

// Every generated sound index, ascending, each once.
const std::vector<SoundInfo>& soundCatalogue();

// The samples of one sound (mono, synth::kRate); empty for an index not in the catalogue.
std::vector<float> makeSound(int index, std::uint32_t seed);

}  // namespace assetgen
