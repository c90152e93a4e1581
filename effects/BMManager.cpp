#include "effects/BMManager.h"

#include <algorithm>

#include "effects/kit/KitMath.h"
#include "effects/kit/Runtime.h"
#include "engine/base/SystemLog.h"

namespace kovolib {
namespace {

using effects::kit::NameForLog;
using effects::kit::Runtime;

constexpr float kDefaultFovY = 40.0f * (3.14159265f / 180.0f);
constexpr float kDefaultAspect = 4.0f / 3.0f;

void LogLeft(const char* check, size_t count, const char* what) {
    SystemLog::Instance().Printf("BMManager::~BMManager Error::%s failed, %zu %s still loaded", check, count, what);
}

}  // namespace

// ---- BMObject, BMAllocator ----

int32_t BMObject::Release() {
    const int32_t left = --references_;
    if (left < 1) delete this;
    return left;
}

void* BMAllocator::Alloc(size_t size, uint32_t) { return GraphicsHeap().Alloc(size); }

void BMAllocator::Free(void* p, uint32_t) { GraphicsHeap().Free(p); }

size_t BMAllocator::GetMaxSize(uint32_t) { return 0x7fffffff; }

// ---- the manager ----

BMManager::BMManager(platform::RenderDevice* device, int32_t vertexBytes) : device_(device) {
    Initialize(vertexBytes);
}

void BMManager::Initialize(int32_t vertexBytes) {
    Runtime& runtime = Runtime::Instance();
    runtime.StaticInitialize();
    // The runtime's own particle instances; tests put a factory of theirs in after this.
    runtime.SetFactory(nullptr);
    runtime.SetAllocator(&allocator_);
    renderer_.SetDevice(device_);
    runtime.SetRenderer(&renderer_);
    registries_ = new effects::kit::Registries();
    runtime.SetRegistries(registries_);
    if (!ring_.CreateBuffers(static_cast<uint32_t>(std::max(vertexBytes, 0)), kVertexBufferCount))
        SystemLog::Instance().Printf("BMManager::Initialize Error::no vertex buffers of %d bytes", vertexBytes);
    runtime.SetVertexRing(&ring_);

    // Until a camera sets its own matrices.
    SetView(effects::kit::MatrixLookAtRH(Vec3(0.0f, 20.0f, -20.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)));
    projection_ = effects::kit::MatrixPerspectiveFovRH(kDefaultFovY, kDefaultAspect, 0.1f, 1000.0f);

    effects::kit::EffectEnvironment& environment = runtime.environment();
    environment.SetLightDirection(1.0f, 1.0f, 1.0f, 1.0f);
    environment.SetLightColor(1.0f, 1.0f, 1.0f, 1.0f);
    environment.SetAmbient(0.2f, 0.2f, 0.2f, 1.0f);
    ResetFrameFlag();
}

BMManager::~BMManager() {
    // Whatever is still loaded belongs to an effect that was never destroyed; it is left as it is (its effect
    // may still point into it) and named in the log, rather than stopping the program at its exit.
    if (!binaries_.empty()) LogLeft("binaries.size() == 0", binaries_.size(), "effect files");
    if (!textures_.empty()) LogLeft("textures.size() == 0", textures_.size(), "textures");
    if (!models_.empty()) LogLeft("models.size() == 0", models_.size(), "models");
    delete registries_;
    registries_ = nullptr;
    ring_.ReleaseBuffers();
    renderer_.SetDevice(nullptr);
    // The runtime forgets the renderer, ring, registries, allocator and factory it was given.
    Runtime::Instance().StaticFinalize();
}

void BMManager::SetView(const Matrix& m) {
    view_ = m;
    if (!MatrixInverse(&inverseView_, m)) inverseView_ = Matrix::Identity();
}

void BMManager::BeginBatch(const Matrix& projection) {
    drawInfo_.Setup(inverseView_, view_, projection);
    if (!frameFlag_) {
        ring_.Rewind();
        frameFlag_ = true;
    }
}

void BMManager::BeginDraw() { BeginBatch(projection_); }

void BMManager::BeginDrawOrtho() { BeginBatch(ortho_); }

void BMManager::DrawEffect(BMEffect* effect) {
    if (effect) effect->Draw(ring_, drawInfo_);
}

void BMManager::EndDraw() { renderer_.End(); }

void BMManager::OnLostDevice() { ring_.ReleaseBuffers(); }

void BMManager::OnResetDevice(platform::RenderDevice*, int32_t vertexBytes) {
    // The device the manager was made with stays the one it draws on.
    if (!ring_.CreateBuffers(static_cast<uint32_t>(std::max(vertexBytes, 0)), kVertexBufferCount))
        SystemLog::Instance().Printf("BMManager::OnResetDevice Error::no vertex buffers of %d bytes", vertexBytes);
    Runtime::Instance().SetVertexRing(&ring_);
    ResetFrameFlag();
}

// ---- effects and what they are made from ----

BMEffect* BMManager::CreateEffect(NameView name) {
    BMBinary* file = LoadBinary(name);
    if (!file) return nullptr;
    BMEffect* effect = new BMEffect();
    if (!effect || !effect->Initialize(file, name)) {
        SystemLog::Instance().Printf("BMManager::CreateEffect Error::no instance of %s", NameForLog(name).c_str());
        if (effect) effect->Release();
        ReleaseBinary(name);
        return nullptr;
    }
    return effect;
}

void BMManager::DestroyEffect(BMEffect* effect) {
    if (!effect) return;
    // The name is the only link to the file: one reference on the file stands for each living effect.
    const Name name = effect->GetName();
    effect->Release();
    ReleaseBinary(name);
}

BMBinary* BMManager::LoadBinary(NameView name) {
    SystemLog& log = SystemLog::Instance();
    if (const auto it = binaries_.find(name); it != binaries_.end() && it->second) {
        it->second->AddRef();
        return it->second;
    }
    // A file that lists itself, directly or through its children, would be loaded without end.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        log.Printf("BMManager::LoadBinary Error::%s lists itself through its child files", NameForLog(name).c_str());
        return nullptr;
    }
    if (loading_.size() >= kMaxLoadDepth) {
        log.Printf("BMManager::LoadBinary Error::%s lies more than %zu child files deep", NameForLog(name).c_str(),
                   kMaxLoadDepth);
        return nullptr;
    }
    BMBinary* file = new BMBinary();
    if (!file) return nullptr;
    if (!file->Load(kEffectBinaryFolder + Name(name) + u".bmb")) {
        file->Release();
        return nullptr;
    }

