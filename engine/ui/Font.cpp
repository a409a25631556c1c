/*
 * Loads TrueType faces with stb_truetype and draws their glyphs on demand into alpha texture
 * pages. find turns a name into a resource or an installed face, and fromFile maps the file or,
 * failing that, reads it into memory. glyph caches its results by glyph index and pixel size,
 * packs a new bitmap into the newest page and opens another page when that one is full. The caches
 * are mutable, so const calls such as glyph still write to them.
 */
#include "engine/ui/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// stb_rect_pack first, so stb_truetype knows its packer (the implementations are in libstb).
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
constexpr int kPad = 1;  // empty pixels around each glyph, so filtering never reads a neighbour

// The packer holds pointers into nodes and into itself, so a page must stay where it was built.
// Pages are therefore held by unique_ptr, and growing the page list does not move them.
struct Page {
    std::shared_ptr<Texture> texture;
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
};
}  // namespace

// A font file mapped read-only: only the tables and glyphs in use take memory, and the pages
// are the page cache's, not the heap's.
struct FileMapping {
    // MAP_FAILED, not null, marks the empty state, as that is what mmap returns on failure.
    void* at = MAP_FAILED;
    std::size_t size = 0;
    FileMapping() = default;
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping() {
        if (at != MAP_FAILED) munmap(at, size);
    }
    // Accepts regular files that are not empty, since mmap refuses a length of zero. The mapping
    // outlives the descriptor, which is closed whether or not the mapping worked.
    bool map(const std::filesystem::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            size = static_cast<std::size_t>(st.st_size);
            at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        }
        ::close(fd);
        return at != MAP_FAILED;
    }
};

struct Font::Impl {
    std::vector<unsigned char> data;
    FileMapping mapping;  // instead of data, for a font read from a file
    // Points into data or the mapping, so those bytes must stay in place and unchanged as long as
    // the font is used.
    stbtt_fontinfo info{};
    mutable std::unordered_map<char32_t, int> indexOf;
    mutable std::unordered_map<std::uint64_t, Glyph> glyphs;
    mutable std::vector<std::unique_ptr<Page>> pages;
    mutable std::vector<unsigned char> scratch;
    mutable bool warnedTooBig = false;

    // Pixels per font unit, with sizes below 1 treated as 1. A face with 2048 units per em at 16
    // px gives 1/128, so an advance of 1024 units becomes 8 px.
    float scale(int px) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(std::max(px, 1)));
    }
    Page& newPage(const std::string& name) const {
        auto p = std::make_unique<Page>();
        p->texture = Texture::fromAlpha(kPageSize, kPageSize, nullptr,
                                        name + " glyphs " + std::to_string(pages.size()));
        p->texture->repeat = false;
        // One node per pixel of page width lets stb_rect_pack place rectangles without rounding
        // their widths up.
        p->nodes.resize(kPageSize);
        stbrp_init_target(&p->packer, kPageSize, kPageSize, p->nodes.data(),
                          static_cast<int>(p->nodes.size()));
        pages.push_back(std::move(p));
        return *pages.back();
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromMemory(std::vector<unsigned char> data, std::string name,
                                       std::string& error) {
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    // The bytes move to their final owner before init, because the font info keeps pointing at
    // them.
    f->impl_->data = std::move(data);
    if (!f->init(f->impl_->data.data(), f->impl_->data.size(), error)) return nullptr;
    return f;
}

bool Font::init(const unsigned char* bytes, std::size_t size, std::string& error) {
    // Input shorter than 12 bytes goes straight to the error without stb reading it.
    const int offset = size >= 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl_->info, bytes, offset)) {
        error = "not a TrueType font";
        return false;
    }
    return true;
}

