/*
 * Shows one member's full status page: figure, numbers, equipment, attack labels and bonus lines.
 * SetMember does the work, writing the record's values into the number objects and into fonts kept
 * in one static set; Draw then reads those and a few record fields. LoadResources has to come
 * first, as it creates the fonts, and Init before SetMember, which uses the number objects
 * unchecked.
 */
#include "game/menu/StatusUnit.h"

#include "game/battle/interface/HudDraw.h"
#include "game/data/ItemDatabase.h"
#include "game/menu/MenuDraw.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"

namespace palvo::menu {
namespace {

// One font for each bonus slot 0..15, since a line's slot is used directly as the index.
constexpr int32_t kBonusFonts = 16;

struct PageResources {
    SheetQuad attackLabels[2];
    SheetQuad pips[2];  // attack type 0, the others
    SheetQuad orderLabels[6];
    kovolib::FONT_ID texts[StatusUnit::kTexts] = {};
    kovolib::FONT_ID bonuses[kBonusFonts] = {};
};

PageResources& Resources() {
    static PageResources resources;
    return resources;
}

// Same order as texts_ in SetMember: name, lives, weapon, then the accessories from index 3 on.
const kovolib::Vec2 kTextPlaces[StatusUnit::kTexts] = {
    {-130.0f, 130.0f}, {-150.0f, 35.0f}, {-220.0f, 5.0f}, {-220.0f, -18.0f},
    {-220.0f, -43.0f}, {-220.0f, -68.0f}, {-220.0f, -93.0f},
};
// Same order as the values array in SetMember, from level to defence.
const kovolib::Vec3 kNumberPlaces[StatusUnit::kNumbers] = {
    {-130.0f, 80.0f, 0.0f}, {-100.0f, 55.0f, 0.0f}, {-35.0f, 55.0f, 0.0f}, {65.0f, 0.0f, 0.0f},
    {65.0f, -23.0f, 0.0f},  {65.0f, -46.0f, 0.0f},  {65.0f, -69.0f, 0.0f},
};

}  // namespace

// An id of -1 skips the lookup; an id the database does not know ends in the same dashes.
std::string EquipmentName(int32_t id) {
    const ItemBase* item = id == -1 ? nullptr : ItemDatabase::Instance().Find(id);
    return item ? FieldText(item->GetName(), kItemNameSize) : platform::Cp932("----------");
}

void StatusUnit::LoadResources() {
    PageResources& r = Resources();
    // Labels of 128 x 32 in the right half of the attack-type sheet, one quarter-row each.
    r.attackLabels[0].Load("data/game/interface/attack_type.bmp", 64.0f, 16.0f, 0.5f, 1.0f, 0.0f, 0.25f);
    r.attackLabels[1].Cut(r.attackLabels[0].picture, 64.0f, 16.0f, 0.5f, 1.0f, 0.25f, 0.5f);
    r.pips[0].Load("data/game/interface/orlen_1.bmp", 16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.pips[1].Load("data/game/interface/orlen_2.bmp", 16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.orderLabels[0].Load("data/game/interface/attack_pattern.bmp", 64.0f, 16.0f, 0.0f, 1.0f, 0.0f, 0.125f);
    // Each label is an eighth of the sheet's height: label 5 covers 0.625 to 0.75.
    for (int32_t i = 1; i < 6; ++i)
        r.orderLabels[i].Cut(r.orderLabels[0].picture, 64.0f, 16.0f, 0.0f, 1.0f, 0.125f * static_cast<float>(i),
                             0.125f * static_cast<float>(i + 1));
    for (int32_t i = 0; i < kTexts; ++i)
        r.texts[i] = NewMenuText(kTextPlaces[i].x, kTextPlaces[i].y, i == 0 ? 40 : kMenuTextHeight);
    // The position is only a placeholder; SetMember moves the font of each line it uses.
    for (kovolib::FONT_ID& font : r.bonuses) font = NewMenuText(0.0f, 0.0f, kMenuTextHeight);
    NumberFontParts::LoadResources();
}

void StatusUnit::ReleaseResources() { NumberFontParts::ReleaseResources(); }

void StatusUnit::Init() {
    for (NumberFontParts*& number : numbers_) {
        number = new NumberFontParts();
        number->SetColor(5);
    }
    SetMotion(3);
    ResetTint();
    Object::SetPosition(-250.0f, 40.0f, 0.0f);
    // The shared fonts may still hold another page's texts; with no lines listed, Draw shows none
    // of the bonus ones.
    bonuses_.clear();
}

void StatusUnit::OnRemove() {
    for (NumberFontParts*& number : numbers_) battle::DeleteOwned(number);
}

// Can be called again to switch members: texts, numbers, motion and bonus lines are all set anew.
void StatusUnit::SetMember(const StatusRecord& record, const CharacterData& data) {
    TakeMember(record, data);
    const StatusRecord& r = GetStatusRecord();
    const int32_t values[kNumbers] = {r.level, r.hp, r.maxHp, r.attack, r.intelligence, r.power, r.defence};
    for (int32_t i = 0; i < kNumbers; ++i) {
        // The first three, level and both HP values, are set larger than the four attributes.
        numbers_[i]->SetNumber(values[i], i < 3 ? 15.0f : 12.0f, 0, NumberFontParts::kAlignRight);
        numbers_[i]->SetPosition(kNumberPlaces[i]);
    }
    texts_[0] = FieldText(GetCharacterData().name, kCharaNameSize);
    texts_[1] = LivesText(r.lives, r.maxLives);
    texts_[2] = EquipmentName(r.weapon);
    for (int32_t a = 0; a < kAccessorySlotCount; ++a) texts_[3 + a] = EquipmentName(r.accessories[a]);
    SetMotion(3);
    ResetTint();
    PageResources& res = Resources();
    for (int32_t i = 0; i < kTexts; ++i) SetMenuText(res.texts[i], texts_[i]);
    // Comes after SetMotion(3), so that a motion chosen here is not overwritten.
    ShowPinch();
    bonuses_ = BuildBonusLines(r);
    // Fonts of slots without a line keep their old text, which does no harm as Draw goes through
    // bonuses_ only. With values in slots 2 and 9 alone, fonts 2 and 9 are placed at y 90 and 70.
    for (const BonusLine& line : bonuses_) {
        SetMenuText(res.bonuses[line.slot], line.text);
        kovolib::FontManager::Instance().SetPosition(res.bonuses[line.slot], kovolib::Vec2(line.x, line.y));
    }
}

void StatusUnit::Update() { StepWithStatus(); }

void StatusUnit::Draw() {
    const PageResources& r = Resources();
    DrawFigure();
    for (NumberFontParts* number : numbers_)
        if (number) number->Draw();
    const StatusRecord& record = GetStatusRecord();
    const SheetQuad& pip = r.pips[record.attackType == 0 ? 0 : 1];
    // One pip per attack, 30 apart from x -120: three attacks give -120, -90 and -60. The limit of
    // 16 bounds the row whatever the record holds.
    for (int32_t i = 0; i < record.attacksPerTurn && i < 16; ++i)
        pip.Draw(30.0f * static_cast<float>(i) - 120.0f, -125.0f);
    // Both fields index label arrays, so a value outside them draws no label, while the pips above
    // fall back to the second picture.
    if (record.attackType == 0 || record.attackType == 1) r.attackLabels[record.attackType].Draw(-90.0f, -150.0f);
    if (record.attackOrder >= 0 && record.attackOrder < 6) r.orderLabels[record.attackOrder].Draw(-90.0f, -175.0f);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (kovolib::FONT_ID font : r.texts) fonts.Draw(font);
    for (const BonusLine& line : bonuses_) fonts.Draw(r.bonuses[line.slot]);
}

}  // namespace palvo::menu
