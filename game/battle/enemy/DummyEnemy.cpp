// The enemy placeholder's class data: 29 motions without frames and the one empty frame they point at.
#include "game/battle/enemy/DummyEnemy.h"

#include "game/data/MotionData.h"

namespace palvo::battle {
namespace {

struct ClassData {
    MotionRecord motions[kBattleMotionCount];
    MotionFrame* frame = nullptr;  // one frame, owned by the class
};

ClassData& Data() {
    static ClassData data;
    return data;
}

}  // namespace

DummyEnemy::DummyEnemy() { SetMotionTable(Data().motions, kBattleMotionCount, Data().frame); }

void DummyEnemy::LoadResources() {
    ClassData& data = Data();
    for (MotionRecord& m : data.motions) m = MotionRecord();
    delete[] data.frame;
    data.frame = new MotionFrame[1];
}

void DummyEnemy::ReleaseResources() {
    delete[] Data().frame;
    Data().frame = nullptr;
}

}  // namespace palvo::battle
