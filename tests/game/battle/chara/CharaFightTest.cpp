// Party members against named enemies and bosses in a drawn battle scene of the generated data, under the real
// controller and class list: the party's button attacks in every window (the spell card whenever it is offered),
// the stick steers the dodging member away from where the enemies' shots are flying through their spell cards,
// until the battle is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/scene/ObjectFactory.h"
#include "game/Buttons.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/Drusa.h"
#include "game/battle/chara/DrusaShot02Bullet.h"
#include "game/battle/chara/DrusaShot04Bullet.h"
#include "game/battle/chara/Fenna.h"
#include "game/battle/chara/Harra.h"
#include "game/battle/chara/HarraShot1Bullet.h"
#include "game/battle/chara/HarraShot2Bullet.h"
#include "game/battle/chara/Kalda.h"
#include "game/battle/chara/KaldaShot1Bullet.h"
#include "game/battle/chara/KaldaShot2Bullet.h"
#include "game/battle/chara/Kelva.h"
#include "game/battle/chara/Mirel.h"
#include "game/battle/chara/MirelDoll.h"
#include "game/battle/chara/Nivva.h"
#include "game/battle/chara/Orlen.h"
#include "game/battle/chara/Ossia.h"
#include "game/battle/chara/Pimba.h"
#include "game/battle/chara/Quilla.h"
#include "game/battle/chara/Skarvel.h"
#include "game/battle/chara/Vessa.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/battle/RealFightSupport.h"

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
    TrackShots<DrusaShot02Bullet>(shots);
    TrackShots<DrusaShot04Bullet>(shots);
    return shots;
}

