#pragma once
// A mesh loaded from an .sx file and its companion, kept ready for drawing: per part the base vertices in
// file order, the draw vertices (transformed by frame matrix 0 and depth-sorted), the frame matrices, and
// the texture names to look up; per mesh the parts in draw order and the companion's settings and frame
// records. Vertices use the 36-byte layout the renderer uploads as it stands. Textures are shared entries of
// the texture manager, looked up beside the mesh and then in the shared "common" folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/render/SharedTextureRef.h"

namespace platform {
class VertexBuffer;
}

namespace kovolib {

// Position, normal, ARGB colour (as a 32-bit word), texture coordinates: 36 bytes.
struct SxVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(SxVertex) == 36, "the renderer uploads mesh vertices as they are");

// trunc(c x 255) for each channel, clamped to 0..255, packed as alpha, red, green, blue.
uint32_t PackSxColor(float r, float g, float b, float a);

class SxMeshPart : public GraphicsHeapAllocated {
public:
    static constexpr uint32_t kDefaultColor = 0xFF808080u;

    SxMeshPart() = default;
    ~SxMeshPart();
    SxMeshPart(const SxMeshPart&) = delete;
    SxMeshPart& operator=(const SxMeshPart&) = delete;

    // Builds the part from its record: the matrices (each file matrix mirrored in z, matrix 0 = matrix 1),
    // the base and draw vertices, then the depth sort. False when the graphics heap has no room.
    bool Load(const SxPartView& record);
    // Orders the triangles of the draw vertices by their largest z, largest first; equal keys keep file
    // order. Sets maxZ to the largest key (at least -10000).
    void SortTriangles();
    // The vertex work of an animated draw: rebuilds the draw vertices in file order from the base vertices
    // with the frame's matrix, the alpha factor applied to each vertex's alpha and the UV offset added. The
    // depth order of SortTriangles holds only until the first call. A call with the matrix and values of the
    // last one finds the vertices built already.
    void Animate(int32_t frame, float alphaFactor, float uOffset, float vOffset);
    // The matrix of a frame; frames outside the part's matrices use the nearest one.
    const Matrix& FrameMatrix(int32_t frame) const;
    // Looks the part's texture up (directory + name quietly, then the common folder with a report).
    void LoadTexture(const std::string& directory);
    // Draws the part: when animating, the vertices of the frame first (Animate); then texture stage 0 :=
    // texture, or the part's own when that is empty; then one triangle list from the draw vertices (from the
    // mesh's vertex buffer while they are still the ones it holds). Given the transform the draw's vertices go
    // to clip space with, a draw from the buffer leaves out each run of triangles whose bounds lie wholly beyond
    // one side of the view, which could not have put a pixel on the target, and draws the others in their order;
    // or, where the order cannot change the picture (depth tested and written, nothing blended) and the buffer
    // holds the triangles in reverse too, in the reverse order when that puts the nearer ones first, so that the
    // driver's depth test spares the work of the pixels nearer triangles cover.
    void Draw(int32_t frame, bool animating, float alphaFactor, const Vec2& uvOffset, SharedTextureRef texture,
              const Matrix* clip = nullptr);
    // The draw vertices as they are now are held in the buffer from vertex first on (null: none), and in reverse
    // triangle order from vertex reversedFirst on (kNoReverse: not held so); the bounds of their runs are taken
    // for the draws that leave runs out.
    static constexpr uint32_t kNoReverse = UINT32_MAX;
    void SetVertexBuffer(platform::VertexBuffer* buffer, uint32_t first, uint32_t reversedFirst = kNoReverse);
    // Triangles in a run: the draw order's consecutive triangles that are drawn or left out together.
    static constexpr uint32_t kRunTriangles = 16;
    uint32_t runCount() const { return runCount_; }
    // The next draw reads the buffer, not the draw vertices in memory.
    bool drawsFromBuffer() const { return bufferCurrent_; }
    // The texture's reference stays until ReleaseAll (see SxMesh::MarkSceneOwned).
    void MarkSceneOwned() { ownsTexture_ = false; }

