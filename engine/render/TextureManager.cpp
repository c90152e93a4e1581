/*
 * Hands out textures decoded from image files through two separate tables, one keyed by integer id
 * and one by slot and generation, each with its own reference counts. Loading in both looks the
 * name up first, decodes only on a miss, and creates the device texture through one helper that
 * takes the loading lock after decoding is done. Setting a texture reads the tables without
 * changing any count. A device has to be stored by Reset before anything can be created; after
 * Shutdown every creation yields null until the next Reset.
 */
#include "engine/render/TextureManager.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/assets/ImageLoader.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/LoadingScreen.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace {

// 256 entries of 4 bytes each.
constexpr size_t kPaletteBytes = 1024;

void ReportReadError(const char* what, const std::string& name) { ReportError("Error", what + name); }

// Textures are made and destroyed under the loading lock, since the loading screen's worker draws on the same
// device meanwhile; a made texture is handed to the driver before the lock goes back.
using LoadingLock = LoadingScreen::LockGuard;

}  // namespace

TextureManager& TextureManager::Instance() {
    static TextureManager manager;
    return manager;
}

// Letting go of the pointers first leaves the maps and slots with nothing to destroy, so no
// texture destructor runs when the members go.
TextureManager::~TextureManager() {
    // Shutdown ran while the device existed; a texture still held here belongs to a device that may be gone,
    // so it is let go without touching the device.
    for (auto& [id, held] : textures_) (void)held.texture.release();
    for (auto& entry : slots_)
        if (entry) (void)entry->texture.release();
}

bool TextureManager::Reset(platform::RenderDevice* device) {
    device_ = device;
    ReleaseAll();
    return true;
}

// Entries of the shared table go by their own state, whatever their count: a scene-owned one is
// erased even with references out, and those references then fail the check in Entry. Each name in
// shared_ points to an occupied slot, because EraseShared removes both together, so the slot is
// dereferenced without a test.
void TextureManager::ReleaseAll() {
    LoadingLock lock;
    textures_.clear();
    keys_.clear();
    for (auto it = shared_.begin(); it != shared_.end();) {
        const SharedTexture& entry = *slots_[it->second];
        if (entry.texture && !entry.sceneOwned) {
            ++it;
            continue;
        }
        // The successor is taken first, since erasing invalidates the iterator.
        const auto next = std::next(it);
        EraseShared(it);
        it = next;
    }
    // The next load increments this before use, so it gets id 2. The null entry for id 1 lets
    // SetTex find it and clear the stage rather than report an unknown id.
    lastId_ = kEmptyTexture;
    textures_[kEmptyTexture] = Held{nullptr, 1};
}

// References from before stay invalid even after slots fill again: an empty slot table fails the
// range test in Entry, and later entries carry higher generations because nextGeneration_ is not
// reset.
void TextureManager::Shutdown() {
    LoadingLock lock;
    textures_.clear();
    keys_.clear();
    slots_.clear();
    freeSlots_.clear();
    shared_.clear();
    lastId_ = 0;
    device_ = nullptr;
}

std::unique_ptr<platform::Texture> TextureManager::CreateTexture(const uint8_t* bgra, int32_t width, int32_t height) {
    if (!device_ || !bgra) return nullptr;
    LoadingLock lock(device_);
    // Made with its pixels in one upload, rather than made empty (which the driver clears) and filled after.
    return device_->CreateTexture(width, height, platform::TextureFormat::A8R8G8B8, false, bgra);
}

