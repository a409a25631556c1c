#pragma once

// The asset generator: each kind of generated asset (textures, sounds, item pictures) is one
// source file that registers itself here, so a new kind is a new file and nothing else.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct Context {
    std::filesystem::path outDir;  // the asset folder; resources go under it by path
    std::uint32_t seed = 1;
};

using GenerateFn = bool (*)(const Context&, std::string& error);

struct Kind {
    const char* name;
    GenerateFn generate;
};

std::vector<Kind>& kinds();

// `static const assetgen::Registration r{"textures", &generateTextures};` in a kind's file.
struct Registration {
    Registration(const char* name, GenerateFn fn) { kinds().push_back({name, fn}); }
};

// A reproducible stream of numbers for one asset: the same seed and name give the same values.
class Random {
  public:
    Random(std::uint32_t seed, const std::string& name);
    std::uint32_t next();
    float uniform();  // 0..1
    float range(float a, float b) { return a + (b - a) * uniform(); }

  private:
    std::uint64_t state_;
};

// Creates the folder, writes beside the file and renames, so a reader never sees half a file.
bool writeFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                         std::string& error);

// RGBA, rows top first, as image files hold them.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace assetgen
