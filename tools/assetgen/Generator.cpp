#include "Generator.h"

#include <stb/stb_image_write.h>

#include <system_error>

namespace assetgen {

std::vector<Kind>& kinds() {
    static std::vector<Kind> k;
    return k;
}

Random::Random(std::uint32_t seed, const std::string& name) {
    // FNV-1a of the name, mixed with the seed.
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    state_ = h ? h : 1;
}

std::uint32_t Random::next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

float Random::uniform() {
    return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside and renamed, so a reader never sees half a file.
    const auto tmp = file.string() + ".part";
    if (!stbi_write_png(tmp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + tmp;
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace assetgen
