#pragma once
// Loading the renderer's effects: the mesh effect and those of the full-screen passes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Effect.h"

namespace platform {
class RenderDevice;
}

namespace kovolib {

// Results of loading a pass's effect.
constexpr int kPassEffectOk = 0;
constexpr int kPassEffectFailed = -2;

// Builds one effect of a pass from its shader-archive entry (full path). On success logs
// "D3DXCreateEffectFromFile <name> ok" and stores the effect. An entry that does not build reports the builder's
// text (caption "Error") and logs "###Error::D3DXCreateEffectFromFile (code)" and the text; a missing entry
// reports missingText and logs "###Error::D3DXCreateEffectFromFile No Found Shader Files". Both give
// kPassEffectFailed and leave out untouched.
int LoadPassEffect(platform::RenderDevice* device, const char* path, const char* name, const char* missingText,
                   std::unique_ptr<Effect>* out);

// The code logged for an effect entry that does not build.
constexpr int kEffectBuildError = -2147467259;

}  // namespace kovolib
