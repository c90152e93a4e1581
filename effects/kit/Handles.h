#pragma once
// What the registries hold. The game's resource classes derive from these, so one object is at the
// same time the game's reference-counted resource and the handle the runtime finds by name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/M3rFormat.h"

namespace effects::kit {

// A texture the runtime can bind. Stage 0 is the particle texture; the second word is not used.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
    virtual void Bind(uint32_t stage, uint32_t word) = 0;
};

// A model built from the bytes of an .m3r file.
class ModelHandle {
public:
    virtual ~ModelHandle() = default;
    // Copies and checks the bytes; false (logged, nothing kept) when the model is bad.
    bool Build(const uint8_t* bytes, size_t size, const std::string& pathForLog);
    // Null until a good model was built.
    const ModelData* model() const { return model_ ? &*model_ : nullptr; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::optional<ModelData> model_;
};

// One effect file: its bytes, copied and prepared in place, and what the runtime read from them.
class EffectFileHandle {
public:
    virtual ~EffectFileHandle() = default;
    // Copies the bytes (the source is never modified) and prepares the copy; false (logged, nothing
    // kept) when the file is bad.
    bool Prepare(const uint8_t* bytes, size_t size, const std::string& pathForLog);
    // The first byte of the prepared copy (null before a successful Prepare).
    const uint8_t* GetData() const { return effect_ ? bytes_.data() : nullptr; }
    size_t GetSize() const { return effect_ ? bytes_.size() : 0; }
    // The file's tables and emitters (null before a successful Prepare).
    const EffectData* effect() const { return effect_ ? &*effect_ : nullptr; }

private:
    std::vector<uint8_t> bytes_;
    std::optional<EffectData> effect_;
};

}  // namespace effects::kit
