#pragma once
// The sandbox fixture of the named enemies' tests: the enemy in enemy slot 0 against four stand-ins, a row
// started from scripted draws, and an attack run to its end with each new shot noted once.
#include <set>

#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {

// A named enemy in enemy slot 0 against four stand-ins.
template <class Foe, palvo::CHARA_ID id>
class NamedFoeTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        foe = MakeFoe<Foe>(FoeRecord(id));
        ASSERT_NE(foe, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
    }
    // Starts the row the scripted draws give (target slot 0; Zira draws its row first), as a new turn.
    void StartRow(uint32_t row, bool rowFirst = false) {
        if (rowFirst) {
            SeedForDraws({{5, row}, {4, 0}});
        } else {
            SeedForDraws({{4, 0}, {5, row}});
        }
        foe->ResetAttacks();
        ASSERT_TRUE(foe->StartAttack(false, nullptr, 0));
        foe->ChooseTarget(false);
    }
    // Runs the attack to its end, noting each new shot of the class once; the frames it took (-1: no end).
    template <class Shot, class Note>
    int RunAttack(Note note, int limit = 800) {
        std::set<uint64_t> seen;
        return FramesUntil([&] {
            for (Shot* shot : AliveList<Shot>())
                if (seen.insert(shot->GetEntrySerial()).second) note(*shot);
            return foe->IsInState(&BattleUnit::StateIdle);
        }, limit);
    }

    Foe* foe = nullptr;
    battletest::TestUnit* party[4] = {};
};

}  // namespace charatest
