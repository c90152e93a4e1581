/*
 * Pays out a won battle and then presents it. Init gathers the units from the board, lets Settle
 * do the whole payout in one go and keeps the result for display; a second Init would pay again.
 * After that Update drives a small state machine, Begin, ReleaseLevelUps, Idle, which only works
 * down the level-ups still to be shown. LoadResources has to come before Init, because the dialog
 * model is built from the mesh it stores.
 */
#include "game/battle/interface/ResultObject.h"

#include "engine/render/SxMesh.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HudDraw.h"
#include "game/battle/interface/LevelUpObject.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/widget/NumberFontParts.h"

namespace palvo::battle {
namespace {

constexpr float kNumberScale = 28.0f;

std::unique_ptr<kovolib::SxMesh>& DialogMesh() {
    static std::unique_ptr<kovolib::SxMesh> mesh;
    return mesh;
}

NumberFontParts* NewNumber(float x, float y, int32_t value) {
    NumberFontParts* number = new NumberFontParts();
    if (!number) return nullptr;
    number->SetPosition(x, y, 0.0f);
    number->SetNumber(value, kNumberScale, 0, NumberFontParts::kAlignRight);
    return number;
}

// counter + n, stopping at the cap (and never below 0 from a negative n).
int32_t AddCapped(int32_t counter, int64_t n) {
    const int64_t sum = static_cast<int64_t>(counter) + n;
    return sum >= ResultObject::kCounterCap ? ResultObject::kCounterCap : sum < 0 ? 0 : static_cast<int32_t>(sum);
}

}  // namespace

void ResultObject::LoadResources() {
    kovolib::ObjectManager::Instance().Reserve<LevelUpObject>(kLevelUpPool);
    DialogMesh() = LoadClassMesh("data/game/battle/bt_result_dialog.sx");
    NumberFontParts::LoadResources();
}

void ResultObject::ReleaseResources() {
    DialogMesh().reset();
    NumberFontParts::ReleaseResources();
}

int32_t ResultObject::EnemyLevel(const int32_t* levels, int32_t count) {
    int64_t sum = 0;
    int32_t levelled = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (levels[i] == 0) continue;
        sum += levels[i];
        ++levelled;
    }
    // Slot fillers have level 0 and do not count; with no levelled enemy at all there is no mean.
    if (levelled == 0) return 0;
    // Adding 0.5 before the cut rounds the mean to the nearest level: levels 5, 6 and 0 give 11 /
    // 2 + 0.5 = 6.
    return TruncToInt(static_cast<double>(sum) / levelled + 0.5);
}

// The factor jumps at both edges of its flat band: d = 1 gives 1.0 but d = 2 gives 1.2, and d = -1
// gives 1.0 but d = -2 gives 0.9. The floor keeps it positive: at d = -30 the line alone would
// give -0.5.
double ResultObject::LevelFactor(int32_t d) {
    if (d >= 2) return 0.2 * d + 0.8;
    if (d >= -1) return 1.0;
    const double f = 1.0 + 0.05 * d;
    return f < 0.05 ? 0.05 : f;
}

// Only the experience share is scaled by the level factor. With shares 101 and 10, factor 1.2 and
// rate 0.5: 121.2 is cut to 121, plus 10 is 131, times 1.5 is 196.5, cut to 196. The sum is made
// in 64 bits so that two large shares cannot overflow it.
int32_t ResultObject::ExperienceGain(int32_t expShare, int32_t bonusShare, double factor, float rate) {
    const int64_t base = static_cast<int64_t>(TruncToInt(expShare * factor)) + bonusShare;
    return TruncToInt(static_cast<double>(base) * (1.0 + static_cast<double>(rate)));
}

void ResultObject::Init() {
    frameCounter_ = 0;
    dialog_ = NewInterfaceModel(DialogMesh().get());
    BattleUnit* party[kPartySlots] = {};
    BattleUnit* enemies[kEnemySlots] = {};
    for (int32_t i = 0; i < kPartySlots; ++i) party[i] = current::GetPartyUnit(i);
    for (int32_t i = 0; i < kEnemySlots; ++i) enemies[i] = current::GetEnemy(i);
    settlement_ = Settle(party, enemies);
    // A working copy that ReleaseLevelUps counts down, while settlement_ keeps the full result.
    for (int32_t k = 0; k < kPartySlots; ++k) pendingLevelUps_[k] = settlement_.levelUps[k];
    expNumber_ = NewNumber(68.0f, 160.0f, settlement_.expShare);
    bonusNumber_ = NewNumber(68.0f, 88.0f, settlement_.bonusShare);
    scoreNumber_ = NewNumber(68.0f, 33.0f, BattleState::Instance().GetScore());
    state_.Set(&ResultObject::Begin);
    AddFlags(kovolib::kFlagPostPass);
}

