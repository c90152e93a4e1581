/*
 * Loads an archive through the archive manager and turns a failure into one log line with the
 * path, the slot and the cause. The wording comes from the manager's last error, read straight
 * after the failed call; the caller gets only true or false.
 */
#include "game/GameArchives.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"

namespace palvo {
namespace {

const char* Reason(kovolib::ArchiveManager::LoadError error) {
    using E = kovolib::ArchiveManager::LoadError;
    switch (error) {
    case E::BadSlot: return "no such slot";
    case E::CannotOpen: return "the file cannot be opened";
    case E::EmptyFile: return "the file is empty";
    case E::NoMemory: return "no room in the archive heap";
    case E::BadArchive: return "the file is not a readable archive";
    // SlotBusy is worded by LoadGameArchive itself and would come out here as "unknown".
    default: return "unknown";
    }
}

}  // namespace

bool LoadGameArchive(const char* path, int slot) {
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    if (archives.Load(path, slot)) return true;
    kovolib::SystemLog& log = kovolib::SystemLog::Instance();
    // A busy slot returns false like the real failures, so the result alone does not say whether
    // the slot holds an archive.
    if (archives.lastError() == kovolib::ArchiveManager::LoadError::SlotBusy)
        log.Printf("ArchiveManager::Load %s: slot %d is already loaded; the archive there stays in use", path, slot);
    else
        log.Printf("###Error::ArchiveManager::Load %s into slot %d failed: %s", path, slot,
                   Reason(archives.lastError()));
    return false;
}

}  // namespace palvo
