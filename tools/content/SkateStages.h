#pragma once
// The twenty skating stages: stages 1 to 10 (course 9) and 11 to 20 (course 11), each generated from a seed,
// kept only when the solver finds it clearable, with its step limits set from the fewest moves: rank A at
// the fewest, rank B a few moves more.
#include <vector>

#include "game/data/SkateStageFile.h"

namespace datatool {

constexpr int kSkateStageCount = 20;

// Stage n (1..20) at index n - 1; the same stages on every run.
const std::vector<palvo::SkateStage>& SkateStages();

}  // namespace datatool
