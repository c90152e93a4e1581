/*
 * Fills the two handles from raw file bytes, dropping the old contents first and storing new ones
 * only after the parser accepts them, so a failed call leaves the handle empty.
 */
#include "effects/kit/Handles.h"

#include "engine/base/SystemLog.h"

namespace effects::kit {

bool ModelHandle::Build(const uint8_t* bytes, size_t size, const std::string& pathForLog) {
    bytes_.clear();
    model_.reset();
    std::string error;
    auto model = ReadM3r(bytes, size, &error);
    if (!model) {
        kovolib::SystemLog::Instance().Printf("ModelHandle::Build: %s: %s", pathForLog.c_str(), error.c_str());
        return false;
    }
    bytes_.assign(bytes, bytes + size);
    model_ = std::move(model);
    return true;
}

bool EffectFileHandle::Prepare(const uint8_t* bytes, size_t size, const std::string& pathForLog) {
    bytes_.clear();
    effect_.reset();
    if (!bytes) {
        kovolib::SystemLog::Instance().Printf("EffectFileHandle::Prepare: %s: no data", pathForLog.c_str());
        return false;
    }
    // The null test above must come first, because this copy reads from the pointer. Marking the
    // copy leaves the caller's bytes untouched.
    std::vector<uint8_t> copy(bytes, bytes + size);
    EffectData effect;
    std::string error;
    if (!PrepareBmb(copy, &effect, &error)) {
        kovolib::SystemLog::Instance().Printf("EffectFileHandle::Prepare: %s: %s", pathForLog.c_str(), error.c_str());
        return false;
    }
    // Both members are set together, so GetData and effect() become non-null at the same time.
    bytes_ = std::move(copy);
    effect_ = std::move(effect);
    return true;
}

}  // namespace effects::kit
