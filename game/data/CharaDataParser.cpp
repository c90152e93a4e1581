/*
 * Turns a character's text files into game data: a .cfg into its character table entry, a motion
 * file into the caller's motion table plus one new frame array. LoadMotionFile keeps text, table,
 * palette and variant in members and picks a label set by the path; ParseSet walks the labels, and
 * ParseMotionSection appends each section's frames to frames_. Motions refer to their frames by
 * index, so the order of appending and ParseSet's running total must agree.
 */
#include "game/data/CharaDataParser.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/data/CfgFile.h"
#include "game/data/MotionFile.h"

namespace palvo {
namespace {

// The file's text: its bytes up to its size or its first zero byte. False when the archives lack the file.
bool ReadText(const char* path, std::string* text) {
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (!bytes) return false;
    // A negative size counts as 0, since the cast alone would turn it into a huge length; the text
    // is then empty.
    const size_t length = size > 0 ? static_cast<size_t>(size) : 0;
    const void* zero = std::memchr(bytes, 0, length);
    text->assign(reinterpret_cast<const char*>(bytes),
                 zero ? static_cast<const uint8_t*>(zero) - bytes : length);
    return true;
}

}  // namespace

bool CharaDataParser::ParseCfg(const char* path, CHARA_ID id) {
    // Checked before Get, which answers an outside id with a spare entry: the parse could succeed
    // and its result would be lost.
    if (!IsCharaId(id)) {
        kovolib::SystemLog::Instance().Printf("CharaDataParser::ParseCfg Error::id %d is outside the table", id);
        return false;
    }
    std::string text;
    if (!ReadText(path, &text)) {
        kovolib::ReportError("Error", std::string("Character File Read Error::") + path);
        return false;
    }
    if (!ParseCfgText(text, &CharaFileTable::Instance().Get(id))) {
        kovolib::ReportError("Error", std::string("Character File Read Error::") + path);
        return false;
    }
    return true;
}

bool CharaDataParser::LoadMotionFile(const char* path, MotionRecord* table, int32_t tableSize, MotionFrame** frames,
                                     const uint8_t* palette, int32_t variant) {
    *frames = nullptr;
    frames_.clear();
    path_ = path;
    if (!ReadText(path, &text_)) {
        kovolib::ReportError("Error", std::string("Motion File Read Error::") + path);
        return false;
    }
    table_ = table;
    // A null table counts as size 0, so ParseSet reads no section and does not touch table_.
    tableSize_ = table ? std::max(tableSize, 0) : 0;
    palette_ = palette;
    variant_ = variant;
    const MotionSetLabels set = GetMotionSet(path_);
    if (set.count == 0) {
        kovolib::SystemLog::Instance().Printf("CharaDataParser::LoadMotionFile %s: no motion set has this ending",
                                              path);
        return false;
    }
    // The label count alone tells the sets apart here, so no two sets may have the same count.
    if (set.count == kBattleMotionCount)
        ParseBattleMotions();
    else if (set.count == kFieldMotionCount)
        ParseFieldMotions();
    else
        ParseEnemyMotions();
    // The total is known only after the last section, so the frames gather in a vector and then
    // move into an array of the exact size.
    if (!frames_.empty()) {
        *frames = new MotionFrame[frames_.size()];
        std::move(frames_.begin(), frames_.end(), *frames);
    }
    frames_.clear();
    return true;
}

void CharaDataParser::ParseBattleMotions() { ParseSet(kBattleMotionLabels, kBattleMotionCount); }
void CharaDataParser::ParseFieldMotions() { ParseSet(kFieldMotionLabels, kFieldMotionCount); }
void CharaDataParser::ParseEnemyMotions() { ParseSet(kEnemyMotionLabels, kEnemyMotionCount); }

void CharaDataParser::ParseSet(const char* const* labels, int32_t count) {
    if (count > tableSize_)
        kovolib::SystemLog::Instance().Printf(
            "CharaDataParser::LoadMotionFile %s: the table holds %d of the file's %d motions; the rest are not read",
            path_.c_str(), tableSize_, count);
    // A table smaller than the set (a battle file named as a field file) is filled only as far as it reaches.
    const int32_t n = std::min(count, tableSize_);
    int32_t first = 0;
    for (int32_t m = 0; m < n; ++m) {
        kovolib::Vec2 half;
        const int32_t frames = ParseMotionSection(labels[m], m, half);
        // Sections of 4, 0 and 6 frames start at 0, 4 and 4: a motion with count 0 shares its
        // start with the next one and owns no frame there.
        table_[m].firstFrame = first;
        table_[m].frameCount = frames;
        table_[m].halfWidth = half.x;
        table_[m].halfHeight = half.y;
        first += frames;
    }
}

int32_t CharaDataParser::ParseMotionSection(const char* label, int32_t m, kovolib::Vec2& halfSize) {
    halfSize.Set(0.0f, 0.0f);
    // The qualifier is needed: inside the class the bare name finds this method, not the free
    // function.
    const MotionSection section = palvo::ParseMotionSection(text_, label);
    if (!section.found) return 0;
    if (section.truncated)
        kovolib::SystemLog::Instance().Printf(
            "CharaDataParser::ParseMotionSection %s %s: the text ends inside the section; %d whole frames kept",
            path_.c_str(), label, static_cast<int>(section.frames.size()));
    // The integers are halved as floats: a width of 61 gives 30.5.
    halfSize.Set(static_cast<float>(section.width) / 2.0f, static_cast<float>(section.height) / 2.0f);
    // This method is public and can be called without ParseSet's bound, so the index is checked
    // here too.
    if (table_ && m >= 0 && m < tableSize_)
        table_[m].model = kovolib::RenderManager::Instance().CreateModel2DBottom(halfSize.x, halfSize.y, 0, 1, 0, 1);
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (const MotionFrameSource& source : section.frames) {
        MotionFrame frame;
        frame.image = textures.Load(source.image, palette_, variant_);
        // A failed image is only reported. The frame is still appended, because the returned count
        // includes it and later motions' starts build on that count.
        if (frame.image == kovolib::kFailedTexture) kovolib::ReportError("Error", label);
        frame.duration = source.duration;
        frame.offsetX = source.offsetX;
        frame.offsetY = source.offsetY;
        frame.centreX = source.centreX;
        frame.centreY = source.centreY;
        frame.kind = source.kind;
        frame.bodyRects = source.bodyRects;
        frame.attackRects = source.attackRects;
        frame.events = source.events;
        frames_.push_back(std::move(frame));
    }
    return static_cast<int32_t>(section.frames.size());
}

}  // namespace palvo
