#pragma once
// What effects are played from, each loaded once per name by the manager and shared by reference count: effect
// files (.bmb), effect textures (particle and model textures, through the texture manager's shared entries)
// and effect models (.m3r). Each object is at once a wrapper object and the handle the runtime finds by name.
//
// Names are UTF-16 without folder or extension, as the effect files write them; paths are made from them and
// converted to the program's narrow text before they reach the archives or the texture manager.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "effects/BMObject.h"
#include "effects/kit/Handles.h"
#include "effects/kit/KitTypes.h"
#include "engine/render/SharedTextureRef.h"

namespace platform {
class RenderDevice;
}

namespace kovolib {

// Where the files are.
constexpr const char16_t* kEffectBinaryFolder = u"data/game/effect/bmsln/";
constexpr const char16_t* kEffectFolder = u"data/game/effect/";
constexpr const char16_t* kEffectTextureFolder = u"texture/";  // kind 0, ".tga"
constexpr const char16_t* kEffectModelFolder = u"model/";      // kind 1 textures (".png") and models (".m3r")

// A narrow (cp932) name as the runtime's UTF-16 name, and back; characters that do not convert become '?'.
effects::kit::Name EffectNameFromNarrow(std::string_view narrow);
std::string NarrowFromEffectName(effects::kit::NameView name);

// The fallback folder of a texture folder: the folder cut after the slash before its last component, with
// "common/" appended ("data/game/effect/texture/" gives "data/game/effect/common/").
std::u16string FallbackFolder(std::u16string_view folder);

// One loaded effect file: its bytes, copied out of the archive and prepared in place.
class BMBinary final : public BMObject, public effects::kit::EffectFileHandle {
public:
    // Reads and prepares the file; false (logged, nothing kept) when the archives do not hold it or it is bad.
    bool Load(const std::u16string& path);

    // The child files that were loaded with it, in table order (one that could not be loaded is left out):
    // the file holds one reference on each, which goes back when it is unloaded.
    std::vector<effects::kit::Name>& loadedChildren() { return loadedChildren_; }
    const std::vector<effects::kit::Name>& loadedChildren() const { return loadedChildren_; }

private:
    std::vector<effects::kit::Name> loadedChildren_;
};

// One effect texture: a share of the texture manager's entry for its file, or none when neither the file's
// folder nor the fallback folder holds it (it then binds as no texture).
class BMTexture final : public BMObject, public effects::kit::TextureHandle {
public:
    ~BMTexture() override;
    // The shared entry of folder + file; when that fails, of the fallback folder + file, reported when that
    // fails too. The device is the one Bind sets the texture on.
    void Load(const std::u16string& folder, const std::u16string& file, platform::RenderDevice* device);
    void Bind(uint32_t stage, uint32_t word) override;
    SharedTextureRef entry() const { return entry_; }

private:
    SharedTextureRef entry_;
    platform::RenderDevice* device_ = nullptr;
};

// One effect model.
class BMModel final : public BMObject, public effects::kit::ModelHandle {
public:
    // Reads and builds the model; false (logged) when the archives do not hold it or it is bad: the object then
    // stays loaded without a model, and particles of it draw nothing.
    bool Load(const std::u16string& path, platform::RenderDevice* device);
};

}  // namespace kovolib
