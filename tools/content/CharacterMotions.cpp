// The motion files of the characters and the pictures they show: a battle file (.bdat, every label) for each
// fighter, a field file for each character shown outside battle (the heroine's .pdat, everyone else's .edat,
// every label), their frame images, palette images and the party's name plates.
//
// Frame kinds follow the units' bands: 0-2 wind-up, 3-5 the middle (5 loops back when a unit asks), 6-8 the
// closing frames. Attack frames carry a type-3 event where the blow or shot happens, with an attack rectangle
// on melee frames. An enemy's shot motion (SHOT01, the one every general enemy attack plays) opens with a type-1
// event, the pre-shot flash at tick 6, then holds its firing frame for 130 frames so the longest volley fits,
// and closes with kind-6 frames the attack skips to once its shots are spent.
#include <cmath>

#include "game/data/MotionFile.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

using palvo::FrameEvent;
using palvo::HitRect;

constexpr int32_t kEventPreShot = 1;
constexpr int32_t kEventFire = 3;

struct FrameSpec {
    Pose pose;
    int32_t duration;
    int32_t kind;
    int32_t event = 0;  // 0 none, else the event type
    bool strikes = false;  // carries an attack rectangle
    std::vector<FrameEvent> events = {};  // further events, placed where they say
};

// An event of a character's own motions: type, sub (which attack, or the sound), the frame tick it comes at.
FrameEvent OwnEvent(int32_t type, int32_t sub, int32_t tick, float x, float y) {
    FrameEvent e;
    e.words[0] = type;
    e.words[1] = sub;
    e.words[5] = tick;
    e.x = x;
    e.y = y;
    return e;
}

// A fraction of a sprite measure, in whole units.
float Part(float measure, float fraction) { return std::round(measure * fraction); }

class MotionWriter {
public:
    explicit MotionWriter(const CharaPlan& plan) : plan_(plan) {
        const SpriteSize size = GetSpriteSize(plan);
        w_ = static_cast<float>(2 * size.width);
        h_ = static_cast<float>(2 * size.height);
    }

    // A label already added keeps its first frames (a character's own motions come before the common ones).
    void Add(const char* label, std::initializer_list<FrameSpec> frames) {
        if (Has(label)) return;
        palvo::MotionSection section;
        section.label = label;
        section.width = static_cast<int32_t>(w_);
        section.height = static_cast<int32_t>(h_);
        for (const FrameSpec& spec : frames) section.frames.push_back(Frame(spec));
        sections_.push_back(std::move(section));
    }
    // Every label of a set not added yet gets the standing frame.
    void FillRemaining(const char* const* labels, int32_t count) {
        for (int32_t m = 0; m < count; ++m)
            if (!Has(labels[m])) Add(labels[m], {{Pose::Idle0, 10, 0}});
    }
    std::string Text() const { return palvo::WriteMotionText(sections_); }
    float Width() const { return w_; }
    float Height() const { return h_; }

private:
    bool Has(const char* label) const {
        for (const palvo::MotionSection& s : sections_)
            if (s.label == label) return true;
        return false;
    }

    palvo::MotionFrameSource Frame(const FrameSpec& spec) const {
        palvo::MotionFrameSource f;
        f.image = SpritePath(plan_.id, spec.pose);
        f.duration = spec.duration;
        f.centreX = w_ / 2;
        f.centreY = h_ * 0.5f;
        f.kind = spec.kind;
        // The body stands in the middle of the sprite; blows reach out in front (the artwork faces left).
        f.bodyRects.push_back(HitRect{Part(w_, 0.3f), 0.0f, Part(w_, 0.7f), Part(h_, 0.85f)});
        if (spec.strikes)
            f.attackRects.push_back(HitRect{Part(w_, -0.15f), Part(h_, 0.25f), Part(w_, 0.45f), Part(h_, 0.75f)});
        if (spec.event) {
            FrameEvent e;
            e.words[0] = spec.event;
            e.words[5] = spec.event == kEventPreShot ? 6 : 0;
            e.x = Part(w_, 0.15f);
            e.y = Part(h_, 0.55f);
            f.events.push_back(e);
        }
        f.events.insert(f.events.end(), spec.events.begin(), spec.events.end());
        return f;
    }

    const CharaPlan& plan_;
    float w_;
    float h_;
    std::vector<palvo::MotionSection> sections_;
};

