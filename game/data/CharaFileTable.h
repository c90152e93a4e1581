#pragma once
// The character file table: what each character's .cfg names (its stat file, field and battle motion files,
// name plate, texture variant and palette) and its portrait tables (six body pictures with the face position
// on bodies 1..5, and 48 face pictures: 0..11 normal, 12..23 battle, 24..35 SP00, 36..47 SP01). Filled by
// CharaDataParser::ParseCfg; an entry whose file has fewer lines keeps its later fields from before.
#include <string>

#include "engine/base/Math.h"
#include "game/data/CharaId.h"

namespace palvo {

constexpr size_t kScriptNameMax = 63;  // the script name's field holds 64 bytes
constexpr size_t kCharaPathMax = 255;  // the path fields hold 256 bytes
constexpr int32_t kPortraitCount = 6;
constexpr int32_t kFaceCount = 48;
constexpr int32_t kFacesPerGroup = 12;

struct CharaFileEntry {
    std::string scriptName;  // the name event commands and windows use for the character
    std::string statFile;
    std::string fieldMotionFile;
    std::string battleMotionFile;
    std::string namePlateImage;
    int32_t variant = 0;  // frame images are cached under their name plus this number
    std::string paletteImage;
    std::string portraitImages[kPortraitCount];      // "" = no picture
    // Where the face picture's bottom centre sits on bodies 1..5, from the body picture's bottom centre, y up.
    kovolib::Vec2 portraitOffsets[kPortraitCount];
    std::string faceImages[kFaceCount];              // "" = no picture
};

class CharaFileTable {
public:
    static CharaFileTable& Instance();

    // The entry of an id; ids outside 0..40 get an empty entry that no parse writes (nothing to load).
    CharaFileEntry& Get(CHARA_ID id);
    // Empties every entry (tests).
    void Reset();

private:
    CharaFileTable() = default;
    CharaFileEntry entries_[kCharaCount];
    CharaFileEntry outside_;
};

}  // namespace palvo
