#pragma once
// Sixteen slots of loaded .dat archives. An archive is read whole into one block of the archive heap and
// its entries are indexed by the archive's folder plus the entry name ("data/" + "game/x.bmp"); lookups
// are exact byte comparisons and hand out pointers into the block.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kovolib {

class ArchiveManager {
public:
    static constexpr int kSlotCount = 16;

    enum class LoadError { None, BadSlot, SlotBusy, CannotOpen, EmptyFile, NoMemory, BadArchive };

    static ArchiveManager& Instance();

    // Empties the index and marks every slot empty without freeing anything (start-up only).
    void Clear();
    // Loads the archive at path into slot (0..15). False when the slot is busy or out of range, the file
    // cannot be read, the heap has no room, or the archive is malformed (logged; nothing of it is kept).
    bool Load(const std::string& path, int slot);
    // The same from bytes already in memory (tests, tools); path gives the index prefix.
    bool LoadFromMemory(const std::string& path, int slot, const void* data, size_t size);
    // Why the last Load failed.
    LoadError lastError() const { return lastError_; }

    // The entry's data, or null (size left untouched) when no loaded archive holds the path.
    const uint8_t* GetFile(const std::string& path, int32_t* size) const;
    // Removes the slot's entries and frees its block; an empty slot is left alone.
    void Unload(int slot);
    void ReleaseAll();

    bool IsLoaded(int slot) const { return slot >= 0 && slot < kSlotCount && slots_[slot] != nullptr; }
    size_t EntryCount() const { return index_.size(); }

private:
    struct Entry {
        const uint8_t* record;  // the entry's size and offset words, in place
        int slot;
    };
    bool Index(const std::string& path, int slot, uint8_t* block, size_t size);

    uint8_t* slots_[kSlotCount] = {};
    std::unordered_map<std::string, Entry> index_;
    LoadError lastError_ = LoadError::None;
};

}  // namespace kovolib
