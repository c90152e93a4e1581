#pragma once
// The battle's own numbers, in one place so that no battle file repeats them: the kind of the party shots the
// controller sweeps away, the hit masks of the two sides, the slot counts, the frame counts of the attack and
// spell phases, the home points of the slots, the status panels' places and the sound effects the battle
// plays. Kinds, keys and the menu sounds shared with the other modes are in game/object/GameObjectKeys.h and
// game/Buttons.h.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/object/GameObjectKeys.h"

namespace kovolib {
class Object;
}

namespace palvo::battle {

// Party shots that linger after their attack (one character's), swept away when the attack window ends. The
// same bit as the field's gimmicks: the two never share a scene.
constexpr uint32_t kKindLingeringShot = kKindGimmick;
// What the two sides test in the collision pass: a party unit tests enemy shots, enemies and the field; an
// enemy tests the field, party units, party shots and the lingering shots.
constexpr uint32_t kPlayerHitMask = kKindEnemyBullet | kKindEnemy | kKindField;
constexpr uint32_t kEnemyHitMask = kKindLingeringShot | kKindPlayerBullet | kKindPlayerUnit | kKindField;

// The unit table: four party slots, then four enemy slots.
constexpr int32_t kPartySlots = 4;
constexpr int32_t kEnemySlots = 4;
constexpr int32_t kUnitSlots = kPartySlots + kEnemySlots;

// A member's attack window is closed once it has been open this many frames.
constexpr int32_t kAttackWindowFrames = 180;
// A first attack of a member may still open while the attack window state has run at most this many frames.
constexpr int32_t kFirstAttackFrames = 240;
// The spell gauge at which a spell card is offered.
constexpr int32_t kSpellGaugeFull = 100;
// The spell-card choice waits for a card this many frames.
constexpr int32_t kSpellSelectFrames = 180;
// The pause before the spell-card choice (its counter starts at -30 after a card, so 60 frames then).
constexpr int32_t kSpellPreludeFrames = 30;

// The encounter types the field leaves in PlayerState: the party acts first (1), the enemies act first (2), a
// surprise attack (3: the enemies start turned away and the party's first escape cannot fail), an ambush (4: the
// party starts turned away and the enemies' first hits count more).
constexpr int32_t kEncounterNormal = 1;
constexpr int32_t kEncounterEnemyFirst = 2;
constexpr int32_t kEncounterSurprise = 3;
constexpr int32_t kEncounterAmbush = 4;

// The collision state that keeps a unit or shot out of the hit tests for a while (hidden, pausing after a hit).
constexpr uint32_t kCollisionPaused = 0x2;

// Sound effects the battle plays besides the menu sounds of game/Buttons.h and the shots' hit sounds.
constexpr int32_t kSeBattleEnd = 4;    // victory
constexpr int32_t kSeGuardBreak = 6;
constexpr int32_t kSeEnemyShotHit = 7;
constexpr int32_t kSePoison = 9;       // the poison tick at the start of a turn

// The home point of a party slot, (80, 0, 0), (150, 0, 80), (150, 0, -80), (220, 0, 0), and of an enemy slot,
// (-80, 0, 0), (-150, 0, 80), (-150, 0, -80), (-220, 0, 0.5) (0.5 in depth, not 0). A slot outside 0..3
// gives slot 0's point (the controller never asks for one; characters that compute a slot stay safe).
const kovolib::Vec3& PartyHome(int32_t slot);
const kovolib::Vec3& EnemyHome(int32_t slot);
// Where the status panel of party slot i stands in the 2D interface space: (200 i - 300, -230, 0).
kovolib::Vec3 StatusPanelPosition(int32_t slot);
// The point of a target cursor over a unit, in screen pixels (y down): its hit centre raised by its hit radius
// and 32 more, z 0. The controller's target cursor and the battle menu's cursors use it.
kovolib::Vec3 CursorPointOver(const kovolib::Object& unit);

}  // namespace palvo::battle
