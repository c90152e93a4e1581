/*
 * Shows a battle unit's HP, maximum HP, POWER and lives on a panel. Init makes the parts, Attach
 * ties them to a unit and places them, Update copies the unit's record into them, and Draw shows
 * them. Attach has to come after Init, which clears the unit and creates the parts that Attach
 * positions. The two meshes are shared, while each panel has its own instances of them.
 */
#include "game/battle/interface/PlayerStatus.h"

#include <algorithm>

#include "engine/render/SxMesh.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/CharaFileTable.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"

namespace palvo::battle {
namespace {

struct PanelMeshes {
    std::unique_ptr<kovolib::SxMesh> underlay;
    std::unique_ptr<kovolib::SxMesh> namePlate;
};

PanelMeshes& Meshes() {
    static PanelMeshes meshes;
    return meshes;
}

constexpr float kHpScale = 16.0f;
constexpr float kMaxHpScale = 15.0f;
constexpr float kPowerScale = 14.0f;

}  // namespace

void PlayerStatus::LoadResources() {
    PanelMeshes& m = Meshes();
    m.underlay = LoadClassMesh("data/game/battle/bt_menu_sitajiki_00.sx");
    m.namePlate = LoadClassMesh("data/game/battle/bt_menu_name_00.sx");
    NumberFontParts::LoadResources();
}

void PlayerStatus::ReleaseResources() {
    PanelMeshes& m = Meshes();
    m.underlay.reset();
    m.namePlate.reset();
    NumberFontParts::ReleaseResources();
}

void PlayerStatus::Init() {
    unit_.Reset();
    panelPosition_.Clear();
    underlay_ = NewInterfaceModel(Meshes().underlay.get());
    namePlate_ = NewInterfaceModel(Meshes().namePlate.get());
    namePlateTexture_ = {};
    lives_ = kovolib::FontManager::Instance().Create();
    livesText_.clear();
    hp_ = new NumberFontParts();
    maxHp_ = new NumberFontParts();
    power_ = new NumberFontParts();
    AddFlags(kovolib::kFlagPostPass);
}

void PlayerStatus::OnRemove() {
    if (namePlateTexture_) kovolib::TextureManager::Instance().ReleaseShared(&namePlateTexture_);
    underlay_.reset();
    namePlate_.reset();
    DeleteOwned(hp_);
    DeleteOwned(maxHp_);
    DeleteOwned(power_);
}

void PlayerStatus::Attach(BattleUnit* unit, const kovolib::Vec3& panelPosition) {
    unit_ = unit;
    panelPosition_ = panelPosition;
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    // The former character's picture is given back before another is loaded, so attaching again
    // does not pile up shared textures.
    if (namePlateTexture_) textures.ReleaseShared(&namePlateTexture_);
    if (unit) {
        const std::string& picture = CharaFileTable::Instance().Get(unit->GetStatusRecord().charaId).namePlateImage;
        // A character without a name plate keeps the mesh's own picture.
        if (!picture.empty()) textures.LoadShared(picture, &namePlateTexture_, true);
    }
    if (namePlate_) namePlate_->SetTextures(namePlateTexture_ ? &namePlateTexture_ : nullptr);
    const float x = panelPosition.x, y = panelPosition.y;
    if (lives_) kovolib::FontManager::Instance().SetPosition(lives_, kovolib::Vec2(x + 20.0f, y + 32.0f));
    // The three numbers share one x so that their right-aligned digits line up, and y falls from
    // row to row: a panel at (100, 50) puts them at x 173 and y 50, 22 and -4.
    if (hp_) hp_->SetPosition(x + 73.0f, y, 0.0f);
    if (maxHp_) maxHp_->SetPosition(x + 73.0f, y - 28.0f, 0.0f);
    if (power_) power_->SetPosition(x + 73.0f, y - 54.0f, 0.0f);
}

BattleUnit* PlayerStatus::GetUnit() const { return unit_.Get(); }

int32_t PlayerStatus::HpStyle(int32_t hp, int32_t maxHp) {
    // Multiplying in 64 bits avoids overflow with large HP, and comparing products avoids
    // rounding. With a maximum of 1500, HP up to 150 is critical, 151 to 450 is low and 451 is
    // normal.
    const int64_t tenfold = static_cast<int64_t>(hp) * 10;
    if (tenfold <= maxHp) return kStyleCritical;
    if (tenfold <= static_cast<int64_t>(maxHp) * 3) return kStyleLow;
    return kStyleNormal;
}

std::string PlayerStatus::LivesText(int32_t lives, int32_t maxLives) {
    // Built once and capped, so a record with more lives than the text holds shows 15 stars.
    const int32_t filled = std::clamp(lives, 0, kMaxStars);
    // With 2 lives of 5 this gives 3 hollow stars. More lives than the maximum make it negative,
    // and the loop below then adds none.
    const int32_t hollow = std::clamp(maxLives, 0, kMaxStars) - filled;
    std::string text;
    for (int32_t i = 0; i < filled; ++i) text += platform::Cp932("★");
    for (int32_t i = 0; i < hollow; ++i) text += platform::Cp932("☆");
    return text;
}

void PlayerStatus::Update() {
    const BattleUnit* unit = unit_.Get();
    // Without a unit the parts keep the figures they last had.
    if (!unit) return;
    const StatusRecord& record = unit->GetStatusRecord();
    if (hp_) {
        hp_->SetNumber(record.hp, kHpScale, 0, NumberFontParts::kAlignRight);
        hp_->SetColor(HpStyle(record.hp, record.maxHp));
    }
    if (maxHp_) maxHp_->SetNumber(record.maxHp, kMaxHpScale, 0, NumberFontParts::kAlignRight);
    // POWER is shown in hundredths with the rest cut off, so 0.999 reads 99 and 100 appears only
    // once a full point is there.
    if (power_) power_->SetNumber(TruncToInt(record.powerGauge * 100.0f), kPowerScale, 0, NumberFontParts::kAlignRight);
    livesText_ = LivesText(record.lives, record.maxLives);
    if (lives_) kovolib::FontManager::Instance().Printf(lives_, "%s", livesText_.c_str());
}

void PlayerStatus::Draw() {
    // Only the drawing stops during a dodge or a spell; Update goes on, so the figures are current
    // when the panel returns.
    if (current::IsDodging() || current::IsSpellRunning()) return;
    DrawInterfaceModel(underlay_.get(), panelPosition_);
    DrawInterfaceModel(namePlate_.get(),
                       kovolib::Vec3(panelPosition_.x - 60.0f, panelPosition_.y, panelPosition_.z));
    if (lives_) kovolib::FontManager::Instance().Draw(lives_);
    if (hp_) hp_->Draw();
    if (maxHp_) maxHp_->Draw();
    if (power_) power_->Draw();
}

}  // namespace palvo::battle
