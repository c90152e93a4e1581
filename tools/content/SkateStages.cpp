/*
 * Turns a table of plans into skating boards by trial: Layout scatters cells at random from one
 * plan, SolveSkateBoard measures the result, and MakeStage repeats this until the fewest moves
 * fall in the plan's range. One StageRandom runs through all the attempts at a stage, so the
 * outcome depends on the exact order and number of draws. SkateStages makes the set on first use
 * and keeps it, and Build writes one file per stage from it.
 */
#include "tools/content/SkateStages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/content/CharacterTable.h"
#include "tools/content/SkateSolver.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

namespace kind = palvo::skate_kind;

// A small generator of our own, so the stages never change with a library.
class StageRandom {
public:
    explicit StageRandom(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps (the lowest just
        // alternates), so the bottom eight are dropped, leaving 24 bits.
        return state_ >> 8;
    }
    // Gives 0 to n - 1; for n of zero or less it gives 0 without drawing, so the sequence does not
    // advance.
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint32_t state_;
};

struct StagePlan {
    int width, height;
    int walls;       // percent of inner cells
    // Rolled only for cells that did not become walls: with walls 14 and land 5, about 4.3 percent
    // of the inner cells are land.
    int land;        // percent
    int cracks;      // count
    int snow;        // count
    int fewest, most;  // the range the fewest moves must fall in
    int32_t prize;
};

// Course 9: the ice and its walls first, then land, cracking tiles and snow walls. Course 11: larger and
// longer. The last stage of each course gives an accessory.
const StagePlan kPlans[kSkateStageCount] = {
    {8, 7, 14, 0, 0, 0, 3, 4, 1110},     {8, 7, 14, 4, 0, 0, 3, 5, -1},      {8, 8, 14, 5, 0, 0, 4, 6, 1310},
    {9, 8, 14, 5, 1, 0, 4, 6, 1120},     {9, 8, 13, 4, 2, 0, 5, 7, -1},      {10, 8, 13, 4, 0, 1, 5, 7, 1210},
    {10, 8, 12, 4, 1, 1, 6, 8, 1320},    {10, 9, 12, 4, 2, 2, 6, 8, 1130},   {11, 9, 12, 4, 2, 2, 7, 9, 1440},
    {12, 9, 12, 4, 3, 2, 8, 10, 200130},
    {9, 8, 15, 5, 1, 1, 6, 8, 1120},     {10, 8, 14, 5, 2, 1, 7, 9, 1330},   {10, 9, 14, 5, 2, 2, 7, 9, -1},
    {11, 9, 13, 5, 2, 2, 8, 10, 1410},   {11, 9, 13, 5, 3, 2, 8, 10, 1420},  {12, 9, 13, 4, 3, 2, 9, 11, 1430},
    {12, 9, 12, 4, 3, 3, 9, 12, 1210},   {12, 9, 12, 4, 3, 3, 10, 12, 1130}, {12, 9, 12, 4, 4, 3, 10, 13, 1220},
    {12, 9, 12, 4, 4, 3, 11, 14, 200150},
};

// Adding, removing or reordering a draw here changes this layout and every later attempt at the
// same stage.
palvo::SkateStage Layout(const StagePlan& plan, StageRandom& random) {
    palvo::SkateStage stage;
    stage.width = plan.width;
    stage.height = plan.height;
    stage.cells.resize(static_cast<size_t>(plan.width * plan.height));
    std::vector<std::pair<int, int>> inner;
    for (int r = 0; r < plan.height; ++r)
        for (int c = 0; c < plan.width; ++c) {
            palvo::SkateStageCell& cell = stage.cells[static_cast<size_t>(r * plan.width + c)];
            cell.column = c;
            cell.row = r;
            const bool border = c == 0 || r == 0 || c == plan.width - 1 || r == plan.height - 1;
            if (border) {
                cell.kind = kind::kWall;
            } else if (random.Chance(plan.walls)) {
                cell.kind = kind::kWall;
            } else if (random.Chance(plan.land)) {
                cell.kind = kind::kLand;
            } else {
                cell.kind = kind::kIce;
                inner.emplace_back(c, r);
            }
        }
    // The start, the goal, then the cracking tiles and snow walls, each on an ice cell of its own.
    auto takeIce = [&]() -> palvo::SkateStageCell* {
        // With no ice left the piece is simply left out; MakeStage skips a layout that has no
        // start.
        if (inner.empty()) return nullptr;
        const size_t i = static_cast<size_t>(random.Below(static_cast<int>(inner.size())));
        const auto [c, r] = inner[i];
        inner.erase(inner.begin() + static_cast<std::ptrdiff_t>(i));
        // The pointer stays valid because the cells are not resized after the grid is set up.
        return &stage.cells[static_cast<size_t>(r * plan.width + c)];
    };
    if (palvo::SkateStageCell* start = takeIce()) start->kind = kind::kStart;
    if (palvo::SkateStageCell* goal = takeIce()) goal->kind = kind::kGoal;
    for (int i = 0; i < plan.cracks; ++i)
        if (palvo::SkateStageCell* crack = takeIce()) {
            crack->kind = kind::kCrack;
            crack->param = 1 + random.Below(2);
        }
    for (int i = 0; i < plan.snow; ++i)
        if (palvo::SkateStageCell* snow = takeIce()) {
            snow->kind = kind::kSnowWall;
            snow->param = 1 + random.Below(3);
        }
    // Counts the cells of each kind, so it has to follow the last change of kind.
    for (const palvo::SkateStageCell& cell : stage.cells) ++stage.poolSizes[static_cast<size_t>(cell.kind)];
    stage.prizeItem = plan.prize;
    return stage;
}

// Rank B leaves room for a few wasted moves, more on the longer stages.
int32_t RankBLimit(int32_t fewest) { return fewest + 2 + fewest / 4; }

palvo::SkateStage MakeStage(int number) {
    const StagePlan& plan = kPlans[number - 1];
    // Each stage has its own seed, so changing one plan leaves the other stages as they were.
    StageRandom random(static_cast<uint32_t>(number) * 7919u);
    palvo::SkateStage best;
    int32_t bestFewest = -1;
    for (int attempt = 0; attempt < 4000; ++attempt) {
        palvo::SkateStage stage = Layout(plan, random);
        int32_t column = -1, row = -1;
        stage.FindStart(&column, &row);
        if (column < 0) continue;
        // Searching two moves past the range lets slightly too long layouts serve as a fallback:
        // for stage 1, with a range of 3 to 4, up to 6 moves.
        const int32_t fewest = SolveSkateBoard(palvo::SkateBoard(stage), plan.most + 2, 200000);
        if (fewest < 1) continue;
        if (fewest >= plan.fewest && fewest <= plan.most) {
            // A layout in the range replaces even a longer fallback and ends the search.
            best = stage;
            bestFewest = fewest;
            break;
        }
        // Failing the range, the longest solvable layout seen.
        if (fewest > bestFewest) {
            best = stage;
            bestFewest = fewest;
        }
    }
    if (bestFewest < 1) {
        std::fprintf(stderr, "lumivane-data: skating stage %d has no clearable layout\n", number);
        std::abort();
    }
    best.rankALimit = bestFewest;
    // For example, 4 moves give 4 + 2 + 1 = 7, and 11 give 11 + 2 + 2 = 15.
    best.rankBLimit = RankBLimit(bestFewest);
    return best;
}

void Build(DataTree& tree) {
    const std::vector<palvo::SkateStage>& stages = SkateStages();
    for (int n = 1; n <= kSkateStageCount; ++n) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/skate/stage/stage%02d.stg", n);
        AddDataFile(tree, path, palvo::WriteSkateStage(stages[static_cast<size_t>(n - 1)]));
    }
}

const ContentRegistrar registrar(40, "skating stages", Build);

}  // namespace

const std::vector<palvo::SkateStage>& SkateStages() {
    // A local static is built once, on the first call, so the costly search is not repeated and
    // the returned reference stays good until the program exits.
    static const std::vector<palvo::SkateStage> stages = [] {
        std::vector<palvo::SkateStage> made;
        for (int n = 1; n <= kSkateStageCount; ++n) made.push_back(MakeStage(n));
        return made;
    }();
    return stages;
}

}  // namespace datatool