// On a hit only the name and palette number are compared; the palette bytes passed are ignored, so
// a number must stand for the same palette until the texture is freed. A failure is not
// remembered, and the next call decodes again. For example, with lastId_ at 2 a failed load uses
// up 3 and returns -1, and the next successful one gets 4.
TEX_ID TextureManager::Load(const std::string& name, const uint8_t* palette, int32_t paletteNumber) {
    const auto key = std::make_pair(name, paletteNumber);
    if (const auto known = keys_.find(key); known != keys_.end()) {
        ++textures_[known->second].references;
        return known->second;
    }
    // The id is taken before decoding, so a failed load skips it.
    const TEX_ID id = ++lastId_;
    ImageLoader loader;
    const ImagePtr image(loader.Load(name, palette, nullptr));
    std::unique_ptr<platform::Texture> texture;
    if (image && image->pixels) texture = CreateTexture(image->pixels, image->width, image->height);
    if (!texture) {
        ReportReadError("Texture Read Error::", name);
        return kFailedTexture;
    }
    keys_[key] = id;
    textures_[id] = Held{std::move(texture), 1};
    return id;
}

void TextureManager::SetTex(TEX_ID id) {
    const auto it = textures_.find(id);
    if (it == textures_.end()) {
        char text[128];
        std::snprintf(text, sizeof(text), "TextureManager::SetTex Error::Not Found TEX_ID %d", static_cast<int>(id));
        ReportError("Error", text);
        return;
    }
    if (device_) device_->SetTexture(0, it->second.texture.get());
}

// With two loads of one file the count is 2: the first call lowers it to 1 and returns true, the
// second frees the texture.
bool TextureManager::Release(TEX_ID id) {
    const auto it = textures_.find(id);
    if (it == textures_.end() || id == kEmptyTexture) return false;
    // Every holder of the file's id took a reference; the texture goes only with the last one.
    if (--it->second.references > 0) return true;
    LoadingLock lock;
    textures_.erase(it);
    // keys_ maps names to ids, so the key has to be searched for by value. Left behind, it would
    // make the next Load of that file return an id without a texture. An id has one key, hence the
    // break.
    for (auto key = keys_.begin(); key != keys_.end(); ++key)
        if (key->second == id) {
            keys_.erase(key);
            break;
        }
    return true;
}

