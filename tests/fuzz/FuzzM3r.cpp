// .m3r effect models: read, then used by an effect whose model emitter bursts copies of it, played for a few
// frames through the effect wrapper.
#include <string>
#include <vector>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/M3rFormat.h"
#include "tests/fuzz/EffectStage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<uint8_t> ModelEffect() {
    using namespace effects::kit;
    EffectData effect;
    effect.models.push_back(NameFromAscii("m"));
    EmitterDesc e;
    e.kind = EmitterKind::Model;
    e.model = 0;
    e.maxParticles = 12;
    e.burst = 6;
    e.rate = 1.0f;
    e.duration = 6.0f;
    e.lifeMin = 3.0f;
    e.lifeMax = 9.0f;
    e.shape = SpawnShape::Sphere;
    e.radius = 1.0f;
    e.spread = 0.5f;
    e.speedMin = 0.1f;
    e.speedMax = 0.3f;
    e.sizeEnd = 2.0f;
    e.spinMax = 0.2f;
    effect.emitters.push_back(e);
    return WriteBmb(effect);
}

}  // namespace

void fuzz::StartTarget() { StartEffects(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::string error;
    if (!effects::kit::ReadM3r(data, size, &error)) return 0;
    static const std::vector<uint8_t> effect = ModelEffect();
    fuzz::PlayEffect({{"game/effect/bmsln/fx.bmb", effect},
                      {"game/effect/model/m.m3r", std::vector<uint8_t>(data, data + size)}},
                     u"fx", 12);
    return 0;
}
