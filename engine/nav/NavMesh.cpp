/*
 * Bakes geometry into a Detour navigation mesh with Recast, saves and loads it, and answers
 * nearest-point and path queries on it. Baking builds one tile, or a grid of them, and adds each
 * to the mesh; loading checks a file's bytes and adds the stored tiles the same way. Both set up
 * the mesh and its query before the first tile goes in, and give back null with an error text
 * instead of a half-built mesh. Queries first snap their points to the nearest polygon.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr char kMagic[8] = {'G', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
// The file holds raw structs, so a change to NavBakeSettings, FileHeader or the order of the body
// needs a new number here; otherwise load would read old files with the wrong layout.
constexpr std::uint32_t kVersion = 2;  // 2: tiled
// The longest corridor, in polygons, one path query can return. A longer route counts as
// incomplete, because its last polygon is not the goal's.
constexpr int kMaxPolys = 1024;
constexpr int kMaxCorners = 256;
// Set on walkable polygons and on links. The query filter asks for this bit, so a search passes
// over a polygon without it.
constexpr unsigned short kWalkFlag = 1;
// A scene up to this many cells a side (51.2 m at 0.1 m cells) is one tile; larger ones are
// cut into tiles of kTileCells.
constexpr int kSingleTileCells = 512;
constexpr int kTileCells = 256;

// save and load must share this function; changing either constant makes load refuse files saved
// before.
std::uint64_t fnv1a(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// With these deleters each early return in buildTile releases the Recast objects built so far.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Header of a saved mesh; the Detour tile follows.
struct FileHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t size;
    std::uint64_t hash;
    NavBakeSettings settings;
};

// Rounds up to a multiple of four, as Detour pads each array in a tile: 13 becomes 16, and 16
// stays 16.
int align4(long long x) {
    return static_cast<int>((x + 3) & ~3LL);
}

// Detour reads a tile's arrays at the offsets its header's counts give, without checks; a
// tile whose counts do not add up to its size is refused before it gets there.
bool tileSizeMatches(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // The counts come straight from the bytes. With this limit the largest array, 2^24 entries of
    // a few dozen bytes, still fits the int that align4 returns.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // Adds up the arrays Detour lays out behind the header. The sum is kept in 64 bits, since
    // several large arrays together can pass the int range.
    const long long total =
        align4(sizeof(dtMeshHeader)) + align4(12LL * h.vertCount) +
        align4(static_cast<long long>(sizeof(dtPoly)) * h.polyCount) +
        align4(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount) +
        align4(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
        align4(12LL * h.detailVertCount) + align4(4LL * h.detailTriCount) +
        align4(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount) +
        align4(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    return total == static_cast<long long>(bytes.size()) && h.polyCount > 0;
}

}  // namespace

// Works field by field: a bad entry adds its message and is skipped, while the good ones around it
// still take effect. A caller that wants all or nothing has to look at `errors`.
void NavBakeSettings::read(const nlohmann::json& j, std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back("expected an object of bake settings");
        return;
    }
    struct F {
        const char* name;
        float* v;
        float lo, hi;
    };
    // Both ends of a range are allowed. The cell sizes start above zero because bake divides by
    // them.
    const F fields[] = {
        {"agentRadius", &agentRadius, 0.0f, 5.0f}, {"agentHeight", &agentHeight, 0.1f, 10.0f},
        {"agentClimb", &agentClimb, 0.0f, 5.0f},   {"agentMaxSlope", &agentMaxSlope, 0.0f, 89.0f},
        {"cellSize", &cellSize, 0.02f, 2.0f},      {"cellHeight", &cellHeight, 0.02f, 2.0f}};
    for (const auto& [key, value] : j.items()) {
        const F* f = nullptr;
        for (const F& c : fields)
            if (key == c.name) f = &c;
        if (!f) {
            if (key != "enabled") errors.push_back("unknown field '" + key + "'");
            continue;
        }
        if (!value.is_number() || value.get<float>() < f->lo || value.get<float>() > f->hi) {
            errors.push_back("field '" + key + "': expected a number from " +
                             std::to_string(f->lo) + " to " + std::to_string(f->hi));
            continue;
        }
        *f->v = value.get<float>();
    }
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

namespace {

// One Detour tile (dtAlloc'ed) from the triangles that touch [bmin, bmax] widened by the
// border. An empty tile (nothing walkable in it) is no error: `data` stays null.
bool buildTile(const NavGeometry& g, const NavBakeSettings& s, rcConfig cfg, int tx, int ty,
               unsigned char** data, int* size, std::string& error) {
    *data = nullptr;
    *size = 0;
    // A link belongs to the tile its start lies in (as the tile is, without its border).
    std::vector<float> linkVerts, linkRad;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDir;
    std::vector<unsigned int> linkIds;
    for (std::size_t i = 0; i < g.links.size(); ++i) {
        const NavLink& l = g.links[i];
        // The upper edge is left out, so a start on the line between two tiles goes to just one of
        // them. This has to run before the box is widened below, or a link near the line would
        // land in both.
        if (l.start.x < cfg.bmin[0] || l.start.x >= cfg.bmax[0] || l.start.z < cfg.bmin[2] ||
            l.start.z >= cfg.bmax[2])
            continue;
        linkVerts.insert(linkVerts.end(),
                         {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRad.push_back(l.radius);
        linkFlags.push_back(kWalkFlag);
        linkAreas.push_back(RC_WALKABLE_AREA);
        linkDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds.push_back(static_cast<unsigned int>(i));
    }
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= pad;
    cfg.bmin[2] -= pad;
    cfg.bmax[0] += pad;
    cfg.bmax[2] += pad;
    const int nv = static_cast<int>(g.vertices.size());
    // Recast reads the vertices as plain floats, x, y, z in a row, so Vec3 must stay three packed
    // floats.
    const float* verts = &g.vertices[0].x;
    std::vector<int> tris;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vec3& a = g.vertices[g.indices[i]];
        const Vec3& b = g.vertices[g.indices[i + 1]];
        const Vec3& c = g.vertices[g.indices[i + 2]];
        // Compares the triangle's bounding box with the widened tile, seen from above. A triangle
        // that spans several tiles is taken by each of them, and its indices still point into the
        // full vertex list.
        if (std::max({a.x, b.x, c.x}) < cfg.bmin[0] || std::min({a.x, b.x, c.x}) > cfg.bmax[0] ||
            std::max({a.z, b.z, c.z}) < cfg.bmin[2] || std::min({a.z, b.z, c.z}) > cfg.bmax[2])
            continue;
        tris.insert(tris.end(), {g.indices[i], g.indices[i + 1], g.indices[i + 2]});
    }
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0) return true;

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    // Zero is unwalkable. The next call marks only triangles that are flat enough and whose
    // winding faces up, and leaves the others as they are.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return false;
    }
    // The order matters: the first filter makes low obstacles such as kerbs walkable when they are
    // within the climb height, and would undo part of the ledge filter if it ran later. The last
    // one drops spans without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    // Each step needs the one before it, and the chain stops at the first failure. Eroding by the
    // agent's radius lets a path treat the agent as a point; the regions are grown from the
    // distance field.
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return false;
    }
    // Not needed once the compact field exists; freeing it now lowers the memory peak.
    solid.reset();
    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the region outlines could not be built";
        return false;
    }
    if (cset->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "the polygons could not be built";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        error = "the height detail could not be built";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    if (pmesh->nverts >= 0xffff) {
        error = "too many navigation vertices for one tile";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.offMeshConCount = static_cast<int>(linkRad.size());
    if (p.offMeshConCount > 0) {
        p.offMeshConVerts = linkVerts.data();
        p.offMeshConRad = linkRad.data();
        p.offMeshConFlags = linkFlags.data();
        p.offMeshConAreas = linkAreas.data();
        p.offMeshConDir = linkDir.data();
        p.offMeshConUserID = linkIds.data();
    }
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // The polygon mesh's box is the tile without its border, which rcBuildContours takes off;
    // cfg's box is still the widened one.
    std::copy(pmesh->bmin, pmesh->bmin + 3, p.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, data, size)) {
        error = "the navigation data could not be built";
        return false;
    }
    return true;
}

// The smallest b with 2^b at least n: 1 gives 0, 6 gives 3 and 8 gives 3.
int bitsFor(int n) {
    int b = 0;
    while ((1 << b) < n) ++b;
    return b;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::bake(const NavGeometry& g, const NavBakeSettings& s,
                                       std::string& error) {
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.indices.size() / 3);
    if (nv < 3 || nt < 1) {
        error = "no static geometry to walk on";
        return nullptr;
    }
    // buildTile indexes the vertices without checking, so a bad index has to be caught here.
    for (int i : g.indices)
        if (i < 0 || i >= nv) {
            error = "a triangle points past the vertices";
            return nullptr;
        }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding to cells errs towards a
    // stricter agent. The default settings give 18 cells of height, 4 of climb and 3 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: an isolated region under 64 cells is dropped, and one under 400 is merged
    // into a neighbour where possible. At 0.1 m cells that is 0.64 and 4 square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    float bmin[3], bmax[3];
    rcCalcBounds(&g.vertices[0].x, nv, bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    if (gw <= 0 || gh <= 0) {
        error = "no static geometry to walk on";
        return nullptr;
    }
    // A room-sized scene is one tile, as it always was; a house of separate places far apart
    // is cut into tiles, each baked from the triangles that touch it.
    const bool single = gw <= kSingleTileCells && gh <= kSingleTileCells;
    const int tileCells = single ? std::max(gw, gh) : kTileCells;
    // Rounds up so that a partly filled last tile is kept: 600 by 300 cells give 3 by 2 tiles.
    const int tilesX = single ? 1 : (gw + tileCells - 1) / tileCells;
    const int tilesZ = single ? 1 : (gh + tileCells - 1) / tileCells;
    const float tileSize = static_cast<float>(tileCells) * cfg.cs;
    // A Detour reference packs tile, polygon and a salt together. With 32-bit references the salt
    // needs at least 10 bits, leaving 22 to share: 6 tiles take 3 bits, which gives room for 8
    // tiles of up to 524288 polygons. At the limit of 14 bits a tile still gets 256.
    const int tileBits = bitsFor(tilesX * tilesZ);
    if (tileBits > 14) {
        error = "the geometry is too large for the navigation tiles at this cell size";
        return nullptr;
    }
    cfg.tileSize = tileCells;
    // Erosion and regions must see the geometry past a tile's edge, or each seam would act as a
    // wall and neighbours would not join. A default radius of 3 cells gives a border of 6, so a
    // tile is baked 268 cells wide. A single tile has no neighbours and needs none.
    cfg.borderSize = single ? 0 : cfg.walkableRadius + 3;
    cfg.width = single ? gw : tileCells + 2 * cfg.borderSize;
    cfg.height = single ? gh : tileCells + 2 * cfg.borderSize;

    std::unique_ptr<NavMesh> m(new NavMesh());
    m->settings_ = s;
    dtNavMeshParams params{};
    std::copy(bmin, bmin + 3, params.orig);
    // Detour finds the tile for a position from the origin and these sizes, so they must match the
    // boxes given to buildTile below.
    params.tileWidth = single ? bmax[0] - bmin[0] : tileSize;
    params.tileHeight = single ? bmax[2] - bmin[2] : tileSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (!m->init(params, error)) return nullptr;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            rcConfig t = cfg;
            if (single) {
                std::copy(bmin, bmin + 3, t.bmin);
                std::copy(bmax, bmax + 3, t.bmax);
            } else {
                t.bmin[0] = bmin[0] + static_cast<float>(x) * tileSize;
                t.bmin[1] = bmin[1];
                t.bmin[2] = bmin[2] + static_cast<float>(z) * tileSize;
                t.bmax[0] = t.bmin[0] + tileSize;
                t.bmax[1] = bmax[1];
                t.bmax[2] = t.bmin[2] + tileSize;
            }
            unsigned char* data = nullptr;
            int size = 0;
            if (!buildTile(g, s, t, x, z, &data, &size, error)) return nullptr;
            if (data && !m->addTile(data, size, error)) return nullptr;
        }
    // Empty tiles were skipped one by one above; only when all of them were empty is it an error.
    if (m->tiles_.empty()) {
        error = "nothing is walkable for the agent (too steep, too low or too narrow)";
        return nullptr;
    }
    return m;
}

// Call it once, on a new object and before the first addTile, as it overwrites both pointers. The
// parameters are kept for save.
bool NavMesh::init(const dtNavMeshParams& params, std::string& error) {
    params_ = std::make_unique<dtNavMeshParams>(params);
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        error = "the navigation mesh could not be set up";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    // The query has 4096 search nodes. A search that runs out before the goal ends with a partial
    // route, which calculatePath reports as incomplete.
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096))) {
        error = "out of memory for navigation queries";
        return false;
    }
    return true;
}

// Takes over a Detour tile allocated with dtAlloc.
bool NavMesh::addTile(unsigned char* data, int size, std::string& error) {
    // Copied before Detour gets the block, because adding a tile writes links into it and save
    // needs the bytes as they were built.
    tiles_.emplace_back(data, data + size);
    if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);  // not taken over on failure
        error = "the navigation data is not valid";
        return false;
    }
    return true;
}

bool NavMesh::save(const std::filesystem::path& file, std::string& error) const {
    // The body: the mesh's parameters, the tile count, then each tile's size and bytes.
    std::vector<unsigned char> body;
    auto put = [&body](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        body.insert(body.end(), b, b + n);
    };
    put(params_.get(), sizeof *params_);
    const auto count = static_cast<std::uint32_t>(tiles_.size());
    put(&count, sizeof count);
    for (const auto& t : tiles_) {
        const auto n = static_cast<std::uint32_t>(t.size());
        put(&n, sizeof n);
        put(t.data(), t.size());
    }
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.size = static_cast<std::uint32_t>(body.size());
    h.hash = fnv1a(body.data(), body.size());
    h.settings = settings_;
    const auto tmp = std::filesystem::path(file.string() + ".tmp");
    {
        // The scope closes the stream, writing out what it still buffers, before the file is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(body.data()),
                  static_cast<std::streamsize>(body.size()));
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);  // a half-written file never replaces a good one
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::unique_ptr<NavMesh> NavMesh::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    FileHeader h{};
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    // The size is limited to 256 MiB before it is used to allocate the body.
    if (!in || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
        h.size == 0 || h.size > (256u << 20)) {
        error = file.filename().string() + " is not a navigation mesh of this version";
        return nullptr;
    }
    std::vector<unsigned char> body(h.size);
    in.read(reinterpret_cast<char*>(body.data()), h.size);
    // The peek makes sure the file ends where the header says; extra bytes count as damage too.
    if (!in || in.peek() != std::char_traits<char>::eof() ||
        fnv1a(body.data(), body.size()) != h.hash) {
        error = file.filename().string() + " is damaged";
        return nullptr;
    }
    const std::string whole = file.filename().string() + " does not hold whole navigation tiles";
    std::size_t at = 0;
    // Copies the next n bytes and moves on, or returns false and leaves `at` alone. `at` stays
    // within the body, so the subtraction cannot wrap.
    auto take = [&body, &at](void* p, std::size_t n) {
        if (body.size() - at < n) return false;
        std::memcpy(p, body.data() + at, n);
        at += n;
        return true;
    };
    dtNavMeshParams params{};
    std::uint32_t count = 0;
    if (!take(&params, sizeof params) || !take(&count, sizeof count) || count == 0 ||
        params.maxTiles <= 0 || count > static_cast<std::uint32_t>(params.maxTiles)) {
        error = whole;
        return nullptr;
    }
    std::unique_ptr<NavMesh> m(new NavMesh());
    m->settings_ = h.settings;
    if (!m->init(params, error)) return nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t n = 0;
        if (!take(&n, sizeof n) || n == 0 || body.size() - at < n) {
            error = whole;
            return nullptr;
        }
        std::vector<unsigned char> tile(body.begin() + static_cast<std::ptrdiff_t>(at),
                                        body.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (!tileSizeMatches(tile)) {
            error = whole;
            return nullptr;
        }
        // The mesh will free this block with dtFree, so the vector's own memory cannot be handed
        // over.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(n), DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory for " + file.filename().string();
            return nullptr;
        }
        std::memcpy(data, tile.data(), n);
        if (!m->addTile(data, static_cast<int>(n), error)) return nullptr;
    }
    // Bytes left after the last tile mean the count and the contents disagree.
    if (at != body.size()) {
        error = whole;
        return nullptr;
    }
    return m;
}

// Unused tile slots have no header and are skipped. The total includes the links in the tiles, as
// Detour stores each one as a polygon of its own.
int NavMesh::polygonCount() const {
    const auto* mesh = static_cast<const dtNavMesh*>(mesh_);
    int n = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Tries boxes that grow fourfold until the nearest polygon is within maxDistance in a straight
// line; 0 means none, and `onMesh` is then left alone. With maxDistance 2 the half widths are 0.5,
// 2 and 8, and the search stops there since 16 is more than 5. maxDistance must be finite for that
// test to end the loop.
std::uint64_t NavMesh::nearestPolygon(const Vec3& p, Vec3* onMesh, float maxDistance) const {
    // Near first: a wide box would let a floor below win over the one the point stands on.
    float half = 0.5f;
    for (;;) {
        const float ext[3] = {half, half * 2, half};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusSucceed(query_->findNearestPoly(&p.x, ext, filter_.get(), &ref, nearest)) &&
            ref) {
            const Vec3 q{nearest[0], nearest[1], nearest[2]};
            if (glm::length(q - p) <= maxDistance + 1e-4f) {
                if (onMesh) *onMesh = q;
                return ref;
            }
        }
        if (half * 2 > maxDistance * 2 + 1) return 0;
        half *= 4;
    }
}

bool NavMesh::samplePosition(const Vec3& p, float maxDistance, Vec3& onMesh) const {
    return nearestPolygon(p, &onMesh, maxDistance) != 0;
}

// Finds a corridor of polygons between the snapped ends, then pulls it tight into corners, the
// first being the start. A goal that cannot be reached may still return true, with a route to the
// polygon the search found closest to it, so callers that must arrive need `complete`. That flag
// is not written when either end is off the mesh or the search fails.
bool NavMesh::calculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                            bool* complete) const {
    corners.clear();
    Vec3 start, end;
    const dtPolyRef a = static_cast<dtPolyRef>(nearestPolygon(from, &start));
    const dtPolyRef b = static_cast<dtPolyRef>(nearestPolygon(to, &end));
    if (!a || !b) return false;
    dtPolyRef path[kMaxPolys];
    int n = 0;
    const dtStatus st =
        query_->findPath(a, b, &start.x, &end.x, filter_.get(), path, &n, kMaxPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    const bool reached = path[n - 1] == b && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    // The corridor stops short of the goal, so the end moves to the closest point on its last
    // polygon and the corners finish there.
    if (!reached) query_->closestPointOnPoly(path[n - 1], &end.x, &end.x, nullptr);
    float pts[kMaxCorners * 3];
    int count = 0;
    query_->findStraightPath(&start.x, &end.x, path, n, pts, nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i) corners.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
    if (complete) *complete = reached;
    return !corners.empty();
}

}  // namespace eng
