#pragma once
// The graphics device: a small fixed-function style device on OpenGL 3.3 core. The game draws through it the
// way it always has: set render states, set textures, set the world transform, draw these vertices.
//
// Conventions kept from the game's own: matrices are row-vector, left-handed 4x4 float arrays (16 floats, row
// by row, translation in the fourth row), clip z runs from 0 to 1, screen and texture rows run top-down
// (texture v = 0 is the top row, pixel row 0 of every target is the top one), 32-bit colours are ARGB words
// (0xAARRGGBB). The device converts to OpenGL in its shaders; no caller sees a GL name or enum.
//
// Everything is drawn into render targets: the back buffer is itself a render-target texture of the size given
// at creation, shown in the window (scaled to fit, centred) by Present. So the back buffer can be read back,
// sampled and copied like any target, and a window of any size shows the same picture.
//
// Threads: every call works on the calling thread's current context. The main context is current on the
// thread that created the device. A worker thread may draw through a WorkerContext (see below). Objects
// (textures, depth surfaces, programs) are shared between the contexts; render states are per context.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Window;
class RenderDevice;
struct ContextState;

// ---- Vertex formats -------------------------------------------------------------------------------------------
// Bits of a vertex format. A vertex holds, in this order: a position (XYZ: 3 floats in model space; XYZRHW:
// x, y in target pixels from the top-left corner, z in 0..1, and 1/w, already transformed), a normal (3
// floats), a diffuse colour (ARGB word; white when absent), one texture coordinate pair (2 floats).
// Pixel (i, j) covers i..i+1 and j..j+1: a rectangle from (0, 0) to (w, h) fills a w x h target exactly and
// maps texel centres onto pixel centres, without a half-pixel shift.
constexpr uint32_t kFvfXyz = 0x002;
constexpr uint32_t kFvfXyzRhw = 0x004;
constexpr uint32_t kFvfNormal = 0x010;
constexpr uint32_t kFvfDiffuse = 0x040;
constexpr uint32_t kFvfTex1 = 0x100;
// The layouts the game uses: 322 textured coloured quads and sprites (24 bytes), 324 screen rectangles
// (28 bytes), 338 meshes with normals (36 bytes), and the plain textured and lit ones.
constexpr uint32_t kFvfXyzDiffuseTex1 = kFvfXyz | kFvfDiffuse | kFvfTex1;
constexpr uint32_t kFvfXyzRhwDiffuseTex1 = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;
constexpr uint32_t kFvfXyzNormalDiffuseTex1 = kFvfXyz | kFvfNormal | kFvfDiffuse | kFvfTex1;
constexpr uint32_t kFvfXyzTex1 = kFvfXyz | kFvfTex1;
constexpr uint32_t kFvfXyzNormalTex1 = kFvfXyz | kFvfNormal | kFvfTex1;
// Bytes per vertex of a format; 0 when the format has no position or both kinds of position, or unknown bits.
uint32_t VertexSize(uint32_t fvf);

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// ---- States ---------------------------------------------------------------------------------------------------
namespace RS {
enum Type : uint32_t {
    ZEnable,            // bool, depth test (and depth writes, which need it)
    ZWriteEnable,       // bool
    ZFunc,              // Cmp
    AlphaTestEnable,    // bool; the test runs in the fragment shader
    AlphaRef,           // 0..255
    AlphaFunc,          // Cmp: the pixel passes when (alpha x 255, rounded) func AlphaRef
    AlphaBlendEnable,   // bool
    SrcBlend,           // Blend
    DestBlend,          // Blend
    BlendOp,            // BlendOp
    SeparateAlphaBlendEnable,  // bool: the alpha channel uses the three states below
    SrcBlendAlpha,
    DestBlendAlpha,
    BlendOpAlpha,
    CullMode,           // Cull
    FillMode,           // Fill
    ShadeMode,          // kept only
    Lighting,           // kept only: the game lights in its own shaders
    Ambient,            // kept only
    TextureFactor,      // ARGB, the TA::TFactor argument
    MultisampleAntialias,  // kept only: the device has no multisampling
    ColorWriteEnable,   // bits 1 red, 2 green, 4 blue, 8 alpha
    Count
};
}  // namespace RS

