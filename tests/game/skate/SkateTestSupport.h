#pragma once
// Stages drawn as text for the skating tests: '#' wall, '.' ice, 'L' land, 'S' start, 'G' goal, 'a'..'f' a
// cracking tile of durability 0..5, '0'..'5' a snow wall of that durability. Pool sizes hold the cells exactly.
#include <string>
#include <vector>

#include "game/data/SkateStageFile.h"

namespace skatetest {

inline palvo::SkateStage StageFromArt(const std::vector<std::string>& rows, int32_t rankA = 3, int32_t rankB = 5,
                                      int32_t prize = -1) {
    namespace kind = palvo::skate_kind;
    palvo::SkateStage stage;
    stage.height = static_cast<int32_t>(rows.size());
    stage.width = static_cast<int32_t>(rows.front().size());
    stage.rankALimit = rankA;
    stage.rankBLimit = rankB;
    stage.prizeItem = prize;
    for (int32_t r = 0; r < stage.height; ++r)
        for (int32_t c = 0; c < stage.width; ++c) {
            const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            palvo::SkateStageCell cell{kind::kIce, 0, c, r};
            if (ch == '#') cell.kind = kind::kWall;
            if (ch == 'L') cell.kind = kind::kLand;
            if (ch == 'S') cell.kind = kind::kStart;
            if (ch == 'G') cell.kind = kind::kGoal;
            if (ch >= 'a' && ch <= 'f') cell = {kind::kCrack, ch - 'a', c, r};
            if (ch >= '0' && ch <= '5') cell = {kind::kSnowWall, ch - '0', c, r};
            stage.cells.push_back(cell);
            ++stage.poolSizes[static_cast<size_t>(cell.kind)];
        }
    return stage;
}

}  // namespace skatetest
