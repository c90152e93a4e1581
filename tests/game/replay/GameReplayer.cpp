/*
 * Runs a whole game frame by frame from the title, fed by a replay's recorded input or by a
 * policy, and gathers a hash for each frame and the scenes passed through. Play and Record differ
 * in the input source, the frame bound and the stop test they hand to Run. Run calls Begin first,
 * because state left by an earlier run could make the hashes part. The battle replayer steps the
 * frames; its hash and end state are extended here with the place and, in the hash, the scene and
 * the party.
 */
#include "tests/game/replay/GameReplayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "effects/kit/Runtime.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/BattleItemList.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/menu/SaveDataList.h"

namespace replaytest {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kKeptSlot = 0;  // the save list's first row

// One xor and a multiply by the 64-bit FNV prime for a whole 64-bit value. The order of the values
// counts, so adding or moving a Mix call in FrameHash makes recorded hashes incomparable with new
// ones.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

void Dump(int32_t frame) {
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    std::fprintf(stderr, "frame %d scene %d objects %u\n", frame, kovolib::SceneManager::Instance().GetCurrentScene(),
                 objects.GetObjectCount());
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext)
        if (e->object)
            std::fprintf(stderr, "  kind %x at %g %g %g\n", e->object->GetKind(),
                         static_cast<double>(e->object->GetPosition().x),
                         static_cast<double>(e->object->GetPosition().y),
                         static_cast<double>(e->object->GetPosition().z));
}

}  // namespace

std::string GameReplayer::ChainFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("LUMIVANE_REPLAY_CHAIN"); dir && *dir) return dir;
    return (fs::temp_directory_path() / "lumivane_replay_chain").string();
}