platform::Texture* TextureManager::GetTexture(TEX_ID id) const {
    const auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

int32_t TextureManager::References(TEX_ID id) const {
    const auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second.references;
}

// The generation tells a reused slot from the one first referred to: after slot 3 of generation 7
// is erased and refilled as generation 8, a reference {3, 7} gives null instead of another file's
// texture.
SharedTexture* TextureManager::Entry(SharedTextureRef ref) const {
    if (!ref || ref.slot >= slots_.size()) return nullptr;
    SharedTexture* entry = slots_[ref.slot].get();
    return entry && entry->generation == ref.generation ? entry : nullptr;
}

void TextureManager::EraseShared(std::map<std::string, uint32_t>::iterator it) {
    const uint32_t slot = it->second;
    shared_.erase(it);
    slots_[slot].reset();
    freeSlots_.push_back(slot);
}

const SharedTexture* TextureManager::FindShared(const std::string& name) const {
    const auto it = shared_.find(name);
    return it == shared_.end() ? nullptr : slots_[it->second].get();
}

bool TextureManager::LoadShared(const std::string& name, SharedTextureRef* out, bool report) {
    if (const auto it = shared_.find(name); it != shared_.end()) {
        SharedTexture& entry = *slots_[it->second];
        if (entry.texture) {
            ++entry.references;
            if (out) *out = SharedTextureRef{it->second, entry.generation};
            return true;
        }
        // No texture is left in the entry, so no loading lock is needed. Its slot goes on top of
        // the free list and is the one taken below if decoding succeeds; if it fails, the name
        // stays forgotten.
        EraseShared(it);  // released earlier: decoded again below, as a new entry
    }
    std::unique_ptr<platform::Texture> texture;
    ImageLoader loader;
    const ImagePtr image(loader.Load(name));
    if (image && image->pixels) texture = CreateTexture(image->pixels, image->width, image->height);
    if (!texture) {
        if (report) ReportReadError("Texture Read Error::", name);
        return false;
    }
    auto entry = std::make_unique<SharedTexture>();
    entry->texture = std::move(texture);
    entry->generation = nextGeneration_++;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    if (out) *out = SharedTextureRef{slot, entry->generation};
    slots_[slot] = std::move(entry);
    shared_[name] = slot;
    return true;
}

// The last release frees only the texture. The entry keeps its name and slot with a null texture
// until LoadShared meets the name again or ReleaseAll sweeps it out.
void TextureManager::ReleaseShared(SharedTextureRef* ref) {
    if (!ref || !*ref) return;
    SharedTexture* e = Entry(*ref);
    *ref = SharedTextureRef{};
    if (!e) {
        SystemLog::Instance().Printf("%s", "TextureManager::ReleaseShared Error::the entry is no longer held");
        return;
    }
    if (!device_ || !e->texture) return;
    if (--e->references > 0) return;
    LoadingLock lock;
    e->texture.reset();
}

void TextureManager::ReleaseSceneShared(SharedTextureRef* ref) {
    if (!ref || !*ref) return;
    SharedTexture* e = Entry(*ref);
    *ref = SharedTextureRef{};
    if (!e) {
        SystemLog::Instance().Printf("%s", "TextureManager::ReleaseSceneShared Error::the entry is no longer held");
        return;
    }
    // A count of 2 drops to 1 and returns here; a count of 1 reaches 0 and is put back to 1 below,
    // so a later LoadShared finds the texture and raises it to 2.
    if (device_ && e->texture && --e->references > 0) return;
    // The scene's end frees it.
    e->references = 1;
}

void TextureManager::MarkSceneOwned(SharedTextureRef ref) {
    if (SharedTexture* e = Entry(ref)) e->sceneOwned = 1;
}

void TextureManager::SetTexEntry(SharedTextureRef ref) {
    if (device_) device_->SetTexture(0, GetSharedTexture(ref));
}

platform::Texture* TextureManager::GetSharedTexture(SharedTextureRef ref) const {
    const SharedTexture* e = Entry(ref);
    return e ? e->texture.get() : nullptr;
}

// A palette already in *out is freed before the load, even when that load then fails.
void TextureManager::LoadPalette(const std::string& name, std::unique_ptr<uint8_t[]>* out) {
    if (name.empty() || !out) return;
    out->reset(new uint8_t[kPaletteBytes]());
    ImageLoader loader;
    const ImagePtr image(loader.Load(name, nullptr, out->get()));
    // A picture without a palette would leave 256 black entries; that is a wrong file, not a palette.
    if (!image || !image->pixels || image->paletteEntries <= 0) {
        ReportReadError("Palette Read Error::", name);
        out->reset();
    }
}

bool TextureManager::LoadFileTexture(const std::string& path, std::unique_ptr<platform::Texture>* out) {
    if (!out) return false;
    out->reset();
    ImageLoader loader;
    const ImagePtr image(loader.LoadFile(path));
    if (!image || !image->pixels) return false;
    *out = CreateTexture(image->pixels, image->width, image->height);
    return *out != nullptr;
}

void TextureManager::ReleaseTexture(std::unique_ptr<platform::Texture>* texture) {
    LoadingLock lock;
    if (texture) texture->reset();
}

void TextureManager::SetTexture(platform::Texture* texture) {
    if (device_) device_->SetTexture(0, texture);
}

// Takes one byte per pixel, so it makes the texture itself instead of going through CreateTexture,
// which expects four.
bool TextureManager::CreateAlphaTexture(const uint8_t* bytes, int32_t width, int32_t height,
                                        std::unique_ptr<platform::Texture>* out) {
    if (!out) return false;
    out->reset();
    if (!device_ || !bytes) return false;
    LoadingLock lock(device_);
    *out = device_->CreateTexture(width, height, platform::TextureFormat::A8, false, bytes);
    return *out != nullptr;
}

}  // namespace kovolib