namespace Blend {
enum : uint32_t {
    Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha, DestColor,
    InvDestColor, SrcAlphaSat
};
}
namespace BlendOp {
enum : uint32_t { Add = 1, Subtract, RevSubtract, Min, Max };
}
namespace Cmp {
enum : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
}
// Which triangles are dropped: None; CW those that run clockwise on the screen; CCW counter-clockwise ones.
namespace Cull {
enum : uint32_t { None = 1, CW, CCW };
}
namespace Fill {
enum : uint32_t { Point = 1, Wireframe, Solid };
}

// Texture-stage states: how the built-in pipeline combines stage 0's texture with the vertex colour. Only
// stage 0 combines; higher stages only hold textures for programs.
namespace TSS {
enum Type : uint32_t { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };
}
namespace TOP {
enum : uint32_t {
    Disable = 1,  // stage 0 disabled: the vertex colour alone
    SelectArg1,
    SelectArg2,
    Modulate,     // arg1 x arg2
    Modulate2x,
    Modulate4x,
    Add,          // arg1 + arg2, saturated
    AddSigned,    // arg1 + arg2 - 0.5, saturated
    AddSigned2x,
    Subtract,     // arg1 - arg2, saturated
};
}
namespace TA {
enum : uint32_t { Diffuse = 0, Current = 1, Texture = 2, TFactor = 3 };
}

// Sampler states, per texture stage.
namespace SS {
enum Type : uint32_t { AddressU, AddressV, MagFilter, MinFilter, MipFilter, BorderColor, Count };
}
namespace TAddress {
enum : uint32_t { Wrap = 1, Mirror, Clamp, Border };
}
namespace TFilter {
enum : uint32_t { None = 0, Point, Linear };
}

constexpr int kMaxTextureStages = 8;
constexpr int kMaxRenderTargets = 4;

// Clear flags.
constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearZBuffer = 2;
constexpr uint32_t kClearStencil = 4;  // there is no stencil buffer; accepted and ignored

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // pixels of the render target, from its top-left corner
    float minZ = 0.0f, maxZ = 1.0f;
};

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// ---- Resources ------------------------------------------------------------------------------------------------
enum class TextureFormat {
    A8R8G8B8,  // 32-bit ARGB words
    X8R8G8B8,  // 32-bit words whose alpha is ignored (samples and reads as 255)
    A8,        // one alpha byte per pixel; samples as (0, 0, 0, a)
    R32F,      // one float per pixel; samples as (r, 1, 1, 1)
};
uint32_t BytesPerPixel(TextureFormat format);

// A 2D texture of one level. Destroy it (drop the unique_ptr) while the device still exists.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool isRenderTarget() const { return renderTarget_; }

    // Copies a rectangle of pixels in: rows top-down, pitch bytes apart, in the texture's format. False (and
    // nothing copied) when the rectangle leaves the texture. Needs a current context on the calling thread.
    bool Update(int x, int y, int width, int height, const void* pixels, int pitch);

private:
    friend class RenderDevice;
    Texture() = default;
    RenderDevice* device_ = nullptr;
    uint32_t name_ = 0;
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::A8R8G8B8;
    bool renderTarget_ = false;
};

