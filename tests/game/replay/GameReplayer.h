#pragma once
// Plays a replay of the whole game (or records one from a pilot policy) on a started game: from the title, or
// from the title with a save an earlier replay of a chain kept, it runs the game's own frames (20 ms of the
// manual clock each, both generators seeded) with the held buttons and stick set on the fake keyboard, across
// every scene change, for the replay's recorded length. Each frame runs the game's update and its draw code,
// but only every replay.drawInterval-th frame and every frame that changed the scene reaches the renderer's
// output, as in the battle replays. After each frame it hashes what a replay must reproduce exactly: the
// battle replays' hash (the live objects' kinds and positions, the battle units) with the scene, the place and
// area, and the party's records.
// Main thread; the game, the input backend and the clock must outlive the replayer. The save files live in the
// game's folder (the current folder); kept saves in the chain folder (ChainFolder).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/replay/BattleReplayer.h"

namespace replaytest {

struct GameRun {
    std::vector<uint64_t> frameHashes;  // one per frame
    std::vector<std::string> end;       // the end state, as the replay's "end" lines hold it
    std::vector<HeldInput> inputs;      // the changes of what was held
    std::vector<int32_t> scenes;        // the scenes in the order they became current (the first included)
    std::vector<std::vector<std::string>> sceneStates;  // the end-state lines at the frame each of them did
    std::vector<int32_t> drawnFrames;   // the frames whose pictures reached the renderer
    int32_t frames = 0;                 // frames run
    bool running = true;                // the game did not ask to end
    bool done = false;                  // the recording's policy said it was done (or the playback ran its length)
    std::string fault;                  // why the run could not start or the policy gave up; empty when neither
};

// A policy of a whole game: the battle policies' question, and whether its work is done.
class GamePolicy : public ReplayPolicy {
public:
    // True once nothing is left to do; the recording ends with the frame that made it so.
    virtual bool Done() const = 0;
    // What went wrong when the policy gave up (empty while it has not).
    virtual std::string Fault() const { return ""; }
};

class GameReplayer {
public:
    GameReplayer(palvo::PalvoGame& game, platform::FakeInputBackend& input, platform::ManualClock& clock)
        : battle_(game, input, clock), game_(game) {}

    // The replay's recorded input for its length (or to frame `stopAt`, the first frame not run).
    GameRun Play(const Replay& replay, int32_t stopAt = -1);
    // The policy's input instead, until the policy is done or the replay's limit.
    GameRun Record(const Replay& replay, GamePolicy& policy);

    // The state the game keeps for the whole program run put back as at its start, the save folder emptied
    // (and the kept save put in slot 1 for a start from a save), both generators seeded. False, with the fault,
    // when the kept save is missing.
    bool Begin(const Replay& replay, std::string* fault);
    // The save in slot 1 kept under the name in the chain folder; false when there is none.
    static bool KeepSave(const std::string& name);
    // The folder of the kept saves: $LUMIVANE_REPLAY_CHAIN, or "lumivane_replay_chain" in the temporary folder.
    static std::string ChainFolder();

    static uint64_t FrameHash();
    // The battle replays' end state and the place and area.
    static std::vector<std::string> EndState();

private:
    template <class Source, class Stop>
    GameRun Run(const Replay& replay, int32_t last, Source&& source, Stop&& stop);

    BattleReplayer battle_;
    palvo::PalvoGame& game_;
};

}  // namespace replaytest
