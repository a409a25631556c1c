/*
 * Makes clips from samples in memory or by decoding a sound file with libsndfile, and lets file
 * clips drop their samples and get them back. decodeFile passes what it read through fromSamples
 * and then records the path; that path is what allows release() to free the samples and samples()
 * to decode them again. The frame count is fixed at creation, so the length reads the same whether
 * or not the samples are held.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <stdexcept>

namespace eng {

namespace {
// Longest clip decoded into memory; longer files are almost certainly a mistake in content.
constexpr double kMaxSeconds = 20 * 60;

// Lets unique_ptr close the file on every way out of decodeFile, the throws included.
struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> interleaved) {
    if (channels < 1 || channels > 2) throw std::invalid_argument("a clip has 1 or 2 channels");
    if (frequency <= 0) throw std::invalid_argument("a clip needs a positive sample rate");
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->channels_ = channels;
    c->frequency_ = frequency;
    c->samples_ = std::move(interleaved);
    // Cuts an incomplete last frame: 5 stereo samples become 4, which is 2 frames.
    c->samples_.resize(c->samples_.size() - c->samples_.size() % channels);
    c->frames_ = static_cast<std::int64_t>(c->samples_.size()) / channels;
    return c;
}

// The reference points at the clip's own buffer, which release() empties, so it must not be kept
// across a release.
const std::vector<std::int16_t>& AudioClip::samples() const {
    if (released_) {
        std::vector<std::int16_t> again;
        try {
            again = decodeFile(file_, name_)->samples_;
        } catch (const std::exception&) {
            // Gone since it was read: silence of the same length.
        }
        // Cuts or pads with zeros to the original frame count, so the samples still match frames()
        // if the file has changed or failed to decode.
        again.resize(static_cast<std::size_t>(frames_) * channels_, 0);
        samples_ = std::move(again);
        released_ = false;
    }
    return samples_;
}

void AudioClip::release() const {
    if (file_.empty() || released_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::int16_t>().swap(samples_);
    released_ = true;
}

std::shared_ptr<AudioClip> AudioClip::decodeFile(const std::filesystem::path& file,
                                                 std::string name) {
    // libsndfile wants this zeroed before a file is opened for reading.
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> f(sf_open(file.c_str(), SFM_READ, &info));
    if (!f)
        throw std::runtime_error(std::string("not a readable sound file (") + sf_strerror(nullptr) +
                                 ")");
    if (info.channels < 1 || info.channels > 2)
        throw std::runtime_error("has " + std::to_string(info.channels) +
                                 " channels; only mono and stereo sounds are supported");
    if (info.samplerate <= 0 || info.samplerate > 384000)
        throw std::runtime_error("has an invalid sample rate " + std::to_string(info.samplerate));
    // The announced length is checked before the buffer is sized from it.
    if (info.frames < 0 || static_cast<double>(info.frames) / info.samplerate > kMaxSeconds)
        throw std::runtime_error("is longer than " + std::to_string(int(kMaxSeconds / 60)) +
                                 " minutes");

    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * info.channels);
    // Compressed formats may decode a few frames more or less than announced.
    std::size_t got = 0;
    for (;;) {
        // Keeps room for at least 4096 frames before each read, so the loop runs until the decoder
        // has no more. A mono file announcing 1000 frames starts with 66536 samples of room.
        if (samples.size() - got < 4096u * info.channels)
            samples.resize(samples.size() + 65536u * info.channels);
        const sf_count_t want = static_cast<sf_count_t>((samples.size() - got) / info.channels);
        const sf_count_t n = sf_readf_short(f.get(), samples.data() + got, want);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n) * info.channels;
        // Checked again on what was really decoded, since the announced count may be too low.
        if (static_cast<double>(got) / info.channels / info.samplerate > kMaxSeconds)
            throw std::runtime_error("is longer than " + std::to_string(int(kMaxSeconds / 60)) +
                                     " minutes");
    }
    // A read returns nothing both at the end and on failure; only the error state tells them
    // apart.
    if (sf_error(f.get()) != SF_ERR_NO_ERROR)
        throw std::runtime_error(std::string("cannot be decoded (") + sf_strerror(f.get()) + ")");
    samples.resize(got);
    samples.shrink_to_fit();
    auto clip = fromSamples(std::move(name), info.channels, info.samplerate, std::move(samples));
    // Set only for decoded clips; without a path release() does nothing.
    clip->file_ = file;
    return clip;
}

}  // namespace eng
