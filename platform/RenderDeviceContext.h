#pragma once
// Inside the render device (its three files only): what one GL context owns and remembers, the checks of GL's
// error flag around calls whose success matters, and the built-in program's shader text.
#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <vector>

#include "platform/RenderDevice.h"

namespace platform {

// Everything a context owns or remembers: the game-facing states (per context, so a worker never disturbs the
// main thread's states) and the GL objects that contexts cannot share (vertex arrays, framebuffers).
struct ContextState {
    RenderDevice* device = nullptr;
    SDL_GLContext glContext = nullptr;

    uint32_t rs[RS::Count] = {};
    uint32_t tss[kMaxTextureStages][TSS::Count] = {};
    uint32_t ss[kMaxTextureStages][SS::Count] = {};
    Texture* textures[kMaxTextureStages] = {};
    Texture* targets[kMaxRenderTargets] = {};
    DepthSurface* depth = nullptr;
    Viewport viewport;
    float transforms[3][16] = {};
    float worldViewProj[16] = {};  // world x view x projection, remade when a transform changes
    bool worldViewProjDirty = true;
    uint32_t fvf = 0;
    Program* program = nullptr;

    GLuint vao = 0, vbo = 0;
    size_t vboSize = 0, vboCursor = 0;
    size_t vboLimit = 0;  // the size the buffer grows to at most (a single larger draw gets a store of its own size)
    uint32_t attribFvf = 0, attribStride = 0;  // the layout the vertex attributes are set for; 0 before any draw

    // The built-in pipeline's deferred draws: vertices in their format's own layout, each followed (for model-
    // space formats) by its world x view x projection as four columns, so that draws with different transforms
    // share one draw call; strips and fans end at a restart index. Every state, texture, target or program
    // change, every copy, clear, read-back and present sends what is pending first, so the states in force are
    // always those the pending draws were made with.
    struct Batch {
        std::vector<unsigned char> vertices;
        std::vector<uint32_t> indices;
        PrimitiveType type = PrimitiveType::TriangleList;
        uint32_t fvf = 0;
        uint32_t vertexCount = 0;
        uint32_t draws = 0;  // the draw calls the batch stands for
    } batch;
    bool batching = true;
    GLuint batchVao = 0, ibo = 0;
    size_t iboSize = 0, iboCursor = 0, iboLimit = 0;
    uint32_t batchAttribFvf = 0;
    // A vertex buffer's draws: their own vertex array, set up for the buffer, format and stride last drawn.
    GLuint bufferVao = 0;
    const VertexBuffer* streamSource = nullptr;
    uint32_t streamStride = 0;
    const VertexBuffer* bufferAttribSource = nullptr;
    uint32_t bufferAttribFvf = 0, bufferAttribStride = 0;
    // The counts and starts of a draw of several ranges, kept for the next one.
    std::vector<GLsizei> rangeCounts;
    std::vector<const void*> rangeOffsets;
    std::vector<GLint> rangeFirsts;
    uint64_t drawCalls = 0;  // draw calls sent to the driver
    GLuint samplers[kMaxTextureStages] = {};
    GLuint boundTextures[kMaxTextureStages] = {};
    GLuint boundProgram = 0;
    using FboKey = std::array<const void*, kMaxRenderTargets + 1>;
    std::map<FboKey, GLuint> fbos;
    GLenum setAsideError = GL_NO_ERROR;  // the first error of calls made before a checked call (TakeGlError)

    // Resources that went away while another thread's context was current. Only a context's own thread touches
    // its states, bindings and framebuffers, so it forgets these itself at its next use. The list is guarded by
    // the device's contexts mutex; the flag lets a use check it without the lock.
    struct Forgotten {
        const void* resource;
        uint32_t textureName;
        uint32_t programName;
    };
    std::vector<Forgotten> toForget;
    std::atomic<bool> forgetPending{false};

    bool statesDirty = true, samplersDirty = true, targetsDirty = true, viewportDirty = true;
};

// GL keeps an error until it is read, so a check after one call would also see the errors of every call before
// it (a uniform of the wrong type, say) and fail a call that worked. The earlier errors are set aside for
// TakeGlError before the calls whose success is checked.
inline void SetAsideGlErrors(ContextState& c) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (c.setAsideError == GL_NO_ERROR) c.setAsideError = e;
}

// True when the calls since SetAsideGlErrors recorded an error; reads them all.
inline bool GlCallsFailed() {
    bool failed = false;
    while (glGetError() != GL_NO_ERROR) failed = true;
    return failed;
}

// A colour's channels as red, green, blue and alpha from 0 to 1.
inline void ArgbToFloats(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

// The built-in pipeline's stages (vertex colour, texture stage 0, alpha test), compiled into the device's
// built-in program.
extern const char* const kBuiltInVertex;
extern const char* const kBuiltInFragment;

}  // namespace platform
