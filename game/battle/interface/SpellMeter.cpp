#include "game/battle/interface/SpellMeter.h"

#include "engine/base/Constants.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HudDraw.h"

namespace palvo::battle {
namespace {

MeterPictures& Meter() {
    static MeterPictures meter;
    return meter;
}

}  // namespace

void SpellMeter::LoadResources() {
    Meter().Load("data/game/interface/meter_02.bmp", 30.0f);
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
    // Turned a quarter about the quad's corner, so the bar grows upwards from (-340, -120).
    const kovolib::Matrix upright = kovolib::MatrixMultiply(kovolib::MatrixRotationZ(kovolib::HALF_PI),
                                                            kovolib::MatrixTranslation(-340.0f, -120.0f, 0.0f));
    Meter().Draw(upright, shown_, 1.0f);
}

}  // namespace palvo::battle
