#pragma once
// Writing a character's motion file: frames built from a pose, a length, a kind and the events they carry, and
// the shelf each character's content file puts its own battle motions on (the labels its attacks wait for,
// added before the common labels so they win).
//
// Frame kinds follow the units' bands: 0-2 wind-up, 3-5 the middle (5 loops back when a unit asks), 6-8 the
// closing frames. Attack frames carry a type-3 event where the blow or shot happens, with an attack rectangle
// on melee frames.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/data/MotionFile.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace datatool {

constexpr int32_t kEventPreShot = 1;
constexpr int32_t kEventFire = 3;

struct FrameSpec {
    Pose pose;
    int32_t duration;
    int32_t kind;
    int32_t event = 0;  // 0 none, else the event type
    bool strikes = false;  // carries an attack rectangle
    std::vector<palvo::FrameEvent> events = {};  // further events, placed where they say
};

// An event of a character's own motions: type, sub (which attack, or the sound), the frame tick it comes at.
palvo::FrameEvent OwnEvent(int32_t type, int32_t sub, int32_t tick, float x, float y);

class MotionWriter {
public:
    explicit MotionWriter(const CharaPlan& plan);

    // A label already added keeps its first frames (a character's own motions come before the common ones).
    void Add(const char* label, std::initializer_list<FrameSpec> frames);
    // Every label of a set not added yet gets the standing frame.
    void FillRemaining(const char* const* labels, int32_t count);
    std::string Text() const;
    float Width() const { return w_; }
    float Height() const { return h_; }
    // Events at the muzzle: in front of the body at chest height, where the common shot frames fire from.
    palvo::FrameEvent Fire(int32_t sub, int32_t tick) const;
    palvo::FrameEvent PreShot(int32_t sub, int32_t tick) const;

private:
    bool Has(const char* label) const;
    palvo::MotionFrameSource Frame(const FrameSpec& spec) const;

    const CharaPlan& plan_;
    float w_;
    float h_;
    std::vector<palvo::MotionSection> sections_;
};

// A character's own battle motions, added first to its battle motion file: one shelf per character, a static
// object of the content file that writes them.
using OwnMotionsFn = void (*)(MotionWriter&);
struct OwnMotionsShelf {
    OwnMotionsShelf(palvo::CHARA_ID id, OwnMotionsFn add);
};

// Adds the character's own battle motions, if it has any.
void AddOwnBattleMotions(const CharaPlan& plan, MotionWriter& m);

}  // namespace datatool
