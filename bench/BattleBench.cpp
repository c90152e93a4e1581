// The battle's costs on an offscreen device (run with SDL_VIDEODRIVER=offscreen where there is no display), with
// four members and four enemies of the test units, listed for collisions as the real units are:
// - one frame of the battle controller and the object manager while an enemy attack is in flight: 300 enemy
//   shots, the camera and the interface, update and draw submission between the renderer's frame brackets,
//   without waiting for the picture, with the device's gathering of same-state draws on and, beside it, off
//   (every draw sent as it is made), and the draw calls a frame sends;
// - the collision pass alone over the same scene: 300 shots against the 8 units.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "effects/EffectPlayer.h"
#include "engine/assets/BmpFile.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/BulletBase.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"
#include "tests/game/battle/BattleTestUnits.h"

namespace {

using palvo::battle::BattleObject;
using palvo::battle::BattleUnit;

constexpr int kShots = 300;
// The collision list's count holds its head and tail besides the objects.
constexpr uint32_t kListedNodes = kShots + 8 + 2;

// A test unit listed for collisions with its side's key and hit mask, its hit centre on its own side of the
// screen (the party's right of the centre, where no shot flies); it tests the later objects by the distance of
// the hit centres, as the units do.
template <uint32_t Kind, uint32_t UpdateKey, uint32_t DrawKey, uint32_t HitMask, uint32_t CollisionKey>
class BenchUnit final : public battletest::TestUnit {
public:
    BenchUnit() : TestUnit(Kind, UpdateKey, DrawKey) {}
    void Init() override {
        TestUnit::Init();
        const float x = (Kind == palvo::kKindPlayerUnit ? 560.0f : 100.0f) + 50.0f * static_cast<float>(count_++ % 4);
        SetHitCentre(kovolib::Vec2(x, 350.0f));
        SetCollisionParams(HitMask, CollisionKey);
        kovolib::CollisionList::Instance().Add(this);
    }
    bool HitTest(kovolib::Object* other) override {
        const kovolib::Vec2 a = GetHitCentre();
        const kovolib::Vec2 b = other->GetHitCentre();
        const float reach = GetHitRadius() + other->GetHitRadius();
        const float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < reach * reach;
    }

private:
    static inline int count_ = 0;
};
using BenchMember = BenchUnit<palvo::kKindPlayerUnit, palvo::kUpdateKeyPlayerUnit, palvo::kDrawKeyPlayerUnit,
                              palvo::battle::kPlayerHitMask, palvo::kCollisionKeyPlayer>;
using BenchEnemy = BenchUnit<palvo::kKindEnemy, palvo::kUpdateKeyEnemy, palvo::kDrawKeyEnemy,
                             palvo::battle::kEnemyHitMask, palvo::kCollisionKeyEnemy>;

// The shots' quad and picture.
kovolib::MDL_ID g_shotModel = 0;
kovolib::TEX_ID g_shotImage = 0;
int g_shotIndex = 0;

// An enemy shot circling over the enemies' half for ever, drawn as the shots are (its hit centre projected
// onto the screen, where no unit's is: nothing hits).
class BenchShot final : public palvo::BulletBase {
public:
    BenchShot() : BulletBase(palvo::kKindEnemyBullet, palvo::kUpdateKeyEnemyBullet, palvo::kDrawKeyEnemyBullet) {}
    void Init() override {
        BulletBase::Init();
        model_ = g_shotModel;
        image_ = g_shotImage;
        hitRadius_ = 8.0f;
        phase_ = static_cast<float>(g_shotIndex++) * 0.021f;
    }
    void Fly() override {
        phase_ += 0.01f;
        position_ = kovolib::Vec3(-150.0f + 120.0f * std::cos(phase_ * 3.0f), 80.0f + 60.0f * std::sin(phase_ * 5.0f),
                                  40.0f * std::sin(phase_));
    }

private:
    float phase_ = 0.0f;
};

template <class T>
BattleUnit* CreateBench(bool) {
    return kovolib::ObjectManager::Instance().Create<T>(nullptr);
}

// The battle of the benchmarks: the stage, four members and four enemies that fight, the controller waiting on
// the first enemy's attack, and the shots in flight. Null with the reason when the stage cannot be opened.
class BenchBattle {
public:
    BattleObject* Open(std::string* error) {
        kovolib::EffectPlayer::Install();
        std::vector<uint8_t> rgba(16 * 16 * 4, 200);
        if (!bench::OpenRenderStage(stage_, {{"shot.bmp", kovolib::WriteBmp32(rgba.data(), 16, 16)}}, error))
            return nullptr;
        kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
        g_shotModel = renderer.CreateModel2D(16, 16, 0, 1, 0, 1);
        g_shotImage = kovolib::TextureManager::Instance().Load("data/shot.bmp");

        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reset();
        objects.AddUpdateMask(palvo::kUpdateMaskBattle);
        kovolib::CollisionList::Instance().Reset();
        palvo::battle::BattleState::Instance().Reset();
        palvo::battle::BattleState::Instance().ClearObjects();
        objects.Reserve<BenchMember>(palvo::battle::kPartySlots);
        objects.Reserve<BenchEnemy>(palvo::battle::kEnemySlots);
        palvo::battle::BattleClassTable& table = palvo::battle::BattleClassTable::Instance();
        table.Clear();
        for (palvo::CHARA_ID id = 0; id < palvo::battle::BattleClassTable::kRowCount; ++id)
            table.SetRow(id, {id <= palvo::kLastPartyId ? &CreateBench<BenchMember> : &CreateBench<BenchEnemy>});

        palvo::PartyData& party = palvo::PartyData::Instance();
        palvo::PlayerState& player = palvo::PlayerState::Instance();
        const palvo::CHARA_ID members[] = {palvo::chara::ORLEN, palvo::chara::VESSA, palvo::chara::MIREL,
                                           palvo::chara::QUILLA};
        const palvo::CHARA_ID enemies[] = {palvo::chara::FAIRY, palvo::chara::FAIRY2, palvo::chara::FAIRY,
                                           palvo::chara::FAIRY2};
        for (int32_t i = 0; i < palvo::battle::kPartySlots; ++i) {
            party.SetPartySlot(i, members[i]);
            party.SetStatusRecord(members[i], battletest::FightingRecord(members[i]));
            party.SetStatusRecord(enemies[i], battletest::FightingRecord(enemies[i]));
            player.SetEnemy(enemies[i], 1, i);
        }
        player.SetEncounterType(palvo::battle::kEncounterEnemyFirst);
        player.SetMapNo(2);

        objects.Reserve<BattleObject>(1);
        BattleObject* battle = objects.Create<BattleObject>(nullptr);
        if (!battle) {
            *error = "no controller";
            return nullptr;
        }
        // The first enemy's attack: the controller waits while its shots fly.
        battle->setStateForTest(BattleObject::State::WaitEnemyAttack);
        objects.Reserve<BenchShot>(kShots);
        for (int i = 0; i < kShots; ++i) objects.Create<BenchShot>(battle->GetEnemy(0));
        // Every shot drawn once, so that its hit centre is on the screen.
        Frame();
        return battle;
    }

