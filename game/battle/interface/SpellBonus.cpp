/*
 * Pays the battle's spell bonus into the score and shows a line of text about it for a while. The
 * font is one for the class, created in LoadResources; Init writes the text into it and Draw only
 * places and draws it.
 */
#include "game/battle/interface/SpellBonus.h"

#include <cstdio>

#include "engine/scene/ObjectConstants.h"
#include "engine/text/FontManager.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {
namespace {

// FontData::SetLogFont kinds.
constexpr int32_t kFontHeight = 2;
constexpr int32_t kFontItalic = 5;

kovolib::FONT_ID& Font() {
    static kovolib::FONT_ID font = 0;
    return font;
}

}  // namespace

void SpellBonus::LoadResources() { Font() = kovolib::FontManager::Instance().Create(); }

// Only forgets the id; Init and Draw then find 0 and skip the text.
void SpellBonus::ReleaseResources() { Font() = 0; }

std::string SpellBonus::Text(int32_t bonus) {
    if (bonus == 0) return "No SpellCard Bonus...";
    char text[64];
    std::snprintf(text, sizeof(text), "SpellCard Bonus %d point Get!!", static_cast<int>(bonus));
    return text;
}

void SpellBonus::Init() {
    BattleState& state = BattleState::Instance();
    bonus_ = state.GetSpellBonus();
    // Paid before the font is tested, so a missing font costs only the notice and not the points.
    state.AddScore(bonus_);
    if (const kovolib::FONT_ID font = Font()) {
        kovolib::FontManager& fonts = kovolib::FontManager::Instance();
        fonts.SetFont(font, kFontItalic, 1);
        fonts.SetFont(font, kFontHeight, 50);
        fonts.Printf(font, "%s", Text(bonus_).c_str());
    }
    SetPosition(-200.0f, 160.0f, 0.0f);
    frameCounter_ = 0;
    AddFlags(kovolib::kFlagPostPass);
}

void SpellBonus::Update() {
    if (++frameCounter_ >= kShowUpdates) Kill();
}

void SpellBonus::Draw() {
    const kovolib::FONT_ID font = Font();
    if (!font) return;
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    fonts.SetPosition(font, kovolib::Vec2(position_.x, position_.y));
    fonts.Draw(font);
}

}  // namespace palvo::battle