bool GameReplayer::KeepSave(const std::string& name) {
    std::error_code ec;
    fs::create_directories(ChainFolder(), ec);
    const fs::path from = palvo::SaveData::SaveFilePath(kKeptSlot);
    if (!fs::exists(from)) return false;
    // copy_file sets ec anew, so the result speaks for the copy alone and not for the
    // create_directories above.
    fs::copy_file(from, fs::path(ChainFolder()) / name, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool GameReplayer::Begin(const Replay& replay, std::string* fault) {
    // What outlives a game in the program: the records the title does not reset itself, the save list's cursor,
    // the battle item list's place, the effects' instance seeds (each new particle instance takes the next
    // seed of a program-wide sequence, and the particles' random lives decide when an effect has finished, on
    // which a spell card's end waits).
    palvo::SaveData::Instance().Reset();
    palvo::PlayerState::Instance().Reset();
    palvo::MapData::Instance().Reset();
    palvo::EnemyArrangement::Instance().Clear();
    palvo::NpcList::Instance().Clear();
    palvo::battle::BattleState::Instance().Reset();
    palvo::battle::BattleItemList::resetPositionForTest();
    palvo::menu::SaveDataList::ResetCursor();
    effects::kit::Runtime::Instance().RestartSeeds();
    std::error_code ec;
    const fs::path saves = fs::path(palvo::SaveData::SaveFilePath(kKeptSlot)).parent_path();
    // The whole save folder goes, so a save wanted later must be kept with KeepSave before the
    // next Begin. The copy for a start from a save therefore comes after this, with the folder
    // created again first.
    fs::remove_all(saves, ec);
    if (replay.start == Replay::Start::kSave) {
        const fs::path kept = fs::path(ChainFolder()) / replay.startSave;
        fs::create_directories(saves, ec);
        if (!fs::exists(kept) ||
            !fs::copy_file(kept, palvo::SaveData::SaveFilePath(kKeptSlot), fs::copy_options::overwrite_existing, ec)) {
            *fault = "no kept save " + kept.string() + " (the chain's replay before this one keeps it)";
            return false;
        }
    }
    kovolib::SeedAllRandom(replay.seed);
    // The title is entered afresh, so that it scans the save folder as it stands now (a restarted game's title
    // may have opened on what the run before left there).
    kovolib::SceneManager::Instance().SetNextScene(palvo::kSceneTitle);
    return true;
}

uint64_t GameReplayer::FrameHash() {
    uint64_t h = BattleReplayer::FrameHash();
    h = Mix(h, static_cast<uint64_t>(kovolib::SceneManager::Instance().GetCurrentScene()));
    const palvo::PlayerState& player = palvo::PlayerState::Instance();
    // Map number in the high half, area in the low half: map 2, area 3 gives 0x200000003. The cast
    // to uint32_t keeps a negative area from spreading its sign bits over the map number.
    h = Mix(h, static_cast<uint64_t>(player.GetMapNo()) << 32 | static_cast<uint32_t>(player.GetArea()));
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) {
        const palvo::CHARA_ID id = party.GetPartySlot(slot);
        // The id goes in before the skip, so an empty slot counts too and the same members in
        // other slots hash differently.
        h = Mix(h, static_cast<uint64_t>(id));
        if (id == palvo::chara::SYSTEM) continue;
        const palvo::StatusRecord& r = party.GetStatusRecord(id);
        h = Mix(h, static_cast<uint64_t>(r.level) << 32 | static_cast<uint32_t>(r.experience));
        h = Mix(h, static_cast<uint64_t>(r.hp) << 32 | static_cast<uint32_t>(r.lives));
    }
    return h;
}

std::vector<std::string> GameReplayer::EndState() {
    std::vector<std::string> lines = BattleReplayer::EndState();
    const palvo::PlayerState& player = palvo::PlayerState::Instance();
    char line[64];
    std::snprintf(line, sizeof line, "place %d area %d", player.GetMapNo(), player.GetArea());
    // Second line, right after the battle end state's scene line; this relies on that list not
    // being empty.
    lines.insert(lines.begin() + 1, line);
    return lines;
}

template <class Source, class Stop>
GameRun GameReplayer::Run(const Replay& replay, int32_t last, Source&& source, Stop&& stop) {
    GameRun run;
    if (!Begin(replay, &run.fault)) return run;
    // LUMIVANE_REPLAY_DUMP=<frame>: what the hash of that frame and the two after it covers, on the error stream
    // (to find where two runs part).
    const char* dumpAt = std::getenv("LUMIVANE_REPLAY_DUMP");
    // Unset gives -1, which prints nothing; 100 prints frames 100, 101 and 102.
    const int32_t dump = dumpAt ? std::atoi(dumpAt) : -1;
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    int32_t frame = 0;
    int32_t seenScene = scenes.GetCurrentScene();
    // A frame that changed the scene is shown, and every drawInterval-th frame besides.
    game_.setDrawGate([&] {
        const int32_t scene = scenes.GetCurrentScene();
        // With an interval of 10, frames 0, 10 and 20 are shown, and frame 13 too if the scene
        // changed there. The test for 1 or less comes before the modulo, so an interval of 0 never
        // divides.
        const bool shown = scene != seenScene || replay.drawInterval <= 1 || frame % replay.drawInterval == 0;
        seenScene = scene;
        if (shown) run.drawnFrames.push_back(frame);
        return shown;
    });
    for (; frame < last && run.running; ++frame) {
        const HeldInput held = source(frame);
        AppendChange(&run.inputs, held);
        run.running = battle_.Step(held);
        run.frameHashes.push_back(FrameHash());
        if (dump >= 0 && frame >= dump && frame < dump + 3) Dump(frame);
        const int32_t scene = scenes.GetCurrentScene();
        // The first frame run always adds an entry. scenes and sceneStates grow together, so an
        // index means the same moment in both; a scene entered again gets a new entry.
        if (run.scenes.empty() || run.scenes.back() != scene) {
            run.scenes.push_back(scene);
            run.sceneStates.push_back(EndState());
        }
        if (stop()) {
            run.done = true;
            // The break skips the loop's own increment, and frames must count the frame that just
            // ran.
            ++frame;
            break;
        }
    }
    // The gate refers to locals of this call, so it must be gone before Run returns.
    game_.setDrawGate(nullptr);
    run.frames = frame;
    run.end = EndState();
    return run;
}

GameRun GameReplayer::Play(const Replay& replay, int32_t stopAt) {
    // stopAt can only shorten the playback: with length 4210, a stopAt of 100 runs frames 0 to 99
    // and one of 5000 still ends at 4210.
    const int32_t last = stopAt >= 0 && stopAt < replay.length ? stopAt : replay.length;
    GameRun run = Run(replay, last, [&](int32_t frame) { return replay.HeldAt(frame); }, [] { return false; });
    run.done = run.fault.empty() && run.frames == replay.length;
    return run;
}

GameRun GameReplayer::Record(const Replay& replay, GamePolicy& policy) {
    // A fault stops the run as well, so a policy that gave up does not play on to the limit.
    GameRun run = Run(replay, replay.limit, [&](int32_t frame) { return policy.Next(frame); },
                      [&] { return policy.Done() || !policy.Fault().empty(); });
    if (run.fault.empty()) run.fault = policy.Fault();
    // The stop test also fires on a fault, so done is taken back here. A recording that merely hit
    // the limit has done false and, unless the policy reports one, no fault.
    run.done = run.done && run.fault.empty();
    return run;
}

}  // namespace replaytest