// The stick (x, y; y down) that keeps the dodging member's centre farthest from the enemies' shots over the next
// frames, as each flies straight on, and inside the dodge box.
std::pair<int, int> LookAheadDodgeStick(const BattleUnit& member) {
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

class CharaFight : public RealFight {
protected:
    // The member alone in the party at level 30, full HP and POWER 5: with its attack type (Attacker or Shooter;
    // kOwnAttackType keeps its stat file's) and its weapon of that grade (1..3: the grade picks the spell card).
    template <class Member>
    void Join(CHARA_ID id, int32_t attackType = kOwnAttackType, int32_t weaponGrade = 1,
              int32_t attackOrder = kOwnAttackOrder) {
        const Joiner member{id, attackType, weaponGrade, attackOrder};
        JoinParty({&member, 1});
        isMember = [](BattleUnit* unit) { return dynamic_cast<Member*>(unit) != nullptr; };
    }

    // The battle against the enemy, fought to its end; the controller's last state.
    BattleObject::State Fight(CHARA_ID enemy, int32_t level, int maxFrames) {
        BattleObject* battle = StartBattle(enemy, level);
        if (!battle) return BattleObject::State::Halt;
        BattleObject::State last = battle->state();
        for (int frame = 0; frame < maxFrames; ++frame) {
            const BattleObject::State s = battle->state();
            if (s == BattleObject::State::Victory || s == BattleObject::State::GameOver) return s;
            if (BattleUnit* e = battle->GetEnemy(0); e && dynamic_cast<Enemy*>(e) && !e->IsEmptySlot())
                sawEnemyClass = sawEnemyClass || !dynamic_cast<GeneralEnemy*>(e);
            if (isMember && isMember(battle->GetPartyUnit(0))) sawMember = true;
            if (watch) watch(*battle);
            dollsThrown = std::max(dollsThrown, static_cast<int>(kovolib::ObjectFactory<MirelDoll>::Instance().liveCount()));
            if (s == BattleObject::State::SpellRunning) sawSpell = true;
            // A short fight would end before the party's hits fill the spell gauge: it is kept full until the
            // member's card has run.
            if (fillSpellGauge && !sawSpell) BattleState::Instance().SetSpellGauge(kSpellGaugeFull);
            if (s == BattleObject::State::Dodge) sawDodge = true;
            if (s == BattleObject::State::Dodge && !inDodge) ++dodgePhases;
            inDodge = s == BattleObject::State::Dodge;
            if (s == BattleObject::State::WaitEnemyAttack) sawEnemyTurn = true;
            sawEnemyShot = sawEnemyShot || !EnemyShots().empty();
            if (s == BattleObject::State::EndEnemySpell && last != s) ++enemySpells;
            last = s;
            // Every other frame a press: the member's button in the party's turn and windows, decide in the choice.
            const bool press = frame % 2 == 0;
            if (s == BattleObject::State::SpellSelect) {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            } else if (s == BattleObject::State::Dodge) {
                const auto [x, y] = LookAheadDodgeStick(*battle->GetPartyUnit(battle->GetTargetedMember()));
                input->Poll({}, x, y);
            } else {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            }
            Frame();
        }
        return battle->state();
    }

    std::function<bool(BattleUnit*)> isMember;
    std::function<void(BattleObject&)> watch;  // run every frame of the fight
    bool fillSpellGauge = false;
    bool sawMember = false, sawEnemyClass = false, sawSpell = false, sawDodge = false, inDodge = false,
         sawEnemyTurn = false;
    int dodgePhases = 0;  // boss spell phases the party dodged
    int dollsThrown = 0;
    bool sawEnemyShot = false;
    int enemySpells = 0;  // the enemy's spell phases played out
};

TEST_F(CharaFight, OrlenBeatsKelva) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Her spell card in the real scene: the gauge is kept full until it has run (alone she cannot fill it in one turn).
TEST_F(CharaFight, OrlenWithHerCardBeatsKelva) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

// Pimba's dash and tiger, her jumping volleys and her familiar.
TEST_F(CharaFight, PimbaBeatsKelva) {
    Join<Pimba>(chara::PIMBA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Nivva's three counted steps and her familiar.
TEST_F(CharaFight, NivvaBeatsKelva) {
    Join<Nivva>(chara::NIVVA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Ossia's stream, floating and bouncing shots and her blinking familiar.
TEST_F(CharaFight, OssiaBeatsKelva) {
    Join<Ossia>(chara::OSSIA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Drusa's stronger table (bits, rings of six, three fans) and its one card, dodged to its end.
TEST_F(CharaFight, OrlenBeatsDrusaThroughItsCard) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::DRUSA, 12, 30000), BattleObject::State::Victory);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_EQ(dodgePhases, 1);
}

// Skarvel's bursts; each of its two lost lives opens a spell phase that ends at once.
TEST_F(CharaFight, OrlenBeatsSkarvelThroughItsSpellPhases) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::SKARVEL, 12, 30000), BattleObject::State::Victory);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_EQ(dodgePhases, 2);
}

// Each attack set once, and each of her two cards (the first weapon's, and the second weapon's for the party).
// Attack order 4 opens every turn with the third step: Vessa's charge (its rush is her motion 14) and Quilla's
// flurry (her motion 6) run in the real scene.
TEST_F(CharaFight, VessaChargingFirstBeatsKelva) {
    Join<Vessa>(chara::VESSA, kAttacker, 1, 4);
    bool charged = false;
    watch = [&](BattleObject& battle) { charged = charged || battle.GetPartyUnit(0)->GetMotion() == 14; };
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(charged);
}
TEST_F(CharaFight, QuillaWithHerFlurryFirstBeatsKelva) {
    Join<Quilla>(chara::QUILLA, kAttacker, 1, 4);
    bool flurried = false;
    watch = [&](BattleObject& battle) { flurried = flurried || battle.GetPartyUnit(0)->GetMotion() == 6; };
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(flurried);
}
TEST_F(CharaFight, VessaShootingWithHerFirstCardBeatsKelva) {
    Join<Vessa>(chara::VESSA, kShooter, 1);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

TEST_F(CharaFight, VessaStrikingWithThePartyCardBeatsKelva) {
    Join<Vessa>(chara::VESSA, kAttacker, 2);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

TEST_F(CharaFight, QuillaShootingWithHerCardBeatsKelva) {
    Join<Quilla>(chara::QUILLA, kShooter);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

TEST_F(CharaFight, QuillaStrikingBeatsKelva) {
    Join<Quilla>(chara::QUILLA, kAttacker);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
}

TEST_F(CharaFight, MirelAndHerDollsBeatKelva) {
    Join<Mirel>(chara::MIREL);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_GT(dollsThrown, 0);
}

TEST_F(CharaFight, FennaBeatsKelva) {
    Join<Fenna>(chara::FENNA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// The named enemies without spell cards, each with its own class, attacking at least once before it falls.
TEST_F(CharaFight, OrlenBeatsOndra) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::ONDRA, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsLappi) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::LAPPI, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsTubba) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::TUBBA, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsBriss) {
    // Briss fades out of every blow outside a spell card: Orlen fights it with shots.
    Join<Orlen>(chara::ORLEN, kShooter);
    EXPECT_EQ(Fight(chara::BRISS, 12, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsNocta) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::NOCTA, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsZira) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::ZIRA, 18, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsHarra) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::HARRA, 18, 30000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyShot);  // its sickles: the buff shoots nothing
    EXPECT_EQ(enemySpells, 0);
}

TEST_F(CharaFight, OrlenBeatsKaldaThroughBothSpellCards) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::KALDA, 10, 40000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawDodge);
    EXPECT_EQ(enemySpells, 2);
}

}  // namespace
}  // namespace palvo::battle
