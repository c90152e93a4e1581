#pragma once
// Textures made from the image files of the archives, handed out two ways: by integer handle (TEX_ID) for
// everything drawn through SetTex, and as shared entries counted by file name for meshes, particle effects,
// status icons and the loading screen. Also the few textures nobody registers: save thumbnails from disk and
// glyph pages made from bytes in memory, and the palettes of the character colour variants.
//
// Every texture is made and filled between LoadingScreen::Lock and LoadingScreen::Unlock, because the
// loading screen's worker draws with the same device while a scene loads; the device is flushed before the
// lock is given back, so the worker sees the filled texture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SharedTextureRef.h"

namespace platform {
class RenderDevice;
class Texture;
}  // namespace platform

namespace kovolib {

// 1 is the empty texture (setting it clears texture stage 0), -1 a failed load; loaded textures count up
// from 2 after every ReleaseAll.
using TEX_ID = int32_t;
constexpr TEX_ID kEmptyTexture = 1;
constexpr TEX_ID kFailedTexture = -1;

// A texture shared by file name, held in the manager.
struct SharedTexture {
    std::unique_ptr<platform::Texture> texture;  // null once released
    uint8_t sceneOwned = 0;                      // kept until ReleaseAll even when no reference is left
    int32_t references = 1;
    uint32_t generation = 0;                     // the entry's own number, never given to another entry
};

class TextureManager {
public:
    static TextureManager& Instance();

    // Stores the device, then ReleaseAll. True.
    bool Reset(platform::RenderDevice* device);
    // Frees every texture held by TEX_ID and every shared entry that is scene-owned or released, empties
    // the id tables and makes TEX_ID 1 the empty texture again. Shared textures that are still held and not
    // scene-owned stay.
    void ReleaseAll();
    // Frees everything, shared entries included, and forgets the device: the program's shutdown, before
    // the device goes. Entries handed out before are no longer valid.
    void Shutdown();

    // The texture of a file with an optional replacement palette (1024 bytes: 256 entries of blue, green,
    // red and an unused byte; 8-bit BMP files only). The same file with the same palette number gives the
    // same id and one more reference to it; a failure reports "Texture Read Error::" + name and gives -1
    // (the id it had taken is skipped).
    TEX_ID Load(const std::string& name, const uint8_t* palette = nullptr, int32_t paletteNumber = 0);
    // Texture stage 0 := the id's texture (none for id 1). An unknown id reports
    // "TextureManager::SetTex Error::Not Found TEX_ID %d" and leaves the stage as it was.
    void SetTex(TEX_ID id);
    // Gives one reference of the id back; the texture is freed, and the id and its key forgotten, when the
    // last holder has given its reference back. False for an id that is not held.
    bool Release(TEX_ID id);

    // The shared entry of a file: an existing one gets one more reference; otherwise the file is decoded
    // and a new entry with one reference is made. The reference goes into *out. On failure, with report set,
    // "Texture Read Error::" + name is reported; false and *out untouched.
    bool LoadShared(const std::string& name, SharedTextureRef* out, bool report);
    // Drops the reference in *ref; the last one of the entry frees its texture. *ref is cleared, so a holder
    // cannot give the same reference back twice. A reference whose entry is gone is logged and ignored.
    void ReleaseShared(SharedTextureRef* ref);
    // The same for a scene-owned entry: its texture stays (with one reference) until ReleaseAll.
    void ReleaseSceneShared(SharedTextureRef* ref);
    // Marks the entry scene-owned; nothing for a reference whose entry is gone.
    void MarkSceneOwned(SharedTextureRef ref);
    // Texture stage 0 := the entry's texture; an empty reference, or one whose entry is gone, clears the stage.
    void SetTexEntry(SharedTextureRef ref);
    // The entry's texture; null for an empty reference, one whose entry is gone, or a released texture.
    platform::Texture* GetSharedTexture(SharedTextureRef ref) const;

    // A palette file's 256 entries (4 bytes each, as stored). An empty name does nothing. A file that
    // cannot be decoded or has no palette reports "Palette Read Error::" + name and leaves *out null.
    void LoadPalette(const std::string& name, std::unique_ptr<uint8_t[]>* out);

    // A texture nobody registers, decoded from a file on disk (save thumbnails); false and a null texture
    // on failure, without a report.
    bool LoadFileTexture(const std::string& path, std::unique_ptr<platform::Texture>* out);
    void ReleaseTexture(std::unique_ptr<platform::Texture>* texture);
    // Texture stage 0 := the texture (null clears the stage).
    void SetTexture(platform::Texture* texture);
    // A one-level alpha texture from width x height bytes, width bytes per row, the first row at v = 0
    // (glyph pages). False and a null texture when it cannot be made.
    bool CreateAlphaTexture(const uint8_t* bytes, int32_t width, int32_t height,
                            std::unique_ptr<platform::Texture>* out);
    // A texture from pixels already in the final layout (top row first, 32-bit ARGB words); null when it
    // cannot be made.
    std::unique_ptr<platform::Texture> CreateTexture(const uint8_t* bgra, int32_t width, int32_t height);

    // Inspection (tests, diagnostics).
    platform::RenderDevice* device() const { return device_; }
    TEX_ID lastId() const { return lastId_; }
    platform::Texture* GetTexture(TEX_ID id) const;
    int32_t References(TEX_ID id) const;
    const SharedTexture* FindShared(const std::string& name) const;
    // The entry a reference names; null when it is empty or its entry is gone.
    const SharedTexture* GetShared(SharedTextureRef ref) const { return Entry(ref); }
    size_t TextureCount() const { return textures_.size(); }
    size_t SharedCount() const { return shared_.size(); }

private:
    TextureManager() = default;
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The live entry of a reference of the current generation, else null.
    SharedTexture* Entry(SharedTextureRef ref) const;
    // Frees the entry of a name and its slot; a texture it still has goes with it (the caller holds the loading
    // lock then).
    void EraseShared(std::map<std::string, uint32_t>::iterator it);

    struct Held {
        std::unique_ptr<platform::Texture> texture;  // null for the empty texture
        int32_t references = 0;
    };
    platform::RenderDevice* device_ = nullptr;
    TEX_ID lastId_ = 0;
    std::map<TEX_ID, Held> textures_;
    // Name and palette number apart, so "a" with palette 12 and "a1" with palette 2 stay two keys.
    std::map<std::pair<std::string, int32_t>, TEX_ID> keys_;
    // The shared entries by slot (a freed slot is empty until a new entry takes it), the free slots, and the
    // slot of each name.
    std::vector<std::unique_ptr<SharedTexture>> slots_;
    std::vector<uint32_t> freeSlots_;
    std::map<std::string, uint32_t> shared_;
    uint32_t nextGeneration_ = 1;  // kept through Shutdown, so no generation is ever given twice
};

}  // namespace kovolib
