#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// A WAV file's bytes: 16-bit PCM, mono. Samples are -1..1 and are clamped, so an overshoot
// clips instead of wrapping round.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

// Written beside and renamed (writeFileAtomically), so a reader never sees half a file.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
              std::string& error);

}  // namespace assetgen