    const effects::kit::EffectData& effect = *file->effect();
    for (const Name& n : effect.textures)
        if (BMTexture* t = LoadTexture(n, 0)) registries_->textures.Register(n, t);
    for (const Name& n : effect.modelTextures)
        if (BMTexture* t = LoadTexture(n, 1)) registries_->textures.Register(n, t);
    for (const Name& n : effect.models)
        if (BMModel* m = LoadModel(n)) registries_->models.Register(n, m);

    loading_.emplace_back(name);
    for (const Name& n : effect.children) {
        BMBinary* child = LoadBinary(n);
        if (!child) {
            // The file plays without that child: its emitters of the child stay empty.
            log.Printf("BMManager::LoadBinary Error::%s plays without its child file %s, which cannot be loaded",
                       NameForLog(name).c_str(), NameForLog(n).c_str());
            continue;
        }
        // Registered again when it was loaded already: the same object under the same name.
        registries_->effects.Register(n, child);
        file->loadedChildren().push_back(n);
    }
    loading_.pop_back();
    binaries_.emplace(Name(name), file);
    return file;
}

BMTexture* BMManager::LoadTexture(NameView name, int32_t kind) {
    if (const auto it = textures_.find(name); it != textures_.end() && it->second) {
        it->second->AddRef();
        return nullptr;
    }
    const std::u16string folder =
        std::u16string(kEffectFolder) + (kind == 1 ? kEffectModelFolder : kEffectTextureFolder);
    const std::u16string file = Name(name) + (kind == 1 ? u".png" : u".tga");
    BMTexture* texture = new BMTexture();
    if (!texture) return nullptr;
    textures_.insert_or_assign(Name(name), texture);
    texture->Load(folder, file, device_);
    return texture;
}

BMModel* BMManager::LoadModel(NameView name) {
    if (const auto it = models_.find(name); it != models_.end() && it->second) {
        it->second->AddRef();
        return nullptr;
    }
    BMModel* model = new BMModel();
    if (!model) return nullptr;
    models_.insert_or_assign(Name(name), model);
    model->Load(std::u16string(kEffectFolder) + kEffectModelFolder + Name(name) + u".m3r", device_);
    return model;
}

void BMManager::ReleaseLists(const BMBinary& file) {
    const effects::kit::EffectData& effect = *file.effect();
    auto releaseTexture = [this](const Name& n) {
        const auto it = textures_.find(n);
        if (it == textures_.end()) return;
        BMTexture* texture = it->second;
        if (texture->GetRefCount() == 1) {
            registries_->textures.Unregister(n);
            textures_.erase(it);
        }
        texture->Release();
    };
    for (const Name& n : effect.textures) releaseTexture(n);
    for (const Name& n : effect.modelTextures) releaseTexture(n);
    for (const Name& n : effect.models) {
        const auto it = models_.find(n);
        if (it == models_.end()) continue;
        BMModel* model = it->second;
        if (model->GetRefCount() == 1) {
            registries_->models.Unregister(n);
            models_.erase(it);
        }
        model->Release();
    }
    for (const Name& n : file.loadedChildren()) ReleaseBinary(n);
}

void BMManager::ReleaseBinary(NameView name) {
    const auto it = binaries_.find(name);
    if (it == binaries_.end() || !it->second) return;
    BMBinary* file = it->second;
    if (file->GetRefCount() > 1) {
        file->Release();
        return;
    }
    ReleaseLists(*file);
    // The registry forgets the file with its last reference, however that goes: a file played on its own as
    // well as a child may outlive every parent, and must not stay registered once freed.
    if (registries_->effects.Find(name) == file) registries_->effects.Unregister(name);
    // Found again: the children's release changed the map (never this entry: no file is among its own loaded
    // children).
    if (const auto at = binaries_.find(name); at != binaries_.end()) binaries_.erase(at);
    file->Release();
}

const BMBinary* BMManager::FindBinary(NameView name) const {
    const auto it = binaries_.find(name);
    return it == binaries_.end() ? nullptr : it->second;
}

const BMTexture* BMManager::FindTexture(NameView name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

const BMModel* BMManager::FindModel(NameView name) const {
    const auto it = models_.find(name);
    return it == models_.end() ? nullptr : it->second;
}

}  // namespace kovolib
