#include "engine/render/SxMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/ByteIO.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace {

uint32_t Channel(float c) {
    const float v = c * 255.0f;
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<uint32_t>(v);
}

Vec3 LoadVec3(const uint8_t* p) { return {platform::LoadF32(p), platform::LoadF32(p + 4), platform::LoadF32(p + 8)}; }

// (v, 1) x m, first three components (no division).
void TransformPosition(const SxVertex& in, const Matrix& m, SxVertex* out) {
    const Vec4 p = Vec3Transform({in.x, in.y, in.z}, m);
    out->x = p.x, out->y = p.y, out->z = p.z;
    const Vec3 n = Vec3TransformNormal({in.nx, in.ny, in.nz}, m);
    out->nx = n.x, out->ny = n.y, out->nz = n.z;
}

// A mesh texture: beside the mesh quietly, then in the shared folder with a report when that fails too.
SharedTextureRef LoadMeshTexture(const std::string& directory, const std::string& name) {
    TextureManager& textures = TextureManager::Instance();
    SharedTextureRef entry;
    if (!textures.LoadShared(SxMesh::FirstTexturePath(directory, name), &entry, false))
        textures.LoadShared(SxMesh::CommonTexturePath(directory, name), &entry, true);
    return entry;
}

void ReleaseMeshTexture(SharedTextureRef* entry, bool owned) {
    if (!*entry) return;
    if (owned)
        TextureManager::Instance().ReleaseShared(entry);
    else
        TextureManager::Instance().ReleaseSceneShared(entry);
}

// A vertex's bytes, to find the vertices of a mesh that are written more than once.
struct VertexKey {
    std::array<uint32_t, sizeof(SxVertex) / 4> words;
    bool operator==(const VertexKey& other) const { return words == other.words; }
};
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        uint64_t h = 14695981039346656037ull;
        for (uint32_t w : k.words) h = (h ^ w) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Whether two of the part's triangles have the same three corner positions, in any order. The positions are
// compared by their bits, which order any value a file may hold.
bool HasTwoTrianglesOnTheSameCorners(const SxMeshPart& part) {
    using Corners = std::array<uint32_t, 9>;
    std::vector<Corners> triangles(part.triangleCount());
    const SxVertex* v = part.drawVertices();
    for (uint32_t t = 0; t < part.triangleCount(); ++t) {
        std::array<std::array<uint32_t, 3>, 3> c;
        for (uint32_t k = 0; k < 3; ++k) std::memcpy(c[k].data(), &v[3u * t + k].x, sizeof c[k]);
        std::sort(c.begin(), c.end());
        for (uint32_t k = 0; k < 3; ++k) std::copy(c[k].begin(), c[k].end(), triangles[t].begin() + 3 * k);
    }
    std::sort(triangles.begin(), triangles.end());
    return std::adjacent_find(triangles.begin(), triangles.end()) != triangles.end();
}

template <class T>
T* AllocArray(size_t count) {
    if (count == 0) return nullptr;
    return static_cast<T*>(GraphicsHeap().Alloc(count * sizeof(T)));
}

}  // namespace

