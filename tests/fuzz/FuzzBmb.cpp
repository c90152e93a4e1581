// .bmb effect files: read and prepared, then played through the effect wrapper for a few frames. The file is
// mounted under two names, "fx" and "kid", so that a file listing either as a child loads itself again (a
// cycle the manager must refuse); a model "m" is mounted for model emitters.
#include <string>
#include <vector>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/M3rFormat.h"
#include "tests/fuzz/EffectStage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<uint8_t> Triangle() {
    effects::kit::ModelData m;
    m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
    m.indices = {0, 1, 2};
    return effects::kit::WriteM3r(m);
}

}  // namespace

void fuzz::StartTarget() { StartEffects(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::string error;
    const auto read = effects::kit::ReadBmb(data, size, &error);
    std::vector<uint8_t> copy(data, data + size);
    effects::kit::EffectData prepared;
    if (effects::kit::PrepareBmb(copy, &prepared, &error) != read.has_value()) __builtin_trap();
    if (!read) return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    fuzz::PlayEffect({{"game/effect/bmsln/fx.bmb", bytes},
                      {"game/effect/bmsln/kid.bmb", bytes},
                      {"game/effect/model/m.m3r", Triangle()}},
                     u"fx", 24);
    return 0;
}
