// The motion files of the characters and the pictures they show: a battle file (.bdat, every label) for each
// fighter, a field file for each character shown outside battle (the heroine's .pdat, everyone else's .edat,
// every label), their frame images, palette images and the party's name plates.
//
// An enemy's shot motion (SHOT01, the one every general enemy attack plays) opens with a type-1 event, the
// pre-shot flash at tick 6, then holds its firing frame for 130 frames so the longest volley fits, and closes
// with kind-6 frames the attack skips to once its shots are spent.
#include "tools/content/FieldMotions.h"
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// The motions of the characters with classes of their own whose steps wait for events the common motions lack.

// Orlen: the rising strike hops on its kind-5 frame and falls in SP_01; the dash through the target steps and
// slashes on every frame of ATTACK03; the jumping fan rises in SP_00 and falls in SP_01.
void OrlenMotions(MotionWriter& m) {
    m.Add("[ATTACK02]", {{Pose::Attack0, 6, 3, 0, true}, {Pose::Attack1, 8, 5, 0, true}, {Pose::Attack0, 8, 6}});
    m.Add("[ATTACK03]", {{Pose::Attack1, 5, 3, 0, true, {m.PreShot(0, 0), m.Fire(0, 0)}},
                         {Pose::Attack1, 5, 3, 0, true, {m.Fire(0, 0)}},
                         {Pose::Attack1, 5, 4, 0, true, {m.PreShot(0, 0), m.Fire(0, 0)}},
                         {Pose::Attack1, 5, 5, 0, true, {m.Fire(0, 0)}},
                         {Pose::Attack0, 8, 6}});
    m.Add("[SP_00]", {{Pose::Float, 4, 3}, {Pose::Float, 4, 5}});
    m.Add("[SP_01]", {{Pose::Float, 6, 3}, {Pose::Float, 6, 5}, {Pose::Back, 8, 6}});
}

// Kelva: SHOT01 loops one kind-5 frame carrying the rings' fire event (sub 0, tick 3) and the fan's and the
// stream's (sub 1, tick 9), so each loop fires one volley of the attack running.
void KelvaMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot},
                       {Pose::Shot1, 14, 5, 0, false, {m.Fire(0, 3), m.Fire(1, 9)}},
                       {Pose::Shot0, 10, 6}});
}

// Brolla: SHOT01 (the laser) fires on ticks 5 and 25 of a long loop, the effect first and the beam after frame
// 20; SHOT02 loops one short firing frame for the fan and the spiral; the card motions SP_04 and SP_05 carry the
// muzzle of the spell shots.
void BrollaMotions(MotionWriter& m) {
    m.Add("[SHOT01]",
          {{Pose::Shot0, 8, 0}, {Pose::Shot1, 40, 5, 0, false, {m.Fire(0, 5), m.Fire(0, 25)}}, {Pose::Shot0, 12, 6}});
    m.Add("[SHOT02]", {{Pose::Shot0, 8, 0}, {Pose::Shot1, 1, 5, 0, false, {m.Fire(0, 0)}}, {Pose::Shot0, 12, 6}});
    m.Add("[SP_04]", {{Pose::Spell, 20, 0, 0, false, {m.Fire(0, 0)}}});
    m.Add("[SP_05]", {{Pose::Spell, 20, 0, 0, false, {m.Fire(0, 0)}}});
}

const OwnMotionsShelf orlenMotions(palvo::chara::ORLEN, OrlenMotions);
const OwnMotionsShelf kelvaMotions(palvo::chara::KELVA, KelvaMotions);
const OwnMotionsShelf brollaMotions(palvo::chara::BROLLA, BrollaMotions);

std::string BattleMotions(const CharaPlan& plan) {
    MotionWriter m(plan);
    AddOwnBattleMotions(plan, m);
    const bool enemy = plan.role != CharaRole::Party;
    m.Add("[IDLE]", {{Pose::Idle0, 10, 0}, {Pose::Idle1, 10, 0}});
    m.Add("[FLOAT]", {{Pose::Float, 8, 0}});
    m.Add("[DASH]", {{Pose::Dash, 6, 2}, {Pose::Stride, 8, 4}, {Pose::Dash, 6, 6}});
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
        AddFieldEnemyMotions(m);
        m.FillRemaining(palvo::kEnemyMotionLabels, palvo::kEnemyMotionCount);
        return m.Text();
    }
    AddHeroineFieldMotions(m);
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