uint32_t PackSxColor(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

SxMeshPart::~SxMeshPart() {
    ReleaseMeshTexture(&texture_, ownsTexture_);
    GraphicsHeap().Free(drawVertices_);
    GraphicsHeap().Free(baseVertices_);
    GraphicsHeap().Free(matrices_);
    GraphicsHeap().Free(runs_);
}

bool SxMeshPart::Load(const SxPartView& record) {
    flags_ = record.flags;
    vertexCount_ = record.vertexCount;
    triangleCount_ = record.triangleCount;
    if (record.hasMaterial && record.hasTexture) textureName_ = record.textureName;
    if (record.hasMaterial) std::memcpy(material_, record.material, sizeof(material_));

    matrixCount_ = record.matrixCount + 1;
    matrices_ = AllocArray<Matrix>(matrixCount_);
    if (!matrices_) return false;
    // The file's matrices are for a right-handed world: mirroring z turns them into ours.
    const Matrix mirror = MatrixScaling(1.0f, 1.0f, -1.0f);
    for (uint32_t i = 1; i < matrixCount_; ++i) {
        Matrix m;
        const uint8_t* src = record.matrices + static_cast<size_t>(i - 1) * 64;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m.m[r][c] = platform::LoadF32(src + 4 * (4 * r + c));
        matrices_[i] = MatrixMultiply(m, mirror);
    }
    matrices_[0] = matrices_[1];

    if (vertexCount_ > 0) {
        drawVertices_ = AllocArray<SxVertex>(vertexCount_);
        baseVertices_ = AllocArray<SxVertex>(vertexCount_);
        if (!drawVertices_ || !baseVertices_) return false;
    }
    for (uint32_t i = 0; i < vertexCount_; ++i) {
        SxVertex& v = baseVertices_[i];
        const Vec3 p = LoadVec3(record.positions + 12u * i);
        v.x = p.x, v.y = p.y, v.z = p.z;
        const Vec3 n = record.normals ? LoadVec3(record.normals + 12u * i) : Vec3();
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
        if (record.colors) {
            const uint8_t* c = record.colors + 16u * i;
            v.color = PackSxColor(platform::LoadF32(c), platform::LoadF32(c + 4), platform::LoadF32(c + 8),
                                  platform::LoadF32(c + 12));
        } else {
            v.color = kDefaultColor;
        }
        v.u = record.texCoords ? platform::LoadF32(record.texCoords + 8u * i) : 0.0f;
        v.v = record.texCoords ? platform::LoadF32(record.texCoords + 8u * i + 4) : 0.0f;
        drawVertices_[i] = v;
        TransformPosition(v, matrices_[0], &drawVertices_[i]);
    }
    SortTriangles();
    return true;
}

void SxMeshPart::SortTriangles() {
    animatedBy_ = AnimatedBy();  // the draw vertices leave file order
    bufferCurrent_ = false;
    maxZ_ = -10000.0f;
    if (triangleCount_ == 0) return;
    std::vector<float> keys(triangleCount_);
    for (uint32_t t = 0; t < triangleCount_; ++t) {
        const SxVertex* v = drawVertices_ + 3u * t;
        keys[t] = std::max(v[0].z, std::max(v[1].z, v[2].z));
        maxZ_ = std::max(maxZ_, keys[t]);
    }
    std::vector<uint32_t> order(triangleCount_);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] > keys[b]; });
    // The sort runs once, at load: its copy lives only as long as the sort.
    const std::vector<SxVertex> unsorted(drawVertices_, drawVertices_ + vertexCount_);
    for (uint32_t t = 0; t < triangleCount_; ++t)
        std::memcpy(drawVertices_ + 3u * t, unsorted.data() + 3u * order[t], 3 * sizeof(SxVertex));
}

const Matrix& SxMeshPart::FrameMatrix(int32_t frame) const {
    const int32_t last = static_cast<int32_t>(matrixCount_) - 1;
    return matrices_[frame < 0 ? 0 : (frame > last ? last : frame)];
}

void SxMeshPart::LoadTexture(const std::string& directory) {
    if (!textureName_.empty() && !texture_) texture_ = LoadMeshTexture(directory, textureName_);
}