// The motions of the characters with classes of their own whose steps wait for events the common motions lack.
//   Orlen: the rising strike hops on its kind-5 frame and falls in SP_01; the dash through the target steps and
//   slashes on every frame of ATTACK03; the jumping fan rises in SP_00 and falls in SP_01.
//   Kelva: SHOT01 loops one kind-5 frame carrying the rings' fire event (sub 0, tick 3) and the fan's and the
//   stream's (sub 1, tick 9), so each loop fires one volley of the attack running.
//   Brolla: SHOT01 (the laser) fires on ticks 5 and 25 of a long loop, the effect first and the beam after frame
//   20; SHOT02 loops one short firing frame for the fan and the spiral; the card motions SP_04 and SP_05 carry the
//   muzzle of the spell shots.
void AddOwnBattleMotions(const CharaPlan& plan, MotionWriter& m) {
    const float muzzleX = std::round(m.Width() * 0.15f), muzzleY = std::round(m.Height() * 0.55f);
    const auto fire = [&](int32_t sub, int32_t tick) { return OwnEvent(kEventFire, sub, tick, muzzleX, muzzleY); };
    switch (plan.id) {
        case palvo::chara::ORLEN:
            m.Add("[ATTACK02]", {{Pose::Attack0, 6, 3, 0, true}, {Pose::Attack1, 8, 5, 0, true}, {Pose::Attack0, 8, 6}});
            m.Add("[ATTACK03]", {{Pose::Attack1, 5, 3, 0, true, {OwnEvent(kEventPreShot, 0, 0, muzzleX, muzzleY), fire(0, 0)}},
                                 {Pose::Attack1, 5, 3, 0, true, {fire(0, 0)}},
                                 {Pose::Attack1, 5, 4, 0, true, {OwnEvent(kEventPreShot, 0, 0, muzzleX, muzzleY), fire(0, 0)}},
                                 {Pose::Attack1, 5, 5, 0, true, {fire(0, 0)}},
                                 {Pose::Attack0, 8, 6}});
            m.Add("[SP_00]", {{Pose::Float, 4, 3}, {Pose::Float, 4, 5}});
            m.Add("[SP_01]", {{Pose::Float, 6, 3}, {Pose::Float, 6, 5}, {Pose::Back, 8, 6}});
            break;
        case palvo::chara::KELVA:
            m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot}, {Pose::Shot1, 14, 5, 0, false, {fire(0, 3), fire(1, 9)}},
                               {Pose::Shot0, 10, 6}});
            break;
        case palvo::chara::BROLLA:
            m.Add("[SHOT01]", {{Pose::Shot0, 8, 0}, {Pose::Shot1, 40, 5, 0, false, {fire(0, 5), fire(0, 25)}}, {Pose::Shot0, 12, 6}});
            m.Add("[SHOT02]", {{Pose::Shot0, 8, 0}, {Pose::Shot1, 1, 5, 0, false, {fire(0, 0)}}, {Pose::Shot0, 12, 6}});
            m.Add("[SP_04]", {{Pose::Spell, 20, 0, 0, false, {fire(0, 0)}}});
            m.Add("[SP_05]", {{Pose::Spell, 20, 0, 0, false, {fire(0, 0)}}});
            break;
        default:
            break;
    }
}

std::string BattleMotions(const CharaPlan& plan) {
    MotionWriter m(plan);
    AddOwnBattleMotions(plan, m);
    const bool enemy = plan.role != CharaRole::Party;
    m.Add("[IDLE]", {{Pose::Idle0, 10, 0}, {Pose::Idle1, 10, 0}});
    m.Add("[FLOAT]", {{Pose::Float, 8, 0}});
    m.Add("[DASH]", {{Pose::Dash, 6, 2}, {Pose::Dash, 8, 4}, {Pose::Dash, 6, 6}});
    m.Add("[BACK]", {{Pose::Back, 4, 0}, {Pose::Back, 30, 4}, {Pose::Back, 4, 6}});
    const char* attacks[] = {"[ATTACK01]", "[ATTACK02]", "[ATTACK03]"};
    for (int k = 0; k < 3; ++k)
        m.Add(attacks[k], {{Pose::Attack0, 6 + 2 * k, 0},
                           {Pose::Attack1, 6, 3, kEventFire, true},
                           {Pose::Attack1, 4 + 2 * k, 5, 0, true},
                           {Pose::Attack0, 8, 6}});
    const char* shots[] = {"[SHOT01]", "[SHOT02]", "[SHOT03]"};
    for (int k = 0; k < 3; ++k) {
        if (enemy)
            m.Add(shots[k], {{Pose::Shot0, 12, 0, kEventPreShot}, {Pose::Shot1, 130, 4, kEventFire}, {Pose::Shot0, 10, 6}});
        else
            m.Add(shots[k], {{Pose::Shot0, 8 + 2 * k, 0, kEventPreShot},
                             {Pose::Shot1, 6, 3, kEventFire},
                             {Pose::Shot1, 6, 5},
                             {Pose::Shot0, 10, 6}});
    }
    m.Add("[SPELLON]", {{Pose::Spell, 10, 0}, {Pose::Spell, 20, 6}});
    m.Add("[SPELLCARD]", {{Pose::Spell, 30, 0}, {Pose::Spell, 30, 4, kEventFire}, {Pose::Spell, 10, 6}});
    m.Add("[DAMAGE]", {{Pose::Damage, 12, 0}});
    m.Add("[SP_15]", {{Pose::Damage, 10, 0}, {Pose::Idle1, 10, 0}});  // the pinch stance
    m.FillRemaining(palvo::kBattleMotionLabels, palvo::kBattleMotionCount);
    return m.Text();
}

