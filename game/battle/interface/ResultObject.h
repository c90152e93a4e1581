#pragma once
// The victory result: its Init settles every reward of the battle at once (experience shared by level
// difference, level-ups, records back, points and the coin jar), then it shows the result dialog with the shares
// of experience and bonus experience and the score, and releases a level-up picture over each member for every
// level gained, 20 updates apart. The controller leaves the battle on a key once IsFinished. Drawn in the post
// pass.
#include <cstdint>
#include <memory>

#include "engine/base/StateFunction.h"
#include "engine/render/Model.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleKeys.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFontParts;
}

namespace palvo::battle {

class BattleUnit;

class ResultObject final : public kovolib::Object {
public:
    static constexpr int32_t kLevelUpPool = 12;
    static constexpr int32_t kReleaseInterval = 20;
    static constexpr int32_t kCounterCap = 99999999;  // the points and the coin jar stop here

    ResultObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // Reserves the level-up pictures; the dialog mesh and the number fonts.
    static void LoadResources();
    static void ReleaseResources();

    // The settlement, the dialog model and the three numbers; state start; post-pass flag.
    void Init() override;
    // Deletes the dialog model and the numbers.
    void OnRemove() override;
    // Counter + 1, then the state: start, the level-up stage (every 20th update one picture per slot with a
    // level pending, the count lowered only when the picture was made), idle once nothing is pending.
    void Update() override;
    // The dialog and the three numbers in the 2D interface space.
    void Draw() override;

    // Every level-up picture has been released.
    bool IsFinished() const { return state_.Is(&ResultObject::Idle); }
    int32_t GetPendingLevelUps(int32_t slot) const;
    int32_t GetFrameCounter() const { return frameCounter_; }
    // The shares the settlement gave every member.
    int32_t GetExpShare() const { return settlement_.expShare; }
    int32_t GetBonusShare() const { return settlement_.bonusShare; }
    const NumberFontParts* GetExpNumber() const { return expNumber_; }
    const NumberFontParts* GetBonusNumber() const { return bonusNumber_; }
    const NumberFontParts* GetScoreNumber() const { return scoreNumber_; }

    // What the settlement gave: every member's shares and the levels each party slot gained.
    struct Settlement {
        int32_t expShare = 0;
        int32_t bonusShare = 0;
        int32_t levelUps[kPartySlots] = {};
    };
    // Settles the battle's rewards (BattleState's totals) on the party slots' units (null: none) against the
    // enemy slots' levels: each member's record gains its share, rises as many levels as it pays for
    // (PartyData::RefreshLevel) and goes back into the party store and the unit; the score's points and the
    // money (by the members' money rates) go into PlayerState's points and coin jar.
    static Settlement Settle(BattleUnit* const* party, BattleUnit* const* enemies);
    // The enemies' level: the integer part of the mean of the non-zero levels + 0.5; 0 with none.
    static int32_t EnemyLevel(const int32_t* levels, int32_t count);
    // The share's factor for a member d levels below the enemies (d = enemy level - member level).
    static double LevelFactor(int32_t d);
    // What a member gains: trunc((trunc(expShare x factor) + bonusShare) x (1 + rate)).
    static int32_t ExperienceGain(int32_t expShare, int32_t bonusShare, double factor, float rate);

private:
    void Begin();
    void ReleaseLevelUps();
    void Idle() {}

    int32_t frameCounter_ = 0;
    int32_t pendingLevelUps_[kPartySlots] = {};
    NumberFontParts* expNumber_ = nullptr;  // owned, deleted in OnRemove
    NumberFontParts* bonusNumber_ = nullptr;
    NumberFontParts* scoreNumber_ = nullptr;
    std::unique_ptr<kovolib::Model3D> dialog_;
    kovolib::StateFunction<ResultObject> state_;
    Settlement settlement_;
};

}  // namespace palvo::battle