void SxMeshPart::SetVertexBuffer(platform::VertexBuffer* buffer, uint32_t first, uint32_t reversedFirst) {
    buffer_ = buffer;
    firstVertex_ = first;
    reversedFirst_ = buffer ? reversedFirst : kNoReverse;
    bufferCurrent_ = buffer != nullptr;
    GraphicsHeap().Free(runs_);
    runs_ = nullptr;
    runCount_ = 0;
    const uint32_t count = (triangleCount_ + kRunTriangles - 1) / kRunTriangles;
    // A part of one run draws whole; without room for the bounds, every part does.
    if (!buffer || count < 2 || !(runs_ = AllocArray<RunBounds>(count))) return;
    runCount_ = count;
    for (uint32_t r = 0; r < count; ++r) {
        const uint32_t end = 3u * std::min(triangleCount_, (r + 1) * kRunTriangles);
        Vec3 low = {drawVertices_[3u * r * kRunTriangles].x, drawVertices_[3u * r * kRunTriangles].y,
                    drawVertices_[3u * r * kRunTriangles].z};
        Vec3 high = low;
        for (uint32_t v = 3u * r * kRunTriangles; v < end; ++v) {
            const SxVertex& p = drawVertices_[v];
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        runs_[r] = {low, high};
    }
}

namespace {

// Whether all of the box lies beyond one side of the clip volume's -w <= x, y <= w under the row-vector
// transform m. Each side is a linear function of the position whose largest value over the box is taken at
// its centre plus the extents weighted by the function's coefficients.
bool OutsideView(const Matrix& m, const Vec3& low, const Vec3& high) {
    const float c[3] = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    const float e[3] = {(high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f};
    // The sides w + x, w - x, w + y, w - y: all of the box beyond one when the function stays below 0.
    for (int axis = 0; axis < 2; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            float value = m.m[3][3] + sign * m.m[3][axis];
            float reach = 0.0f;
            for (int j = 0; j < 3; ++j) {
                const float k = m.m[j][3] + sign * m.m[j][axis];
                value += k * c[j];
                reach += std::fabs(k) * e[j];
            }
            // Beyond by a margin, so that rounding apart from the driver's never takes a pixel away.
            if (value + reach < -1.0e-4f * (std::fabs(value) + reach)) return true;
        }
    }
    return false;
}

// Whether the picture a draw leaves is the same in any order of its triangles: each pixel keeps the nearest of
// the fragments drawn on it (depth tested, less or less-or-equal, and written) and none is blended with what lies
// below it.
bool OrderFree(const platform::RenderDevice& d) {
    using platform::RS::AlphaBlendEnable, platform::RS::ZEnable;
    return d.GetRenderState(ZEnable) && d.DepthKeepsNearest() && !d.GetRenderState(AlphaBlendEnable);
}

// Whether the depth in view grows with z under the row-vector transform m (clip w for a perspective view, clip z
// for a parallel one): then the depth order, largest z first, draws the farthest triangles first.
bool FarthestFirst(const Matrix& m) { return m.m[2][3] != 0.0f ? m.m[2][3] > 0.0f : m.m[2][2] > 0.0f; }

}  // namespace

void SxMeshPart::Draw(int32_t frame, bool animating, float alphaFactor, const Vec2& uvOffset,
                      SharedTextureRef texture, const Matrix* clip) {
    if (animating) Animate(frame, alphaFactor, uvOffset.x, uvOffset.y);
    TextureManager::Instance().SetTexEntry(texture ? texture : texture_);
    platform::RenderDevice* d = RenderManager::Instance().GetDevice();
    if (!d || triangleCount_ == 0) return;
    d->SetFVF(platform::kFvfXyzNormalDiffuseTex1);
    if (bufferCurrent_) {
        d->SetStreamSource(buffer_, sizeof(SxVertex));
        const bool reverse = clip && reversedFirst_ != kNoReverse && FarthestFirst(*clip) && OrderFree(*d);
        if (!clip || runCount_ == 0) {
            d->DrawPrimitive(platform::PrimitiveType::TriangleList, reverse ? reversedFirst_ : firstVertex_,
                             triangleCount_);
            return;
        }
        // The runs in view, neighbours joined into one range; the lists stay for the thread's next draw. In the
        // reverse order the last run comes first, at the start of the reversed triangles.
        thread_local std::vector<uint32_t> starts, counts;
        starts.clear();
        counts.clear();
        for (uint32_t k = 0; k < runCount_; ++k) {
            const uint32_t r = reverse ? runCount_ - 1 - k : k;
            if (OutsideView(*clip, runs_[r].low, runs_[r].high)) continue;
            const uint32_t first = r * kRunTriangles;
            const uint32_t triangles = std::min(kRunTriangles, triangleCount_ - first);
            const uint32_t start = reverse ? reversedFirst_ + 3u * (triangleCount_ - first - triangles)
                                           : firstVertex_ + 3u * first;
            if (!counts.empty() && starts.back() + 3u * counts.back() == start) {
                counts.back() += triangles;
            } else {
                starts.push_back(start);
                counts.push_back(triangles);
            }
        }
        if (counts.size() == 1)
            d->DrawPrimitive(platform::PrimitiveType::TriangleList, starts[0], counts[0]);
        else if (!counts.empty())
            d->DrawPrimitiveRanges(platform::PrimitiveType::TriangleList, starts.data(), counts.data(),
                                   static_cast<uint32_t>(counts.size()));
        return;
    }
    d->DrawPrimitiveUP(platform::PrimitiveType::TriangleList, triangleCount_, drawVertices_, sizeof(SxVertex));
}

void SxMeshPart::Animate(int32_t frame, float alphaFactor, float uOffset, float vOffset) {
    const Matrix& m = FrameMatrix(frame);
    // A part drawn again with the same matrix and values (a shadow caster drawn again as a receiver or through
    // the bloom pass, a mesh shared by models in step) holds these vertices already.
    const AnimatedBy by{&m, alphaFactor, uOffset, vOffset};
    if (by == animatedBy_) return;
    bufferCurrent_ = false;
    for (uint32_t i = 0; i < vertexCount_; ++i) {
        const SxVertex& base = baseVertices_[i];
        SxVertex& out = drawVertices_[i];
        TransformPosition(base, m, &out);
        const float alpha = alphaFactor * (static_cast<float>(base.color >> 24) / 255.0f) * 255.0f;
        const uint32_t a = !(alpha > 0.0f) ? 0u : (alpha >= 255.0f ? 255u : static_cast<uint32_t>(alpha));
        out.color = (base.color & 0x00FFFFFFu) | a << 24;
        out.u = base.u + uOffset;
        out.v = base.v + vOffset;
    }
    animatedBy_ = by;
}

std::string SxMesh::Directory(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SxMesh::FirstTexturePath(const std::string& directory, const std::string& name) { return directory + name; }

std::string SxMesh::CommonTexturePath(const std::string& directory, const std::string& name) {
    // The parent is the directory cut after its second-to-last "/".
    const size_t last = directory.rfind('/');
    const size_t parent = (last == std::string::npos || last == 0) ? std::string::npos : directory.rfind('/', last - 1);
    if (parent == std::string::npos) return "common/" + name;
    return directory.substr(0, parent + 1) + "common/" + name;
}

SxMesh::SxMesh(const char* meshPath, const char* companionPath) {
    const SxCompanion defaults = DefaultSxCompanion();
    std::memcpy(companion_, defaults.words, sizeof(companion_));
    if (!meshPath || !Load(meshPath)) {
        Clear();
        return;
    }
    LoadCompanion(companionPath ? std::string(companionPath) : std::string(meshPath) + "a");
}

SxMesh::~SxMesh() { Clear(); }

void SxMesh::MakeVertexBuffer() {
    platform::RenderDevice* d = RenderManager::Instance().GetDevice();
    if (!d) return;
    // The parts' triangles one after another, each vertex kept once (the same bytes) and named by index, so
    // that the driver transforms a vertex shared by neighbouring triangles once rather than for each of them.
    std::vector<SxVertex> vertices;
    std::vector<uint32_t> indices;
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> seen;
    size_t stream = 0;
    for (int32_t i = 0; i < partCount_; ++i) stream += 3u * static_cast<size_t>(parts_[i].triangleCount());
    indices.reserve(2 * stream);
    for (int32_t i = 0; i < partCount_; ++i) {
        const SxMeshPart& p = parts_[i];
        for (uint32_t v = 0; v < 3u * p.triangleCount(); ++v) {
            VertexKey key;
            std::memcpy(key.words.data(), &p.drawVertices()[v], sizeof(SxVertex));
            const auto found = seen.emplace(key, static_cast<uint32_t>(vertices.size()));
            if (found.second) vertices.push_back(p.drawVertices()[v]);
            indices.push_back(found.first->second);
        }
    }
    if (vertices.empty()) return;
    // After them, each part's triangles again in reverse order (each triangle's corners in theirs), for the draws
    // that put the nearest first; not for a part with one triangle, nor where two triangles lie on the same
    // corners (the two faces of a two-sided surface), whose order shows where they meet the depth test tied.
    std::vector<uint32_t> reversedFirst(static_cast<size_t>(partCount_), SxMeshPart::kNoReverse);
    size_t start = 0;
    for (int32_t i = 0; i < partCount_; ++i) {
        const SxMeshPart& p = parts_[i];
        const size_t corners = 3u * static_cast<size_t>(p.triangleCount());
        if (p.triangleCount() >= 2 && !HasTwoTrianglesOnTheSameCorners(p)) {
            reversedFirst[static_cast<size_t>(i)] = static_cast<uint32_t>(indices.size());
            for (size_t t = p.triangleCount(); t-- > 0;)
                for (size_t k = 0; k < 3; ++k) indices.push_back(indices[start + 3 * t + k]);
        }
        start += corners;
    }
    {
        // A scene loads while the loading screen's worker draws.
        LoadingScreen::LockGuard lock(d);
        vertexBuffer_ = d->CreateIndexedVertexBuffer(vertices.data(), vertices.size() * sizeof(SxVertex),
                                                     indices.data(), indices.size());
    }
    if (!vertexBuffer_) {
        // The parts draw from their vertices in memory, as without a buffer.
        SystemLog::Instance().Printf("SxMesh::MakeVertexBuffer Error::no buffer for %zu vertices", vertices.size());
        return;
    }
    uint32_t first = 0;
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].SetVertexBuffer(vertexBuffer_.get(), first, reversedFirst[static_cast<size_t>(i)]);
        first += 3u * parts_[i].triangleCount();
    }
}

