#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The music tracks by clip name: "S155" (main menu), "S323" (first zone), "S166" (finale),
// written to "SoundManager/Music/<name>.wav".
const std::vector<std::string>& musicTracks();

// The samples of one track (mono, synth::kRate). A track is exactly periodic: played in a loop,
// its end runs on into its start. Empty for an unknown name.
std::vector<float> makeMusic(const std::string& name, std::uint32_t seed);

}  // namespace assetgen
