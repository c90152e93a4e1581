// The characters' pictures: frame images in each pose (8-bit, drawn in palette indices over a grey palette,
// so the character's own colours come only from its palette image), the palette images and the name plates.
// A sprite shows the character only: no name or pose is drawn on it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/Canvas.h"
#include "tools/content/CharacterTable.h"

namespace datatool {

// Stride is the dash's other step (legs and arms the other way round), so a run alternates two frames.
enum class Pose { Idle0, Idle1, Float, Dash, Back, Attack0, Attack1, Shot0, Shot1, Spell, Damage, Talk, Stride };

// The pose's name as drawn and as its file name ends ("ATK1", "..._atk1.bmp").
const char* PoseName(Pose pose);
std::string SpritePath(palvo::CHARA_ID id, Pose pose);
// The poses a character's motion files use.
std::vector<Pose> SpritePoses(const CharaPlan& plan);

// Size of a frame image in pixels; the sprite quad of every motion is twice as large.
struct SpriteSize {
    int32_t width;
    int32_t height;
};
SpriteSize GetSpriteSize(const CharaPlan& plan);

std::vector<uint8_t> DrawSprite(const CharaPlan& plan, Pose pose);
// The same frame as palette indices (0 clear), and the 0xAARRGGBB colours the palette image gives them: what the
// contact sheet and the tests look at.
Canvas DrawSpriteIndices(const CharaPlan& plan, Pose pose);
std::vector<uint32_t> SpriteColours(const CharaPlan& plan);
std::vector<uint8_t> DrawPaletteImage(const CharaPlan& plan);
std::vector<uint8_t> DrawNamePlate(const CharaPlan& plan);

}  // namespace datatool
