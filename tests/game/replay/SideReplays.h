#pragma once
// The whole-game replays of the side of the game around the story, played by GameReplayer from a save each
// keeps in the chain folder: a save beside the save point and a load through the title, a shop visit with the
// camp menu's items, formation and equipment, a game over in a field battle, and the skating course from the
// misty lake. Each has a scripted player (ScriptedPlayer) that records its replay file; the save it starts from
// is laid out here from plain state (not by an earlier replay), so each stands alone.
// No test framework: the benchmarks and the soak program use it too. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/CharaId.h"
#include "tests/game/replay/ScriptedPlayer.h"

namespace replaytest {

// The game state a save of a place holds: the place, area and heroine's position, the new game's party with the
// members joined at their levels (a member of the new game's party is brought to the level), the flags' words,
// the money, the play time and anything else.
struct FieldStart {
    int32_t map = 0, area = 1;
    float x = 0.0f;
    std::vector<std::pair<palvo::CHARA_ID, int32_t>> joins;
    std::vector<std::pair<int32_t, uint32_t>> eventWords;
    int32_t money = 0;
    double playTime = 0.0;
    std::function<void()> more;  // anything else, after the party
};
// The state laid out on the running game (on the title, whose reset it builds on).
void LayOutField(const FieldStart& start);
// Laid out and loaded at once as a save is (through slot 99, kept in memory only): the field is requested.
void StartInField(const FieldStart& start);
// Laid out and written as the save file kept in the chain folder under the name (GameReplayer::ChainFolder);
// false when it could not be written. The save folder is left empty.
bool WriteSideSave(const std::string& name, const FieldStart& start);

// A side replay: the save it starts from and its player.
struct SideScript {
    std::string name;   // the replay file's name beside the tests, without ".replay"
    FieldStart save;    // the kept save "<name>" the replay's "start save" statement loads
    std::shared_ptr<ScriptedPlayer> player;
};

// "side_save_load", "side_shop_menu", "side_game_over", "side_skating"; no player for another name.
SideScript MakeSideScript(const std::string& name);
extern const char* const kSideReplays[4];

// The screens the benchmarks hold open.
enum class SideScreen { kTitleMenu, kCampTop, kItemList, kFormation, kEquipmentList, kSaveList, kShopBuyList };
bool SideScreenOpen(SideScreen screen);
// The field's root explores (no event, menu or shop holds it).
bool SideExploring();

}  // namespace replaytest