SharedTextureRef SxMesh::companionEntry(int32_t k) const {
    if (k <= 0 || k >= static_cast<int32_t>(companionEntries_.size())) return SharedTextureRef{};
    return companionEntries_[static_cast<size_t>(k)];
}

void SxMesh::MarkSceneOwned() {
    ownsTextures_ = false;
    for (int32_t i = 0; i < partCount_; ++i) {
        parts_[i].MarkSceneOwned();
        TextureManager::Instance().MarkSceneOwned(parts_[i].texture());
    }
    for (SharedTextureRef entry : companionEntries_) TextureManager::Instance().MarkSceneOwned(entry);
}

void SxMesh::Clear() {
    if (vertexBuffer_) {
        LoadingScreen::LockGuard lock;
        vertexBuffer_.reset();
    }
    for (SharedTextureRef& entry : companionEntries_) ReleaseMeshTexture(&entry, ownsTextures_);
    companionEntries_.clear();
    GraphicsHeap().Free(drawList_);
    drawList_ = nullptr;
    delete[] parts_;
    parts_ = nullptr;
    partCount_ = 0;
    GraphicsHeap().Free(frames_);
    frames_ = nullptr;
    companionTextures_.clear();
}

bool SxMesh::Load(const char* meshPath) {
    directory_ = Directory(meshPath);
    int32_t size = 0;
    const uint8_t* data = ArchiveManager::Instance().GetFile(meshPath, &size);
    if (!data) {
        SystemLog::Instance().Printf("SxMesh::SxMesh Error::%s not found", meshPath);
        return false;
    }
    std::vector<SxPartView> records;
    std::string why;
    if (!ParseSx(data, static_cast<size_t>(size < 0 ? 0 : size), &records, &why)) {
        SystemLog::Instance().Printf("SxMesh::SxMesh Error::%s: %s", meshPath, why.c_str());
        return false;
    }
    const int32_t count = static_cast<int32_t>(records.size());
    parts_ = new SxMeshPart[records.size()];
    drawList_ = static_cast<SxMeshPart**>(GraphicsHeap().Alloc(records.size() * sizeof(SxMeshPart*)));
    if (!parts_ || !drawList_) {
        SystemLog::Instance().Printf("SxMesh::SxMesh Error::%s: no room for %d parts", meshPath, count);
        return false;
    }
    partCount_ = count;
    for (int32_t i = 0; i < count; ++i) {
        if (!parts_[i].Load(records[i])) {
            SystemLog::Instance().Printf("SxMesh::SxMesh Error::%s: no room for part %d", meshPath, i);
            return false;
        }
        parts_[i].LoadTexture(directory_);
        drawList_[i] = &parts_[i];
    }
    std::stable_sort(drawList_, drawList_ + count,
                     [](const SxMeshPart* a, const SxMeshPart* b) { return a->maxZ() > b->maxZ(); });
    frameCount_ = parts_[0].matrixCount() - 1;
    MakeVertexBuffer();
    return true;
}

