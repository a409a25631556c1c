/*
 * Holds what the asset kinds share: the registry, the seeded number stream and the file output.
 * writePng encodes into memory and passes the bytes to writeFileAtomically, and both report
 * failure as false with a message in error.
 */
#include "Generator.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <system_error>

namespace assetgen {

std::vector<Kind>& kinds() {
    // A static inside the function exists from the first call, so Registration objects in other
    // sources can add to it during start-up in whatever order they are built.
    static std::vector<Kind> k;
    return k;
}

Random::Random(std::uint32_t seed, const std::string& name) {
    // FNV-1a of the name, mixed with the seed.
    std::uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    // A zero state would stay zero through every shift and xor, so it is replaced by 1.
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
    // The upper 24 bits fit a float exactly, so the largest result is just under 1.
    return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
}

bool writeFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                         std::string& error) {
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside and renamed, so a reader never sees half a file.
    const auto tmp = file.string() + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::vector<std::uint8_t> png;
    // The encoder may deliver its output in several pieces, so each call adds to the end.
    auto append = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* b = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), b, b + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode " + file.string();
        return false;
    }
    return writeFileAtomically(file, png, error);
}

}  // namespace assetgen
