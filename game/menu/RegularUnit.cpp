/*
 * Shows one party member as a panel: SetMember takes over a status record and turns it into
 * numbers and lives marks, SetPosition spreads those parts around an anchor, and Draw puts
 * pictures, figure and texts on screen. The sheets sit in one static set used by every panel,
 * while the number objects and the lives font belong to the single panel. LoadResources has to run
 * before drawing, and Init before SetMember or SetPosition, which use the number objects without a
 * null check.
 */
#include "game/menu/RegularUnit.h"

#include <cstring>

#include "game/battle/interface/HudDraw.h"
#include "game/menu/MenuDraw.h"
#include "game/menu/MenuTexts.h"
#include "game/widget/NumberFontParts.h"

namespace palvo::menu {
namespace {

struct PanelResources {
    SheetQuad panel;
    SheetQuad attackIcons[2];  // attack type 0 and 1
    SheetQuad namePlates[8];
};

PanelResources& Resources() {
    static PanelResources resources;
    return resources;
}

// Indexes into numbers_, so a new entry also needs kNumbers raised.
enum { kLevel, kHp, kMaxHp, kPower, kToNext };

}  // namespace

// The index in the table is the column: charaId 5 gives 2, which is the plate cut from 0.25 to
// 0.375 of the sheet's width.
int32_t NamePlateColumn(int32_t charaId) {
    static const int32_t kColumns[] = {1, 2, 5, 4, 7, 6, 3, 8};
    for (int32_t i = 0; i < 8; ++i)
        if (kColumns[i] == charaId) return i;
    return -1;
}

void RegularUnit::LoadResources() {
    PanelResources& r = Resources();
    r.panel.Load("data/game/interface/menu_top_status.bmp", 256.0f, 128.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // Attack type 0 is the sheet's second quarter, attack type 1 its first.
    r.attackIcons[0].Load("data/game/interface/attack_type.bmp", 32.0f, 64.0f, 0.25f, 0.5f, 0.0f, 1.0f);
    // Cut works on the picture the Load above has filled, so the two cannot change places.
    r.attackIcons[1].Cut(r.attackIcons[0].picture, 32.0f, 64.0f, 0.0f, 0.25f, 0.0f, 1.0f);
    r.namePlates[0].Load("data/game/interface/player_name.bmp", 32.0f, 128.0f, 0.0f, 0.125f, 0.0f, 1.0f);
    for (int32_t i = 1; i < 8; ++i)
        r.namePlates[i].Cut(r.namePlates[0].picture, 32.0f, 128.0f, 0.125f * static_cast<float>(i),
                            0.125f * static_cast<float>(i + 1), 0.0f, 1.0f);
    NumberFontParts::LoadResources();
}

void RegularUnit::ReleaseResources() { NumberFontParts::ReleaseResources(); }

void RegularUnit::Init() {
    for (NumberFontParts*& number : numbers_) {
        number = new NumberFontParts();
        number->SetColor(5);
    }
    // A font id kept from an earlier Init is used again instead of creating a second one.
    if (livesFont_ <= 0) livesFont_ = NewMenuText(0.0f, 0.0f, kMenuTextHeight);
    lives_.clear();
    SetMenuText(livesFont_, lives_);
    SetVelocity(kovolib::Vec3());
    SetMotion(3);
    ResetTint();
}

void RegularUnit::OnRemove() {
    for (NumberFontParts*& number : numbers_) battle::DeleteOwned(number);
}

void RegularUnit::SetMember(const StatusRecord& record, const CharacterData& data) {
    TakeMember(record, data);
    ShowPinch();
    // Read back from the figure, the same source Draw and IsStill use, so numbers, plate and icon
    // show the same record.
    const StatusRecord& r = GetStatusRecord();
    const int32_t align = NumberFontParts::kAlignRight;
    numbers_[kLevel]->SetNumber(r.level, 15.0f, 0, align);
    numbers_[kHp]->SetNumber(r.hp, 15.0f, 0, align);
    numbers_[kMaxHp]->SetNumber(r.maxHp, 15.0f, 0, align);
    // The cast drops the fraction: a gauge of 1.25 shows 125, one of 0.999 shows 99.
    numbers_[kPower]->SetNumber(static_cast<int32_t>(r.powerGauge * 100.0f), 13.0f, 0, align);
    numbers_[kToNext]->SetNumber(r.experienceToNext - r.experience, 12.0f, 0, align);
    lives_ = LivesText(r.lives, r.maxLives);
    SetMenuText(livesFont_, lives_);
}

void RegularUnit::SetPosition(const kovolib::Vec3& anchor) {
    anchor_ = anchor;
    const float x = anchor.x, y = anchor.y;
    // The qualifier is needed: a plain SetPosition would find this method again and recurse
    // without end.
    Object::SetPosition(kovolib::Vec3(x - 190.0f, y - 40.0f, anchor.z));
    numbers_[kLevel]->SetPosition(x - 80.0f, y + 80.0f, 0.0f);
    numbers_[kHp]->SetPosition(x - 60.0f, y + 45.0f, 0.0f);
    numbers_[kMaxHp]->SetPosition(x + 10.0f, y + 45.0f, 0.0f);
    numbers_[kPower]->SetPosition(x - 70.0f, y - 13.0f, 0.0f);
    numbers_[kToNext]->SetPosition(x, y - 45.0f, 0.0f);
    kovolib::FontManager::Instance().SetPosition(livesFont_, kovolib::Vec2(x - 110.0f, y + 20.0f));
}

void RegularUnit::Update() { StepWithStatus(); }

// Whatever Draw takes from the record or the anchor has to be part of this hash; a value left out
// could change without changing the look.
bool RegularUnit::IsStill(uint64_t* look) const {
    const StatusRecord& r = GetStatusRecord();
    uint32_t bits[11] = {};
    // The float's bits are copied unrounded, so even a tiny move gives another value.
    std::memcpy(&bits[0], &anchor_.x, sizeof(float));
    std::memcpy(&bits[1], &anchor_.y, sizeof(float));
    std::memcpy(&bits[2], &r.powerGauge, sizeof(float));
    bits[3] = static_cast<uint32_t>(r.level);
    bits[4] = static_cast<uint32_t>(r.hp);
    bits[5] = static_cast<uint32_t>(r.maxHp);
    bits[6] = static_cast<uint32_t>(r.experienceToNext - r.experience);
    // Lives go in the upper 16 bits and the maximum in the lower: 3 of 5 becomes 0x00030005.
    bits[7] = static_cast<uint32_t>(r.lives) << 16 | static_cast<uint32_t>(r.maxLives);
    bits[8] = static_cast<uint32_t>(r.charaId);
    bits[9] = static_cast<uint32_t>(r.attackType);
    uint64_t h = FigureLook();
    // Multiplying before each xor makes the position count, so swapping two values gives a
    // different hash; overflow simply wraps in unsigned arithmetic.
    for (const uint32_t b : bits) h = h * 1099511628211ull ^ b;
    if (look) *look = h;
    return true;
}

void RegularUnit::Draw() {
    const PanelResources& r = Resources();
    const float x = anchor_.x, y = anchor_.y;
    PointSampling();
    r.panel.Draw(x, y);
    const int32_t column = NamePlateColumn(GetStatusRecord().charaId);
    // An id without a plate gives -1, which must not reach the array.
    if (column >= 0) r.namePlates[column].Draw(x - 220.0f, y);
    // The sheet has icons for attack types 0 and 1 only; any other type shows none.
    const int32_t type = GetStatusRecord().attackType;
    if (type == 0 || type == 1) r.attackIcons[type].Draw(x + 55.0f, y - 30.0f);
    LinearSampling();
    DrawFigure();
    for (NumberFontParts* number : numbers_)
        if (number) number->Draw();
    kovolib::FontManager::Instance().Draw(livesFont_);
}

}  // namespace palvo::menu
