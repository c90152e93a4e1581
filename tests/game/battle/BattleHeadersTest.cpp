// Every header of the battle compiles on its own terms, the two sides and the shots derive from what the
// others call them through, and without a controller the queries give what "no battle" means.
#include <gtest/gtest.h>

#include <type_traits>

#include "game/battle/BattleBoard.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/BulletLaser.h"
#include "game/battle/enemy/DropFlight.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/battle/enemy/DummyEnemy.h"
#include "game/battle/enemy/Enemy.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "game/battle/enemy/Treasure.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/AttackCounter.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/LevelUpObject.h"
#include "game/battle/interface/MenuObject.h"
#include "game/battle/interface/PlayerStatus.h"
#include "game/battle/interface/ResultObject.h"
#include "game/battle/interface/RisingPicture.h"
#include "game/battle/interface/ScoreDraw.h"
#include "game/battle/interface/SpellBonus.h"
#include "game/battle/interface/SpellCardInput.h"
#include "game/battle/interface/SpellMeter.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/battle/party/DummyPlayer.h"
#include "game/battle/party/OptionUnitBase.h"
#include "game/battle/party/Player.h"
#include "game/battle/party/PlayerAttackCollide.h"

namespace palvo::battle {
namespace {

// The compiler settles these checks, so a broken relation stops the build instead of failing a
// run. Each trait needs the complete class, so a header that only forward-declares its type is
// caught here too.
TEST(BattleHeaders, TheSidesDeriveFromTheSlotTableAndThePoolsTakeThem) {
    static_assert(std::is_base_of_v<BattleUnit, Player> && std::is_base_of_v<BattleUnit, Enemy>);
    static_assert(std::is_base_of_v<Player, DummyPlayer> && std::is_final_v<DummyPlayer>);
    static_assert(std::is_base_of_v<Enemy, DummyEnemy> && std::is_final_v<DummyEnemy>);
    static_assert(std::is_base_of_v<Enemy, GeneralEnemy> && std::is_final_v<GeneralEnemy>);
    // An abstract side or field cannot be created itself; the tests and the game go through
    // derived classes that fill in the pure virtual functions.
    static_assert(std::is_abstract_v<Player> && std::is_abstract_v<Enemy> && std::is_abstract_v<BattleField>);
    static_assert(std::is_abstract_v<OptionUnitBase> && std::is_abstract_v<DropPiece>);
    static_assert(std::is_base_of_v<palvo::BulletBase, EnemyGeneralBullet>);
    // The outer namespace is spelled out because the shots share a base that lives in palvo and
    // not in palvo::battle.
    static_assert(std::is_base_of_v<palvo::BulletBase, BulletLaser>);
    // The object heap hands out 8-aligned blocks: every pooled battle class fits.
    static_assert(alignof(Player) <= 8 && alignof(Enemy) <= 8 && alignof(BulletLaser) <= 8);
    // A member with a stricter alignment, such as a 16-byte vector type, would raise the alignment
    // of its whole class and stop the build here.
    static_assert(alignof(GeneralEnemy) <= 8 && alignof(BattleCamera) <= 8 && alignof(MenuObject) <= 8);
    // Reaching this line is all that is left to do at run time.
    SUCCEED();
}

// No fixture is used, so nothing here creates a controller. A controller left registered by an
// earlier test in the same process would change these answers.
TEST(BattleHeaders, WithoutABattleTheQueriesAnswerTheirDefaults) {
    EXPECT_EQ(CurrentBattle(), nullptr);
    EXPECT_EQ(current::Board(), nullptr);
    // This is the one phase query that answers true without a battle, so code that waits for the
    // attack window to be over is not held up.
    EXPECT_TRUE(current::IsOutsideAttackWindow());
    // The queries are joined by a short-circuit "or": the first one that answers true fails the
    // check, and the failure does not tell which it was.
    EXPECT_FALSE(current::IsAttackPhase() || current::IsDodging() || current::IsSpellSelect() ||
                 current::IsSpellRunning() || current::IsSpellChoiceOrEnd() || current::IsVictory() ||
                 current::IsEscapeForbidden());
    // Slot lookups answer null and do not fail, so a caller has to test the pointer before using
    // it.
    EXPECT_EQ(current::GetPartyUnit(0), nullptr);
    EXPECT_EQ(current::GetEnemy(3), nullptr);
    EXPECT_EQ(current::GetBattleField(), nullptr);
    EXPECT_EQ(current::GetPhaseCount(), 0);
}

}  // namespace
}  // namespace palvo::battle
