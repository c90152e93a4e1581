// The render device's resources, how its states reach GL, and what draws, presents and reads back. The contexts
// are made in RenderDeviceContexts.cpp, the states set and read in RenderDeviceStates.cpp, the shader text and
// programs in RenderDeviceShaders.cpp.
#include "platform/RenderDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/RenderDeviceContext.h"
#include "platform/Window.h"

namespace platform {
namespace {

// A value not listed becomes GL_ONE, so GL receives a legal factor whatever the state holds.
GLenum BlendFactorToGl(uint32_t b) {
    switch (b) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// A value not listed becomes plain addition, as BlendFactorToGl falls back to GL_ONE.
GLenum BlendOpToGl(uint32_t op) {
    switch (op) {
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// A value not listed becomes GL_ALWAYS, which lets every fragment pass rather than hiding the
// draw.
GLenum CmpToGl(uint32_t c) {
    switch (c) {
    case Cmp::Never: return GL_NEVER;
    case Cmp::Less: return GL_LESS;
    case Cmp::Equal: return GL_EQUAL;
    case Cmp::LessEqual: return GL_LEQUAL;
    case Cmp::Greater: return GL_GREATER;
    case Cmp::NotEqual: return GL_NOTEQUAL;
    case Cmp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLint AddressToGl(uint32_t a) {
    switch (a) {
    case TAddress::Mirror: return GL_MIRRORED_REPEAT;
    case TAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case TAddress::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// Anything but Linear samples the nearest texel. No mipmap filter is ever chosen, which fits
// textures that CreateTexture limits to level 0.
GLint FilterToGl(uint32_t f) { return f == TFilter::Linear ? GL_LINEAR : GL_NEAREST; }

GLenum PrimitiveToGl(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enum. VertexCountFor gives 0 for the same value, so the
    // draw calls turn it away before they need a GL mode.
    return GL_TRIANGLES;
}

// Vertices needed for count primitives; 0 for an unknown type.
uint32_t VertexCountFor(PrimitiveType t, uint32_t count) {
    // A list needs fresh vertices for each primitive, while a strip or fan adds one vertex per
    // primitive after the first. Five primitives take 10 vertices as a line list, 6 as a line
    // strip, 15 as a triangle list and 7 as a triangle strip or fan.
    switch (t) {
    case PrimitiveType::PointList: return count;
    case PrimitiveType::LineList: return count * 2;
    case PrimitiveType::LineStrip: return count + 1;
    case PrimitiveType::TriangleList: return count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return count + 2;
    }
    return 0;
}

// Primitive types whose draws a restart index keeps apart in a gathered draw; the lists need none.
bool Restarts(PrimitiveType t) {
    // In a list each primitive takes a fixed number of vertices, so draws put one after another
    // cannot join up. A strip or fan would run on into the next draw's vertices.
    return t == PrimitiveType::TriangleStrip || t == PrimitiveType::TriangleFan || t == PrimitiveType::LineStrip;
}

// DrawPrimitiveUP puts this between gathered strips and fans. It cannot clash with a vertex number
// in a caller's index buffer, because CreateIndexedVertexBuffer refuses the value.
constexpr GLuint kRestartIndex = 0xFFFFFFFFu;
constexpr GLuint kFirstTransformAttribute = 4;  // the built-in program's world x view x projection columns
constexpr uint32_t kTransformBytes = 16 * sizeof(float);

// Points the bound vertex array's attributes at vertices of the format, stride bytes apart, in the buffer bound
// to GL_ARRAY_BUFFER; with transformColumns, the four columns of a transform follow each vertex's own fields.
// Absent fields read as the built-in pipeline's defaults.
void PointAttributes(uint32_t fvf, uint32_t stride, bool transformColumns) {
    const GLsizei s = static_cast<GLsizei>(stride);
    // Running byte offset of the next field. The order is fixed as position, normal, diffuse,
    // texture coordinates, and the sizes must agree with VertexSize. For kFvfXyz, kFvfDiffuse and
    // kFvfTex1 the position is at 0, the colour at 12, the coordinates at 16, and the transform
    // columns start at 24.
    size_t at = 0;
    // With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into
    // that buffer.
    auto pointer = [](size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(0);
    const int positionSize = (fvf & kFvfXyzRhw) ? 4 : 3;
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, s, pointer(at));
    at += static_cast<size_t>(positionSize) * 4;
    if (fvf & kFvfNormal) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, pointer(at));
        at += 12;
    } else {
        glDisableVertexAttribArray(1);
        // While an array is disabled, GL reads the attribute's current value, which belongs to the
        // context and not to the vertex array. Each call here sets the same defaults, so a vertex
        // array whose set-up is skipped later still reads the right ones.
        glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
    }
    if (fvf & kFvfDiffuse) {
        // An ARGB word is B, G, R, A in memory.
        glEnableVertexAttribArray(2);
        // GL_BGRA puts the bytes back into red, green, blue, alpha order for the shader, and
        // GL_TRUE scales 0..255 to 0..1.
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, pointer(at));
        at += 4;
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (fvf & kFvfTex1) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, s, pointer(at));
        at += 8;
    } else {
        glDisableVertexAttribArray(3);
        glVertexAttrib2f(3, 0.0f, 0.0f);
    }
    // Each column is four floats, so column j lies 16 * j bytes past the vertex's own fields.
    // Without transformColumns the arrays are off and the attributes read their current values,
    // which PrepareStreamDraw sets for the built-in program.
    for (GLuint j = 0; j < 4; ++j) {
        const GLuint index = kFirstTransformAttribute + j;
        if (transformColumns) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, s, pointer(at + 16 * j));
        } else {
            glDisableVertexAttribArray(index);
        }
    }
}

// The columns of a row-major 4 x 4 matrix, one after another.
void Columns(const float* m, float out[16]) {
    // Element m[12], row 3 of column 0, lands in out[3]. The result is four vectors of four
    // floats, one for each transform attribute, and each is a dot product away from one output
    // coordinate of a row vector.
    for (int j = 0; j < 4; ++j)
        for (int r = 0; r < 4; ++r) out[j * 4 + r] = m[r * 4 + j];
}

// out = a x b for row-major 4x4 matrices (out may not alias).
void Multiply(const float* a, const float* b, float* out) {
    // With row vectors the product applies a first and b second, which is why WorldViewProj puts
    // the world matrix on the left.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = s;
        }
}

}  // namespace

// ---- Free helpers ---------------------------------------------------------------------------------------------

uint32_t VertexSize(uint32_t fvf) {
    // Size in bytes of one vertex of the format, or 0 for a format that cannot be drawn. The draw
    // calls use the 0 as their test for a bad format.
    constexpr uint32_t known = kFvfXyz | kFvfXyzRhw | kFvfNormal | kFvfDiffuse | kFvfTex1;
    // An unknown bit would mean a field of unknown size, so the whole format is refused.
    if (fvf & ~known) return 0;
    const bool xyz = (fvf & kFvfXyz) != 0, rhw = (fvf & kFvfXyzRhw) != 0;
    // Exactly one of the two position kinds must be present: both or neither gives 0.
    if (xyz == rhw) return 0;
    // For example, kFvfXyz with a normal and texture coordinates makes 12 + 12 + 8 = 32 bytes.
    // PointAttributes steps through the fields with the same sizes.
    uint32_t size = xyz ? 12 : 16;
    if (fvf & kFvfNormal) size += 12;
    if (fvf & kFvfDiffuse) size += 4;
    if (fvf & kFvfTex1) size += 8;
    return size;
}

// The formats other than A8 all take four bytes, R32F included, as it holds one float.
uint32_t BytesPerPixel(TextureFormat format) { return format == TextureFormat::A8 ? 1 : 4; }

// ---- Texture, DepthSurface ------------------------------------------------------------------------------------

Texture::~Texture() {
    if (!device_) return;
    // Must come before the delete: Forget sends the pending draws, which may still sample this
    // texture, and drops the cached framebuffers that have it attached.
    device_->Forget(this, name_, 0);
    // GL calls need a context on this thread; without one the name is not deleted here.
    if (device_->Current()) glDeleteTextures(1, &name_);
}

bool Texture::Update(int x, int y, int width, int height, const void* pixels, int pitch) {
    ContextState* c = device_ ? device_->Current() : nullptr;
    const int bpp = static_cast<int>(BytesPerPixel(format_));
    // The bounds are tested by subtraction so that x + width cannot overflow. In a texture 256
    // wide, x = 200 allows a width of 56 but not 57. The pitch must be a whole number of pixels,
    // because GL_UNPACK_ROW_LENGTH counts pixels and not bytes.
    if (!c || !pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || x > width_ - width ||
        y > height_ - height || pitch < width * bpp || pitch % bpp != 0)
        return false;
    // Draws made before the update show the texture as it was.
    device_->FlushBatch(*c);
    // The upload takes over unit 0, so boundTextures must record it; otherwise ApplyStates would
    // believe the previous texture is still bound there and skip the bind.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name_);
    c->boundTextures[0] = name_;
    // Rows of an A8 image may start at any byte, so GL's default alignment of 4 would misread
    // them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / bpp);
    switch (format_) {
    case TextureFormat::A8R8G8B8:
    case TextureFormat::X8R8G8B8:
        // Reads each pixel as one 32-bit ARGB word, with alpha in the top byte.
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        break;
    case TextureFormat::A8:
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
        break;
    case TextureFormat::R32F:
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_FLOAT, pixels);
        break;
    }
    // Back to tightly packed rows, so that this pitch does not leak into a later upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

DepthSurface::~DepthSurface() {
    if (!device_) return;
    // A renderbuffer is never in boundTextures, so no texture name is passed. The address alone
    // finds the framebuffers and the depth state that use it.
    device_->Forget(this, 0, 0);
    if (device_->Current()) glDeleteRenderbuffers(1, &name_);
}

VertexBuffer::~VertexBuffer() {
    if (!device_) return;
    // Clears the stream source and the remembered attribute set-up that refer to this buffer,
    // before its GL names go.
    device_->Forget(this, 0, 0);
    if (!device_->Current()) return;
    glDeleteBuffers(1, &name_);
    // Zero marks a buffer made without indices.
    if (indexName_) glDeleteBuffers(1, &indexName_);
}

// ---- Resources ------------------------------------------------------------------------------------------------

std::unique_ptr<Texture> RenderDevice::CreateTexture(int width, int height, TextureFormat format, bool renderTarget,
                                                     const void* pixels) {
    // Without pixels the storage is allocated but its contents are undefined, as for a render
    // target that is drawn before it is read. Pixels, when given, are tightly packed rows, since
    // there is no pitch argument.
    ContextState* c = Current();
    if (!c || width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return nullptr;
    // Paired with GlCallsFailed below, so that an error raised by earlier calls is not taken for a
    // failure of this creation.
    SetAsideGlErrors(*c);
    std::unique_ptr<Texture> t(new Texture());
    t->device_ = this;
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    t->renderTarget_ = renderTarget;
    glGenTextures(1, &t->name_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->name_);
    // Pending draws need not be sent first: when they go, ApplyStates compares against this record
    // and binds their own texture again.
    c->boundTextures[0] = t->name_;
    // Only level 0 exists. Limiting the range to it makes the texture complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (pixels) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    switch (format) {
    case TextureFormat::A8R8G8B8:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        break;
    case TextureFormat::X8R8G8B8:
        // GL_RGB8 stores no alpha, so the unused top byte of each word is dropped and the texture
        // samples with alpha 1.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        break;
    case TextureFormat::A8: {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // The single channel is stored as red but sampled as alpha, with red, green and blue
        // reading 0.
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        break;
    }
    case TextureFormat::R32F: {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, pixels);
        // The value is sampled as red; the other three channels read 1.
        const GLint swizzle[4] = {GL_RED, GL_ONE, GL_ONE, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        break;
    }
    }
    // Dropping t here also frees the GL name, because device_ and name_ are already set for its
    // destructor.
    if (GlCallsFailed()) return nullptr;
    return t;
}

// The result is a renderbuffer, so it can be attached to a framebuffer but not sampled. It shares
// CreateTexture's size limits and its way of freeing the name on failure.
std::unique_ptr<DepthSurface> RenderDevice::CreateDepthSurface(int width, int height) {
    ContextState* c = Current();
    if (!c || width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return nullptr;
    SetAsideGlErrors(*c);
    std::unique_ptr<DepthSurface> d(new DepthSurface());
    d->device_ = this;
    d->width_ = width;
    d->height_ = height;
    glGenRenderbuffers(1, &d->name_);
    glBindRenderbuffer(GL_RENDERBUFFER, d->name_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (GlCallsFailed()) return nullptr;
    return d;
}

std::unique_ptr<VertexBuffer> RenderDevice::CreateVertexBuffer(const void* bytes, size_t size) {
    ContextState* c = Current();
    if (!c || !bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
    SetAsideGlErrors(*c);
    std::unique_ptr<VertexBuffer> b(new VertexBuffer());
    b->device_ = this;
    b->size_ = size;
    glGenBuffers(1, &b->name_);
    // The GL_ARRAY_BUFFER binding is not part of a vertex array, and attribute pointers keep the
    // buffer they were set with, so this disturbs no existing set-up. Stream binds its own buffer
    // each time.
    glBindBuffer(GL_ARRAY_BUFFER, b->name_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_STATIC_DRAW);
    if (GlCallsFailed()) return nullptr;
    return b;
}

std::unique_ptr<VertexBuffer> RenderDevice::CreateIndexedVertexBuffer(const void* vertices, size_t size,
                                                                      const uint32_t* indices, size_t count) {
    // 0xFFFFFFFF restarts primitives (the gathered draws' strips) and names no vertex.
    if (!indices || count == 0 || count > static_cast<size_t>(INT32_MAX) / sizeof(uint32_t)) return nullptr;
    // The largest index is kept so that StreamHolds can check a draw without walking the indices:
    // for 0, 1, 2, 2, 1, 3 it is 3. One maximum test also finds a restart value anywhere in the
    // list.
    const uint32_t maxIndex = *std::max_element(indices, indices + count);
    if (maxIndex == 0xFFFFFFFFu) return nullptr;
    std::unique_ptr<VertexBuffer> b = CreateVertexBuffer(vertices, size);
    if (!b) return nullptr;
    ContextState* c = Current();
    SetAsideGlErrors(*c);
    // Filled through a binding no vertex array keeps: the element binding belongs to the bound vertex array.
    glGenBuffers(1, &b->indexName_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->indexName_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // If the indices fail, dropping b frees the vertex buffer and the index buffer together.
    if (GlCallsFailed()) return nullptr;
    b->indexCount_ = count;
    b->maxIndex_ = maxIndex;
    return b;
}

// Drops every reference the contexts hold to a resource that is going away: cached framebuffers that use it, the
// states that name it, and the remembered GL bindings of its name (a later object may get the same name). Each
// context does that on its own thread: a loading worker binding its context at this moment writes those
// bindings itself.
void RenderDevice::Forget(const void* resource, uint32_t textureName, uint32_t programName) {
    ContextState* current = Current();
    // The pending draws may use it.
    if (current) FlushBatch(*current);
    if (current) ForgetNow(*current, resource, textureName, programName);
    std::lock_guard<std::mutex> lock(contextsMutex_);
    for (ContextState* c : contexts_) {
        if (c == current) continue;
        // The address is only ever compared, never followed: the object may be gone by the time
        // the other context reads this note.
        c->toForget.push_back({resource, textureName, programName});
        // The release pairs with the acquire in ApplyForgets. The flag lets a context with nothing
        // to forget avoid the lock.
        c->forgetPending.store(true, std::memory_order_release);
    }
}

void RenderDevice::ApplyForgets(ContextState& c) const {
    if (!c.forgetPending.load(std::memory_order_acquire)) return;
    std::vector<ContextState::Forgotten> list;
    {
        std::lock_guard<std::mutex> lock(contextsMutex_);
        // The list is taken and the flag cleared under one lock, so a note added just afterwards
        // raises the flag again and is not lost. The GL work then runs outside the lock and holds
        // up no other thread.
        list.swap(c.toForget);
        c.forgetPending.store(false, std::memory_order_relaxed);
    }
    for (const ContextState::Forgotten& f : list) ForgetNow(c, f.resource, f.textureName, f.programName);
}

// c is current on this thread.
void RenderDevice::ForgetNow(ContextState& c, const void* resource, uint32_t textureName, uint32_t programName) const {
    // Only compares addresses and never reads through resource, since a deferred call may come
    // after the object is destroyed.
    if (c.streamSource == resource) c.streamSource = nullptr;
    // A later buffer could get the same address; left in place, this would match it and
    // PrepareStreamDraw would draw from the old buffer's set-up.
    if (c.bufferAttribSource == resource) c.bufferAttribSource = nullptr;
    for (auto it = c.fbos.begin(); it != c.fbos.end();) {
        // The key holds the addresses of the colour targets and the depth surface, so one search
        // covers textures and depth surfaces alike.
        if (std::find(it->first.begin(), it->first.end(), resource) != it->first.end()) {
            glDeleteFramebuffers(1, &it->second);
            it = c.fbos.erase(it);
            // The deleted framebuffer may be the bound one, and GL then falls back to the
            // window's. Marking the targets dirty makes the next draw bind its own again.
            c.targetsDirty = true;
        } else {
            ++it;
        }
    }
    // An emptied stage samples white_ from the next ApplyStates on.
    for (auto& t : c.textures)
        if (t == resource) t = nullptr;
    for (int i = 0; i < kMaxRenderTargets; ++i)
        if (c.targets[i] == resource) {
            // Target 0 falls back to the back buffer, unless it is the back buffer that is going
            // away. The other targets just become empty.
            c.targets[i] = i == 0 && resource != backBuffer_.get() ? backBuffer_.get() : nullptr;
            c.targetsDirty = true;
        }
    if (c.depth == resource) {
        c.depth = nullptr;
        c.targetsDirty = true;
    }
    if (c.program == resource) c.program = nullptr;
    for (auto& bound : c.boundTextures)
        if (textureName && bound == textureName) bound = 0;
    if (programName && c.boundProgram == programName) {
        // GL keeps a deleted program alive while a context has it in use, so it is released here.
        glUseProgram(0);
        c.boundProgram = 0;
    }
}

// ---- Applying the states to GL --------------------------------------------------------------------------------

uint32_t RenderDevice::FramebufferFor(ContextState& c, Texture* const* targets, int count, DepthSurface* depth) {
    // The key is the colour targets in order with the depth surface last, and unused places stay
    // null. Present, StretchRect and ReadPixels thus share cached framebuffers with the ordinary
    // targets when the attachments are the same.
    ContextState::FboKey key{};
    for (int i = 0; i < count; ++i) key[static_cast<size_t>(i)] = targets[i];
    key[kMaxRenderTargets] = depth;
    auto it = c.fbos.find(key);
    // A hit leaves the GL binding alone while a miss changes it, so callers must bind the returned
    // name themselves.
    if (it != c.fbos.end()) return it->second;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLenum buffers[kMaxRenderTargets];
    for (int i = 0; i < kMaxRenderTargets; ++i) {
        Texture* t = i < count ? targets[i] : nullptr;
        if (t) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, t->name_, 0);
        // Output i of the shader goes to attachment i. An empty place gets GL_NONE, so gaps
        // between targets do not shift the later ones.
        buffers[i] = t ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i) : GL_NONE;
    }
    glDrawBuffers(kMaxRenderTargets, buffers);
    // With no colour target, as in a depth-only pass, there is nothing to read from.
    glReadBuffer(targets[0] ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->name_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // A failed combination is not cached, so the next attempt builds it again. Callers take 0
        // as failure, because 0 would otherwise mean the window.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        c.targetsDirty = true;
        return 0;
    }
    c.fbos.emplace(key, fbo);
    c.targetsDirty = true;  // the binding changed under the current targets
    return fbo;
}

bool RenderDevice::BindTargets(ContextState& c) {
    if (!c.targetsDirty) return true;
    // A failure leaves targetsDirty set, so later draws try again until the targets change to
    // something GL accepts. The flag is cleared only after the bind, since FramebufferFor sets it
    // on a miss.
    const GLuint fbo = FramebufferFor(c, c.targets, kMaxRenderTargets, c.depth);
    // Targets GL cannot combine draw nothing (rather than into the window).
    if (!fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    c.targetsDirty = false;
    return true;
}

void RenderDevice::UseProgramName(ContextState& c, uint32_t name) {
    if (c.boundProgram != name) {
        glUseProgram(name);
        c.boundProgram = name;
    }
}

// Brings GL up to the context's recorded states. Viewport, render states and samplers each have a
// flag and are skipped while it is clear; textures are compared by name every time. Code that
// changes GL masks directly must set statesDirty, as Clear and Present do.
void RenderDevice::ApplyStates(ContextState& c) {
    if (c.viewportDirty) {
        const Viewport& v = c.viewport;
        // y is passed without a flip, because the targets store their rows top-down.
        glViewport(v.x, v.y, v.width, v.height);
        glDepthRange(v.minZ, v.maxZ);
        c.viewportDirty = false;
    }
    if (c.statesDirty) {
        const uint32_t* rs = c.rs;
        if (rs[RS::ZEnable]) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CmpToGl(rs[RS::ZFunc]));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // This is set even with the depth test off, but GL writes no depth then, whatever the mask
        // says.
        glDepthMask(rs[RS::ZWriteEnable] ? GL_TRUE : GL_FALSE);
        if (rs[RS::AlphaBlendEnable]) {
            glEnable(GL_BLEND);
            if (rs[RS::SeparateAlphaBlendEnable]) {
                glBlendFuncSeparate(BlendFactorToGl(rs[RS::SrcBlend]), BlendFactorToGl(rs[RS::DestBlend]),
                                    BlendFactorToGl(rs[RS::SrcBlendAlpha]), BlendFactorToGl(rs[RS::DestBlendAlpha]));
                glBlendEquationSeparate(BlendOpToGl(rs[RS::BlendOp]), BlendOpToGl(rs[RS::BlendOpAlpha]));
            } else {
                // Without separate alpha blending, one pair of factors and one operation serve
                // both colour and alpha.
                glBlendFunc(BlendFactorToGl(rs[RS::SrcBlend]), BlendFactorToGl(rs[RS::DestBlend]));
                glBlendEquation(BlendOpToGl(rs[RS::BlendOp]));
            }
        } else {
            glDisable(GL_BLEND);
        }
        // Rows run top-down in every target, so a triangle clockwise on the screen is counter-clockwise to GL.
        if (rs[RS::CullMode] == Cull::CW || rs[RS::CullMode] == Cull::CCW) {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            // GL_CCW is the front face here, and turning is reversed between screen and GL. A
            // triangle counter-clockwise on the screen is therefore clockwise to GL, a back face,
            // so Cull::CCW drops GL_BACK and Cull::CW drops GL_FRONT.
            glCullFace(rs[RS::CullMode] == Cull::CCW ? GL_BACK : GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const uint32_t fill = rs[RS::FillMode];
        glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Point ? GL_POINT : fill == Fill::Wireframe ? GL_LINE : GL_FILL);
        const uint32_t mask = rs[RS::ColorWriteEnable];
        // Bits 1, 2, 4 and 8 enable red, green, blue and alpha. A mask of 7 writes the colour and
        // leaves the target's alpha as it was.
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
        c.statesDirty = false;
    }
    // A sampler object overrides the parameters stored in the texture, so the same texture may be
    // filtered differently in two stages. One flag covers all stages, and a change to any of them
    // rewrites them all.
    if (c.samplersDirty) {
        for (int s = 0; s < kMaxTextureStages; ++s) {
            const uint32_t* ss = c.ss[s];
            glSamplerParameteri(c.samplers[s], GL_TEXTURE_WRAP_S, AddressToGl(ss[SS::AddressU]));
            glSamplerParameteri(c.samplers[s], GL_TEXTURE_WRAP_T, AddressToGl(ss[SS::AddressV]));
            glSamplerParameteri(c.samplers[s], GL_TEXTURE_MAG_FILTER, FilterToGl(ss[SS::MagFilter]));
            glSamplerParameteri(c.samplers[s], GL_TEXTURE_MIN_FILTER, FilterToGl(ss[SS::MinFilter]));
            float border[4];
            ArgbToFloats(ss[SS::BorderColor], border);
            glSamplerParameterfv(c.samplers[s], GL_TEXTURE_BORDER_COLOR, border);
        }
        c.samplersDirty = false;
    }
    for (int s = 0; s < kMaxTextureStages; ++s) {
        // An empty stage gets white_ instead of no texture, so that a shader sampling it still
        // reads a defined value.
        const GLuint name = c.textures[s] ? c.textures[s]->name_ : white_->name_;
        if (c.boundTextures[s] != name) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(s));
            glBindTexture(GL_TEXTURE_2D, name);
            c.boundTextures[s] = name;
        }
    }
}

// The alpha test and the viewport of the program in use.
void RenderDevice::ApplyDeviceUniforms(ContextState& c, Program& p) {
    // Uniform values belong to the program and survive a switch to another one, so the last upload
    // is remembered per program. p must already be in use, because glUniform calls act on the
    // current program.
    Program::DeviceUniforms& u = p.uploaded_;
    // On the first call the remembered values mean nothing yet, so everything with a location is
    // uploaded.
    const bool all = !p.uploadedAny_;
    p.uploadedAny_ = true;
    // A disabled alpha test is sent as 0, so one uniform carries both the switch and the function.
    const int alphaFunc = c.rs[RS::AlphaTestEnable] ? static_cast<int>(c.rs[RS::AlphaFunc]) : 0;
    if (p.alphaFuncLocation_ >= 0 && (all || u.alphaFunc != alphaFunc)) {
        u.alphaFunc = alphaFunc;
        glUniform1i(p.alphaFuncLocation_, alphaFunc);
    }
    // Only the low byte counts, and it is passed on the 0..255 scale: 0x180 becomes 128.
    const float alphaRef = static_cast<float>(c.rs[RS::AlphaRef] & 0xFF);
    if (p.alphaRefLocation_ >= 0 && (all || u.alphaRef != alphaRef)) {
        u.alphaRef = alphaRef;
        glUniform1f(p.alphaRefLocation_, alphaRef);
    }
    const float viewport[4] = {static_cast<float>(c.viewport.x), static_cast<float>(c.viewport.y),
                               static_cast<float>(c.viewport.width), static_cast<float>(c.viewport.height)};
    if (p.viewportLocation_ >= 0 && (all || std::memcmp(u.viewport, viewport, sizeof(viewport)) != 0)) {
        std::memcpy(u.viewport, viewport, sizeof(viewport));
        glUniform4fv(p.viewportLocation_, 1, viewport);
    }
}

const float* RenderDevice::WorldViewProj(ContextState& c) {
    if (c.worldViewProjDirty) {
        float viewProj[16];
        // World x (view x projection), recomputed only after a change. Many draws under the same
        // matrices share one result.
        Multiply(c.transforms[1], c.transforms[2], viewProj);
        Multiply(c.transforms[0], viewProj, c.worldViewProj);
        c.worldViewProjDirty = false;
    }
    return c.worldViewProj;
}

size_t RenderDevice::Stream(uint32_t target, uint32_t buffer, size_t* size, size_t limit, size_t* cursor,
                            size_t align, const void* bytes, size_t count) {
    // Appends count bytes to a streaming buffer and returns their byte offset, or SIZE_MAX on
    // failure, since 0 is a valid offset. For GL_ELEMENT_ARRAY_BUFFER the right vertex array must
    // already be bound, because that binding is stored in it.
    glBindBuffer(target, buffer);
    // Rounds the cursor up to a multiple of align, so that offset / align is a whole vertex
    // number. A cursor of 100 with 24-byte vertices gives 120, which is vertex 5.
    size_t offset = (*cursor + align - 1) / align * align;
    // When the data does not fit, the buffer doubles up to limit and writing starts again at 0. At
    // the limit it is replaced at the same size, and a single upload larger than the limit still
    // gets a store that holds it.
    if (offset + count > *size) {
        // A fresh store: the draws still reading the old one keep it.
        *size = std::max(std::max(*size, std::min(*size * 2, limit)), count);
        glBufferData(target, static_cast<GLsizeiptr>(*size), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    // Mapping without synchronisation relies on the cursor only moving forward within one store:
    // no earlier draw reads the range written here, so GL need not wait.
    void* dst = glMapBufferRange(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(count),
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!dst) return SIZE_MAX;
    std::memcpy(dst, bytes, count);
    glUnmapBuffer(target);
    *cursor = offset + count;
    return offset;
}

// Without a program the vertices are gathered into the batch and may reach GL only later; with one
// they are drawn at once. In both cases they are copied before the call returns, so the caller may
// reuse its memory.
bool RenderDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                   uint32_t stride) {
    ContextState* cp = Current();
    if (!cp) return false;
    ContextState& c = *cp;
    const uint32_t vertexSize = VertexSize(c.fvf);
    const uint32_t vertexCount = VertexCountFor(type, primitiveCount);
    if (!vertexSize || stride < vertexSize || primitiveCount == 0 || vertexCount == 0 || !vertices) return false;
    const size_t bytes = static_cast<size_t>(vertexCount) * stride;
    // Placed after the argument checks, so a bad draw still reports false while output is being
    // discarded.
    if (discardingOutput()) return true;

    if (!c.program) {
        // Targets GL cannot combine draw nothing; that is known now, not when the batch goes.
        if (!BindTargets(c)) return false;
        ContextState::Batch& b = c.batch;
        // A batch holds one primitive type and one vertex format, as it becomes a single GL draw
        // with a single attribute set-up.
        if (b.vertexCount && (b.type != type || b.fvf != c.fvf)) FlushBatch(c);
        b.type = type;
        b.fvf = c.fvf;
        const bool transformed = (c.fvf & kFvfXyz) != 0;
        float columns[16];
        // Each vertex that needs transforming carries the matrix in force at its own draw. Draws
        // made under different matrices can then share a batch.
        if (transformed) Columns(WorldViewProj(c), columns);
        // The caller's stride is dropped and only the fields are kept. A 24-byte vertex becomes 24
        // + 64 = 88 bytes with its transform, or stays 24 when its position is already
        // transformed.
        const size_t size = vertexSize + (transformed ? kTransformBytes : 0);
        const size_t at = b.vertices.size();
        b.vertices.resize(at + size * vertexCount);
        // Taken after the resize, which may move the storage.
        unsigned char* out = b.vertices.data() + at;
        const auto* in = static_cast<const unsigned char*>(vertices);
        for (uint32_t i = 0; i < vertexCount; ++i, out += size, in += stride) {
            std::memcpy(out, in, vertexSize);
            if (transformed) std::memcpy(out + vertexSize, columns, kTransformBytes);
        }
        // A restart goes between draws and not before the first. Two strips of four vertices give
        // 0 1 2 3, restart, 4 5 6 7.
        if (b.draws > 0 && Restarts(type)) b.indices.push_back(kRestartIndex);
        for (uint32_t i = 0; i < vertexCount; ++i) b.indices.push_back(b.vertexCount + i);
        b.vertexCount += vertexCount;
        ++b.draws;
        if (!c.batching) FlushBatch(c);
        return true;
    }

    // The gathered draws were made earlier and must appear beneath this one, so they go first.
    FlushBatch(c);
    if (!BindTargets(c)) return false;
    ApplyStates(c);
    UseProgramName(c, c.program->name_);
    ApplyDeviceUniforms(c, *c.program);

    // Stream the vertices: whole vertices from a stride-aligned offset, so one attribute set-up per format
    // serves every draw and `first` picks the vertices out.
    glBindVertexArray(c.vao);
    const size_t offset =
        Stream(GL_ARRAY_BUFFER, c.vbo, &c.vboSize, c.vboLimit, &c.vboCursor, stride, vertices, bytes);
    if (offset == SIZE_MAX) return false;
    // The vertex array remembers the buffer's name and the pointers. Stream may replace the store
    // behind that name without making them stale, so only a new format or stride needs another
    // set-up.
    if (c.attribFvf != c.fvf || c.attribStride != stride) {
        PointAttributes(c.fvf, stride, false);
        c.attribFvf = c.fvf;
        c.attribStride = stride;
    }
    // Stream aligned the offset to the stride, so the division is exact: offset 120 with stride 24
    // starts at vertex 5.
    glDrawArrays(PrimitiveToGl(type), static_cast<GLint>(offset / stride), static_cast<GLsizei>(vertexCount));
    ++c.drawCalls;
    return true;
}

void RenderDevice::FlushBatch(ContextState& c) {
    ContextState::Batch& b = c.batch;
    // An empty batch costs nothing, so other methods can call this ahead of each change or draw
    // without checking.
    if (b.vertexCount == 0) return;
    // Every vertex in a batch has the same size, including its transform, so the division is
    // exact.
    const size_t size = b.vertices.size() / b.vertexCount;
    // The states in force are the batch's: every change sent the batch before it was made.
    if (BindTargets(c)) {
        ApplyStates(c);
        // UseBuiltIn is evaluated first, so its program is the one that receives the uniforms.
        ApplyDeviceUniforms(c, UseBuiltIn(c));
        // Must precede the index upload: Stream binds GL_ELEMENT_ARRAY_BUFFER, and that binding is
        // recorded in whichever vertex array is bound.
        glBindVertexArray(c.batchVao);
        const size_t vertexOffset =
            Stream(GL_ARRAY_BUFFER, c.vbo, &c.vboSize, c.vboLimit, &c.vboCursor, size, b.vertices.data(),
                   b.vertices.size());
        const size_t indexOffset = Stream(GL_ELEMENT_ARRAY_BUFFER, c.ibo, &c.iboSize, c.iboLimit, &c.iboCursor,
                                          sizeof(GLuint), b.indices.data(), b.indices.size() * sizeof(GLuint));
        if (vertexOffset != SIZE_MAX && indexOffset != SIZE_MAX) {
            // The format alone is compared, because within a batch it also fixes the stride.
            if (c.batchAttribFvf != b.fvf) {
                PointAttributes(b.fvf, static_cast<uint32_t>(size), (b.fvf & kFvfXyz) != 0);
                c.batchAttribFvf = b.fvf;
            }
            // The indices count from the start of the batch, and the base vertex moves them to
            // where Stream put the vertices. GL looks for the restart index before adding the
            // base, so restarts still work.
            glDrawElementsBaseVertex(PrimitiveToGl(b.type), static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(indexOffset),
                                     static_cast<GLint>(vertexOffset / size));
            ++c.drawCalls;
        }
    }
    // Emptied even when nothing could be drawn, so that a failed batch is not sent again. Clearing
    // the vectors keeps their memory for the next batch.
    b.vertices.clear();
    b.indices.clear();
    b.vertexCount = 0;
    b.draws = 0;
}

// Stores the pointer without owning it; Forget clears it when the buffer is destroyed. No flush is
// needed, because gathered draws hold copies of their vertices and do not read the stream.
void RenderDevice::SetStreamSource(VertexBuffer* buffer, uint32_t stride) {
    ContextState* c = Current();
    if (!c) return;
    c->streamSource = buffer;
    c->streamStride = buffer ? stride : 0;
}

// Tells whether a draw stays inside the current stream. The draw calls check this before touching
// GL, and PrepareStreamDraw relies on it for a source that is not null.
bool RenderDevice::StreamHolds(const ContextState& c, PrimitiveType type, uint32_t startVertex,
                               uint32_t primitiveCount) const {
    const VertexBuffer* source = c.streamSource;
    const uint32_t stride = c.streamStride;
    const uint32_t vertexSize = VertexSize(c.fvf);
    const uint32_t vertexCount = VertexCountFor(type, primitiveCount);
    if (!source || !vertexSize || stride < vertexSize || primitiveCount == 0 || vertexCount == 0) return false;
    // Computed in 64 bits so that a large startVertex cannot wrap round to a small one.
    const uint64_t last = static_cast<uint64_t>(startVertex) + vertexCount - 1;
    const bool indexed = source->indexName_ != 0;
    // Of an indexed buffer, the stream is the indices and every vertex they name must lie in the buffer.
    const uint64_t lastVertex = indexed ? source->maxIndex_ : last;
    // The last vertex needs only its fields, not a full stride. With 24-byte vertices at stride
    // 32, vertex 99 ends at 99 * 32 + 24 = 3192. The INT32_MAX limit is there because GL takes the
    // first vertex as a signed int.
    if (lastVertex * stride + vertexSize > source->size_ || last > static_cast<uint64_t>(INT32_MAX)) return false;
    return !indexed || last < source->indexCount_;
}

// Shared set-up for drawing from a VertexBuffer; on return the program, the uniforms and bufferVao
// are in place. The caller must have passed StreamHolds first, since the source is used here
// without a check.
bool RenderDevice::PrepareStreamDraw(ContextState& c) {
    FlushBatch(c);
    if (!BindTargets(c)) return false;
    ApplyStates(c);
    Program* program = c.program;
    if (program) {
        UseProgramName(c, program->name_);
    } else {
        program = &UseBuiltIn(c);
        // The transform is the same for every vertex of the draw: the attributes' current values.
        float columns[16];
        Columns(WorldViewProj(c), columns);
        for (GLuint j = 0; j < 4; ++j) glVertexAttrib4fv(kFirstTransformAttribute + j, columns + 4 * j);
    }
    ApplyDeviceUniforms(c, *program);
    glBindVertexArray(c.bufferVao);
    const VertexBuffer* source = c.streamSource;
    // The set-up depends on the buffer as well as on format and stride, since attribute pointers
    // are tied to the buffer bound when they are set.
    if (c.bufferAttribSource != source || c.bufferAttribFvf != c.fvf || c.bufferAttribStride != c.streamStride) {
        glBindBuffer(GL_ARRAY_BUFFER, source->name_);
        PointAttributes(c.fvf, c.streamStride, false);
        // Only this vertex array binds a buffer's indices (0: none).
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, source->indexName_);
        c.bufferAttribSource = source;
        c.bufferAttribFvf = c.fvf;
        c.bufferAttribStride = c.streamStride;
    }
    return true;
}

bool RenderDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    ContextState* cp = Current();
    if (!cp) return false;
    ContextState& c = *cp;
    if (!StreamHolds(c, type, startVertex, primitiveCount)) return false;
    if (discardingOutput()) return true;
    if (!PrepareStreamDraw(c)) return false;
    const GLsizei vertexCount = static_cast<GLsizei>(VertexCountFor(type, primitiveCount));
    // For an indexed buffer startVertex counts indices, and GL wants a byte offset: starting at
    // index 6 means byte 24.
    if (c.streamSource->indexName_ != 0)
        glDrawElements(PrimitiveToGl(type), vertexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(startVertex) * sizeof(uint32_t)));
    else
        glDrawArrays(PrimitiveToGl(type), static_cast<GLint>(startVertex), vertexCount);
    ++c.drawCalls;
    return true;
}