ResultObject::Settlement ResultObject::Settle(BattleUnit* const* party, BattleUnit* const* enemies) {
    Settlement settled;
    const BattleState& battle = BattleState::Instance();
    int32_t members = 0;
    for (int32_t k = 0; k < kPartySlots; ++k) {
        if (party[k] && !party[k]->IsEmptySlot()) ++members;
    }
    // A victory always has the heroine; a party of none shares nothing rather than dividing by 0.
    settled.expShare = members > 0 ? battle.GetExp() / members : 0;
    // Both divisions drop the remainder: 100 experience among 3 members gives 33 each.
    settled.bonusShare = members > 0 ? battle.GetBonusExp() / members : 0;

    int32_t levels[kEnemySlots] = {};
    for (int32_t i = 0; i < kEnemySlots; ++i) {
        if (enemies[i]) levels[i] = enemies[i]->GetStatusRecord().level;
    }
    const int32_t enemyLevel = EnemyLevel(levels, kEnemySlots);

    float moneyFactor = 1.0f;  // the rates add up as floats
    PartyData& store = PartyData::Instance();
    for (int32_t k = 0; k < kPartySlots; ++k) {
        BattleUnit* unit = party[k];
        if (!unit) continue;
        // Worked on as a copy, written back only at the end of the loop body. The level factor
        // below is taken once, from the level held before any level-up.
        StatusRecord record = unit->GetStatusRecord();
        if (record.charaId == chara::SYSTEM) continue;
        const double factor = LevelFactor(enemyLevel - record.level);
        const int32_t gain =
            ExperienceGain(settled.expShare, settled.bonusShare, factor, record.GetBonus(kBonusExperience));
        record.experience = SaturatingAdd(record.experience, gain);
        moneyFactor += record.GetBonus(kBonusMoney);
        // Example: 250 experience against a threshold of 100 leaves 150 and one level; if the
        // refreshed record asks 120, 30 remain after a second level and the loop stops.
        while (record.experience >= record.experienceToNext) {
            // The last level (a threshold of 0, or below from damaged data) keeps nothing and ends the loop.
            if (record.experienceToNext <= 0) {
                record.experience = 0;
                break;
            }
            // Paid before RefreshLevel, since the record it returns replaces this one along with
            // its threshold.
            record.experience -= record.experienceToNext;
            const int32_t level = record.level;
            record = store.RefreshLevel(record.charaId, record);
            // A stat table without the next level raises nothing: the member is at its last level after all.
            if (record.level <= level) {
                record.experience = 0;
                break;
            }
            ++settled.levelUps[k];
        }
        store.SetStatusRecord(record.charaId, record);
        unit->SetStatusRecord(record);
    }

    PlayerState& player = PlayerState::Instance();
    // Whole thousands only: a score of 12,999 adds 12 points.
    player.SetPoints(AddCapped(player.GetPoints(), battle.GetScore() / 1000));
    // The members' money rates add up to one factor for the common purse: rates 0.25 and 0.5 make
    // 1.75, so 1000 becomes 1750.
    player.SetCoinJar(AddCapped(player.GetCoinJar(), TruncToInt(battle.GetMoney() * static_cast<double>(moneyFactor))));
    return settled;
}

void ResultObject::OnRemove() {
    dialog_.reset();
    DeleteOwned(expNumber_);
    DeleteOwned(bonusNumber_);
    DeleteOwned(scoreNumber_);
}

void ResultObject::Update() {
    ++frameCounter_;
    state_.Invoke(this);
}

void ResultObject::Draw() {
    DrawInterfaceModel(dialog_.get(), kovolib::Vec3());
    for (NumberFontParts* number : {expNumber_, bonusNumber_, scoreNumber_})
        if (number) number->Draw();
}

int32_t ResultObject::GetPendingLevelUps(int32_t slot) const {
    return slot >= 0 && slot < kPartySlots ? pendingLevelUps_[slot] : 0;
}

void ResultObject::Begin() { state_.Set(&ResultObject::ReleaseLevelUps); }

// With nobody levelling up, the stage still lasts until update 20. Three levels for one member
// come at updates 20, 40 and 60 if the pool has room, and update 80 finds nothing left and ends
// the stage.
void ResultObject::ReleaseLevelUps() {
    if (frameCounter_ % kReleaseInterval != 0) return;
    bool anyPending = false;
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        if (pendingLevelUps_[slot] <= 0) continue;
        anyPending = true;
        // Twelve pictures at most are alive at once: a picture the pool refuses waits for the next release.
        BattleUnit* unit = current::GetPartyUnit(slot);
        if (kovolib::ObjectManager::Instance().Create<LevelUpObject>(unit)) --pendingLevelUps_[slot];
    }
    if (!anyPending) state_.Set(&ResultObject::Idle);
}

}  // namespace palvo::battle
