#include "engine/render/LoadingScreen.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Model.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/Clock.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace LoadingScreen {
namespace {

// Steps before the icon shows: a load shorter than about a second shows only the background.
constexpr int32_t kStepsBeforeIcon = 10;

struct State {
    // The loading lock, made once for the program's lifetime, so Lock and Unlock are always valid.
    std::mutex lock;
    std::atomic<bool> running{false};
    std::atomic<int32_t> tickCount{0};
    std::atomic<int32_t> currentFrame{0};
    std::atomic<int32_t> framesDrawn{0};
    std::atomic<bool> bindFailed{false};
    uint32_t interval = 0;
    int32_t frameCount = 0;
    std::vector<SharedTextureRef> icons;
    // The icons' textures, looked up on the main thread when the icons are loaded: the worker reads these, never
    // the texture manager. They stay while the icons are held.
    std::vector<platform::Texture*> iconTextures;
    Vec2 iconPosition;
    Model2D background;
    Model2D icon;
    std::thread worker;
    platform::RenderDevice* device = nullptr;  // the device the worker context belongs to
    std::unique_ptr<platform::RenderDevice::WorkerContext> context;

    ~State() {
        // Release ran at shutdown; if it did not, the worker is still stopped so the program can end, and
        // the context of a device that may be gone is let go without touching it.
        running = false;
        if (worker.joinable()) worker.join();
        (void)context.release();
    }
};

State& S() {
    static State state;
    return state;
}

// The world transform of the worker's own context: the point in the fixed 2D camera. The renderer's world
// matrix is not used, since the main thread's drawing reads and writes it while a scene loads.
void SetWorld2D(platform::RenderDevice* d, const Matrix& camera2D, const Vec2& at) {
    const Matrix world = MatrixMultiply(MatrixTranslation(at.x, at.y, 0.0f), camera2D);
    d->SetTransform(platform::RenderDevice::TransformType::World, &world.m[0][0]);
}

void DrawFrame(State& s, int32_t tick, int32_t frame) {
    RenderManager& renderer = RenderManager::Instance();
    renderer.BeginSimpleFrame();  // its result is not looked at: a lost device discards the drawing
    platform::RenderDevice* d = renderer.GetDevice();
    if (!d) return;
    const Matrix& camera2D = *renderer.GetGraphicsDevice()->GetViewProjection2D();
    SetWorld2D(d, camera2D, Vec2(0.0f, 0.0f));
    d->SetTexture(0, nullptr);
    // An empty stage samples as opaque white here, so the background takes its colour from its vertices.
    d->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg2);
    renderer.DrawModel(&s.background);
    d->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
    platform::Texture* icon = frame < static_cast<int32_t>(s.iconTextures.size()) ? s.iconTextures[frame] : nullptr;
    // A frame whose picture failed to load shows nothing.
    if (tick > kStepsBeforeIcon && icon) {
        d->SetTexture(0, icon);
        SetWorld2D(d, camera2D, s.iconPosition);
        renderer.DrawModel(&s.icon);
    }
    renderer.PresentOnly();
    // The frame reaches the driver before the lock is given back.
    d->Flush();
}

// start: the time of Start, from which the first step is counted.
void ThreadMain(uint32_t start) {
    State& s = S();
    if (!s.context || !s.context->Bind()) {
        s.bindFailed = true;
        return;
    }
    uint32_t last = start;
    while (s.running) {
        const uint32_t now = platform::NowMs();
        if (now - last <= s.interval * 16u) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const int32_t tick = ++s.tickCount;
        {
            std::lock_guard<std::mutex> guard(s.lock);
            // Stop may have come while this step waited for the lock: then nothing more is drawn.
            if (!s.running) break;
            const int32_t frame = (s.currentFrame + 1) % s.frameCount;
            s.currentFrame = frame;
            DrawFrame(s, tick, frame);
            ++s.framesDrawn;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        last = now;
    }
    s.context->Unbind();
}

void ReleaseIcons(State& s) {
    for (SharedTextureRef& entry : s.icons) TextureManager::Instance().ReleaseShared(&entry);
    s.icons.clear();
    s.iconTextures.clear();
}

// The worker's context on the device, made once and kept while the device stays; false (logged) when it cannot be
// made. Main thread.
bool PrepareContext(State& s, platform::RenderDevice* d) {
    if (s.context && s.device != d) s.context.reset();
    if (s.context) return true;
    std::string error;
    s.context = d->CreateWorkerContext(&error);
    if (!s.context) {
        SystemLog::Instance().Printf("LoadingScreen::Start Error::no worker context (%s)", error.c_str());
        return false;
    }
    s.device = d;
    return true;
}

}  // namespace

