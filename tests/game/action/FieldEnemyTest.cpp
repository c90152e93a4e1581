// Field enemies: the wandering decisions, homing and its limits, the rush and its drop back, the talisman's
// stun, and the placements' round trip through a battle.
#include <gtest/gtest.h>

#include <cmath>

#include "game/action/EnemyUnit.h"
#include "game/action/OrlenActionBullet.h"
#include "tests/game/action/FieldUnitTestSupport.h"

using namespace palvo;
using namespace palvo::action;

namespace {

// Fixture for driving real enemies frame by frame: a test makes units through the helpers below,
// advances time with Frame or Frames, and reads the state back from the unit it made.
class FieldEnemy : public fieldtest::FieldTest {
protected:
    template <class T>
    static T* Create(kovolib::Object* owner) {
        return kovolib::ObjectManager::Instance().Create<T>(owner);
    }
    // Room is reserved before the enemy is created, and the enemy starts on its own home point.
    // The kind is 20 until a test changes it.
    EnemyUnit* Enemy(int32_t ai, float x, float y, float p, float q) {
        kovolib::ObjectManager::Instance().Reserve<EnemyUnit>(8);
        EnemyUnit* e = kovolib::ObjectManager::Instance().Create<EnemyUnit>();
        e->SetKind(20);
        e->SetAI(ai);
        e->SetHome(x, y, p, q);
        e->SetPosition(x, y, 0.0f);
        return e;
    }
    // The heroine far away (she only gives the enemies someone to look at), protected from every touch.
    fieldtest::TestHeroine* Target(float x) {
        fieldtest::TestHeroine* h = MakeHeroine(x);
        h->SetProtection(100000);
        return h;
    }
};

TEST_F(FieldEnemy, AnIdleWandererStaysInAboutATenthOfItsDecisionsAndAMovingOneStopsInAboutThreeTenths) {
    Target(100000.0f);
    EnemyUnit* e = Enemy(kAiXMove, 0.0f, 0.0f, 1.0e6f, 1.0e6f);
    // Decisions are counted by the state the enemy was in when it decided, because the two states
    // have different odds.
    int idleDecisions = 0, idleStays = 0, movingDecisions = 0, movingStops = 0;
    for (int i = 0; i < 40000; ++i) {
        // Read before the frame, since the decision made inside the frame overwrites the state.
        const int32_t before = e->moveState();
        Frame();
        // A decision comes whenever the wander's clock wraps to 0.
        if (e->stateTimer() != 0 || before == EnemyUnit::kMoveStopping) continue;
        if (before == EnemyUnit::kMoveIdle) {
            ++idleDecisions;
            if (e->moveState() == EnemyUnit::kMoveIdle) ++idleStays;
        } else {
            ++movingDecisions;
            if (e->moveState() == EnemyUnit::kMoveStopping) ++movingStops;
        }
    }
    // Enough samples for the shares to mean something, and no division by zero below. The accepted
    // shares are 0.04 to 0.16 for staying idle and 0.22 to 0.38 for stopping.
    ASSERT_GT(idleDecisions, 50);
    ASSERT_GT(movingDecisions, 50);
    EXPECT_NEAR(static_cast<double>(idleStays) / idleDecisions, 0.10, 0.06);
    EXPECT_NEAR(static_cast<double>(movingStops) / movingDecisions, 0.30, 0.08);
}

TEST_F(FieldEnemy, ADecisionWhileStoppingDecidesAsIdleAndAnUnknownAiStandsStill) {
    Target(100000.0f);
    EnemyUnit* e = Enemy(kAiXMove, 0.0f, 0.0f, 500.0f, 500.0f);
    bool moved = false;
    for (int n = 0; n < 20; ++n) {
        e->SetMoveState(EnemyUnit::kMoveStopping);
        // One frame short of the wrap, so the single Frame that follows brings the clock to 0 and
        // forces a decision from the stopping state.
        e->SetStateTimer(e->period() - 1);
        Frame();
        const int32_t s = e->moveState();
        EXPECT_TRUE(s == EnemyUnit::kMovePositive || s == EnemyUnit::kMoveNegative || s == EnemyUnit::kMoveStopping ||
                    s == EnemyUnit::kMoveIdle)
            << s;
        // One round may end idle by chance, so the test asks for movement in at least one of the
        // twenty rounds. That shows that stopping does not hold the enemy in place.
        moved = moved || s == EnemyUnit::kMovePositive || s == EnemyUnit::kMoveNegative;
    }
    EXPECT_TRUE(moved);
    EnemyUnit* odd = Enemy(99, 50.0f, 0.0f, 10.0f, 10.0f);
    // The unknown number 99 is read back as kAiNone, and the enemy is then still exactly at its
    // starting x after 200 frames.
    EXPECT_EQ(odd->aiKind(), kAiNone);
    Frames(200);
    EXPECT_EQ(odd->GetPosition().x, 50.0f);
}

TEST_F(FieldEnemy, AHomingEnemyChasesUnder200AndGivesUpAfter180Frames) {
    // 199 and 200 sit on both sides of the limit: the first distance starts a chase and the second
    // does not.
    fieldtest::TestHeroine* h = Target(199.0f);
    EnemyUnit* near = Enemy(kAiXHoming, 0.0f, 0.0f, 1000.0f, 1000.0f);
    Frame();
    EXPECT_TRUE(near->IsChasing());
    // The first enemy is cleared away before the heroine moves, leaving one homing enemy for the
    // rest of the test.
    near->Kill();
    Frames(2);
    h->SetPosition(200.0f, 0.0f, 0.0f);
    EnemyUnit* far = Enemy(kAiXHoming, 0.0f, 0.0f, 1000.0f, 1000.0f);
    Frame();
    EXPECT_FALSE(far->IsChasing());
    // A player it cannot reach (far above): the chase ends on its 180th frame.
    h->SetPosition(far->GetPosition().x + 10.0f, 100000.0f, 0.0f);
    far->SetPosition(far->GetPosition().x, 0.0f, 0.0f);
    // Straight above the enemy the horizontal distance is 0, and the chase starts despite the
    // height of 100000. The trigger therefore looks at x alone.
    h->SetPosition(far->GetPosition().x, 100000.0f, 0.0f);
    Frame();
    ASSERT_TRUE(far->IsChasing());
    // Counted from the frame after the one that started the chase. The bound of 400 ends the loop
    // if the chase does not stop.
    int frames = 0;
    while (far->IsChasing() && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 180);
    EXPECT_TRUE(far->IsReturning());
}

TEST_F(FieldEnemy, AChaseRightOnThePlayerStaysPut) {
    fieldtest::TestHeroine* h = Target(0.0f);
    EnemyUnit* e = Enemy(kAiXHoming, 0.0f, 0.0f, 1000.0f, 1000.0f);
    // With both at the same point there is no direction to chase in. Scaling a zero-length
    // difference to unit length would give NaN, which would then spread from the velocity to the
    // position.
    e->SetPosition(h->GetPosition());
    Frame();
    EXPECT_FALSE(std::isnan(e->GetPosition().x));
    EXPECT_FALSE(std::isnan(e->GetVelocity().x));
}

TEST_F(FieldEnemy, ARusherThatOvershootsBy800After120FramesDropsBackHome) {
    fieldtest::TestHeroine* h = Target(100.0f);
    EnemyUnit* e = Enemy(kAiStraight, 0.0f, 0.0f, 300.0f, 150.0f);
    int guard = 0;
    while (e->GetVelocity().x == 0.0f && guard++ < 200) Frame();
    // The heroine stands at x 100, to the right of the enemy, so the rush has to start with a
    // positive velocity.
    ASSERT_GT(e->GetVelocity().x, 0.0f);
    // She steps far behind it: the rush runs on until the enemy gives up.
    h->SetPosition(-100000.0f, 0.0f, 0.0f);
    float highest = 0.0f;
    bool putBack = false;
    for (int i = 0; i < 400 && !putBack; ++i) {
        Frame();
        // The drop back shows as a jump to the home x at height 150, the last value passed to
        // Enemy. Exact comparison works because the position is set there, not approached in
        // steps.
        if (e->GetPosition().x == 0.0f && e->GetPosition().y == 150.0f) putBack = true;
        highest = std::fmax(highest, e->GetVelocity().Length());
    }
    ASSERT_TRUE(putBack);
    // The fastest frame of the rush and the put back may reach 3.5 * 1.05, which is 3.675, plus a
    // small rounding margin.
    EXPECT_LE(highest, 3.5f * 1.05f + 1e-4f);
    // Then it drops back to its home.
    for (int i = 0; i < 200 && e->GetPosition().y > 0.0f; ++i) Frame();
    EXPECT_NEAR(e->GetPosition().y, 0.0f, 1.0f);
}

TEST_F(FieldEnemy, TheTalismanStunsFor180FramesAndAnotherHitStartsAgain) {
    EnemyUnit* e = Enemy(kAiNone, 0.0f, 0.0f, 0.0f, 0.0f);
    // Heroine and enemy share x 0, so the talisman she owns meets the enemy within one frame.
    fieldtest::TestHeroine* h = MakeHeroine(0.0f);
    h->SetProtection(100000);
    kovolib::ObjectManager::Instance().Reserve<OrlenActionBullet>(5);
    OrlenActionBullet* shot = kovolib::ObjectManager::Instance().Create<OrlenActionBullet>(h);
    ASSERT_NE(shot, nullptr);
    shot->Draw();  // its screen point, as every drawn frame places it
    Frame();  // the talisman meets the enemy and is spent
    ASSERT_TRUE(e->IsStunned());
    EXPECT_EQ(e->GetMotion(), 2);
    EXPECT_NE(shot->GetFlags() & kovolib::kFlagDead, 0u);
    Frames(2);
    // A stunned enemy lets the next talisman through; one that still reaches it starts the stun again.
    Create<OrlenActionBullet>(h)->Draw();
    Frame();
    // The second talisman still exists after its frame, unlike the first, which was flagged dead
    // on contact.
    EXPECT_NE(kovolib::ObjectManager::Instance().FindByKind(kKindPlayerBullet), nullptr);
    Frames(99);
    // Called directly because a stunned enemy is passed by in the ordinary collision test. The
    // stun's clock goes back to 0.
    e->OnHit(Create<OrlenActionBullet>(h));
    EXPECT_EQ(e->stateTimer(), 0);
    Frames(180);
    // This is 282 frames after the first stun began (2 + 1 + 99 + 180), so the enemy can still be
    // stunned only because the second hit restarted the clock.
    EXPECT_TRUE(e->IsStunned());
    Frames(60);
    EXPECT_FALSE(e->IsStunned());
}

TEST_F(FieldEnemy, EachOfTheSevenAppearancesTakesItsOwnMotionsAndAnyOtherKindTheFairys) {
    EnemyUnit* fairy = Enemy(kAiNone, 0.0f, 0.0f, 0.0f, 0.0f);
    // Records are compared by address: kinds that share a motion set return the same record, so a
    // different address means a different set.
    const MotionRecord* fairyIdle = &fairy->GetMotionRecord();
    ASSERT_GT(fairyIdle->frameCount, 0);
    // These six and the fairy's 20 make up the seven. Kind 21, used below, is outside them and
    // falls back to the fairy's record.
    for (int32_t kind : {19, 22, 24, 25, 32, 33}) {
        EnemyUnit* e = Enemy(kAiNone, 0.0f, 0.0f, 0.0f, 0.0f);
        e->SetKind(kind);
        EXPECT_NE(&e->GetMotionRecord(), fairyIdle) << kind;
        e->Kill();
        Frames(2);
    }
    EnemyUnit* other = Enemy(kAiNone, 0.0f, 0.0f, 0.0f, 0.0f);
    other->SetKind(21);
    EXPECT_EQ(&other->GetMotionRecord(), fairyIdle);
    // A stunned ghost offers a higher platform than the others.
    other->SetFacingLeft(true);
    // The enemy stands at the origin, so the edges read as plain offsets. Facing is fixed first
    // because the rectangle is not symmetric: it runs from -5 to 20.
    const kovolib::Rect plain = other->GetTopRect();
    EXPECT_EQ(plain.left(), -5.0f);
    EXPECT_EQ(plain.right(), 20.0f);
    EXPECT_EQ(plain.bottom(), 15.0f);
    EXPECT_EQ(plain.top(), 90.0f);
    other->SetKind(25);
    EXPECT_EQ(other->GetTopRect().bottom(), 20.0f);
    EXPECT_EQ(other->GetTopRect().top(), 105.0f);
}

TEST_F(FieldEnemy, PlacementsRememberWhereTheirEnemiesStoodAndWhoWasDefeated) {
    EnemyArrangement& arrangement = EnemyArrangement::Instance();
    EnemyPlacement p;
    p.kind = 24;
    p.area = 1;
    p.aiKind = kAiFloat;
    p.startX = 300.0f;
    p.startY = 50.0f;
    p.aiP = p.aiQ = 100.0f;
    for (int32_t i = 0; i < 4; ++i) {
        // Slot 0 differs from the other three, so reading 24 back later shows that the slots
        // arrived in order.
        p.enemyIds[i] = i == 0 ? 24 : 9;
        p.enemyLevels[i] = 5;
    }
    // The same placement is added twice and gets the ids 1 and 2, which the lookups below use.
    arrangement.Add(p);
    arrangement.Add(p);
    FieldEnemyMaker& maker = GetFieldEnemyMaker();
    arrangement.ReservePool(maker);
    Target(100000.0f);
    arrangement.SpawnArea(1, maker);
    Frames(90);
    auto* first = dynamic_cast<EnemyUnit*>(arrangement.GetPlacements().at(1).enemy.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind(), 24);
    // The bob phase has advanced by one per frame, giving a value that is easy to recognise after
    // the round trip.
    EXPECT_EQ(first->GetBobPhase(), 90);
    // Touching the first starts its battle and defeats only its placement.
    first->OnHit(kovolib::ObjectManager::Instance().FindByKind(kKindPlayerUnit));
    EXPECT_EQ(PlayerState::Instance().GetEnemyId(0), 24);
    EXPECT_EQ(PlayerState::Instance().GetEnemyLevel(0), 5);
    EXPECT_TRUE(ActionFieldState::Instance().GetEncounterFlag());
    auto* second = dynamic_cast<EnemyUnit*>(arrangement.GetPlacements().at(2).enemy.Get());
    // Slot 0 is cleared so that a second battle written over the pending one would show up as a
    // nonzero id.
    PlayerState::Instance().SetEnemy(0, 0, 0);
    second->OnHit(kovolib::ObjectManager::Instance().FindByKind(kKindPlayerUnit));  // a battle is pending
    EXPECT_EQ(PlayerState::Instance().GetEnemyId(0), 0);
    // Saving comes before the enemies are killed, since their positions and bob phases are read
    // from the living units.
    arrangement.SaveArea(1, maker);
    const EnemyPlacement& kept = arrangement.GetPlacements().at(1);
    EXPECT_TRUE(kept.defeated);
    EXPECT_FALSE(arrangement.GetPlacements().at(2).defeated);
    // Back from the battle: only the second comes back, where it stood.
    const kovolib::Vec3 secondStood = second->GetPosition();
    // The old units are gone before the area is spawned again, so whatever the placements point to
    // afterwards was made from the saved data.
    kovolib::ObjectManager::Instance().KillByKind(kKindEnemy);
    Frames(2);
    arrangement.SpawnArea(1, maker);
    EXPECT_EQ(arrangement.GetPlacements().at(1).enemy.Get(), nullptr);
    const auto* back = dynamic_cast<const EnemyUnit*>(arrangement.GetPlacements().at(2).enemy.Get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPosition().x, secondStood.x);
    EXPECT_EQ(back->GetBobPhase(), 90);
    // An area switch puts every placement back at its start.
    arrangement.ResetPositions();
    // The start point is kept apart from the saved position, so the reset can return to x 300 and
    // phase 0 after a save.
    EXPECT_EQ(arrangement.GetPlacements().at(2).x, 300.0f);
    EXPECT_EQ(arrangement.GetPlacements().at(2).bobPhase, 0);
}

}  // namespace