    // The object pass and the collision pass, then, with `draw`, the draw pass in the renderer's brackets.
    void Frame(bool draw = true) {
        kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Update();
        kovolib::CollisionList::Instance().Update();
        if (draw && renderer.BeginFrame()) {
            objects.Draw();
            renderer.EndFrame();
        }
    }

    ~BenchBattle() {
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.ClearScene();
        objects.Reset();
        kovolib::CollisionList::Instance().Reset();
        palvo::battle::BattleState::Instance().ClearObjects();
        palvo::battle::BattleClassTable::Instance().Clear();
        kovolib::RenderManager::Instance().ReleaseModels();
        kovolib::EffectPlayer::Instance().Shutdown();
    }

private:
    stage::Stage stage_;
};

// Argument 1: with the draw pass (on this offscreen device the draw calls include the software rasteriser's
// share of the work); 2: the same with the gathering off; 0: the update and collision passes alone.
void BM_BattleFrame(benchmark::State& state) {
    BenchBattle battle;
    std::string error;
    BattleObject* controller = battle.Open(&error);
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    if (!controller || !device) {
        state.SkipWithError(error.empty() ? "no device" : error.c_str());
        return;
    }
    const bool draw = state.range(0) != 0;
    device->setBatching(state.range(0) != 2);
    const uint64_t drawsBefore = device->drawCount();
    for (auto _ : state) battle.Frame(draw);
    state.counters["draw_calls"] =
        static_cast<double>(device->drawCount() - drawsBefore) / static_cast<double>(state.iterations());
    device->setBatching(true);
    if (controller->state() != BattleObject::State::WaitEnemyAttack ||
        kovolib::CollisionList::Instance().GetNodeCount() != kListedNodes)
        state.SkipWithError("the scene did not hold");
}
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_BattleCollisionPass(benchmark::State& state) {
    BenchBattle battle;
    std::string error;
    if (!battle.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    kovolib::CollisionList& collisions = kovolib::CollisionList::Instance();
    for (auto _ : state) collisions.Update();
    if (collisions.GetNodeCount() != kListedNodes) state.SkipWithError("a shot was hit");
    state.SetItemsProcessed(state.iterations() * kShots * 8);
}
BENCHMARK(BM_BattleCollisionPass)->Unit(benchmark::kMicrosecond);

}  // namespace
