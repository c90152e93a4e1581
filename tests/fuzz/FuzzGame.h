#pragma once
// A small game for the targets of the game-record readers (stat files, item tables, saves): ORLEN's character
// and stat files, the weapon and accessory he starts with, a use item of each kind and a key item, written by
// the formats' own writers. A target swaps one file for its input, mounts the game and plays what the game does
// next with the values read: the new game's stat load and the join, level-ups, every weapon and accessory put
// on and taken off, every use item used from the menu and in battle, the money of buying and selling, and a
// save captured, written, read back and loaded. Each call leaves nothing behind that the input heap check would
// count (Unmount empties the records and archives).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

using GameFiles = std::map<std::string, std::vector<uint8_t>>;  // by path, "data/<archive>/..."

constexpr const char* kHeroStatPath = "data/character/orlen/orlen.pst";
constexpr int32_t kHeroWeapon = 1000101;  // the weapon and accessory the hero starts with
constexpr int32_t kHeroCharm = 200101;

// The files of the small game.
const GameFiles& SmallGame();
// Mounts the files as archives, empties the records (party, inventory, player state) and reads ORLEN's
// character file and the item tables.
void MountGame(const GameFiles& files);
// The new game's level-1 stat load, ORLEN joining at level, then two level-ups.
void JoinAndLevelUp(int32_t level);
// For ORLEN and every member: each weapon and accessory of the tables equipped and taken off (in every
// accessory slot), each use item used on the member's record and on a unit standing for it, two level-ups with
// the equipment on, the prices paid and taken as money, points and coin jar.
void PlayWithRecords();
// A capture into the mini-game slot whose file bytes must read back, then its load.
void SaveAndLoad();
// Releases the item tables, the records and the archives.
void Unmount();

// Inputs of the record targets with one number at the edge of what its field can hold (a stat, level or bonus
// near the 32-bit limits, a rate that is not a number, a bag count at the limit), so that every short run plays
// these shapes first. target is the target's name (stat, weapon_items, use_items, equipment_items, save).
struct ShapeSeed {
    std::string target;
    std::vector<uint8_t> bytes;
};
std::vector<ShapeSeed> RecordShapeSeeds();

}  // namespace fuzz