    uint32_t flags() const { return flags_; }
    uint32_t vertexCount() const { return vertexCount_; }
    uint32_t triangleCount() const { return triangleCount_; }
    const SxVertex* drawVertices() const { return drawVertices_; }
    const SxVertex* baseVertices() const { return baseVertices_; }
    uint32_t matrixCount() const { return matrixCount_; }
    const Matrix* matrices() const { return matrices_; }
    float maxZ() const { return maxZ_; }
    bool hasTexture() const { return !textureName_.empty(); }
    const std::string& textureName() const { return textureName_; }
    const uint32_t* material() const { return material_; }
    SharedTextureRef texture() const { return texture_; }
    bool ownsTexture() const { return ownsTexture_; }

private:
    uint32_t flags_ = 0;
    uint32_t vertexCount_ = 0;
    uint32_t triangleCount_ = 0;
    SxVertex* drawVertices_ = nullptr;
    SxVertex* baseVertices_ = nullptr;
    std::string textureName_;
    uint32_t material_[kSxMaterialWords] = {};
    uint32_t matrixCount_ = 0;  // N + 1
    Matrix* matrices_ = nullptr;
    float maxZ_ = -10000.0f;
    // What the draw vertices were last animated with; no matrix until the first animated draw.
    struct AnimatedBy {
        const Matrix* matrix = nullptr;
        float alphaFactor = 0.0f, uOffset = 0.0f, vOffset = 0.0f;
        bool operator==(const AnimatedBy&) const = default;
    } animatedBy_;
    SharedTextureRef texture_;
    bool ownsTexture_ = true;
    // The mesh's vertex buffer and where the part's draw vertices start in it; current while the draw vertices
    // are those it was filled with (an animated draw rewrites them).
    platform::VertexBuffer* buffer_ = nullptr;
    uint32_t firstVertex_ = 0;
    uint32_t reversedFirst_ = kNoReverse;
    bool bufferCurrent_ = false;
    // The bounds of each run of the buffer's triangles (none: the part draws whole).
    struct RunBounds {
        Vec3 low, high;
    };
    RunBounds* runs_ = nullptr;
    uint32_t runCount_ = 0;
};

class SxMesh : public GraphicsHeapAllocated {
public:
    // Loads the mesh from the archives, and its companion from companionPath or, when that is null, from
    // meshPath + "a". A missing or damaged mesh leaves an empty mesh (IsLoaded false) and a log line naming
    // it; a missing companion leaves the default settings, a damaged one the same with a log line.
    SxMesh(const char* meshPath, const char* companionPath = nullptr);
    ~SxMesh();
    SxMesh(const SxMesh&) = delete;
    SxMesh& operator=(const SxMesh&) = delete;

    bool IsLoaded() const { return partCount_ > 0; }
    // The parts' draw vertices, held by the driver since the load (null without a device or a loaded mesh).
    platform::VertexBuffer* vertexBuffer() const { return vertexBuffer_.get(); }
    int32_t partCount() const { return partCount_; }
    SxMeshPart& part(int32_t i) { return parts_[i]; }
    const SxMeshPart& part(int32_t i) const { return parts_[i]; }
    // The parts by largest z, largest first; equal values keep file order.
    SxMeshPart* const* drawList() const { return drawList_; }

    bool animating() const { return animating_; }
    bool loop() const { return loop_; }
    uint32_t frameCount() const { return frameCount_; }
    const uint32_t* companionWords() const { return companion_; }
    int32_t textureCount() const { return static_cast<int32_t>(companionTextures_.size()); }
    // Companion texture k (1..T).
    const std::string& companionTexture(int32_t k) const { return companionTextures_[k - 1]; }
    // Frame records 0..N, or null without a companion.
    const SxFrameRecord* frames() const { return frames_; }
    // The folder of the mesh file, up to and including its last "/".
    const std::string& directory() const { return directory_; }
    // The shared entry of companion texture k (1..T); empty for 0, a number out of range or a texture that
    // failed to load.
    SharedTextureRef companionEntry(int32_t k) const;
    // The mesh's textures are the scene's: destroying the mesh drops its references without freeing them,
    // and the texture manager's ReleaseAll frees them at the scene's end.
    void MarkSceneOwned();
    bool ownsTextures() const { return ownsTextures_; }

    // The folder part of a path, up to and including its last "/" (empty without one).
    static std::string Directory(const std::string& path);
    // Where a texture of a mesh in directory is looked for: directory + name first, then the parent of the
    // directory + "common/" + name (just "common/" + name when the directory has no parent).
    static std::string FirstTexturePath(const std::string& directory, const std::string& name);
    static std::string CommonTexturePath(const std::string& directory, const std::string& name);

private:
    bool Load(const char* meshPath);
    void LoadCompanion(const std::string& path);
    // Hands the parts' draw vertices, in their depth order, to the driver in one vertex buffer.
    void MakeVertexBuffer();
    void Clear();

    std::string directory_;
    int32_t partCount_ = 0;
    SxMeshPart* parts_ = nullptr;
    SxMeshPart** drawList_ = nullptr;
    bool animating_ = false;
    bool loop_ = false;
    uint32_t frameCount_ = 0;
    uint32_t companion_[kSxCompanionWords] = {};
    std::vector<std::string> companionTextures_;
    // Entry 0 always empty, then one per companion texture.
    std::vector<SharedTextureRef> companionEntries_;
    bool ownsTextures_ = true;
    SxFrameRecord* frames_ = nullptr;
    std::unique_ptr<platform::VertexBuffer> vertexBuffer_;
};

}  // namespace kovolib
