#pragma once
// Motion files of further characters for the character sandbox, mounted in an archive slot of their own beside
// the sandbox's, with the character file table pointed at them while the object lives.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/data/CharaId.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {

class ExtraMotionFiles {
public:
    static constexpr int kSlot = 7;

    ExtraMotionFiles() = default;
    ExtraMotionFiles(const ExtraMotionFiles&) = delete;
    ExtraMotionFiles& operator=(const ExtraMotionFiles&) = delete;
    // Unloads the slot and forgets the paths.
    ~ExtraMotionFiles();

    // Each plan written as the character's battle motion file at MotionPath(id). False when the archive does not
    // load.
    bool Mount(const std::vector<std::pair<palvo::CHARA_ID, MotionPlan>>& plans);

private:
    std::vector<uint8_t> archive_;
    std::vector<palvo::CHARA_ID> ids_;
};

}  // namespace charatest
