#pragma once
// Sixteen slots of loaded .dat archives. An archive takes one block of the archive heap and its entries are
// indexed by the archive's folder plus the entry name ("data/" + "game/x.bmp"); lookups are exact byte
// comparisons and hand out pointers into the block. The file is mapped into the block rather than copied, so
// only the pages of it that are read take memory (a copy is read when the system refuses the mapping).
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
    // Gives back the memory of the archive pages read so far; the entries stay where they are and read the
    // same bytes, which come from the file again when they are next read. Between scenes.
    void DropReadPages();

    bool IsLoaded(int slot) const { return slot >= 0 && slot < kSlotCount && slots_[slot] != nullptr; }
    size_t EntryCount() const { return index_.size(); }

private:
    struct Entry {
        const uint8_t* record;  // the entry's size and offset words, in place
        int slot;
    };
    // Indexes the archive in data (size bytes) into the slot, which then holds data inside block; false (logged,
    // nothing kept, the block left to the caller) for a malformed archive.
    bool Index(const std::string& path, int slot, uint8_t* block, uint8_t* data, size_t size);
    // Frees a block, first putting writable memory back over a mapped file in it.
    static void FreeBlock(uint8_t* block, uint8_t* data, size_t mapped);

    uint8_t* slots_[kSlotCount] = {};   // the archive's first byte, or null
    uint8_t* blocks_[kSlotCount] = {};  // the heap block holding it
    size_t mapped_[kSlotCount] = {};    // the bytes of the file mapped at slots_, or 0 for a copy
    std::unordered_map<std::string, Entry> index_;
    LoadError lastError_ = LoadError::None;
};

}  // namespace kovolib
