#pragma once

namespace eng {

// The clip loader (.wav, .ogg, .flac) and the audio components with their content fields.
void registerAudioTypes();

}  // namespace eng
