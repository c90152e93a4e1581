#pragma once
// The status panel of one party member: underlay and name plate, lives as stars, HP, MaxHP and POWER. The
// controller creates one per filled party slot at the battle's start and attaches it to the member. Hidden
// while a member dodges or a spell card runs. Drawn in the post pass.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Model.h"
#include "engine/scene/Object.h"
#include "engine/text/FontManager.h"
#include "game/object/GameObjectKeys.h"

namespace kovolib {
struct SharedTexture;
}

namespace palvo {
class NumberFontParts;
}

namespace palvo::battle {

class BattleUnit;

class PlayerStatus final : public kovolib::Object {
public:
    // A record's lives text holds at most this many stars.
    static constexpr int32_t kMaxStars = 15;
    static constexpr int32_t kStyleNormal = 0;
    static constexpr int32_t kStyleLow = 3;      // HP at most three tenths of MaxHP
    static constexpr int32_t kStyleCritical = 4;  // HP at most a tenth of MaxHP

    PlayerStatus() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // The underlay and name-plate meshes, and the number fonts.
    static void LoadResources();
    static void ReleaseResources();

    // The two panel models, the lives text and the three numbers; no unit; post-pass flag.
    void Init() override;
    // Gives back the name plate's picture and deletes the models and numbers.
    void OnRemove() override;
    // HP (by the share of MaxHP in the style), MaxHP, POWER x 100 and the lives of the unit.
    void Update() override;
    // Nothing while a member dodges or a spell card runs.
    void Draw() override;

    // Binds the panel to a party unit (kept by handle) at a point of the 2D interface space: the member's name
    // plate picture, the places of the lives text and the numbers.
    void Attach(BattleUnit* unit, const kovolib::Vec3& panelPosition);
    // Null when none or gone.
    BattleUnit* GetUnit() const;
    const kovolib::Vec3& GetPanelPosition() const { return panelPosition_; }
    const NumberFontParts* GetHpNumber() const { return hp_; }
    const NumberFontParts* GetMaxHpNumber() const { return maxHp_; }
    const NumberFontParts* GetPowerNumber() const { return power_; }
    // The lives text as last set (cp932): one filled star per life left, then one hollow star per life lost.
    const std::string& GetLivesText() const { return livesText_; }

    // The HP number's style for an HP and MaxHP, compared in integers so that exactly a tenth and three tenths
    // take the lower style.
    static int32_t HpStyle(int32_t hp, int32_t maxHp);
    // The lives text: lives filled stars and (max lives - lives) hollow ones, at most 15 in all.
    static std::string LivesText(int32_t lives, int32_t maxLives);

private:
    kovolib::ObjectHandle<BattleUnit> unit_;
    kovolib::Vec3 panelPosition_;
    std::unique_ptr<kovolib::Model3D> underlay_;
    std::unique_ptr<kovolib::Model3D> namePlate_;
    kovolib::SharedTextureRef namePlateTexture_;  // one reference, given back in OnRemove
    kovolib::FONT_ID lives_ = 0;
    std::string livesText_;
    NumberFontParts* hp_ = nullptr;  // owned, deleted in OnRemove
    NumberFontParts* maxHp_ = nullptr;
    NumberFontParts* power_ = nullptr;
};

}  // namespace palvo::battle
