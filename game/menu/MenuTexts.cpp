/*
 * Turns menu data into display text and menu choices without keeping any state, so each result
 * depends on the arguments alone. Texts are built in code page 932, and the bonus lines also carry
 * the place where they are drawn.
 */
#include "game/menu/MenuTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Cp932.h"

namespace palvo::menu {

std::string LivesText(int32_t lives, int32_t maxLives) {
    const std::string& filled = platform::Cp932("★");
    const std::string& empty = platform::Cp932("☆");
    const int32_t most = std::max(maxLives, 0);
    // Both ends are limited: 2 of 4 gives two filled and two empty stars, 5 of 3 gives three
    // filled, and a negative maximum gives an empty text.
    const int32_t have = std::clamp(lives, 0, most);
    std::string text;
    for (int32_t i = 0; i < most; ++i) {
        const std::string& mark = i < have ? filled : empty;
        // Stops before a star that would not fit whole, so a multi-byte character is never split.
        if (text.size() + mark.size() > kLivesTextBytes) break;
        text += mark;
    }
    return text;
}

std::string FormatPlayTime(double seconds) {
    // Zero, negative and not-a-number inputs all give 00:00:00. Fractions are cut off: 3725.9
    // gives 01:02:05.
    const int64_t t = seconds > 0.0 ? static_cast<int64_t>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>((t / 3600) % 60),
                  static_cast<int>((t / 60) % 60), static_cast<int>(t % 60));
    return text;
}

std::string FieldText(const char* field, size_t size) {
    if (!field) return {};
    // A name that fills its whole field has no terminator, so the search is bounded and the full
    // size is then used.
    const void* end = std::memchr(field, 0, size);
    return std::string(field, end ? static_cast<const char*>(end) - field : size);
}

std::string SpellCardLine(const CharacterData& data, int32_t index) {
    if (index < 0 || index >= kSpellCardRows) return platform::Cp932("なし");
    return FieldText(data.spellCardNames[index], kSpellCardNameSize);
}

std::vector<BonusLine> BuildBonusLines(const StatusRecord& record) {
    static const char* const kFormats[] = {
        nullptr, "経験値%2.f％ＵＰ", "資金取得%2.f％ＵＰ", "逃走%2.f％ＵＰ", "Ｐ取得%2.f％ＵＰ",
        "点取得%2.f％ＵＰ", "宝入手%2.f％ＵＰ", "レア入手%2.f％ＵＰ", "警戒", "復活", "隠密行動",
    };
    std::vector<BonusLine> lines;
    float y = 90.0f;
    for (int32_t slot = 0; slot < kBonusSlotCount; ++slot) {
        const float value = record.GetBonus(slot);
        // Unset slots leave no gap, as y only drops when a line is added: slots 2 and 5 alone land
        // at 90 and 70.
        if (value == 0.0f) continue;
        BonusLine line;
        line.slot = slot;
        line.x = -20.0f;
        line.y = y;
        if (slot >= 1 && slot <= 7) {
            // The format is our own literal; the value is the only argument.
            char text[64];
            // The value is a fraction and is shown rounded to a whole percent, so 0.15 prints as
            // 15.
            std::snprintf(text, sizeof text, platform::Cp932(kFormats[slot]).c_str(),
                          static_cast<double>(value * 100.0f));
            line.text = text;
        } else if (slot >= 8 && slot <= 10) {
            line.text = platform::Cp932(kFormats[slot]);
        }
        lines.push_back(std::move(line));
        y -= 20.0f;
    }
    return lines;
}

// The numbers follow the label order in MenuObject, and an unknown entry only buzzes.
TopAction DecideTopEntry(int32_t entry, bool bagEmpty, bool saveAllowed) {
    switch (entry) {
        case 0: return bagEmpty ? TopAction::Buzzer : TopAction::Items;
        case 1: return TopAction::Equipment;
        case 2: return TopAction::Status;
        case 3: return TopAction::Formation;
        case 4: return saveAllowed ? TopAction::Save : TopAction::Buzzer;
        case 5: return TopAction::Load;
        case 6: return TopAction::Options;
        default: return TopAction::Buzzer;
    }
}

}  // namespace palvo::menu
