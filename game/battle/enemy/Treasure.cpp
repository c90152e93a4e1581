/*
 * Moves a dropped treasure from the enemy that owns it to the player's bag. Init takes place and
 * direction from the owner, and SetItem must follow to say what was dropped. Update then flies it
 * while the attack window lasts, narrows it afterwards and finally calls Collect, which pays the
 * rewards and removes the object. All treasures share one picture, loaded by LoadResources before
 * the first is drawn.
 */
#include "game/battle/enemy/Treasure.h"

#include <string>

#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectConstants.h"
#include "game/SystemHub.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/DropFlight.h"
#include "game/data/Inventory.h"
#include "game/data/ItemBase.h"
#include "game/data/ItemDatabase.h"
#include "game/widget/InstantMessage.h"
#include "platform/Cp932.h"

namespace palvo::battle {
namespace {

constexpr int32_t kCaptionFrames = 120;
constexpr int32_t kTreasureBonusExp = 100;
constexpr int32_t kTreasureScore = 10;

DropLook& Look() {
    static DropLook look;
    return look;
}

}  // namespace

void Treasure::LoadResources() { Look() = LoadDropLook("data/game/object/treasure.bmp", 12.0f); }

Treasure::Treasure() : Object(kKindDrop, kUpdateKeyEffect, kDrawKeyPlayerBullet) {}

void Treasure::Init() {
    item_ = 0;
    scale_ = kovolib::Vec3(1.0f, 1.0f, 1.0f);
    if (const kovolib::Object* enemy = GetOwner()) {
        position_ = enemy->GetPosition();
        position_.z += 0.1f;
        // Only the direction of the enemy's movement counts; the speed is set to 3.
        velocity_ = enemy->GetVelocity().Normalized() * 3.0f;
    } else {
        position_.Clear();
        velocity_.Clear();
    }
    AddFlags(kovolib::kFlagPostPass);
}

void Treasure::SetItem(int32_t itemId) {
    item_ = itemId;
    // Only negative ids are refused: 0, the value from Init, passes here and is looked up by
    // Collect.
    if (itemId < 0) Kill();
}

void Treasure::Draw() {
    DrawDrop(Look(), kovolib::MatrixMultiply(kovolib::MatrixScaling(scale_.x, scale_.y, scale_.z),
                                             kovolib::MatrixTranslation(position_.x, position_.y, position_.z)));
}

void Treasure::Update() {
    if (!current::IsOutsideAttackWindow()) {
        velocity_.y -= kDropGravity;
        velocity_.x *= kDropDrag;  // z is not damped
        position_ += velocity_;
        // Runs after the move, on the new position and velocity.
        Bounce(position_, velocity_);
        return;
    }
    if (scale_.x > 0.0f) {
        scale_.x -= 0.05f;  // the picture narrows
        // Returns before any movement, so the treasure stays where the window's end caught it,
        // even in mid-air.
        return;
    }
    Collect();
}

void Treasure::Collect() {
    if (const ItemBase* item = ItemDatabase::Instance().Find(item_)) {
        // A bag already holding 99 of the item takes no more; the find is still announced.
        Inventory::Instance().Add(item_, 1, 1);
        if (InstantMessage* caption = SystemHub::Instance().SetCaption(std::string(item->GetName()) +
                                                                        platform::Cp932("を入手")))
            caption->SetDisplayFrames(kCaptionFrames);
    } else {
        kovolib::SystemLog::Instance().Printf("###Error::Treasure::Collect item %d is in no item table",
                                              static_cast<int>(item_));
    }
    // Reached for an unknown item too: experience and score are paid although nothing enters the
    // bag.
    BattleState& state = BattleState::Instance();
    state.AddBonusExp(kTreasureBonusExp);
    state.AddScore(kTreasureScore);
    Kill();
}

}  // namespace palvo::battle
