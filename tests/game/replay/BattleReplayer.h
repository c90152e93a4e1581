#pragma once
// Plays a replay (or records one from a policy) on a started game: lays out the state a field encounter leaves
// (party and records at their levels, the enemies and levels in PlayerState, the map and its place's archive,
// the stage's environment file, the encounter type, a new game's inventory and flags, the battle item list's
// place), seeds both generators, switches to the battle scene and runs the game's own frames (20 ms of the
// manual clock each) with the held buttons and stick set on the fake keyboard through the game's fixed key
// table, until the battle scene has been left or the replay's frame limit is reached. Every frame runs the
// game's update and its draw code, but only every replay.drawInterval-th frame and every frame whose update
// changed the battle's state or the scene reaches the renderer's output (the software GL driver would spend most
// of a replay's time on pictures nobody looks at). After each frame it hashes what a replay must reproduce
// exactly, and counts what the replays are kept for (see ReplayRun). No test framework: the benchmarks use it too.
// Main thread; the game, the input backend and the clock must outlive the replayer.
#include <cstdint>
#include <string>
#include <vector>

#include "game/PalvoGame.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "tests/game/replay/Replay.h"
#include "tests/game/replay/ReplayPolicy.h"

namespace replaytest {

// What a test compares between the start and the end of a battle.
struct Tally {
    int32_t levels = 0;  // the party's levels together
    int32_t money = 0;   // in hand and in the coin jar the battle pays into
    int32_t items = 0;   // owned items together
};

struct ReplayRun {
    std::vector<uint64_t> frameHashes;  // one per battle frame
    std::vector<std::string> end;       // the end state, as the replay's "end" lines hold it
    std::vector<HeldInput> inputs;      // the changes of what was held (what a recording keeps)
    bool left = false;                  // the battle scene was left within the limit
    bool running = true;                // the game did not ask to end
    Tally start, finish;
    int32_t dodges = 0;                 // enemy spell cards dodged (entries into the dodge)
    int32_t spells = 0;                 // the party's spell cards (entries into the running card)
    std::vector<palvo::CHARA_ID> casters;  // the members who cast them, each once, in the order of their first
    int32_t itemsUsed = 0;              // items taken from the inventory during the battle (the falls of the total)
    int32_t enemyAttacks = 0;           // the enemies' ordinary attacks (entries into the wait for one)
    int32_t attacksBetweenCards = 0;    // of them, those begun after an enemy card was dodged and before its last
    int32_t thirdSteps = 0;             // members' attacks that entered their third step (the third of a turn)
    int32_t lasers = 0;                 // Briss's lasers fired
    int32_t tigers = 0;                 // Pimba's tigers released
    int32_t tigerHolds = 0;             // of them, those that caught an enemy
    int32_t bitBursts = 0;              // bursts of Skarvel's bits (from all of them idle to one firing)
    bool stage = false;                 // a stage stood under the battle
    float stageFogFar = 0.0f;           // its fog's far distance, as the environment it read gave it
    int32_t darkFrames = 0;             // frames the stage's background was fully dark behind a spell card
    int32_t frontFrames = 0;            // frames the stage's front layer was there and shown
    int32_t frontHiddenFrames = 0;      // frames it was there and hidden (the background fully dark)
    int32_t heaviestFrame = -1;         // the frame that ended with the most objects, and their count
    uint32_t heaviestObjects = 0;
    std::vector<int32_t> drawnFrames;   // the frames whose pictures reached the renderer, in order
};

class BattleReplayer {
public:
    BattleReplayer(palvo::PalvoGame& game, platform::FakeInputBackend& input, platform::ManualClock& clock)
        : game_(game), input_(input), clock_(clock) {}

    // The replay's recorded input, to its end or to frame `stopAt` (the first frame not run; -1: no stop).
    ReplayRun Play(const Replay& replay, int32_t stopAt = -1);
    // The policy's input instead, to the battle's end or the replay's limit.
    ReplayRun Record(const Replay& replay, ReplayPolicy& policy);

    // The field's side of the encounter and the switch to the battle scene (taking effect with the next frame).
    void Begin(const Replay& replay);
    // One frame of the game with that held; false once the game asks to end.
    bool Step(const HeldInput& held);
    // The hash of the frame just run: the object count, every object's kind and position in update order, and
    // every battle unit's position and HP.
    static uint64_t FrameHash();
    // The end state's lines: the scene, every party member's record, the money (in hand, in the coin jar) and
    // points, the owned items, the flags.
    static std::vector<std::string> EndState();
    static Tally Count();
    // The owned items together.
    static int32_t OwnedItems();

private:
    template <class Source>
    ReplayRun Run(const Replay& replay, int32_t stopAt, Source&& source);

    palvo::PalvoGame& game_;
    platform::FakeInputBackend& input_;
    platform::ManualClock& clock_;
};

}  // namespace replaytest