// A 16-bit depth buffer for render targets.
class DepthSurface {
public:
    ~DepthSurface();
    DepthSurface(const DepthSurface&) = delete;
    DepthSurface& operator=(const DepthSurface&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    friend class RenderDevice;
    DepthSurface() = default;
    RenderDevice* device_ = nullptr;
    uint32_t name_ = 0;
    int width_ = 0, height_ = 0;
};

// Vertices handed to the driver once, for draws that use them again and again (static meshes). Destroy it (drop
// the unique_ptr) while the device still exists.
class VertexBuffer {
public:
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    size_t size() const { return size_; }
    // Of an indexed buffer, the indices (the length of the vertex stream its draws see); 0 for a plain one.
    size_t indexCount() const { return indexCount_; }

private:
    friend class RenderDevice;
    VertexBuffer() = default;
    RenderDevice* device_ = nullptr;
    uint32_t name_ = 0;
    size_t size_ = 0;
    uint32_t indexName_ = 0;
    size_t indexCount_ = 0;
    uint32_t maxIndex_ = 0;
};

// A GLSL program for effect code. CreateProgram puts a prelude before each stage's source (the version line and
// the helpers below), so the sources start with their own declarations:
//   vertex stage:   inputs at the fixed locations LV_POSITION (vec3 or, for XYZRHW, vec4), LV_NORMAL,
//                   LV_DIFFUSE (vec4 colour), LV_TEXCOORD0 (vec2), e.g. `layout(location = LV_POSITION) in vec3 p;`
//                   and `gl_Position = lvClip(clipPosition);` where clipPosition is in the game's clip space
//                   (row vectors: `vec4(p, 1.0) * WorldViewProj`, z from 0 to w); for XYZRHW vertices
//                   `gl_Position = lvPretransformed(p);` places them in target pixels as the built-in pipeline does;
//   fragment stage: outputs `layout(location = 0) out vec4 ...` (and 1..3 for extra render targets), and
//                   `colour = lvAlphaTest(colour);` applies the device's alpha-test states. A program that may
//                   draw while a second target is bound writes output 1 as well (what an output leaves unwritten
//                   is undefined there); the built-in pipeline writes (0, 0, 0, alpha) to it.
// Matrices set with SetMatrix are uploaded so that `v * M` in GLSL is the game's row-vector product.
class Program {
public:
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Uniform setters by name. A name the program does not use is ignored and answers false. The values belong
    // to the program (shared by every context).
    bool SetMatrix(const char* name, const float* m16);
    bool SetMatrixArray(const char* name, const float* m16s, int count);
    bool SetFloat(const char* name, float v);
    bool SetInt(const char* name, int v);
    // components 1..4; count vectors of that size.
    bool SetVector(const char* name, const float* v, int components);
    bool SetVectorArray(const char* name, const float* v, int components, int count);
    // Samples the texture of a stage (SetTexture, SetSamplerState) through a sampler uniform.
    bool SetSampler(const char* name, int stage);
    bool HasUniform(const char* name) const;

private:
    friend class RenderDevice;
    Program() = default;
    // A uniform looked up once by name, with the bytes last uploaded to it.
    struct Uniform {
        std::string name;
        int location = -1;
        std::vector<unsigned char> value;
    };
    Uniform* Find(const char* name) const;
    int Location(const char* name) const;
    int Prepare(const char* name, const void* values, size_t bytes, bool* ok);
    bool Use();
    RenderDevice* device_ = nullptr;
    uint32_t name_ = 0;
    int alphaFuncLocation_ = -1;
    int alphaRefLocation_ = -1;
    int viewportLocation_ = -1;
    mutable std::vector<Uniform> uniforms_;
    // The alpha-test and viewport uniforms as last uploaded. Uniform values belong to the program (every context
    // shares them), so a draw uploads only those that differ.
    struct DeviceUniforms {
        int alphaFunc = 0;
        float alphaRef = 0.0f;
        float viewport[4] = {};
    } uploaded_;
    bool uploadedAny_ = false;
};

// ---- The device -----------------------------------------------------------------------------------------------
// Where the back buffer goes in a window's drawable of windowWidth x windowHeight when presented: the largest
// picture of its shape that fits, centred, at (x, y) from the drawable's bottom-left corner; and whether the
// picture covers the whole drawable (otherwise the rest is black).
struct PresentPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool coversWindow = false;
};
PresentPlacement PlacePresent(int windowWidth, int windowHeight, int backWidth, int backHeight);

class RenderDevice {
public:
    // How hard the context creation insists on hardware rendering.
    enum class Renderer { Accelerated, Any, Software };

    // Creates the main context on the window (made with Window::Create) and a back buffer of the given size with
    // a 16-bit depth buffer. Null with the reason on failure. The states start at the fixed-function defaults
    // (no blending, depth test on, culling of counter-clockwise triangles, stage 0 texture x diffuse).
    static std::unique_ptr<RenderDevice> Create(Window* window, int backBufferWidth, int backBufferHeight,
                                                Renderer renderer, std::string* error);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int backBufferWidth() const { return backBufferWidth_; }
    int backBufferHeight() const { return backBufferHeight_; }
    std::string rendererName() const { return rendererName_; }

