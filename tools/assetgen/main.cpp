// assetgen OUT_DIR [--seed N] [--only KIND]: writes every generated asset into OUT_DIR.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Generator.h"

// Exit codes: 2 for a bad command line, 1 when some kind failed to generate, 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen OUT_DIR [--seed N] [--only KIND]\n");
        return 2;
    }
    assetgen::Context ctx;
    ctx.outDir = argv[1];
    std::string only;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // An option without a value after it fails this test and ends up reported as unknown.
        if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            // Parsing must stop at the terminating zero, so 12x is refused; the limit matters
            // where unsigned long is wider than the 32-bit seed.
            if (!end || *end || v > 0xFFFFFFFFul) {
                std::fprintf(stderr, "assetgen: the seed is a whole number, not \"%s\"\n", argv[i]);
                return 2;
            }
            ctx.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "assetgen: unknown option \"%s\"\n", a.c_str());
            return 2;
        }
    }
    int failed = 0, ran = 0;
    for (const auto& k : assetgen::kinds()) {
        if (!only.empty() && only != k.name) continue;
        ++ran;
        std::string err;
        // A failure is counted and the loop goes on, so the remaining kinds still get their turn.
        if (!k.generate(ctx, err)) {
            std::fprintf(stderr, "assetgen: %s: %s\n", k.name, err.c_str());
            ++failed;
        }
    }
    // Counting the runs tells a mistyped --only from a run that worked.
    if (ran == 0) {
        std::fprintf(stderr, "assetgen: no kind \"%s\"\n", only.c_str());
        return 2;
    }
    return failed ? 1 : 0;
}
