#pragma once
// The whole-game replays of the side of the game around the story: a save and a load through the camp menu and
// the title, a shop visit with the camp menu's items, formation and equipment, a game over in a field battle,
// and the skating course. Each is a scripted player (ScriptedPlayer) with the state it starts from; a run plays
// it on a started game, frame by frame through the game's fixed key table, hashing every frame, and keeps the
// changes of what was held so that a second run on a fresh game can play them back and be compared.
// No test framework: the benchmarks and the soak program use it too. Main thread.
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "game/PalvoGame.h"
#include "game/data/CharaId.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "tests/game/replay/Replay.h"
#include "tests/game/replay/ScriptedPlayer.h"

namespace replaytest {

// The game state a save of the place would hold, laid out on the title's first frame and loaded as a save is:
// the place, area and heroine's position, the new game's party with the members joined at their levels (a
// member of the new game's party is brought to the level), the flags' words, the money, the play time. Loaded
// from slot 99 (kept in memory only), so that the save files start empty; the save list's and the item list's
// kept cursors go back to where a run of the program starts them.
struct FieldStart {
    int32_t map = 0, area = 1;
    float x = 0.0f;
    std::vector<std::pair<palvo::CHARA_ID, int32_t>> joins;
    std::vector<std::pair<int32_t, uint32_t>> eventWords;
    int32_t money = 0;
    double playTime = 0.0;
    std::function<void()> more;  // anything else, after the party
};
void StartInField(const FieldStart& start);

// What the save-and-load replay saw at the moment of its save.
struct SavedState {
    std::vector<std::string> records;  // EndState's lines (party records, money, items, flags)
    int32_t map = -1, area = -1;
    float x = 0.0f, y = 0.0f;
    double playTime = 0.0;
};

// A side replay: where it starts, its player, and what its player found along the way.
struct SideScript {
    std::string name;
    int32_t limit = 6000;        // frames after which the run stops
    int32_t drawInterval = 10;   // every drawInterval-th frame (and every change of scene) reaches the renderer
    std::function<void()> start;  // run once on the title scene's first frame, before the replay's first frame
    std::shared_ptr<ScriptedPlayer> player;
    std::shared_ptr<SavedState> saved;    // save-and-load
    std::shared_ptr<std::vector<std::string>> notes;  // what the script noted, in order
};

SideScript SaveAndLoadScript();
SideScript ShopAndCampMenuScript();
SideScript FieldGameOverScript();
SideScript SkatingCourseScript();
// By name ("save_load", "shop_menu", "game_over", "skating"); an empty script (no player) for another.
SideScript MakeSideScript(const std::string& name);

struct SideRun {
    std::vector<uint64_t> frameHashes;  // one per replay frame
    std::vector<HeldInput> inputs;      // the changes of what was held, from the first frame
    std::vector<std::string> end;       // the end state (SideEndState)
    bool finished = false;              // the player's script ran to its end (a playback: all frames ran)
    bool running = true;                // the game did not ask to end
    std::string failure;                // the player's step that did not end in time
    std::vector<int32_t> scenes;        // the scenes the run passed through, each change once
};

class SideReplayer {
public:
    SideReplayer(palvo::PalvoGame& game, platform::FakeInputBackend& input, platform::ManualClock& clock)
        : game_(game), input_(input), clock_(clock) {}

    // The script's player, from its start to its end or its limit.
    SideRun Record(const SideScript& script);
    // What a recording held, for the same number of frames, from the script's start.
    SideRun Play(const SideScript& script, const std::vector<HeldInput>& inputs, int32_t frames);

    // The title's first frame, the script's start, both generators seeded: where a run's first frame begins.
    bool Begin(const SideScript& script);
    // One frame of the game with that held (the fixed key table's keys); false once the game asks to end.
    bool Step(const HeldInput& held);

private:
    template <class Source, class Finished>
    SideRun Run(const SideScript& script, int32_t frames, Source&& source, Finished&& finished);

    palvo::PalvoGame& game_;
    platform::FakeInputBackend& input_;
    platform::ManualClock& clock_;
};

// The hash of the frame just run: the objects (BattleReplayer::FrameHash), the scene, the party's records, the
// money, the items, the flags, the field's place and the heroine's position, the skating stage and steps.
uint64_t SideFrameHash();
// The end state: the scene, BattleReplayer::EndState's records, the place and area, the skating masks.
std::vector<std::string> SideEndState();

// The screens the benchmarks hold open.
enum class SideScreen { kTitleMenu, kCampTop, kItemList, kFormation, kEquipmentList, kSaveList, kShopBuyList };
bool SideScreenOpen(SideScreen screen);
// The field's root explores (no event, menu or shop holds it).
bool SideExploring();

// The changes of what was held, played back: what is held in the frame.
HeldInput HeldAtFrame(const std::vector<HeldInput>& inputs, int32_t frame);

}  // namespace replaytest