void SxMesh::LoadCompanion(const std::string& path) {
    int32_t size = 0;
    const uint8_t* data = ArchiveManager::Instance().GetFile(path, &size);
    if (!data) return;
    SxCompanion companion;
    std::string why;
    if (!ParseSxCompanion(data, static_cast<size_t>(size < 0 ? 0 : size), frameCount_, &companion, &why)) {
        SystemLog::Instance().Printf("SxMesh::LoadCompanion Error::%s: %s", path.c_str(), why.c_str());
        return;
    }
    frames_ = static_cast<SxFrameRecord*>(GraphicsHeap().Alloc(companion.frames.size() * sizeof(SxFrameRecord)));
    if (!frames_) {
        SystemLog::Instance().Printf("SxMesh::LoadCompanion Error::%s: no room for the frame records", path.c_str());
        return;
    }
    std::memcpy(companion_, companion.words, sizeof(companion_));
    loop_ = companion_[10] == 1;
    companionTextures_ = std::move(companion.textures);
    companionEntries_.assign(companionTextures_.size() + 1, SharedTextureRef{});
    for (size_t k = 0; k < companionTextures_.size(); ++k)
        companionEntries_[k + 1] = LoadMeshTexture(directory_, companionTextures_[k]);
    const uint32_t textureCount = static_cast<uint32_t>(companionTextures_.size());
    for (size_t f = 0; f < companion.frames.size(); ++f) {
        frames_[f] = companion.frames[f];
        // A frame naming a texture the companion does not have draws with the part's own.
        if (frames_[f].textureNumber > textureCount) {
            SystemLog::Instance().Printf("SxMesh::LoadCompanion Error::%s: frame %u names texture %u of %u",
                                         path.c_str(), static_cast<unsigned>(f), frames_[f].textureNumber,
                                         textureCount);
            frames_[f].textureNumber = 0;
        }
    }
}

}  // namespace kovolib
