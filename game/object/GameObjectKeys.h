#pragma once
// The game's words for its objects: the kind bit of every family, the group bits matched against the scenes'
// masks, the update, draw and collision keys of every family, the scene ids and the masks each scene sets.
// The engine's own flags, bands, sentinel and table sizes are in engine/scene/ObjectConstants.h.
#include <cstdint>

namespace palvo {

// Kind bits: one bit per family. Bits 0x1, 0x200 and 0x800000 to 0x40000000 belong to no family.
constexpr uint32_t kKindField = 0x2;             // stage geometry and foregrounds
constexpr uint32_t kKindCamera = 0x4;
constexpr uint32_t kKindSceneRoot = 0x8;         // scene roots, menus and meters
constexpr uint32_t kKindPlayerUnit = 0x10;
constexpr uint32_t kKindPlayerAttack = 0x20;     // player attack areas
constexpr uint32_t kKindPlayerBullet = 0x40;
constexpr uint32_t kKindOptionUnit = 0x80;
constexpr uint32_t kKindEnemy = 0x100;
constexpr uint32_t kKindEnemyBullet = 0x400;
constexpr uint32_t kKindNonPlayer = 0x800;       // non-player characters
constexpr uint32_t kKindEffect = 0x1000;
constexpr uint32_t kKindDamageNumber = 0x2000;
constexpr uint32_t kKindFade = 0x4000;
constexpr uint32_t kKindMessageWindow = 0x8000;
constexpr uint32_t kKindPortrait = 0x10000;
constexpr uint32_t kKindWidget = 0x20000;        // interface widgets
constexpr uint32_t kKindDrop = 0x40000;
constexpr uint32_t kKindGimmick = 0x80000;
constexpr uint32_t kKindTreasureBox = 0x100000;
constexpr uint32_t kKindObstacle = 0x200000;
constexpr uint32_t kKindMarker = 0x400000;
constexpr uint32_t kKindHitStopWatcher = 0x80000000;

// Group bits, matched against the scene's update and draw masks (and copied into the collision state by the
// group operations with the collision option).
constexpr uint32_t kGroupBit1 = 0x1;
constexpr uint32_t kGroupMenuPause = 0x2;       // exit and configuration menus open
constexpr uint32_t kGroupCampMenu = 0x4;        // camp menu, shop, world-map destination chosen
constexpr uint32_t kGroupHide = 0x8;            // in every scene's draw mask
constexpr uint32_t kGroupTransition = 0x10;     // loading a save slot, start of a battle or area change
constexpr uint32_t kGroupPlayerAction = 0x20;   // states of the field player unit
constexpr uint32_t kGroupHitStop = 0x40;
constexpr uint32_t kGroupBits = 0x7F;

// Update keys of the families, in update order.
constexpr uint32_t kUpdateKeyHitStopWatcher = 5;
constexpr uint32_t kUpdateKeyExitMenu = 9;        // exit menu, configuration menu, battle result
constexpr uint32_t kUpdateKeySceneRoot = 10;      // scene roots, camp menu, shop, battle meters
constexpr uint32_t kUpdateKeyEquipment = 11;
constexpr uint32_t kUpdateKeyField = 50;
constexpr uint32_t kUpdateKeyGimmick = 60;        // gimmicks, boxes, obstacles, markers, skating tiles
constexpr uint32_t kUpdateKeyPlayerUnit = 100;
constexpr uint32_t kUpdateKeyOptionUnit = 101;
constexpr uint32_t kUpdateKeyPlayerBullet = 200;  // player bullets and attack areas
constexpr uint32_t kUpdateKeyEnemy = 500;
constexpr uint32_t kUpdateKeyEnemyOption = 501;
constexpr uint32_t kUpdateKeyEnemyBullet = 600;
constexpr uint32_t kUpdateKeyNonPlayer = 700;
constexpr uint32_t kUpdateKeyEffect = 1000;       // effects, drops, damage numbers
constexpr uint32_t kUpdateKeyMessage = 2000;      // message windows and pop-ups
constexpr uint32_t kUpdateKeyPortrait = 3000;
constexpr uint32_t kUpdateKeyWidget = 5000;
constexpr uint32_t kUpdateKeyFade = 10000;
constexpr uint32_t kUpdateKeyCamera = 20000;

// Draw keys of the families.
constexpr uint32_t kDrawKeyCamera = 100;
constexpr uint32_t kDrawKeyField = 200;
constexpr uint32_t kDrawKeyGimmick = 250;
constexpr uint32_t kDrawKeyNonPlayer = 260;
constexpr uint32_t kDrawKeyEnemy = 1100;
constexpr uint32_t kDrawKeyPlayerUnit = 1200;
constexpr uint32_t kDrawKeyAnim3DEffect = 2000;
constexpr uint32_t kDrawKeyEnemyBullet = 3000;
constexpr uint32_t kDrawKeyPlayerBullet = 4000;   // also drops and some enemy shots
constexpr uint32_t kDrawKeyEffect = 5000;         // also option units
constexpr uint32_t kDrawKeyFieldFront = 180000;
constexpr uint32_t kDrawKeyPortrait = 200000;
constexpr uint32_t kDrawKeySceneRoot = 300000;
constexpr uint32_t kDrawKeyWidget = 400000;       // also damage numbers
constexpr uint32_t kDrawKeyMessage = 500000;
constexpr uint32_t kDrawKeyMenu = 800000;
constexpr uint32_t kDrawKeyShop = 800010;
constexpr uint32_t kDrawKeyItemList = 800100;
constexpr uint32_t kDrawKeyFade = 900000;
constexpr uint32_t kDrawKeyExitMenu = 900001;

// Collision keys: objects are paired in ascending key order, the earlier one testing the later one.
constexpr uint32_t kCollisionKeyPlayer = 100;     // player units and attack areas
constexpr uint32_t kCollisionKeyEnemy = 500;
constexpr uint32_t kCollisionKeyNonPlayer = 700;
constexpr uint32_t kCollisionKeyBullet = 800;
constexpr uint32_t kCollisionKeyBox = 900;        // treasure and gimmick boxes, markers
constexpr uint32_t kCollisionKeyObstacle = 910;
constexpr uint32_t kCollisionKeyField = 10000;

// Scene ids (0 and -1 are the engine's kSceneNone and kSceneQuit).
constexpr int32_t kSceneTitle = 1;
constexpr int32_t kSceneMap = 3;
constexpr int32_t kSceneField = 4;
constexpr int32_t kSceneBattle = 5;
constexpr int32_t kSceneEnding = 6;
constexpr int32_t kSceneSkateTitle = 7;
constexpr int32_t kSceneSkate = 8;

// The object manager's masks: what each scene adds at its start.
constexpr uint32_t kSceneDrawMask = kGroupHide;
constexpr uint32_t kUpdateMaskTitle = 0x3;
constexpr uint32_t kUpdateMaskMap = 0x17;
constexpr uint32_t kUpdateMaskField = 0x77;
constexpr uint32_t kUpdateMaskBattle = 0x43;
constexpr uint32_t kUpdateMaskEnding = 0x3;
constexpr uint32_t kUpdateMaskSkateTitle = 0x3;
constexpr uint32_t kUpdateMaskSkate = 0x17;

}  // namespace palvo
