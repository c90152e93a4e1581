// How each character looks: its figure (hair, clothes, headwear, what it carries on its back and in its hand),
// its proportions and its colours. The sprites and palette images are drawn from it.
#pragma once
#include <cstdint>

#include "game/data/CharaId.h"

namespace datatool {

enum class Hair { Short, Long, Twin, Pony, Spiky, Bob, Bun };
enum class Outfit { Dress, Robe, Tunic, Armour, Kimono };
enum class Headwear { None, WitchHat, Ribbon, RabbitEars, Horns, Cap, Halo, Crown, Hood, Flower };
enum class BackPiece { None, BatWings, FeatherWings, FairyWings, Cape };
enum class Held { None, Sword, Staff, Wand, Bow, Hammer, Parasol, Fan, Orb, Spear, Doll, Scythe, Lute, Barrel };

struct CharaLook {
    Hair hair = Hair::Short;
    Outfit outfit = Outfit::Tunic;
    Headwear head = Headwear::None;
    BackPiece back = BackPiece::None;
    Held held = Held::None;
    uint32_t hairColour = 0x604020;  // 0xRRGGBB
    uint32_t skin = 0xF8D8B8;
    uint32_t cloth = 0x808080;   // the dress, robe or tunic
    uint32_t cloth2 = 0xF0F0F0;  // trim, apron, sleeves, trousers
    uint32_t accent = 0xF0D040;  // headwear, ribbons, the held thing's colour, wings
    uint32_t eyes = 0x3050A0;
    float height = 1.0f;  // of the picture's height
    float build = 1.0f;   // width of body and limbs
    bool shade = false;   // a shadow of another character: dark, glowing eyes
};

// The look of a character shown in the field or in battle; a plain villager for the others.
const CharaLook& GetCharaLook(palvo::CHARA_ID id);

}  // namespace datatool
