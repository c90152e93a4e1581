#pragma once
// The camp menu's status page: the member's figure, level, HP, lives, attack, int, power and defence, weapon
// and accessories, attack pips, attack type, attack order and bonus lines. The camp menu creates it when the
// page opens, fills it with SetMember (again after next member and each attack-order change) and kills it when
// the page closes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/FontManager.h"
#include "game/menu/MenuFigure.h"
#include "game/menu/MenuTexts.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFontParts;
}

namespace palvo::menu {

class StatusUnit final : public MenuFigure {
public:
    static constexpr int32_t kNumbers = 7;  // level, HP, maximum HP, attack, int, power, defence
    static constexpr int32_t kTexts = 7;    // name, lives, weapon, accessories 1..4

    StatusUnit() : MenuFigure(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyMessage) {}

    // The attack-type, attack-pip and attack-order sheets; the number font; the page's texts.
    static void LoadResources();
    static void ReleaseResources();

    // Seven numbers (style 5), motion 3, the tint cycle restarted, the figure at (-250, 40).
    void Init() override;
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    void SetMember(const StatusRecord& record, const CharacterData& data);

    // Inspection (tests).
    const NumberFontParts* number(int32_t i) const { return i >= 0 && i < kNumbers ? numbers_[i] : nullptr; }
    const std::string& text(int32_t i) const { return texts_[i]; }
    const std::vector<BonusLine>& bonusLines() const { return bonuses_; }

private:
    NumberFontParts* numbers_[kNumbers] = {};  // owned
    std::string texts_[kTexts];
    std::vector<BonusLine> bonuses_;
};

// Item names as the menus show them: the item's name, or "----------" for -1 and for an id no table holds.
std::string EquipmentName(int32_t id);

}  // namespace palvo::menu
