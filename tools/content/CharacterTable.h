// The data tool's plan of the 41 characters: what each one is (party member, enemy, boss, field character),
// how it looks, its names and how strong it is, and where its files go. The builders of character files,
// stat files and motions all read it, so a character's files always agree.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/CharaId.h"
#include "tools/DataTree.h"

namespace datatool {

enum class CharaRole { PartyDummy, Party, EnemyDummy, Enemy, Boss, FieldDummy, Field };
enum class CharaShape { None, Humanoid, Fairy, Ghost, Ball, Bird };

struct CharaPlan {
    palvo::CHARA_ID id;
    CharaRole role;
    CharaShape shape;
    const char* label;  // at most 8 upper-case characters, drawn on its pictures
    const char* name;   // UTF-8; the data holds it as cp932
    uint32_t colour;    // 0xRRGGBB: main colour of its pictures
    uint32_t accent;    // 0xRRGGBB: hair, weapon, wings
    float strength;     // enemies: scales HP, attack and rewards (1 for an ordinary enemy)
    int32_t spellBars;  // enemies: extra lives, each with a spell card
    std::vector<const char*> spellCards;  // UTF-8 spell-card names (party: the weapons' rows)
    int32_t attackKinds[5];  // general enemies: the attack-kind codes of record words 34..38
};

const std::vector<CharaPlan>& CharaPlans();
const CharaPlan& GetCharaPlan(palvo::CHARA_ID id);

bool FightsInBattle(const CharaPlan& plan);
bool ShownInField(const CharaPlan& plan);
bool HasPortraits(const CharaPlan& plan);
// Party members who fight with shots (the rest strike in melee): their stat files and weapons agree.
bool IsShooter(palvo::CHARA_ID id);

// Paths beside the character's .cfg: the folder of its .cfg and the file's base name ("data/character/pimba/"
// and "lappi" for LAPPI); CharaFile(id, ".est") = "data/character/pimba/lappi.est".
std::string CharaFolder(palvo::CHARA_ID id);
std::string CharaBase(palvo::CHARA_ID id);
std::string CharaFile(palvo::CHARA_ID id, const std::string& suffix);

// The files a character's .cfg names; "" for a character that has none of the kind.
std::string StatFilePath(const CharaPlan& plan);
std::string FieldMotionPath(const CharaPlan& plan);  // the heroine's .pdat, everyone else's .edat
std::string BattleMotionPath(const CharaPlan& plan);
std::string NamePlatePath(const CharaPlan& plan);
std::string PalettePath(const CharaPlan& plan);

// Adds a file under "data/<archive>/..." to that archive ("data/character/x.cfg" -> character.dat).
void AddDataFile(DataTree& tree, const std::string& path, std::vector<uint8_t> bytes);
void AddDataFile(DataTree& tree, const std::string& path, const std::string& text);

// The game's item ids the character data refers to (the item tables hold them).
int32_t PartyWeaponId(palvo::CHARA_ID id, int32_t grade);  // grade 1..3
constexpr int32_t kStarterCharmId = 200101;                // the heroine's starting accessory

}  // namespace datatool
