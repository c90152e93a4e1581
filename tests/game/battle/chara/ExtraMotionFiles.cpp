/*
 * Builds an archive in memory from motion plans and points the character file table at its
 * entries. Mount records each id, and the destructor unloads the slot and clears the paths of
 * those ids.
 */
#include "tests/game/battle/chara/ExtraMotionFiles.h"

#include <string>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "game/data/CharaFileTable.h"

namespace charatest {

bool ExtraMotionFiles::Mount(const std::vector<std::pair<palvo::CHARA_ID, MotionPlan>>& plans) {
    kovolib::ArchiveWriter writer;
    for (const auto& [id, plan] : plans) {
        const std::string text = MotionText(plan);
        const std::string path = MotionPath(id);
        writer.Add(path.substr(5), std::vector<uint8_t>(text.begin(), text.end()));  // entries drop "data/"
        palvo::CharaFileTable::Instance().Get(id).battleMotionFile = path;
        ids_.push_back(id);
    }
    // Held in a member, so the bytes handed to LoadFromMemory stay in place until the destructor
    // has unloaded the slot.
    archive_ = writer.Build();
    return kovolib::ArchiveManager::Instance().LoadFromMemory("data/extra.dat", kSlot, archive_.data(),
                                                              archive_.size());
}

ExtraMotionFiles::~ExtraMotionFiles() {
    kovolib::ArchiveManager::Instance().Unload(kSlot);
    for (palvo::CHARA_ID id : ids_) palvo::CharaFileTable::Instance().Get(id).battleMotionFile.clear();
}

}  // namespace charatest
