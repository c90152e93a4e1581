// Orlen against the named enemies and bosses in a drawn battle scene of the generated data, under the real
// controller and class list: the party's button attacks in every window (the spell card whenever it is offered),
// the stick steers the dodging member away from the enemies' shots through their spell cards, until the battle is
// won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/battle/EnemyGeneralBullet.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/Harra.h"
#include "game/battle/chara/HarraShot1Bullet.h"
#include "game/battle/chara/HarraShot2Bullet.h"
#include "game/battle/chara/Kalda.h"
#include "game/battle/chara/KaldaShot1Bullet.h"
#include "game/battle/chara/KaldaShot2Bullet.h"
#include "game/battle/chara/Kelva.h"
#include "game/battle/chara/Orlen.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/object/SceneTestSupport.h"

namespace palvo::battle {
namespace {

struct ShotTrack {
    kovolib::Vec3 position, velocity;
};

template <class T>
void TrackShots(std::vector<ShotTrack>& out) {
    const auto& pool = kovolib::ObjectFactory<T>::Instance();
    for (uint32_t i = 0; i < pool.capacity(); ++i) {
        if (!pool.IsHandedOut(i)) continue;
        const T* shot = pool.ObjectAt(i);
        if ((shot->GetFlags() & kovolib::kFlagDead) == 0) out.push_back({shot->GetPosition(), shot->GetVelocity()});
    }
}

// Every enemy shot in flight of the classes the fights meet.
std::vector<ShotTrack> EnemyShots() {
    std::vector<ShotTrack> shots;
    TrackShots<EnemyGeneralBullet>(shots);
    TrackShots<BrollaSpell01Bullet>(shots);
    TrackShots<KaldaShot1Bullet>(shots);
    TrackShots<KaldaShot2Bullet>(shots);
    TrackShots<HarraShot1Bullet>(shots);
    TrackShots<HarraShot2Bullet>(shots);
    return shots;
}

// The stick (x, y; y down) that keeps the dodging member's centre farthest from the enemies' shots over the next
// frames, as each flies straight on, and inside the dodge box.
std::pair<int, int> DodgeStick(const BattleUnit& member) {
    const std::vector<ShotTrack> shots = EnemyShots();
    kovolib::Vec3 centre;
    member.GetCenter(centre);
    const kovolib::Vec3 at = member.GetPosition();
    std::pair<int, int> best{0, 0};
    float bestScore = -std::numeric_limits<float>::max();
    for (int sx = -1; sx <= 1; ++sx) {
        for (int sy = -1; sy <= 1; ++sy) {
            const kovolib::Vec3 d =
                kovolib::Vec3(static_cast<float>(sx), static_cast<float>(-sy), 0.0f).Normalized() * 8.0f;
            float score = std::numeric_limits<float>::max();
            for (int k = 1; k <= 8; ++k) {
                const kovolib::Vec3 step = d * static_cast<float>(k);
                const kovolib::Vec3 p = at + step;
                if (p.x < -340.0f || p.x > 340.0f || p.y < -280.0f || p.y > 180.0f) score -= 1e6f;
                const kovolib::Vec3 c = centre + step;
                for (const ShotTrack& s : shots) {
                    const kovolib::Vec3 q = s.position + s.velocity * static_cast<float>(k);
                    score = std::min(score, (q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y));
                }
            }
            // Ties (nothing near) keep still, then drift toward the middle of the box.
            score -= 1e-3f * (std::abs(at.x + d.x) + std::abs(at.y + d.y + 50.0f));
            if (score > bestScore) {
                bestScore = score;
                best = {sx, sy};
            }
        }
    }
    return best;
}

class CharaFight : public scenetest::GeneratedScene {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScene("battle characters fight"));
        kovolib::CollisionList::Instance().Reset();
        kovolib::ObjectManager::Instance().AddUpdateMask(kUpdateMaskBattle);
        kovolib::SeedAllRandom(1);
        BattleState::Instance().Reset();
        BattleState::Instance().ClearObjects();
        PartyData& party = PartyData::Instance();
        party.Initialize();
        party.NewGame();
        for (int32_t slot = 1; slot < kPartySlots; ++slot) party.SetPartySlot(slot, 0);
        party.SetPartySlot(0, chara::ORLEN);
        ASSERT_TRUE(party.LoadStatFile(chara::ORLEN, 30));
        StatusRecord& r = party.GetStatusRecord(chara::ORLEN);
        r.hp = r.maxHp;
        r.powerGauge = 5.0f;
        RegisterBattleClasses();
        kovolib::ObjectManager::Instance().Reserve<Fade>(2);
        input = std::make_unique<battletest::BattleInput>();
    }
    void ReleaseScene() override {
        input.reset();
        BattleClassTable::Instance().Clear();
        BattleState::Instance().ClearObjects();
        BattleState::Instance().Reset();
        PlayerState::Instance().Reset();
    }

