#include "game/battle/BattleField.h"

#include "engine/scene/CollisionList.h"

namespace palvo::battle {
namespace {

constexpr float kDarkeningStart = 0.0001f;
constexpr float kDarkeningFadeOut = 2.0f;

}  // namespace

void BattleField::Init() {
    front_.Reset();
    darkeningKind_ = kPartySpell;
    darkeningLevel_ = 0.0f;
    position_.Clear();
    SetCollisionParams(0, kCollisionKeyField);
    kovolib::CollisionList::Instance().Add(this);
    CreateFront();
}

void BattleField::Update() {
    if (darkeningLevel_ > 1.0f) {
        darkeningLevel_ -= kDarkStep;
        if (darkeningLevel_ <= 1.0f) darkeningLevel_ = 0.0f;
    } else if (darkeningLevel_ > 0.0f && darkeningLevel_ < 1.0f) {
        darkeningLevel_ += kDarkStep;
        if (darkeningLevel_ >= 1.0f) {
            darkeningLevel_ = 1.0f;
            if (kovolib::Object* front = front_.Get()) front->AddFlags(kGroupHide);
        }
    }
}

void BattleField::BeginDarken() {
    darkeningKind_ = kPartySpell;
    darkeningLevel_ = kDarkeningStart;
}

void BattleField::BeginEnemySpellDarken() {
    darkeningKind_ = kEnemySpell;
    darkeningLevel_ = kDarkeningStart;
}

void BattleField::EndDarken() {
    darkeningLevel_ = kDarkeningFadeOut;
    if (kovolib::Object* front = front_.Get()) front->RemoveFlags(kGroupHide);
}

// No stage has its scenery yet: every map is, for now, one of the maps without a stage, where the battle runs
// without the darkening.
BattleField* CreateBattleField(int32_t) { return nullptr; }

}  // namespace palvo::battle
