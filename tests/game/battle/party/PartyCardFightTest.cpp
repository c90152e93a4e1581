// Parties of four in a drawn battle scene of the generated data, under the real controller and class list. The
// party's buttons attack in every window, the spell gauge is kept full, and on the card choice each member whose
// card has not run yet casts it in slot order, so every card of the party runs to its end in the spell phase of
// one turn. Between them the three parties hold every member with each attack set it has, every card (Vessa's
// both, by weapon grade) and every weapon grade.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

#include "engine/scene/ObjectFactory.h"
#include "game/Buttons.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/data/CharaId.h"
#include "game/data/StatusRecord.h"
#include "tests/game/battle/RealFightSupport.h"

namespace palvo::battle {
namespace {

using State = BattleObject::State;

struct PartyCase {
    const char* name;
    std::array<RealFight::Joiner, kPartySlots> members;  // a back-row Attacker could not attack: slot 3 shoots
};

const PartyCase kParties[] = {
    {"OrlenVessaQuillaMirel",
     {{{chara::ORLEN, kAttacker, 1}, {chara::VESSA, kShooter, 1}, {chara::QUILLA, kShooter, 1},
       {chara::MIREL, kShooter, 1}}}},
    {"FennaNivvaPimbaOssia",
     {{{chara::FENNA, kAttacker, 2}, {chara::NIVVA, kShooter, 3}, {chara::PIMBA, kShooter, 2},
       {chara::OSSIA, kShooter, 3}}}},
    // The other attack sets of the three who have both; Vessa's second weapon gives the whole party's card.
    {"QuillaVessaStrikingPimbaOrlenShooting",
     {{{chara::QUILLA, kAttacker, 2}, {chara::VESSA, kAttacker, 2}, {chara::PIMBA, kShooter, 3},
       {chara::ORLEN, kShooter, 3}}}},
};

// The case's name in test listings, in place of its bytes.
void PrintTo(const PartyCase& c, std::ostream* os) { *os << c.name; }

// Pimba's and Ossia's cards only stand for a while: they strike nothing.
bool CardStrikes(CHARA_ID id) { return id != chara::PIMBA && id != chara::OSSIA; }

// A full-power card (2) only for Vessa's second weapon.
int32_t CardKind(const RealFight::Joiner& m) { return m.id == chara::VESSA && m.weaponGrade == 2 ? 2 : 1; }

// Marks the members a drop piece of the class flies to: only a member's own hit in an attack window throws one.
template <class Piece>
void MarkCollectors(const BattleObject& battle, std::array<bool, kPartySlots>& reached) {
    const auto& pool = kovolib::ObjectFactory<Piece>::Instance();
    for (uint32_t i = 0; i < pool.capacity(); ++i) {
        if (!pool.IsHandedOut(i)) continue;
        const BattleUnit* collector = pool.ObjectAt(i)->GetTarget();
        for (int32_t slot = 0; slot < kPartySlots; ++slot)
            if (collector && collector == battle.GetPartyUnit(slot)) reached[slot] = true;
    }
}

class PartyCardFight : public RealFight, public ::testing::WithParamInterface<PartyCase> {};

TEST_P(PartyCardFight, EveryAttackSetReachesAndEveryCardRunsToItsEnd) {
    const PartyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(JoinParty(c.members));
    // Tubba at the top level outlasts the party's attacks and all four cards, so every card strikes a live enemy.
    BattleObject* battle = StartBattle(chara::TUBBA, 99);
    ASSERT_NE(battle, nullptr);

    std::array<bool, kPartySlots> reached{}, cardAttacked{}, cardStruck{}, cardEnded{};
    std::array<int32_t, kPartySlots> cardKind{};
    bool wentOn = false;
    State last = battle->state();
    // The turn takes about 3,000 frames: a card that hangs runs into the limit.
    for (int frame = 0; frame < 12000 && !wentOn; ++frame) {
        const State s = battle->state();
        if (s == State::Victory || s == State::GameOver) break;
        if (last == State::SpellRunning && s != State::SpellRunning) cardEnded[battle->caster()] = true;
        last = s;
        bool allCards = true;
        for (bool ended : cardEnded) allCards = allCards && ended;
        // After the cards the battle goes on: the party's next attack or the enemy's turn.
        if (allCards && (s == State::PartyTurn || s == State::WaitEnemyAttack)) wentOn = true;
        if (!allCards) BattleState::Instance().SetSpellGauge(kSpellGaugeFull);
        MarkCollectors<PowerPiece>(*battle, reached);
        MarkCollectors<PointPiece>(*battle, reached);

        const bool press = frame % 2 == 0;
        if (s == State::SpellSelect) {
            int32_t next = 0;
            while (next < kPartySlots && (cardEnded[next] || !battle->GetPartyUnit(next)->IsSpellReady())) ++next;
            if (press && next < kPartySlots) {
                input->Poll({kButtonCharacter + next});
            } else {
                input->Poll({});
            }
        } else if (press) {
            input->Poll({kButtonCharacter, kButtonCharacter + 1, kButtonCharacter + 2, kButtonCharacter + 3});
        } else {
            input->Poll({});
        }
        const int32_t hp = battle->GetEnemy(0)->GetStatusRecord().hp;
        Frame();
        if (s != State::SpellRunning) continue;
        const int32_t k = battle->caster();
        cardKind[k] = battle->spellKind();
        cardAttacked[k] = cardAttacked[k] || battle->GetPartyUnit(k)->IsInState(&BattleUnit::StateSpellAttack);
        cardStruck[k] = cardStruck[k] || battle->GetEnemy(0)->GetStatusRecord().hp < hp;
    }

    EXPECT_TRUE(wentOn) << "the battle stopped in state " << static_cast<int>(battle->state());
    EXPECT_GT(battle->GetEnemy(0)->GetStatusRecord().hp, 0);
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        const RealFight::Joiner& m = c.members[static_cast<size_t>(slot)];
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", member " << m.id);
        EXPECT_TRUE(reached[slot]);
        EXPECT_TRUE(cardEnded[slot]);
        EXPECT_TRUE(cardAttacked[slot]);
        EXPECT_EQ(cardStruck[slot], CardStrikes(m.id));
        EXPECT_EQ(cardKind[slot], CardKind(m));
    }
}

INSTANTIATE_TEST_SUITE_P(Parties, PartyCardFight, ::testing::ValuesIn(kParties),
                         [](const ::testing::TestParamInfo<PartyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace palvo::battle