    // The battle against the enemy, fought to its end; the controller's last state. E: the enemy's class.
    template <class E>
    BattleObject::State Fight(CHARA_ID enemy, int32_t level, int maxFrames) {
        PlayerState& player = PlayerState::Instance();
        player.Reset();
        player.SetEncounterType(kEncounterNormal);
        player.SetMapNo(2);
        player.SetEnemy(enemy, level, 0);
        for (int32_t slot = 1; slot < kEnemySlots; ++slot) player.SetEnemy(chara::ENEMY_NONE, 0, slot);
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<BattleObject>(1);
        BattleObject* battle = objects.Create<BattleObject>(nullptr);
        EXPECT_NE(battle, nullptr);
        if (!battle) return BattleObject::State::Halt;
        BattleObject::State last = battle->state();
        for (int frame = 0; frame < maxFrames; ++frame) {
            const BattleObject::State s = battle->state();
            if (s == BattleObject::State::Victory || s == BattleObject::State::GameOver) return s;
            if (BattleUnit* e = battle->GetEnemy(0); e && !e->IsEmptySlot())
                sawEnemyClass = sawEnemyClass || dynamic_cast<E*>(e) != nullptr;
            if (dynamic_cast<Orlen*>(battle->GetPartyUnit(0))) sawOrlen = true;
            if (s == BattleObject::State::SpellRunning) sawSpell = true;
            if (s == BattleObject::State::Dodge) sawDodge = true;
            sawEnemyShot = sawEnemyShot || !EnemyShots().empty();
            if (s == BattleObject::State::EndEnemySpell && last != s) ++enemySpells;
            last = s;
            // Every other frame a press: Orlen's button in the party's turn and windows, decide in the choice.
            const bool press = frame % 2 == 0;
            if (s == BattleObject::State::SpellSelect) {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            } else if (s == BattleObject::State::Dodge) {
                const auto [x, y] = DodgeStick(*battle->GetPartyUnit(battle->GetTargetedMember()));
                input->Poll({}, x, y);
            } else {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            }
            Frame();
        }
        return battle->state();
    }

    std::unique_ptr<battletest::BattleInput> input;
    bool sawOrlen = false, sawEnemyClass = false, sawSpell = false, sawDodge = false;
    bool sawEnemyShot = false;
    int enemySpells = 0;  // the enemy's spell phases played out
};

TEST_F(CharaFight, OrlenBeatsKelva) {
    EXPECT_EQ(Fight<Kelva>(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
}

TEST_F(CharaFight, OrlenBeatsHarra) {
    EXPECT_EQ(Fight<Harra>(chara::HARRA, 18, 30000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyShot);  // its sickles: the buff shoots nothing
    EXPECT_EQ(enemySpells, 0);
}

TEST_F(CharaFight, OrlenBeatsKaldaThroughBothSpellCards) {
    EXPECT_EQ(Fight<Kalda>(chara::KALDA, 10, 40000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawDodge);
    EXPECT_EQ(enemySpells, 2);
}

}  // namespace
}  // namespace palvo::battle
