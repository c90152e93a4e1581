// The sandbox's motions of the named enemies built after Kelva.
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {

// Ondra: SHOT01 a wind-up of 12, a looping kind-5 frame of 10 with a fire event at tick 4, a closing frame of 10.
// Lappi: SP_04 (the jump) kinds 3 and 4; SHOT01 a wind-up of 4 and two kind-3 frames of 8 with a fire event at
// tick 2; SP_05 (the fall) a looping kind-5 frame and a closing one. Tubba: SHOT01 a wind-up of 12, a looping
// kind-5 frame of 12 with fire events at ticks 3 and 8 (the second is cut off once one drop has spent the
// attack), a closing frame of 10. Briss: SHOT01 a wind-up of 12 with the warning's effect event at tick 4, a
// looping kind-5 frame of 12 with a fire event at tick 6, a closing frame of 10. Nocta: SHOT01 a wind-up, a
// kind-3 frame of 14 with a fire event at tick 4, a closing frame; SHOT02 a wind-up of 10, a looping kind-5
// frame of 30 with a fire event, a closing frame. Zira: SHOT01 a wind-up of 12, a kind-5 frame of 16 with a fire
// event at tick 5, a closing frame of 10.
std::vector<std::pair<palvo::CHARA_ID, MotionPlan>> NamedEnemyMotions() {
    std::vector<std::pair<palvo::CHARA_ID, MotionPlan>> all;
    MotionPlan ondra;
    ondra[0] = {{10, 0}, {10, 0}};
    ondra[7] = {{12, 0}, {10, 5, {Event(3, 0, 4)}}, {10, 6}};
    all.emplace_back(palvo::chara::ONDRA, ondra);
    MotionPlan lappi;
    lappi[0] = {{10, 0}, {10, 0}};
    lappi[7] = {{4, 0}, {8, 3, {Event(3, 0, 2)}}, {8, 3, {Event(3, 0, 2)}}, {4, 6}};
    lappi[17] = {{6, 3}, {6, 4}};
    lappi[18] = {{8, 5}, {10, 6}};
    all.emplace_back(palvo::chara::LAPPI, lappi);
    MotionPlan tubba;
    tubba[0] = {{10, 0}, {10, 0}};
    tubba[7] = {{12, 0}, {12, 5, {Event(3, 0, 3), Event(3, 0, 8)}}, {10, 6}};
    all.emplace_back(palvo::chara::TUBBA, tubba);
    MotionPlan briss;
    briss[0] = {{10, 0}, {10, 0}};
    briss[7] = {{12, 0, {Event(1, 0, 4)}}, {12, 5, {Event(3, 0, 6)}}, {10, 6}};
    all.emplace_back(palvo::chara::BRISS, briss);
    MotionPlan nocta;
    nocta[0] = {{10, 0}, {10, 0}};
    nocta[7] = {{12, 0}, {14, 3, {Event(3, 0, 4)}}, {10, 6}};
    nocta[8] = {{10, 0}, {30, 5, {Event(3, 0, 0)}}, {10, 6}};
    all.emplace_back(palvo::chara::NOCTA, nocta);
    MotionPlan zira;
    zira[0] = {{10, 0}, {10, 0}};
    zira[7] = {{12, 0}, {16, 5, {Event(3, 0, 5)}}, {10, 6}};
    all.emplace_back(palvo::chara::ZIRA, zira);
    return all;
}

}  // namespace charatest
