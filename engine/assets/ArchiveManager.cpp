/*
 * Keeps whole archives in numbered slots and finds the files inside them by path. Load maps an
 * archive into a heap block, or reads it there when mapping fails, and LoadFromMemory copies one
 * in; both hand over to Index, which checks the table and adds its names to one shared index. For
 * each slot the manager remembers the block to free, the start of the data and the mapped length,
 * which is 0 for copied data. GetFile returns pointers straight into that data, so they last only
 * until the slot is released.
 */
#include "engine/assets/ArchiveManager.h"

#include <cstdio>
#include <cstring>

#include "engine/assets/ArchiveFile.h"
#include "engine/base/MemoryManager.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"
#include "platform/MappedFile.h"

namespace kovolib {

ArchiveManager& ArchiveManager::Instance() {
    static ArchiveManager manager;
    return manager;
}

// Resets the bookkeeping only; unlike ReleaseAll it neither unmaps files nor frees blocks.
void ArchiveManager::Clear() {
    index_.clear();
    for (int i = 0; i < kSlotCount; ++i) {
        slots_[i] = blocks_[i] = nullptr;
        mapped_[i] = 0;
    }
}

bool ArchiveManager::Load(const std::string& path, int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        SystemLog::Instance().Printf("ArchiveManager::Load Error::slot %d out of range (%s)", slot, path.c_str());
        lastError_ = LoadError::BadSlot;
        return false;
    }
    // A filled slot is never replaced; it has to be unloaded first.
    if (slots_[slot]) {
        lastError_ = LoadError::SlotBusy;
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        lastError_ = LoadError::CannotOpen;
        return false;
    }
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length <= 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s is empty or unreadable", path.c_str());
        // A length of 0 is an empty file; -1 means the seek or the size query failed.
        lastError_ = length == 0 ? LoadError::EmptyFile : LoadError::CannotOpen;
        return false;
    }
    // The block has room for the file from the first page boundary inside it, in whole pages.
    const size_t size = static_cast<size_t>(length);
    const size_t page = platform::PageSize();
    if (size > kArchiveHeapSize - 2 * page) {
        std::fclose(f);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s is larger than the archive heap", path.c_str());
        lastError_ = LoadError::NoMemory;
        return false;
    }
    auto* block = static_cast<uint8_t*>(ArchiveHeap().Alloc(size + 2 * page));
    if (!block) {
        std::fclose(f);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::no room for %s", path.c_str());
        lastError_ = LoadError::NoMemory;
        return false;
    }
    // Rounds up to a page boundary. With 4096-byte pages and a block at 4097, data starts at 8192;
    // a 5000-byte file then covers two pages up to 16384, inside the 13192 bytes allocated from
    // 4097.
    auto* data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + page - 1) / page * page);
    size_t mapped = size;
    if (!platform::MapFileAt(f, data, size)) {
        // Without the mapping the file is read into the block whole.
        mapped = 0;
        // Read data needs no alignment, so it starts at the block itself and FreeBlock gets a
        // mapped length of 0.
        data = block;
        if (std::fread(block, 1, size, f) != size) {
            std::fclose(f);
            ArchiveHeap().Free(block);
            SystemLog::Instance().Printf("ArchiveManager::Load Error::%s could not be read whole", path.c_str());
            lastError_ = LoadError::CannotOpen;
            return false;
        }
    }
    std::fclose(f);
    if (Index(path, slot, block, data, size)) {
        // Set after Index, which writes 0 here; without it the slot would later be freed without
        // being unmapped.
        mapped_[slot] = mapped;
        return true;
    }
    // Index leaves the slot empty when it refuses an archive, so the block is let go through the
    // local values.
    FreeBlock(block, data, mapped);
    return false;
}

bool ArchiveManager::LoadFromMemory(const std::string& path, int slot, const void* data, size_t size) {
    if (slot < 0 || slot >= kSlotCount) {
        lastError_ = LoadError::BadSlot;
        return false;
    }
    if (slots_[slot]) {
        lastError_ = LoadError::SlotBusy;
        return false;
    }
    if (size == 0) {
        lastError_ = LoadError::EmptyFile;
        return false;
    }
    auto* block = static_cast<uint8_t*>(ArchiveHeap().Alloc(size));
    if (!block) {
        lastError_ = LoadError::NoMemory;
        return false;
    }
    // The manager keeps its own copy, so the caller's buffer need not outlive this call.
    std::memcpy(block, data, size);
    if (Index(path, slot, block, block, size)) return true;
    ArchiveHeap().Free(block);
    return false;
}

bool ArchiveManager::Index(const std::string& path, int slot, uint8_t* block, uint8_t* data, size_t size) {
    std::vector<ArchiveRecord> records;
    std::string why;
    // Checked before any slot or index entry changes, so a refused archive leaves both untouched.
    if (!ParseArchive(data, size, &records, &why)) {
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s refused: %s", path.c_str(), why.c_str());
        lastError_ = LoadError::BadArchive;
        return false;
    }
    const size_t slash = path.rfind('/');
    // Entries take the archive's own folder: "a.png" in "data/ui.dat" is found as "data/a.png",
    // and an archive path without a slash adds nothing.
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    slots_[slot] = data;
    blocks_[slot] = block;
    mapped_[slot] = 0;
    // try_emplace keeps an existing entry, so for a repeated path the first one indexed wins,
    // within an archive and across slots.
    for (const ArchiveRecord& r : records) index_.try_emplace(prefix + r.name, Entry{data + r.recordPos, slot});
    lastError_ = LoadError::None;
    return true;
}

void ArchiveManager::FreeBlock(uint8_t* block, uint8_t* data, size_t mapped) {
    if (mapped && !platform::UnmapFileAt(data, mapped)) {
        // The file's read-only pages would stay in a block the heap hands out again: the block is kept.
        SystemLog::Instance().Printf("ArchiveManager::Unload Error::the mapped archive cannot be let go");
        return;
    }
    ArchiveHeap().Free(block);
}

const uint8_t* ArchiveManager::GetFile(const std::string& path, int32_t* size) const {
    const auto it = index_.find(path);
    if (it == index_.end()) return nullptr;
    const Entry& e = it->second;
    // The record pointer stands on the size word, with the offset 4 bytes on. The size is left
    // unset when the path is not found.
    if (size) *size = platform::LoadS32(e.record);
    return slots_[e.slot] + platform::LoadU32(e.record + 4);
}

void ArchiveManager::Unload(int slot) {
    if (slot < 0 || slot >= kSlotCount || !slots_[slot]) return;
    // Index entries point into the block, so they go before it is freed.
    std::erase_if(index_, [slot](const auto& kv) { return kv.second.slot == slot; });
    FreeBlock(blocks_[slot], slots_[slot], mapped_[slot]);
    slots_[slot] = blocks_[slot] = nullptr;
    mapped_[slot] = 0;
}

void ArchiveManager::ReleaseAll() {
    index_.clear();
    for (int i = 0; i < kSlotCount; ++i) {
        // Uses the slot's values before the next lines clear them; the index is already empty, so
        // nothing refers to the block.
        if (slots_[i]) FreeBlock(blocks_[i], slots_[i], mapped_[i]);
        slots_[i] = blocks_[i] = nullptr;
        mapped_[i] = 0;
    }
}

// Only mapped slots are passed on; archives copied into the heap are skipped. The slots and the
// index stay as they are.
void ArchiveManager::DropReadPages() {
    for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i] && mapped_[i]) platform::DropMappedPages(slots_[i], mapped_[i]);
}

}  // namespace kovolib