    // -- frame --
    // Clears the current viewport of the current targets (render states do not limit a clear).
    void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);
    // Scene brackets; drawing needs neither, they are kept for the callers that pair them.
    bool BeginScene() { return true; }
    bool EndScene() { return true; }
    // Shows the back buffer in the window (scaled to fit, centred on black) and swaps.
    void Present();

    // -- states --
    void SetRenderState(RS::Type state, uint32_t value);
    uint32_t GetRenderState(RS::Type state) const;
    // Whether depth-tested draws keep, at each pixel, only the nearest fragment: depths written and compared
    // by less or less-or-equal.
    bool DepthKeepsNearest() const;
    void SetTextureStageState(int stage, TSS::Type state, uint32_t value);
    uint32_t GetTextureStageState(int stage, TSS::Type state) const;
    void SetSamplerState(int stage, SS::Type state, uint32_t value);
    uint32_t GetSamplerState(int stage, SS::Type state) const;
    // The renderer's standing set: alpha blending (source alpha, inverse source alpha, add), alpha test
    // greater-or-equal 1, no culling, depth test off with writes on and less-or-equal, stage 0 colour = texture,
    // alpha = texture x diffuse, sampler 0 wrapped and linear.
    void ApplyStandingState();

    // The world, view and projection transforms of the built-in pipeline (row vectors; identity at creation).
    enum class TransformType { World, View, Projection };
    void SetTransform(TransformType type, const float* m16);
    void GetTransform(TransformType type, float* m16) const;

    void SetViewport(const Viewport& viewport);
    Viewport GetViewport() const;

    // -- resources --
    // A texture of one level; renderTarget makes it a render target as well. Null for a size of 0 or beyond the
    // device's limit. Given pixels (rows of width pixels one after another, top row first, in the format's
    // layout), the texture starts with them, in one upload; without, its contents are undefined until updated.
    std::unique_ptr<Texture> CreateTexture(int width, int height, TextureFormat format, bool renderTarget,
                                           const void* pixels = nullptr);
    std::unique_ptr<DepthSurface> CreateDepthSurface(int width, int height);
    // A vertex buffer holding the bytes; null for no bytes or when the driver refuses.
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(const void* bytes, size_t size);
    // A vertex buffer whose draws see the stream vertices[indices[0]], vertices[indices[1]], ...: DrawPrimitive's
    // startVertex and counts are in that stream, so it draws what a plain buffer of the stream written out would,
    // while a vertex shared by neighbouring triangles is transformed once where the driver keeps its result.
    // Null as CreateVertexBuffer, or for no indices.
    std::unique_ptr<VertexBuffer> CreateIndexedVertexBuffer(const void* vertices, size_t size, const uint32_t* indices,
                                                            size_t count);
    // Null (with the compiler's or linker's log) when the program does not build.
    std::unique_ptr<Program> CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                                           std::string* log);

    // Texture of a stage; null leaves the stage empty (the built-in pipeline then reads opaque white).
    void SetTexture(int stage, Texture* texture);
    Texture* GetTexture(int stage) const;

    // -- render targets --
    // The back buffer: an A8R8G8B8 render-target texture owned by the device; target 0 after creation.
    Texture* BackBuffer() const { return backBuffer_.get(); }
    DepthSurface* AutoDepthSurface() const { return autoDepth_.get(); }
    // Binds a render-target texture to target index 0..3 (null unbinds 1..3; index 0 cannot be emptied).
    // Binding target 0 resets the viewport to the whole target. False when the texture is not a render target.
    bool SetRenderTarget(int index, Texture* target);
    Texture* GetRenderTarget(int index) const;
    // The depth buffer used with the targets (null: none). The auto depth surface after creation.
    void SetDepthSurface(DepthSurface* depth);
    DepthSurface* GetDepthSurface() const;

    // Copies a rectangle of one texture onto a rectangle of another (scaled; filter TFilter::Point or Linear).
    // Null rectangles mean the whole texture.
    bool StretchRect(Texture* source, const IntRect* sourceRect, Texture* dest, const IntRect* destRect,
                     uint32_t filter);
    // Reads pixels of an A8R8G8B8 or X8R8G8B8 texture (the back buffer, a target or any such texture) as ARGB
    // words, rows top-down. False when the rectangle leaves the texture.
    bool ReadPixels(Texture* source, int x, int y, int width, int height, uint32_t* argb);

    // -- drawing --
    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const;
    // The program that draws; null selects the built-in pipeline (world x view x projection transform, stage 0
    // colour and alpha operations, vertex colour). Render states, sampler states, textures and targets apply to
    // both; the alpha test applies to programs through lvAlphaTest.
    void SetProgram(Program* program);
    Program* GetProgram() const;
    // Draws primitives from vertices in memory, in the format set by SetFVF, stride bytes apart. False when
    // the format, stride or count is unusable.
    // Draws through the built-in pipeline are gathered: those that follow each other with the same states,
    // textures, targets, format and primitive type go to the driver as one draw call (each keeping its own
    // transform), in their order, when anything of that changes, before any clear, copy, read-back, texture
    // update or present, and at Flush and Finish. The picture is the one the draws made one by one would give.
    bool DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // The vertex buffer later DrawPrimitive calls read, its vertices stride bytes apart (null: none).
    void SetStreamSource(VertexBuffer* buffer, uint32_t stride);
    // Draws primitives from the stream source's vertices, from startVertex on, in the format set by SetFVF.
    // False without a stream source, with an unusable format, stride or count, or when the vertices leave the
    // buffer.
    bool DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    // Draws ranges of the stream source in one call, in their order: range i is primitiveCounts[i] primitives
    // from startVertices[i] on, the picture of a DrawPrimitive for each. False, drawing nothing, without ranges
    // or when any range fails DrawPrimitive's checks.
    bool DrawPrimitiveRanges(PrimitiveType type, const uint32_t* startVertices, const uint32_t* primitiveCounts,
                             uint32_t rangeCount);

    // Test inspection: the draw calls the calling context has sent to the driver, and gathering switched off
    // (every draw then goes to the driver as it is made).
    uint64_t drawCount() const;
    void setBatching(bool on);
    // Test inspection: the bytes of the calling context's streaming vertex and index buffers.
    size_t streamBufferBytes() const;

    // -- a worker thread's context (the loading screen) --
    // A second context sharing the textures, depth surfaces and programs. It has states of its own, set to the
    // standing state, and draws into the same back buffer. Create and destroy it on the main thread; Bind and
    // Unbind it on the worker.
    class WorkerContext {
    public:
        ~WorkerContext();
        // Makes the context current on the calling thread, on the window; the main thread must have lent it
        // (LendWindow) first, since some systems let a window be current in one thread only.
        bool Bind();
        // Flushes the worker's drawing and lets the context go.
        void Unbind();

    private:
        friend class RenderDevice;
        WorkerContext() = default;
        RenderDevice* device_ = nullptr;
        std::unique_ptr<ContextState> state_;
    };
    // Destroy every worker context before the device.
    std::unique_ptr<WorkerContext> CreateWorkerContext(std::string* error);
    // The main thread gives the window up for a worker to present in, keeping its context current on a hidden
    // helper surface so that it can go on creating textures; ReclaimWindow takes the window back once the
    // worker has unbound. Main thread only.
    bool LendWindow();
    void ReclaimWindow();
    bool windowLent() const { return windowLent_; }
    // Makes the main context current again on this thread with the window (after another library changed it).
    bool MakeMainCurrent();

    // Hands the calling context's queued work to the driver, so another context sees the textures it just
    // filled (before releasing the loading lock, for instance).
    void Flush();
    // Waits until the calling context's queued work is done (the benchmarks time uploads with it).
    void Finish();

    // The first OpenGL error recorded since the last call, 0 when none (for tests and diagnostics).
    uint32_t TakeGlError();

    // While set, draws, clears, copies and presents check their arguments and return as if done, but nothing
    // reaches the driver; states, transforms, targets and resources are kept as usual. A test driver sets it
    // for the frames it does not look at: the objects still run their draw code (some advance what they
    // show there), and the software driver is spared the pictures. Any thread may read it.
    void setDiscardingOutput(bool discarding) { discarding_.store(discarding, std::memory_order_relaxed); }
    bool discardingOutput() const { return discarding_.load(std::memory_order_relaxed); }

