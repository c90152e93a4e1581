// Skating stages (.stg): a stage that reads is playable, so it is also played a little on the grid rules.
#include <string>

#include "game/data/SkateRules.h"
#include "game/data/SkateStageFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    palvo::SkateStage stage;
    std::string error;
    if (!palvo::ReadSkateStage(data, size, &stage, &error)) return 0;
    if (palvo::WriteSkateStage(stage).size() > size) __builtin_trap();
    palvo::SkateBoard board(stage);
    for (int32_t move = 0; move < 16; ++move) board.Move(1 + move % 4);
    return 0;
}
