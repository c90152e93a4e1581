/*
 * Puts the process-wide singletons that a battle uses into a known state around each test, and
 * builds frame events and a current scene id for tests that need them. SetUp starts the base
 * player fixture before it empties the battle's own records. TearDown empties them again and hands
 * over to the base last, so that what a test stored there does not reach the next.
 */
#include "tests/game/battle/BattleTestSupport.h"

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleState.h"
#include "game/data/PartyData.h"

namespace battletest {

using palvo::battle::BattleClassTable;

namespace {

class IdleScene final : public kovolib::Scene {
public:
    bool Start() override { return true; }
    bool Update() override { return true; }
    bool Draw() override { return true; }
    void End() override {}
};

}  // namespace

// Only words 0, 1 and 5 are filled; the other words keep what a new FrameEvent holds.
palvo::FrameEvent Event(int32_t kind, int32_t sub, int32_t tick, float x, float y) {
    palvo::FrameEvent e;
    e.words[0] = kind;
    e.words[1] = sub;
    e.words[5] = tick;
    e.x = x;
    e.y = y;
    return e;
}

void BattleTest::SetCurrentScene(int32_t id) {
    kovolib::SceneRegistry& registry = kovolib::SceneRegistry::Instance();
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    registry.Clear();
    registry.Register<IdleScene>(id);
    scenes.StartScene(id);
    // Ends and deletes the idle scene and empties the registry; the id stays current, no switch pending.
    scenes.Shutdown();
    scenes.SetNextScene(kovolib::kSceneNone);
}

void BattleTest::SetUp() {
    Start({});
    kovolib::CollisionList::Instance().Reset();
    kovolib::ObjectManager::Instance().AddUpdateMask(palvo::kUpdateMaskBattle);
    palvo::battle::BattleState::Instance().Reset();
    palvo::battle::BattleState::Instance().ClearObjects();
    BattleClassTable::Instance().Clear();
    // A fixed seed makes the random rolls repeat from run to run.
    kovolib::SeedAllRandom(1);
}

void BattleTest::TearDown() {
    SetCurrentScene(0);
    BattleClassTable::Instance().Clear();
    palvo::battle::BattleState::Instance().ClearObjects();
    palvo::battle::BattleState::Instance().Reset();
    palvo::PartyData& party = palvo::PartyData::Instance();
    // PartyData outlives the fixture, so slots filled by one test would still be filled for the
    // next.
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, 0);
    kovolib::CollisionList::Instance().Reset();
    PlayerTest::TearDown();
}

}  // namespace battletest