private:
    friend class Texture;
    friend class DepthSurface;
    friend class Program;
    friend class VertexBuffer;
    RenderDevice() = default;
    ContextState* Current() const;
    // The surface the main context is current on: the window, or the helper surface while the window is lent.
    Window* MainSurface() const;
    bool InitContextState(ContextState& c);
    void DestroyContextState(ContextState& c);
    uint32_t FramebufferFor(ContextState& c, Texture* const* targets, int count, DepthSurface* depth);
    bool BindTargets(ContextState& c);
    void ApplyStates(ContextState& c);
    void ApplyDeviceUniforms(ContextState& c, Program& program);
    // Whether the stream source holds primitiveCount primitives of the type from startVertex on, every vertex
    // they name inside the buffer.
    bool StreamHolds(const ContextState& c, PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) const;
    // Targets, states, program and the stream source's vertex array made ready for a draw from the buffer.
    bool PrepareStreamDraw(ContextState& c);
    // A resource is going away: the current context forgets it at once, every other one at its next use.
    void Forget(const void* resource, uint32_t textureName, uint32_t programName);
    // What a context that is current on this thread still has to forget.
    void ApplyForgets(ContextState& c) const;
    void ForgetNow(ContextState& c, const void* resource, uint32_t textureName, uint32_t programName) const;
    void UseProgramName(ContextState& c, uint32_t name);
    // The world x view x projection of the built-in pipeline, remade when a transform changed.
    const float* WorldViewProj(ContextState& c);
    // Sends the gathered draws to the driver (nothing when none are pending).
    void FlushBatch(ContextState& c);
    void FlushBatch() {
        if (ContextState* c = Current()) FlushBatch(*c);
    }
    // Copies bytes into a streaming buffer at an offset that is a multiple of align, starting it afresh when
    // full, twice as large up to limit (and never smaller than the bytes); the offset, or SIZE_MAX when the
    // buffer cannot be written.
    size_t Stream(uint32_t target, uint32_t buffer, size_t* size, size_t limit, size_t* cursor, size_t align,
                  const void* bytes, size_t count);

    Window* window_ = nullptr;
    void* mainContext_ = nullptr;
    std::unique_ptr<ContextState> main_;
    std::unique_ptr<Window> parking_;  // the hidden helper surface while the window is lent
    bool windowLent_ = false;
    std::atomic<bool> discarding_{false};
    int backBufferWidth_ = 0, backBufferHeight_ = 0;
    int maxTextureSize_ = 0;
    std::string rendererName_;
    std::unique_ptr<Texture> backBuffer_;
    std::unique_ptr<DepthSurface> autoDepth_;
    std::unique_ptr<Texture> white_;
    // The built-in pipeline's programs: a general one that reads stage 0's operations and the alpha test from
    // uniforms, and one made for each set of them in use, with the operations as constants. The software driver
    // runs every branch of a fragment program for each pixel, so the made ones cost it a fraction of the general
    // one; the general one draws what no made one can (an operation outside the known range, a program that
    // does not build). Programs and their uniforms are shared by the contexts.
    struct BuiltIn {
        std::unique_ptr<Program> program;
        int pretransformed = -1, textureFactor = -1;
        int stage[TSS::Count] = {-1, -1, -1, -1, -1, -1};  // stage 0's operations and arguments, in TSS order
        // The uniforms as last uploaded: a draw uploads only what differs.
        int uploadedPretransformed = 0;
        uint32_t uploadedStage[TSS::Count] = {};
        uint32_t uploadedFactor = 0;
        bool uploadedAny = false;
    };
    // The program with the defines put before the built-in fragment stage; null when it does not build.
    std::unique_ptr<BuiltIn> MakeBuiltIn(const std::string& defines, std::string* log);
    // The built-in program for the context's stage 0 operations and alpha test, in use, its uniforms uploaded.
    Program& UseBuiltIn(ContextState& c);
    std::unique_ptr<BuiltIn> builtIn_;
    std::mutex builtInMutex_;  // guards the made programs (a worker context draws too)
    std::map<uint64_t, std::unique_ptr<BuiltIn>> builtInMade_;  // null: the set's program did not build
    // Guards the list of contexts and what each still has to forget.
    mutable std::mutex contextsMutex_;
    std::vector<ContextState*> contexts_;
};

}  // namespace platform
