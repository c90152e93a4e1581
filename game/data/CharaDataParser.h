#pragma once
// CharaDataParser: reads a character's .cfg into the character file table, and a motion file into a class's
// motion table and frame array, loading every frame image (with the character's palette and texture variant)
// and making each motion's sprite quad. A short-lived object: one per load, on the stack. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/data/CharaId.h"
#include "game/data/MotionData.h"

namespace palvo {

class CharaDataParser {
public:
    // Parses the .cfg at path (from the archives) into entry id of the character file table. False, reported,
    // when the file is not in the archives, the id is outside the table or the file ends before its seven
    // fixed lines (the lines read are kept).
    bool ParseCfg(const char* path, CHARA_ID id);

    // Reads the motion file at path by the set of its extension (.bdat 29 motions, .pdat 27, .edat 19) into
    // table, which holds tableSize records: motions beyond the table are not read. *frames receives a new
    // frame array (null when the file gave no frames) that the caller owns and frees (FreeMotionFrames, or
    // delete[] when the images are the texture manager's to release). palette (1024 bytes) may be null. False,
    // with *frames null, when the file is not in the archives (reported) or its extension names no set; a
    // frame image that fails to load is reported with the motion's label and keeps image -1.
    bool LoadMotionFile(const char* path, MotionRecord* table, int32_t tableSize, MotionFrame** frames,
                        const uint8_t* palette, int32_t variant);

    // The set parsers: every label of the set in order (as far as the table reaches) through
    // ParseMotionSection, with each motion's first frame the running total of the frame counts before it.
    void ParseBattleMotions();
    void ParseFieldMotions();
    void ParseEnemyMotions();
    // Parses the section of label into motion m: its model and frames; returns the frame count and the half
    // size of the section's sprite ((0, 0) when the text has no such section).
    int32_t ParseMotionSection(const char* label, int32_t m, kovolib::Vec2& halfSize);

private:
    void ParseSet(const char* const* labels, int32_t count);

    std::string text_;
    std::vector<MotionFrame> frames_;
    MotionRecord* table_ = nullptr;
    int32_t tableSize_ = 0;
    const uint8_t* palette_ = nullptr;
    int32_t variant_ = 0;
    std::string path_;
};

}  // namespace palvo
