#pragma once
// A recorded battle: the state a field encounter leaves (party members and their levels, the enemies and theirs,
// the encounter type, the map, the generators' seed), the logical buttons and stick held from frame to frame, and
// the end state the recording reached. Kept as a small text file beside the tests, one statement a line:
//
//   # a comment (kept when the file is recorded again)
//   party ORLEN 12 5 300   member name, level, POWER (0 if left out) and experience towards the next level (0)
//                          (slots in order; at most 4); after them, in any order:
//     weapon 2               the member equips its own weapon of that grade (1..3), as the camp menu does: the
//                            weapon's attacks a turn, attack type and bonuses on top of the stat file's record;
//                            the grade picks the member's spell card. Left out, the stat file's record stands as
//                            it is (the first grade's card, two attacks a turn, no weapon bonuses).
//     type shooter           the attack type instead of the weapon's or the stat file's (attacker, shooter or
//                            multi)
//                          e.g. "party VESSA 20 5 0 weapon 2 type attacker"
//   enemy FUZZBALL 3       enemy name and level (slots in order; at most 4)
//   encounter normal       normal, enemyfirst, surprise or ambush
//   map 2                  the map the battle's stage is drawn for
//   seed 1                 both generators' seed at the battle's start
//   policy fight           the scripted policy a recording plays (see ReplayPolicy.h)
//   limit 6000             frames after which a battle that has not left its scene fails
//   draw 10                every 10th frame is drawn (and every frame that changes the battle's state or the
//                          scene); the others run their draw code with the device discarding the output, which
//                          leaves the game's course as it is. 1 draws every frame; left out, 10
//   at 40 6 10 x-1 y1      from battle frame 40 on: buttons 6 and 10 held, the stick left and down
//   end scene 4            the end state (written by the recorder; see ReplayEndState)
//
// A replay of the whole game (GameReplayer.h) starts elsewhere than in a battle:
//   start title            the game as it starts, at the title (no party, enemy, encounter or map statements)
//   start save story_2     the same, with the save file "story_2" that an earlier replay of a chain kept put in
//                          slot 1 of the save list; the recorded input loads it through the title's continue
//   keep story_3           the save slot 1 holds at the end is kept under that name for the next replay of the chain
//   route 4 9              the route steps (lines of the data tool's route file, from 0) the pilot policy plays
//   length 4210            the frames the recording ran (written by the recorder); a playback runs that many
//
// Names are the data tool's character labels. Frames count from the frame that enters the battle scene (the
// game's first frame for a replay that starts at the title).
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/CharaId.h"

namespace replaytest {

// The buttons and stick held from a frame on.
struct HeldInput {
    int32_t frame = 0;
    std::vector<int32_t> buttons;  // logical buttons
    int stickX = 0, stickY = 0;    // -1, 0 or 1 (y down)
    bool operator==(const HeldInput& o) const {
        return buttons == o.buttons && stickX == o.stickX && stickY == o.stickY;
    }
};

struct ReplayFighter {
    static constexpr int32_t kOwnAttackType = -1;  // the stat file's
    palvo::CHARA_ID id = 0;
    int32_t level = 1;
    float power = 0.0f;
    int32_t experience = 0;
    static constexpr int32_t kStatFileWeapon = 0;  // no weapon equipped beyond the stat file's record
    int32_t attackType = kOwnAttackType;  // party members only
    int32_t weaponGrade = kStatFileWeapon;  // party members only: 1..3
};

struct Replay {
    std::vector<std::string> header;  // every line but the inputs and the end state, as written
    std::vector<ReplayFighter> party, enemies;
    int32_t encounter = 1;
    int32_t map = 2;
    uint32_t seed = 1;
    std::string policy = "fight";
    int32_t limit = 6000;
    static constexpr int32_t kDefaultDrawInterval = 10;
    int32_t drawInterval = kDefaultDrawInterval;
    std::vector<HeldInput> inputs;  // in frame order, each a change from the one before
    std::vector<std::string> end;   // the end-state lines, without "end "
    // Where the replay starts: in a battle laid out by the statements above, or at the title.
    enum class Start { kBattle, kTitle, kSave };
    Start start = Start::kBattle;
    std::string startSave;  // the kept save a kSave replay loads
    std::string keep;       // the name the end's save is kept under; empty for none
    int32_t routeFirst = 0, routeLast = -1;  // the route steps of the pilot, both included
    int32_t length = 0;     // frames recorded; 0 before the first recording

    // What is held in the frame (nothing before the first change).
    HeldInput HeldAt(int32_t frame) const;
};

// Appends what is held to the changes of a recording when it differs from the last of them (nothing held before
// the first).
void AppendChange(std::vector<HeldInput>* changes, const HeldInput& held);

// The replay in the text; false with the line and the fault in error for a statement it cannot read.
bool ParseReplay(const std::string& text, Replay* replay, std::string* error);
// The text of the replay: its header as it stands, then the inputs and the end state.
std::string WriteReplay(const Replay& replay);

// The character with the data tool's label; -1 for none.
palvo::CHARA_ID CharaByLabel(const std::string& label);
const char* LabelOf(palvo::CHARA_ID id);

}  // namespace replaytest