void Initialize(const char* const* names, float iconX, float iconY, int32_t frameCount, int32_t interval) {
    State& s = S();
    Stop();
    ReleaseIcons(s);
    s.tickCount = 0;
    s.currentFrame = 0;
    s.framesDrawn = 0;
    s.frameCount = frameCount > 0 && names ? frameCount : 0;
    s.interval = interval > 0 ? static_cast<uint32_t>(interval) : 0u;
    s.iconPosition = Vec2(iconX, iconY);
    for (int32_t i = 0; i < s.frameCount; ++i) {
        SharedTextureRef entry;
        if (names[i]) TextureManager::Instance().LoadShared(names[i], &entry, true);
        s.icons.push_back(entry);
        s.iconTextures.push_back(TextureManager::Instance().GetSharedTexture(entry));
    }
    float width = 0.0f, height = 0.0f;
    if (platform::RenderDevice* d = RenderManager::Instance().GetDevice()) {
        width = static_cast<float>(d->backBufferWidth());
        height = static_cast<float>(d->backBufferHeight());
    }
    s.background.SetCenteredQuad(width / 2.0f, height / 2.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // The icon quad takes the size of the first picture that loaded.
    float iconWidth = 0.0f, iconHeight = 0.0f;
    for (const platform::Texture* texture : s.iconTextures)
        if (texture) {
            iconWidth = static_cast<float>(texture->width());
            iconHeight = static_cast<float>(texture->height());
            break;
        }
    s.icon.SetCenteredQuad(iconWidth / 2.0f, iconHeight / 2.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // The worker's context is made here, with the start-up, so the first scene change does not wait for it.
    if (s.frameCount > 0)
        if (platform::RenderDevice* d = RenderManager::Instance().GetDevice()) PrepareContext(s, d);
}

void Start() {
    State& s = S();
    if (s.running) return;
    s.running = true;
    s.tickCount = 0;
    if (s.frameCount == 0) return;
    platform::RenderDevice* d = RenderManager::Instance().GetDevice();
    if (!d || !PrepareContext(s, d)) return;
    if (!d->LendWindow()) {
        SystemLog::Instance().Printf("%s", "LoadingScreen::Start Error::the window cannot be lent to the worker");
        return;
    }
    s.bindFailed = false;
    s.worker = std::thread(ThreadMain, platform::NowMs());
}

void Stop() {
    State& s = S();
    s.running = false;
    if (s.worker.joinable()) {
        s.worker.join();
        if (s.device) s.device->ReclaimWindow();
        if (s.bindFailed) SystemLog::Instance().Printf("%s", "LoadingScreen::Start Error::the worker context failed");
    }
    s.lock.lock();
    s.lock.unlock();
}

void Release() {
    State& s = S();
    Stop();
    ReleaseIcons(s);
    s.frameCount = 0;
    s.context.reset();
    s.device = nullptr;
}

void Lock() { S().lock.lock(); }
void Unlock() { S().lock.unlock(); }

LockGuard::~LockGuard() {
    if (device_) device_->Flush();
    Unlock();
}

void SetColor(uint32_t argb) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.background.SetVertexColor(argb);
}

bool IsRunning() { return S().running; }
int32_t TickCount() { return S().tickCount; }
int32_t CurrentFrame() { return S().currentFrame; }
int32_t FramesDrawn() { return S().framesDrawn; }
bool HasContext() { return S().context != nullptr; }

}  // namespace LoadingScreen
}  // namespace kovolib
