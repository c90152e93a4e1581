// The render device's contexts: creating the device on the window's main context, the state every context
// starts with, the worker contexts that share the main one's objects, lending the window and taking it back.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "platform/DriverLibraries.h"
#include "platform/RenderDeviceContext.h"
#include "platform/Window.h"

namespace platform {
namespace {

thread_local ContextState* t_current = nullptr;

// After a context became current again: what it had bound is looked up afresh, and every state applied again.
void ForgetBindings(ContextState& c) {
    std::fill(std::begin(c.boundTextures), std::end(c.boundTextures), 0u);
    c.boundProgram = 0;
    c.targetsDirty = c.statesDirty = c.viewportDirty = c.samplersDirty = true;
}

// The streaming buffers start small and double each time one fills, up to their largest size: the driver clears
// a new buffer, so a large one made up front would cost its pages for draws that may never need them (the
// loading screen's worker draws two quads a frame and stays at its first size).
constexpr size_t kFirstStreamBufferSize = 64u << 10;
constexpr size_t kStreamBufferSize = 4u << 20;
constexpr size_t kWorkerStreamBufferSize = 64u << 10;
constexpr size_t kFirstStreamIndexBufferSize = 16u << 10;
constexpr size_t kStreamIndexBufferSize = 256u << 10;

void Identity(float* m) {
    std::fill(m, m + 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The states a fresh device starts with.
void SetDefaultStates(ContextState& c) {
    uint32_t* rs = c.rs;
    rs[RS::ZEnable] = 1;
    rs[RS::ZWriteEnable] = 1;
    rs[RS::ZFunc] = Cmp::LessEqual;
    rs[RS::AlphaTestEnable] = 0;
    rs[RS::AlphaRef] = 0;
    rs[RS::AlphaFunc] = Cmp::Always;
    rs[RS::AlphaBlendEnable] = 0;
    rs[RS::SrcBlend] = Blend::One;
    rs[RS::DestBlend] = Blend::Zero;
    rs[RS::BlendOp] = BlendOp::Add;
    rs[RS::SeparateAlphaBlendEnable] = 0;
    rs[RS::SrcBlendAlpha] = Blend::One;
    rs[RS::DestBlendAlpha] = Blend::Zero;
    rs[RS::BlendOpAlpha] = BlendOp::Add;
    rs[RS::CullMode] = Cull::CCW;
    rs[RS::FillMode] = Fill::Solid;
    rs[RS::ShadeMode] = 2;
    rs[RS::Lighting] = 1;
    rs[RS::Ambient] = 0;
    rs[RS::TextureFactor] = 0xFFFFFFFFu;
    rs[RS::MultisampleAntialias] = 1;
    rs[RS::ColorWriteEnable] = 0xF;
    for (int s = 0; s < kMaxTextureStages; ++s) {
        c.tss[s][TSS::ColorOp] = s == 0 ? TOP::Modulate : TOP::Disable;
        c.tss[s][TSS::ColorArg1] = TA::Texture;
        c.tss[s][TSS::ColorArg2] = TA::Current;
        c.tss[s][TSS::AlphaOp] = s == 0 ? TOP::SelectArg1 : TOP::Disable;
        c.tss[s][TSS::AlphaArg1] = TA::Texture;
        c.tss[s][TSS::AlphaArg2] = TA::Current;
        c.ss[s][SS::AddressU] = TAddress::Wrap;
        c.ss[s][SS::AddressV] = TAddress::Wrap;
        c.ss[s][SS::MagFilter] = TFilter::Point;
        c.ss[s][SS::MinFilter] = TFilter::Point;
        c.ss[s][SS::MipFilter] = TFilter::None;
        c.ss[s][SS::BorderColor] = 0;
    }
    for (auto& t : c.transforms) Identity(t);
    c.worldViewProjDirty = true;
    c.statesDirty = c.samplersDirty = true;
}

}  // namespace

// ---- RenderDevice: creation and contexts ----------------------------------------------------------------------

std::unique_ptr<RenderDevice> RenderDevice::Create(Window* window, int backBufferWidth, int backBufferHeight,
                                                   Renderer renderer, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!window || backBufferWidth <= 0 || backBufferHeight <= 0) return fail("bad arguments");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, renderer == Renderer::Accelerated ? 1
                                                   : renderer == Renderer::Software  ? 0
                                                                                     : -1);
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl());
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, -1);
    if (!context) return fail(SDL_GetError());
    // The version is asked only of a context that became current: GL answers nothing without one.
    const bool current = SDL_GL_MakeCurrent(window->sdl(), context) == 0;
    if (!current || epoxy_gl_version() < 33) {
        const std::string why = current ? "OpenGL 3.3 is not available" : SDL_GetError();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context);
        return fail(why);
    }
    // Frames wait for the display like the swap they stand in for; where that is unsupported, they do not.
    SDL_GL_SetSwapInterval(1);
    KeepGraphicsDriverLoaded();
    KeepDriverMemoryMapped();

    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->window_ = window;
    d->mainContext_ = context;
    d->backBufferWidth_ = backBufferWidth;
    d->backBufferHeight_ = backBufferHeight;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d->maxTextureSize_);
    if (const GLubyte* r = glGetString(GL_RENDERER)) d->rendererName_ = reinterpret_cast<const char*>(r);
    d->main_ = std::make_unique<ContextState>();
    d->main_->device = d.get();
    d->main_->glContext = context;
    {
        std::lock_guard<std::mutex> lock(d->contextsMutex_);
        d->contexts_.push_back(d->main_.get());
    }
    t_current = d->main_.get();

    std::string log;
    d->builtIn_ = d->MakeBuiltIn("", &log);
    d->backBuffer_ = d->CreateTexture(backBufferWidth, backBufferHeight, TextureFormat::A8R8G8B8, true);
    d->autoDepth_ = d->CreateDepthSurface(backBufferWidth, backBufferHeight);
    d->white_ = d->CreateTexture(1, 1, TextureFormat::A8R8G8B8, false);
    if (!d->builtIn_ || !d->backBuffer_ || !d->autoDepth_ || !d->white_) return fail("device set-up failed: " + log);
    const uint32_t white = 0xFFFFFFFFu;
    d->white_->Update(0, 0, 1, 1, &white, 4);
    if (!d->InitContextState(*d->main_)) return fail("device set-up failed");
    return d;
}

