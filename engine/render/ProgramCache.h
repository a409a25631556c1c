#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// Linked GL programs kept on disk between runs (glGetProgramBinary), one file per program,
// named by a hash of the driver's identity and the program's source. A driver update or a
// changed shader finds no file; a file the driver refuses, or one that is damaged, is built
// from source again and replaced, with one warning.
class ProgramCache {
  public:
    // `driver` names the driver and renderer (their strings as GL gives them); an empty
    // folder turns the cache off.
    ProgramCache(std::filesystem::path folder, std::string driver);

    bool enabled() const { return enabled_; }
    // A linked program from the cache, or 0 (then build it and call store()).
    unsigned load(const std::string& vs, const std::string& fs, const std::string& label);
    // Asks the driver to keep the binary of a program about to be linked.
    void prepare(unsigned program) const;
    void store(unsigned program, const std::string& vs, const std::string& fs);

    struct Counts {
        int loaded = 0, built = 0, rejected = 0;
    };
    const Counts& counts() const { return counts_; }

    // The file an entry for these sources lives in.
    std::filesystem::path entryPath(const std::string& vs, const std::string& fs) const;

  private:
    std::uint64_t key(const std::string& vs, const std::string& fs) const;
    std::filesystem::path folder_;
    std::string driver_;
    bool enabled_ = false;
    Counts counts_;
};

}  // namespace eng
