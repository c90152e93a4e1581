#pragma once
// A registry of named handles: effect instances find the textures, models and child effect files their
// file names through these. The registry holds plain pointers; the owners of the handles register and
// remove them.
#include <cstddef>
#include <functional>
#include <map>

#include "effects/kit/KitTypes.h"

namespace effects::kit {

template <class Handle>
class NameRegistry {
public:
    // Registers the handle under the name; a name registered again points at the new handle.
    void Register(NameView name, Handle* handle) { map_.insert_or_assign(Name(name), handle); }
    // False when the name was not registered.
    bool Unregister(NameView name) {
        auto it = map_.find(name);
        if (it == map_.end()) return false;
        map_.erase(it);
        return true;
    }
    Handle* Find(NameView name) const {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : it->second;
    }
    size_t size() const { return map_.size(); }
    void Clear() { map_.clear(); }

private:
    std::map<Name, Handle*, std::less<>> map_;
};

class TextureHandle;
class ModelHandle;
class EffectFileHandle;

// The three registries, in the order the runtime is given them: textures, models, effect files.
struct Registries {
    NameRegistry<TextureHandle> textures;
    NameRegistry<ModelHandle> models;
    NameRegistry<EffectFileHandle> effects;
};

}  // namespace effects::kit