bool RenderDevice::InitContextState(ContextState& c) {
    c.vboLimit = &c == main_.get() ? kStreamBufferSize : kWorkerStreamBufferSize;
    const size_t streamBytes = std::min(kFirstStreamBufferSize, c.vboLimit);
    SetDefaultStates(c);
    c.targets[0] = backBuffer_.get();
    c.depth = autoDepth_.get();
    c.viewport = Viewport{0, 0, backBufferWidth_, backBufferHeight_, 0.0f, 1.0f};
    glGenVertexArrays(1, &c.vao);
    glBindVertexArray(c.vao);
    glGenBuffers(1, &c.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamBytes), nullptr, GL_STREAM_DRAW);
    c.vboSize = streamBytes;
    // The gathered draws' vertex array holds the index buffer they stream their indices through.
    glGenVertexArrays(1, &c.batchVao);
    glBindVertexArray(c.batchVao);
    glGenBuffers(1, &c.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kFirstStreamIndexBufferSize), nullptr,
                 GL_STREAM_DRAW);
    c.iboSize = kFirstStreamIndexBufferSize;
    c.iboLimit = kStreamIndexBufferSize;
    glGenVertexArrays(1, &c.bufferVao);
    glBindVertexArray(c.vao);
    glEnable(GL_PRIMITIVE_RESTART);
    glPrimitiveRestartIndex(0xFFFFFFFFu);
    glGenSamplers(kMaxTextureStages, c.samplers);
    for (int s = 0; s < kMaxTextureStages; ++s) glBindSampler(static_cast<GLuint>(s), c.samplers[s]);
    return c.vao && c.vbo && c.batchVao && c.ibo && c.bufferVao;
}

void RenderDevice::DestroyContextState(ContextState& c) {
    {
        std::lock_guard<std::mutex> lock(contextsMutex_);
        contexts_.erase(std::remove(contexts_.begin(), contexts_.end(), &c), contexts_.end());
        c.toForget.clear();
    }
    for (auto& [key, fbo] : c.fbos) glDeleteFramebuffers(1, &fbo);
    c.fbos.clear();
    glDeleteSamplers(kMaxTextureStages, c.samplers);
    glDeleteBuffers(1, &c.vbo);
    glDeleteBuffers(1, &c.ibo);
    glDeleteVertexArrays(1, &c.vao);
    glDeleteVertexArrays(1, &c.batchVao);
    glDeleteVertexArrays(1, &c.bufferVao);
}

RenderDevice::~RenderDevice() {
    if (!main_) return;
    if (windowLent_) ReclaimWindow();
    SDL_GL_MakeCurrent(window_->sdl(), mainContext_);
    t_current = main_.get();
    builtIn_.reset();
    builtInMade_.clear();
    white_.reset();
    backBuffer_.reset();
    autoDepth_.reset();
    DestroyContextState(*main_);
    t_current = nullptr;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mainContext_));
    parking_.reset();
}

