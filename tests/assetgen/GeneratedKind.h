/*
 * Gives the generator tests their input: a folder of freshly generated files, and helpers that
 * read those files as raw bytes or as decoded audio. Folders are shared between tests, so callers
 * should treat them as read-only.
 */
#pragma once

// Runs one registered kind of the asset generator into a scratch folder, once per kind and seed
// for the whole test program, and reads back what it wrote.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Generator.h"

namespace test {

class GeneratedKind {
  public:
    static const std::filesystem::path& dir(const std::string& kind, std::uint32_t seed = 1) {
        static Folders folders;
        auto key = std::make_pair(kind, seed);
        auto it = folders.made.find(key);
        // A later call with the same kind and seed gets the same folder without running the
        // generator again.
        if (it != folders.made.end()) return it->second;
        const auto out = std::filesystem::temp_directory_path() /
                         ("assetgen-test-" + std::to_string(::getpid()) + "-" + kind + "-" +
                          std::to_string(seed));
        std::filesystem::remove_all(out);
        assetgen::Context ctx;
        ctx.outDir = out;
        ctx.seed = seed;
        bool found = false;
        for (const auto& k : assetgen::kinds())
            if (kind == k.name) {
                found = true;
                std::string error;
                // EXPECT, because gtest's ASSERT macros only work in functions returning void.
                // After a failure the folder is still remembered, so later callers get it as it
                // is.
                EXPECT_TRUE(k.generate(ctx, error)) << kind << ": " << error;
            }
        EXPECT_TRUE(found) << "no kind " << kind;
        // Nodes of a std::map do not move on later inserts, so the returned reference holds until
        // the program ends.
        return folders.made.emplace(key, out).first->second;
    }

  private:
    struct Folders {
        std::map<std::pair<std::string, std::uint32_t>, std::filesystem::path> made;
        ~Folders() {
            for (const auto& [key, path] : made) {
                std::error_code ec;
                // The overload with an error code does not throw on a failed delete, which inside
                // a destructor would end the program.
                std::filesystem::remove_all(path, ec);
            }
        }
    };
};

inline std::vector<char> fileBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Clip {
    int rate = 0, channels = 0, format = 0;
    std::vector<float> samples;
    // Counts samples, not frames, so the result is the duration of a mono clip. A clip that could
    // not be read has rate 0 and gives 0.
    float seconds() const {
        return rate ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0.0f;
    }
};

// Read with the same library the game decodes clips with.
inline Clip readClip(const std::filesystem::path& p) {
    Clip c;
    SF_INFO info{};
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
    // A file that does not open gives the default clip, with rate 0 and no samples, so the
    // callers' checks on rate or size catch it.
    if (!f) return c;
    c.rate = info.samplerate;
    c.channels = info.channels;
    c.format = info.format;
    c.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    // The count is in single samples over all channels, not in frames, and so matches the buffer
    // size.
    sf_read_float(f, c.samples.data(), static_cast<sf_count_t>(c.samples.size()));
    sf_close(f);
    return c;
}

}  // namespace test
