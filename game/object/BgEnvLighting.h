#pragma once
// A scene's lighting from its background-environment record: the renderer's light, ambient, fog and bloom values
// (a field or a battle stage gives them every frame, so that nothing else can leave other values behind), and the
// particle effects' light (given once, when the scene's scenery starts).
#include "effects/kit/Runtime.h"
#include "engine/render/RenderManager.h"
#include "engine/render/passes/BrightnessPass.h"
#include "game/data/BgEnvFile.h"

namespace palvo {

inline void ApplyBgEnvToRenderer(const BgEnvRecord& env) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetLightDirection(env.lightDirection);
    renderer.SetAmbient(env.ambient);
    renderer.SetLightColor(env.lightColor);
    renderer.SetFogColor(env.fogColor);
    renderer.SetFogNearFar(env.fogNear, env.fogFar);
    if (kovolib::BrightnessPass* bloom = renderer.GetBrightnessPass()) {
        bloom->SetAddColor(env.bloomAddColor);
        bloom->SetBorder(env.bloomBorder);
        bloom->SetBlurCount(env.bloomBlurCount);  // held to the pass's range there
    }
}

// The light direction normalised (a zero one stays zero).
inline void ApplyBgEnvToEffects(const BgEnvRecord& env) {
    const kovolib::Vec3 light = env.lightDirection.Normalized();
    effects::kit::EffectEnvironment& effects = effects::kit::Runtime::Instance().environment();
    effects.SetLightDirection(light.x, light.y, light.z, 1.0f);
    effects.SetLightColor(env.lightColor.x, env.lightColor.y, env.lightColor.z, 1.0f);
    effects.SetAmbient(env.ambient.x, env.ambient.y, env.ambient.z, 1.0f);
}

}  // namespace palvo