ContextState* RenderDevice::Current() const {
    ContextState* c = t_current;
    if (!c || c->device != this) return nullptr;
    // Whatever went away while another thread's context was current is forgotten before the context is used.
    ApplyForgets(*c);
    return c;
}

Window* RenderDevice::MainSurface() const { return windowLent_ ? parking_.get() : window_; }

bool RenderDevice::MakeMainCurrent() {
    if (SDL_GL_MakeCurrent(MainSurface()->sdl(), mainContext_) != 0) return false;
    t_current = main_.get();
    ForgetBindings(*main_);
    ApplyForgets(*main_);
    return true;
}

std::unique_ptr<RenderDevice::WorkerContext> RenderDevice::CreateWorkerContext(std::string* error) {
    if (Current() != main_.get()) {
        if (error) *error = "the main context is not current";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_Window* surface = MainSurface()->sdl();
    SDL_GLContext context = SDL_GL_CreateContext(surface);  // current on this thread from here on
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!context) {
        if (error) *error = SDL_GetError();
        MakeMainCurrent();
        return nullptr;
    }
    std::unique_ptr<WorkerContext> w(new WorkerContext());
    w->device_ = this;
    w->state_ = std::make_unique<ContextState>();
    w->state_->device = this;
    w->state_->glContext = context;
    {
        std::lock_guard<std::mutex> lock(contextsMutex_);
        contexts_.push_back(w->state_.get());
    }
    t_current = w->state_.get();
    if (!InitContextState(*w->state_)) {
        if (error) *error = "worker context set-up failed";
        return nullptr;  // the context goes with w, and the main one is current again
    }
    ApplyStandingState();
    glFlush();
    SDL_GL_MakeCurrent(surface, nullptr);
    MakeMainCurrent();
    return w;
}

RenderDevice::WorkerContext::~WorkerContext() {
    if (!state_) return;
    // GL objects of a context can only be deleted with it current; the main thread does that briefly here.
    RenderDevice& d = *device_;
    SDL_Window* surface = d.MainSurface()->sdl();
    if (SDL_GL_MakeCurrent(surface, state_->glContext) == 0) {
        t_current = state_.get();
        device_->DestroyContextState(*state_);
    } else {
        std::lock_guard<std::mutex> lock(device_->contextsMutex_);
        auto& list = device_->contexts_;
        list.erase(std::remove(list.begin(), list.end(), state_.get()), list.end());
    }
    SDL_GL_MakeCurrent(surface, nullptr);
    SDL_GL_DeleteContext(state_->glContext);
    device_->MakeMainCurrent();
}

bool RenderDevice::WorkerContext::Bind() {
    if (SDL_GL_MakeCurrent(device_->window_->sdl(), state_->glContext) != 0) return false;
    t_current = state_.get();
    ForgetBindings(*state_);
    device_->ApplyForgets(*state_);
    return true;
}

void RenderDevice::WorkerContext::Unbind() {
    if (t_current == state_.get()) {
        device_->FlushBatch(*state_);
        glFlush();
        t_current = nullptr;
    }
    SDL_GL_MakeCurrent(device_->window_->sdl(), nullptr);
    // SDL keeps per-thread data (the current context) that only its own threads free when they end.
    SDL_TLSCleanup();
}

bool RenderDevice::LendWindow() {
    if (windowLent_) return true;
    if (!parking_) {
        parking_ = Window::Create("", 1, 1, false, nullptr);
        if (!parking_) return false;
    }
    FlushBatch();
    glFlush();
    if (SDL_GL_MakeCurrent(parking_->sdl(), mainContext_) != 0) return false;
    windowLent_ = true;
    return true;
}

void RenderDevice::ReclaimWindow() {
    if (!windowLent_) return;
    windowLent_ = false;
    MakeMainCurrent();
}

void RenderDevice::Flush() {
    ContextState* c = Current();
    if (!c) return;
    FlushBatch(*c);
    glFlush();
}

void RenderDevice::Finish() {
    ContextState* c = Current();
    if (!c) return;
    FlushBatch(*c);
    glFinish();
}

uint32_t RenderDevice::TakeGlError() {
    ContextState* c = Current();
    if (!c) return 0;
    SetAsideGlErrors(*c);
    const GLenum first = c->setAsideError;
    c->setAsideError = GL_NO_ERROR;
    return first;
}

}  // namespace platform
