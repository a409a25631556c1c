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
constexpr std::uint32_t kVersion = 1;
constexpr int kMaxPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;

std::uint64_t fnv1a(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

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
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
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
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::bake(const NavGeometry& g, const NavBakeSettings& s,
                                       std::string& error) {
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.indices.size() / 3);
    if (nv < 3 || nt < 1) {
        error = "no static geometry to walk on";
        return nullptr;
    }
    for (int i : g.indices)
        if (i < 0 || i >= nv) {
            error = "a triangle points past the vertices";
            return nullptr;
        }
    const float* verts = &g.vertices[0].x;
    const int* tris = g.indices.data();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0 ||
        static_cast<long>(cfg.width) * cfg.height > 16'000'000L) {
        error = "the geometry is too large for one navigation tile at this cell size";
        return nullptr;
    }

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return nullptr;
    }
    solid.reset();
    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the region outlines could not be built";
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "the polygons could not be built";
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        error = "the height detail could not be built";
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "nothing is walkable for the agent (too steep, too low or too narrow)";
        return nullptr;
    }
    if (pmesh->nverts >= 0xffff) {
        error = "too many navigation vertices for one tile";
        return nullptr;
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
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, p.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "the navigation data could not be built";
        return nullptr;
    }
    std::unique_ptr<NavMesh> m(new NavMesh());
    m->settings_ = s;
    if (!m->finish(data, size, error)) return nullptr;
    return m;
}

// Takes over a Detour tile allocated with dtAlloc.
bool NavMesh::finish(unsigned char* data, int size, std::string& error) {
    data_.assign(data, data + size);
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // not taken over on failure
        error = "the navigation data is not valid";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, 4096))) {
        error = "out of memory for navigation queries";
        return false;
    }
    return true;
}

bool NavMesh::save(const std::filesystem::path& file, std::string& error) const {
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.size = static_cast<std::uint32_t>(data_.size());
    h.hash = fnv1a(data_.data(), data_.size());
    h.settings = settings_;
    const auto tmp = std::filesystem::path(file.string() + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data_.data()),
                  static_cast<std::streamsize>(data_.size()));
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
    if (!in || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
        h.size == 0 || h.size > (256u << 20)) {
        error = file.filename().string() + " is not a navigation mesh of this version";
        return nullptr;
    }
    std::vector<unsigned char> bytes(h.size);
    in.read(reinterpret_cast<char*>(bytes.data()), h.size);
    if (!in || in.peek() != std::char_traits<char>::eof() ||
        fnv1a(bytes.data(), bytes.size()) != h.hash) {
        error = file.filename().string() + " is damaged";
        return nullptr;
    }
    if (!tileSizeMatches(bytes)) {
        error = file.filename().string() + " does not hold a whole navigation tile";
        return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.size), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory for " + file.filename().string();
        return nullptr;
    }
    std::memcpy(data, bytes.data(), h.size);
    std::unique_ptr<NavMesh> m(new NavMesh());
    m->settings_ = h.settings;
    if (!m->finish(data, static_cast<int>(h.size), error)) return nullptr;
    return m;
}

int NavMesh::polygonCount() const {
    const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return t && t->header ? t->header->polyCount : 0;
}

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
    if (!reached) query_->closestPointOnPoly(path[n - 1], &end.x, &end.x, nullptr);
    float pts[kMaxCorners * 3];
    int count = 0;
    query_->findStraightPath(&start.x, &end.x, path, n, pts, nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i) corners.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
    if (complete) *complete = reached;
    return !corners.empty();
}

}  // namespace eng