std::string FieldMotions(const CharaPlan& plan) {
    MotionWriter m(plan);
    m.Add("[IDLE]", {{Pose::Idle0, 12, 0}, {Pose::Idle1, 12, 0}});
    if (plan.role == CharaRole::Field) {
        m.Add("[DASH]", {{Pose::Dash, 8, 0}, {Pose::Idle0, 8, 0}});
        m.Add("[DAMAGE]", {{Pose::Damage, 12, 0}});
        m.Add("[SP_00]", {{Pose::Talk, 20, 0}, {Pose::Idle0, 20, 0}});
        m.FillRemaining(palvo::kEnemyMotionLabels, palvo::kEnemyMotionCount);
        return m.Text();
    }
    if (plan.id != palvo::chara::ORLEN) {
        m.Add("[DASH]", {{Pose::Dash, 8, 0}, {Pose::Idle0, 8, 0}});
        m.Add("[DAMAGE]", {{Pose::Damage, 12, 0}});
        m.Add("[SP_00]", {{Pose::Attack0, 8, 0}, {Pose::Attack1, 8, 3, kEventFire, true}});
        m.FillRemaining(palvo::kEnemyMotionLabels, palvo::kEnemyMotionCount);
        return m.Text();
    }
    m.Add("[WALK]", {{Pose::Dash, 8, 0}, {Pose::Idle0, 8, 0}});
    m.Add("[DASH]", {{Pose::Dash, 6, 0}, {Pose::Dash, 6, 0}});
    m.Add("[JUMP_UP]", {{Pose::Float, 8, 0}});
    m.Add("[JUMP_DOWN]", {{Pose::Float, 8, 0}});
    m.Add("[JUMP_DOWN2]", {{Pose::Back, 8, 0}});
    m.Add("[ATTACK]", {{Pose::Attack0, 4, 0}, {Pose::Attack1, 6, 3, kEventFire, true}, {Pose::Attack0, 6, 6}});
    m.Add("[JUMP_ATTACK]", {{Pose::Attack1, 8, 3, kEventFire, true}});
    m.Add("[ACTION]", {{Pose::Shot0, 8, 0}, {Pose::Shot1, 8, 3}});
    m.Add("[JUMP_ACTION]", {{Pose::Shot1, 8, 0}});
    m.Add("[DAMAGE]", {{Pose::Damage, 12, 0}});
    m.FillRemaining(palvo::kFieldMotionLabels, palvo::kFieldMotionCount);
    return m.Text();
}

void Build(DataTree& tree) {
    for (const CharaPlan& plan : CharaPlans()) {
        if (!ShownInField(plan)) continue;
        for (Pose pose : SpritePoses(plan)) AddDataFile(tree, SpritePath(plan.id, pose), DrawSprite(plan, pose));
        AddDataFile(tree, PalettePath(plan), DrawPaletteImage(plan));
        AddDataFile(tree, FieldMotionPath(plan), FieldMotions(plan));
        if (FightsInBattle(plan)) AddDataFile(tree, BattleMotionPath(plan), BattleMotions(plan));
        if (plan.role == CharaRole::Party) AddDataFile(tree, NamePlatePath(plan), DrawNamePlate(plan));
    }
}

const ContentRegistrar registrar(31, "character motions", Build);

}  // namespace
}  // namespace datatool
