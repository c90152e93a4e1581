#pragma once
// A member panel of the camp menu's top screen and of the item-use screen: the panel picture, the member's name
// plate, attack-type icon and animated figure, level, HP, maximum HP, POWER, experience still needed and the
// lives marks. Created by the screen per occupied party slot, filled with SetMember and placed with
// SetPosition; killed with the screen.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/text/FontManager.h"
#include "game/menu/MenuFigure.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFontParts;
}

namespace palvo::menu {

class RegularUnit final : public MenuFigure {
public:
    static constexpr int32_t kNumbers = 5;  // level, HP, maximum HP, POWER, experience still needed

    RegularUnit() : MenuFigure(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}

    // The panel, attack-type and name-plate sheets; the number font.
    static void LoadResources();
    static void ReleaseResources();

    // Five numbers (style 5), the lives text, motion 3 at frame 0, the tint cycle restarted.
    void Init() override;
    // Deletes the five numbers.
    void OnRemove() override;
    void Update() override;
    void Draw() override;
    // Still, with a look naming what the panel shows: the figure's frame, place and tint, and the record's
    // numbers and lives.
    bool IsStill(uint64_t* look) const override;

    // The record and data, the pinch motion, the numbers and the lives marks.
    void SetMember(const StatusRecord& record, const CharacterData& data);
    // The panel's anchor: the figure, the numbers and the lives text are placed from it.
    void SetPosition(const kovolib::Vec3& anchor);

    // Inspection (tests).
    const NumberFontParts* number(int32_t i) const { return i >= 0 && i < kNumbers ? numbers_[i] : nullptr; }
    const std::string& livesText() const { return lives_; }
    const kovolib::Vec3& anchor() const { return anchor_; }

private:
    kovolib::Vec3 anchor_;
    NumberFontParts* numbers_[kNumbers] = {};  // owned, deleted in OnRemove
    kovolib::FONT_ID livesFont_ = 0;
    std::string lives_;
};

// The column of a member's name plate on the name sheet (CHARA_ID 1, 2, 5, 4, 7, 6, 3, 8 from left to right),
// -1 for others.
int32_t NamePlateColumn(int32_t charaId);

}  // namespace palvo::menu
