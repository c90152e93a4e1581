#include "game/battle/SpellMeter.h"

#include "engine/base/Constants.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/battle/HudDraw.h"

namespace palvo::battle {
namespace {

struct MeterResources {
    kovolib::TEX_ID ground = kovolib::kFailedTexture;
    kovolib::TEX_ID bar = kovolib::kFailedTexture;
    kovolib::TEX_ID frame = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

MeterResources& Resources() {
    static MeterResources resources;
    return resources;
}

}  // namespace

void SpellMeter::LoadResources() {
    MeterResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    r.ground = textures.Load("data/game/interface/meter_ground.bmp");
    r.bar = textures.Load("data/game/interface/meter_02.bmp");
    r.frame = textures.Load("data/game/interface/meter_frame.bmp");
    r.quad = kovolib::RenderManager::Instance().CreateModel2DTopLeft(250.0f, 30.0f, 1.0f, 0.0f, 0.0f, 1.0f);
}

void SpellMeter::Init() {
    target_ = 0;
    shown_ = 0;
    AddFlags(kovolib::kFlagPostPass);
}

void SpellMeter::Update() {
    const int32_t gauge = BattleState::Instance().GetSpellGauge();
    target_ = gauge < kSpellGaugeFull ? gauge : kSpellGaugeFull;
    if (shown_ < target_) {
        ++shown_;
    } else if (target_ < shown_) {
        shown_ = 0;  // a reset gauge drops at once and climbs again
    }
}

void SpellMeter::Draw() {
    if (current::IsOutsideAttackWindow()) return;
    const MeterResources& r = Resources();
    // Turned a quarter about the quad's corner, so the bar grows upwards from (-340, -120).
    const kovolib::Matrix upright = kovolib::MatrixMultiply(kovolib::MatrixRotationZ(kovolib::HALF_PI),
                                                            kovolib::MatrixTranslation(-340.0f, -120.0f, 0.0f));
    const float share = static_cast<float>(shown_) / 100.0f;
    DrawQuadAlpha(r.ground, r.quad, upright, 0.75f);
    DrawQuadAlpha(r.bar, r.quad, kovolib::MatrixMultiply(kovolib::MatrixScaling(share, 1.0f, 1.0f), upright), 1.0f);
    DrawQuadAlpha(r.frame, r.quad, upright, 1.0f);
}

}  // namespace palvo::battle