bool RenderDevice::DrawPrimitiveRanges(PrimitiveType type, const uint32_t* startVertices,
                                       const uint32_t* primitiveCounts, uint32_t rangeCount) {
    ContextState* cp = Current();
    if (!cp || !startVertices || !primitiveCounts || rangeCount == 0 || rangeCount > INT32_MAX) return false;
    ContextState& c = *cp;
    // All ranges are checked before anything is drawn, so one bad range refuses the whole call
    // instead of leaving part of the picture.
    for (uint32_t i = 0; i < rangeCount; ++i)
        if (!StreamHolds(c, type, startVertices[i], primitiveCounts[i])) return false;
    if (discardingOutput()) return true;
    if (!PrepareStreamDraw(c)) return false;
    // The arrays live in the context so that repeated calls reuse their memory.
    std::vector<GLsizei>& counts = c.rangeCounts;
    counts.resize(rangeCount);
    for (uint32_t i = 0; i < rangeCount; ++i)
        counts[i] = static_cast<GLsizei>(VertexCountFor(type, primitiveCounts[i]));
    if (c.streamSource->indexName_ != 0) {
        std::vector<const void*>& offsets = c.rangeOffsets;
        offsets.resize(rangeCount);
        for (uint32_t i = 0; i < rangeCount; ++i)
            offsets[i] = reinterpret_cast<const void*>(static_cast<uintptr_t>(startVertices[i]) * sizeof(uint32_t));
        glMultiDrawElements(PrimitiveToGl(type), counts.data(), GL_UNSIGNED_INT, offsets.data(),
                            static_cast<GLsizei>(rangeCount));
    } else {
        std::vector<GLint>& firsts = c.rangeFirsts;
        // The conversion to signed keeps each value, because StreamHolds has limited it to
        // INT32_MAX.
        firsts.assign(startVertices, startVertices + rangeCount);
        glMultiDrawArrays(PrimitiveToGl(type), firsts.data(), counts.data(), static_cast<GLsizei>(rangeCount));
    }
    ++c.drawCalls;
    return true;
}

