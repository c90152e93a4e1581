#pragma once
// The field motions of the heroine (her 27 sections) and of the field enemies (the sections their AI plays):
// frames whose kinds drive the field's states (wind-up, the middle that loops, the closing frames).
#include "tools/content/MotionWriter.h"

namespace datatool {

void AddHeroineFieldMotions(MotionWriter& m);
void AddFieldEnemyMotions(MotionWriter& m);

}  // namespace datatool