std::shared_ptr<Font> Font::fromFile(const std::filesystem::path& file, std::string name,
                                     std::string& error) {
    std::shared_ptr<Font> mapped(new Font());
    // Only a failed mapping falls through to the stream below; a mapped file that is not a font
    // returns null at once. The name is moved inside this branch, so it is still intact for the
    // fallback.
    if (mapped->impl_->mapping.map(file)) {
        mapped->name_ = std::move(name);
        const auto* bytes = static_cast<const unsigned char*>(mapped->impl_->mapping.at);
        if (!mapped->init(bytes, mapped->impl_->mapping.size, error)) return nullptr;
        return mapped;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return fromMemory(std::move(bytes), std::move(name), error);
}

const std::filesystem::path& Font::systemFontDir() {
    static const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

std::shared_ptr<const Font> Font::find(const std::string& name) {
    if (name.empty()) return nullptr;
    // Resources win over installed faces of the same name and may be given as relative paths.
    if (ContentPaths::isSafeRelative(name) && Resources::exists<Font>(name))
        return Resources::load<Font>(name);
    // Installed faces are named, never pathed, so content cannot reach other files.
    if (!ContentPaths::isSafeName(name)) return nullptr;
    static std::map<std::string, std::shared_ptr<const Font>> system;
    if (auto it = system.find(name); it != system.end()) return it->second;
    const auto file = systemFontDir() / (name + ".ttf");
    // With an error code, a failing file query counts as no such file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::string error;
    auto f = fromFile(file, name, error);
    if (!f) log::error("font \"{}\" ({}): {}", name, file.string(), error);
    // A file that cannot be parsed is stored as null, so its error is logged once. A missing file
    // returned earlier and is looked for again at the next call.
    system[name] = f;
    return f;
}

std::shared_ptr<const Font> Font::defaultFont() {
    // The search runs once; if the face is missing, null is kept for the rest of the program and
    // the error is not repeated.
    static std::shared_ptr<const Font> f = [] {
        auto font = find("DejaVuSans");
        if (!font)
            log::error(
                "font \"DejaVuSans\" not found in {} (package fonts-dejavu-core); texts "
                "stay empty",
                systemFontDir().string());
        return font;
    }();
    return f;
}

Font::Metrics Font::metrics(int pixelSize) const {
    int a = 0, d = 0, g = 0;
    // stb returns ascent, descent and line gap in font units. The descent is normally negative, as
    // it lies below the baseline.
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    const float s = impl_->scale(pixelSize);
    return {static_cast<float>(a) * s, static_cast<float>(d) * s, static_cast<float>(g) * s};
}

int Font::glyphIndex(char32_t cp) const {
    auto it = impl_->indexOf.find(cp);
    if (it != impl_->indexOf.end()) return it->second;
    // stb returns 0 for a character the font lacks, and that answer is cached too.
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    impl_->indexOf.emplace(cp, g);
    return g;
}

const Font::Glyph& Font::glyph(int index, int pixelSize) const {
    // The size fills the low 16 bits and the index sits above them; the clamp keeps a size from
    // spilling into the index. Index 36 at 16 px gives 36 * 65536 + 16 = 2359312.
    const std::uint64_t key = (static_cast<std::uint64_t>(index) << 16) |
                              static_cast<std::uint64_t>(std::clamp(pixelSize, 1, 0xffff));
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    Glyph g;
    const float s = impl_->scale(pixelSize);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph with an empty box, such as a space, takes no page area but keeps its advance and is
    // cached like the others.
    if (w > 0 && h > 0) {
        if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) {
            // Warned about once per font. The glyph is still cached with its advance, so text
            // keeps its spacing.
            if (!impl_->warnedTooBig)
                log::warn("font \"{}\": glyphs of {} px do not fit a page", name_, pixelSize);
            impl_->warnedTooBig = true;
        } else {
            stbrp_rect r{};
            r.w = w + 2 * kPad;
            r.h = h + 2 * kPad;
            if (impl_->pages.empty()) impl_->newPage(name_);
            // Only the newest page is tried; gaps left in earlier pages are not searched again.
            Page* page = impl_->pages.back().get();
            stbrp_pack_rects(&page->packer, &r, 1);
            if (!r.was_packed) {
                page = &impl_->newPage(name_);
                // The size check above ensures that the rectangle fits an empty page.
                stbrp_pack_rects(&page->packer, &r, 1);
            }
            if (r.was_packed) {
                auto& buf = impl_->scratch;
                buf.assign(static_cast<std::size_t>(w) * h, 0);
                stbtt_MakeGlyphBitmap(&impl_->info, buf.data(), w, h, w, s, s, index);
                // Bitmaps come top row first; textures keep the bottom row first.
                std::vector<unsigned char> flipped(buf.size());
                // In a bitmap of 3 rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
                for (int row = 0; row < h; ++row)
                    std::copy_n(buf.data() + static_cast<std::size_t>(row) * w, w,
                                flipped.data() + static_cast<std::size_t>(h - 1 - row) * w);
                // The packed rectangle includes the padding, the bitmap does not: a 10 x 12 glyph
                // packed at (0, 0) takes 12 x 14 pixels and is drawn from (1, 1).
                const int ax = r.x + kPad, ay = r.y + kPad;
                page->texture->update(ax, ay, w, h, flipped.data());
                const float inv = 1.0f / static_cast<float>(kPageSize);
                g.uv0 = Vec2(static_cast<float>(ax), static_cast<float>(ay)) * inv;
                g.uv1 = Vec2(static_cast<float>(ax + w), static_cast<float>(ay + h)) * inv;
                // stb measures y downwards from the baseline, so the signs flip and the two edges
                // swap. A box from y0 = -12 to y1 = 3 becomes min.y = -3 and max.y = 12.
                g.min = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
                g.max = Vec2(static_cast<float>(x1), static_cast<float>(-y0));
                g.page = static_cast<int>(impl_->pages.size()) - 1;
                for (std::size_t i = 0; i < impl_->pages.size(); ++i)
                    if (impl_->pages[i].get() == page) g.page = static_cast<int>(i);
            }
        }
    }
    // An unordered_map keeps its elements in place when it grows, so references returned earlier
    // stay valid as glyphs are added.
    return impl_->glyphs.emplace(key, g).first->second;
}

float Font::kerning(int left, int right, int pixelSize) const {
    // Index 0 stands for a missing glyph, so pairs with it get no kerning.
    if (left <= 0 || right <= 0) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) *
           impl_->scale(pixelSize);
}

const Texture* Font::page(int i) const {
    // Any index outside the list, including a negative one, gives null instead of a page.
    if (i < 0 || i >= static_cast<int>(impl_->pages.size())) return nullptr;
    return impl_->pages[i]->texture.get();
}

std::size_t Font::pageCount() const {
    return impl_->pages.size();
}

}  // namespace eng