// Counts draws sent to GL on the current context, not calls made by the program. A batch counts
// once and only when it is sent, and DrawPrimitiveRanges counts once for all its ranges.
uint64_t RenderDevice::drawCount() const {
    const ContextState* c = Current();
    return c ? c->drawCalls : 0;
}

// The size of the current context's two streaming stores, not the bytes in use. It grows as Stream
// enlarges them.
size_t RenderDevice::streamBufferBytes() const {
    const ContextState* c = Current();
    return c ? c->vboSize + c->iboSize : 0;
}

void RenderDevice::setBatching(bool on) {
    ContextState* c = Current();
    if (!c) return;
    // Sends what was gathered so far. With batching off, DrawPrimitiveUP then sends each draw as
    // it comes, and nothing is left waiting.
    FlushBatch(*c);
    c->batching = on;
}

void RenderDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t /*stencil*/) {
    ContextState* cp = Current();
    if (!cp) return;
    ContextState& c = *cp;
    FlushBatch(c);
    if (discardingOutput()) return;
    if (!BindTargets(c)) return;
    ApplyStates(c);
    const Viewport& v = c.viewport;
    // glClear ignores the viewport, so the scissor confines it to that area. It is switched off
    // again below because the draws expect none.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    GLbitfield bits = 0;
    if (flags & kClearTarget) {
        float rgba[4];
        ArgbToFloats(argb, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        // glClear obeys the write masks, so they are opened here. This has to follow ApplyStates,
        // which would put the caller's masks back.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // Without a depth surface the flag is ignored and the colour is still cleared.
    if ((flags & kClearZBuffer) && c.depth) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    c.statesDirty = true;  // the masks above
}

// Fits the picture into the window at its own proportions and centres it. An 800 x 600 picture in
// a 1920 x 1080 window has scale min(2.4, 1.8) = 1.8, so it becomes 1440 x 1080 at x = 240, y = 0,
// with bars left and right.
PresentPlacement PlacePresent(int windowWidth, int windowHeight, int backWidth, int backHeight) {
    PresentPlacement at;
    if (windowWidth <= 0 || windowHeight <= 0 || backWidth <= 0 || backHeight <= 0) return at;
    const double scale = std::min(static_cast<double>(windowWidth) / backWidth,
                                  static_cast<double>(windowHeight) / backHeight);
    // Adding 0.5 rounds to the nearest pixel, so a product a hair under a whole number does not
    // lose a row or column.
    at.width = static_cast<int>(backWidth * scale + 0.5);
    at.height = static_cast<int>(backHeight * scale + 0.5);
    at.x = (windowWidth - at.width) / 2;
    at.y = (windowHeight - at.height) / 2;
    at.coversWindow = at.x <= 0 && at.y <= 0 && at.x + at.width >= windowWidth && at.y + at.height >= windowHeight;
    return at;
}

void RenderDevice::Present() {
    ContextState* cp = Current();
    if (!cp) return;
    ContextState& c = *cp;
    FlushBatch(c);
    if (discardingOutput()) return;
    Texture* source = backBuffer_.get();
    const GLuint read = FramebufferFor(c, &source, 1, nullptr);
    int w = 0, h = 0;
    // The size in pixels, which on a high-density display differs from the window's size in screen
    // units.
    SDL_GL_GetDrawableSize(window_->sdl(), &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit obeys the scissor and the clear obeys both it and the colour mask, so neither may
    // be left from a draw.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const PresentPlacement at = PlacePresent(w, h, backBufferWidth_, backBufferHeight_);
    // Black around the picture; a picture over all of the window leaves nothing to clear.
    if (!at.coversWindow) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (at.width > 0 && at.height > 0) {
        // The window's rows run bottom-up.
        const bool exact = at.width == backBufferWidth_ && at.height == backBufferHeight_;
        // The destination's two y values are swapped to turn the picture the right way up. At its
        // exact size it is copied pixel for pixel; otherwise it is smoothed.
        glBlitFramebuffer(0, 0, backBufferWidth_, backBufferHeight_, at.x, at.y + at.height, at.x + at.width, at.y,
                          GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    }
    SDL_GL_SwapWindow(window_->sdl());
    // The window's framebuffer is now bound and the colour mask is open, so the next draw must
    // restore both.
    c.targetsDirty = c.statesDirty = true;
}

bool RenderDevice::StretchRect(Texture* source, const IntRect* sourceRect, Texture* dest, const IntRect* destRect,
                               uint32_t filter) {
    ContextState* cp = Current();
    if (!cp || !source || !dest) return false;
    ContextState& c = *cp;
    // A null rectangle means the whole texture.
    const IntRect s = sourceRect ? *sourceRect : IntRect{0, 0, source->width(), source->height()};
    const IntRect d = destRect ? *destRect : IntRect{0, 0, dest->width(), dest->height()};
    // Rectangles are left and top inclusive, right and bottom exclusive. Empty or reversed ones
    // are refused, so the blit never mirrors.
    auto inside = [](const IntRect& r, const Texture* t) {
        return r.left >= 0 && r.top >= 0 && r.right <= t->width() && r.bottom <= t->height() && r.left < r.right &&
               r.top < r.bottom;
    };
    if (!inside(s, source) || !inside(d, dest)) return false;
    FlushBatch(c);
    if (discardingOutput()) return true;
    // Both framebuffers are looked up before either is bound, because a miss in FramebufferFor
    // changes the binding.
    const GLuint read = FramebufferFor(c, &source, 1, nullptr);
    const GLuint draw = FramebufferFor(c, &dest, 1, nullptr);
    if (!read || !draw) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Both textures store their rows top-down, so no flip is needed here, unlike in Present.
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                      filter == TFilter::Linear ? GL_LINEAR : GL_NEAREST);
    c.targetsDirty = c.statesDirty = true;
    return true;
}

bool RenderDevice::ReadPixels(Texture* source, int x, int y, int width, int height, uint32_t* argb) {
    ContextState* cp = Current();
    if (!cp || !source || !argb || width <= 0 || height <= 0 || x < 0 || y < 0 || x > source->width() - width ||
        y > source->height() - height)
        return false;
    // The pixels come back as 32-bit ARGB words, which suits only the two colour formats.
    if (source->format() != TextureFormat::A8R8G8B8 && source->format() != TextureFormat::X8R8G8B8) return false;
    ContextState& c = *cp;
    FlushBatch(c);
    const GLuint read = FramebufferFor(c, &source, 1, nullptr);
    if (!read) return false;
    // A read waits for the drawing anyway; without waiting for all of it, a texture last written through
    // another framebuffer (the back buffer cleared and drawn, then shown by Present) can read back as it was
    // before those writes on some drivers.
    glFinish();
    SetAsideGlErrors(c);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows are written without gaps, so argb must have room for width * height words.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    // Only the framebuffer binding changed here and no mask did, so the render states need not be
    // applied again.
    c.targetsDirty = true;
    return !GlCallsFailed();
}

}  // namespace platform
