/*
 * Keeps linked GL programs on disk as driver binaries, so that a later run can load them in place
 * of compiling. The file name is a hash of the driver string and both shader sources. load()
 * returns a ready program, or 0 when the caller has to build one; for that case prepare() goes
 * before the link and store() after it. When the constructor does not enable the cache, these
 * three do nothing and load() returns 0.
 */
#include "engine/render/ProgramCache.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr char kMagic[4] = {'G', 'H', 'P', 'B'};
// Raise this when Header or the entry layout changes: load() then rejects the older entries and
// removes them.
constexpr std::uint32_t kVersion = 1;

// Passing an earlier result as h continues that hash over more data.
std::uint64_t fnv1a(const void* data, std::size_t n, std::uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// An entry: magic, version, binary format, key, payload size, payload checksum, payload.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t format;
    std::uint32_t size;
    std::uint64_t key;
    std::uint64_t checksum;
};

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
    if (folder_.empty()) return;
    const bool gles = !epoxy_is_desktop_gl();
    const bool supported =
        gles ? epoxy_gl_version() >= 30
             : epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
    if (!supported) return;
    GLint formats = 0;
    // A driver can support the calls and still offer no format, in which case nothing could be
    // stored. The query needs a current context.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    enabled_ = !ec;
}

std::uint64_t ProgramCache::key(const std::string& vs, const std::string& fs) const {
    std::uint64_t h = fnv1a(driver_.data(), driver_.size());
    // The zero byte marks where one string ends; without it "ab" with "c" would hash the same as
    // "a" with "bc".
    h = fnv1a("\0", 1, h);
    h = fnv1a(vs.data(), vs.size(), h);
    h = fnv1a("\0", 1, h);
    return fnv1a(fs.data(), fs.size(), h);
}

std::filesystem::path ProgramCache::entryPath(const std::string& vs, const std::string& fs) const {
    char name[32];
    // 16 hex digits, ".bin" and the final zero take 21 of the 32 characters.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key(vs, fs)));
    return folder_ / name;
}

unsigned ProgramCache::load(const std::string& vs, const std::string& fs,
                            const std::string& label) {
    if (!enabled_) return 0;
    const std::filesystem::path path = entryPath(vs, fs);
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto reject = [&](const char* why) -> unsigned {
        log::warn("program cache: {} entry for {} ({}), building it again", why, label,
                  path.filename().string());
        ++counts_.rejected;
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return 0;
    };
    Header h;
    // The header can only be copied out once the file is known to hold one.
    if (bytes.size() < sizeof h) return reject("damaged");
    std::memcpy(&h, bytes.data(), sizeof h);
    // The order matters: the size test comes before the checksum, which reads h.size bytes. A
    // payload of 1000 bytes needs a file of exactly 1032.
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kVersion ||
        bytes.size() != sizeof h + h.size || h.key != key(vs, fs) ||
        h.checksum != fnv1a(bytes.data() + sizeof h, h.size))
        return reject("damaged");
    const GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, bytes.data() + sizeof h, static_cast<GLsizei>(h.size));
    GLint status = 0;
    // A driver may refuse a binary that is intact, for instance after an update, and reports that
    // as a failed link.
    glGetProgramiv(p, GL_LINK_STATUS, &status);
    if (!status) {
        glDeleteProgram(p);
        return reject("stale");
    }
    ++counts_.loaded;
    return p;
}

void ProgramCache::prepare(unsigned program) const {
    // The hint counts for the next link, so this has to be called before the program is linked.
    if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::store(unsigned program, const std::string& vs, const std::string& fs) {
    if (!enabled_) return;
    // Counts each program built while the cache is enabled, even if no binary can be had from it
    // below.
    ++counts_.built;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(Header) + static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    if (written <= 0) return;
    // The driver may write less than it announced; load() expects the file to end with the
    // payload.
    bytes.resize(sizeof(Header) + static_cast<std::size_t>(written));
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.format = format;
    h.size = static_cast<std::uint32_t>(written);
    h.key = key(vs, fs);
    h.checksum = fnv1a(bytes.data() + sizeof h, h.size);
    std::memcpy(bytes.data(), &h, sizeof h);
    // Written aside and renamed: a killed run leaves no half entry.
    const std::filesystem::path path = entryPath(vs, fs);
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        // The block closes the stream, which flushes it, before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return;
    }
    std::error_code ec;
    // An error is ignored: without an entry the next load() returns 0 and the program is built
    // again.
    std::filesystem::rename(tmp, path, ec);
}

}  // namespace eng
