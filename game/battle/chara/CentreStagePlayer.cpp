/*
 * Stages a spell card shared by a member and her target: both hide while the camera moves, then
 * both are placed and revealed, and the member finally returns home. GatherForCard comes first,
 * StageAtCentres next and EndCard last. A missing target or camera is passed over.
 */
#include "game/battle/chara/CentreStagePlayer.h"

#include "effects/EffectPlayer.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kGatherFrames = 30;
const kovolib::Vec3 kPartyCentre(140.0f, 0.0f, 0.0f);
const kovolib::Vec3 kEnemyCentre(-140.0f, 0.0f, 0.0f);

}  // namespace

void CentreStagePlayer::GatherForCard(bool ownDepth, float depth) {
    Hide();
    if (BattleUnit* target = GetTarget()) target->Hide();
    // The centres at 140 and -140 average to the origin.
    if (BattleCamera* camera = BattleState::Instance().GetCamera())
        camera->FollowPoint((kPartyCentre + kEnemyCentre) * 0.5f, kGatherFrames, ownDepth, depth);
}

kovolib::BMEffectHandle CentreStagePlayer::StageAtCentres(const char* effect) {
    SetFacingLeft(true);
    // Placed before Reveal, so that she does not reappear at her old spot.
    position_ = kPartyCentre;
    const kovolib::BMEffectHandle handle = kovolib::EffectPlayer::Instance().Create(effect, kEffectGroup);
    handle.Translate(position_);
    handle.ApplyTransform();
    Reveal();
    if (BattleUnit* target = GetTarget()) {
        target->SetPosition(kEnemyCentre);
        target->Reveal();
    }
    return handle;
}

void CentreStagePlayer::EndCard() {
    EndSpellCard();
    position_ = GetHome();
}

}  // namespace palvo::battle
