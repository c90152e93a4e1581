#pragma once
// SaveData: the saved games. 99 slots kept as files "savedata/save%03d.dat" (0..98), each with a thumbnail
// "savedata/save%03d.bmp", and slot 99, kept only in memory for the skating mini-game; plus the working record
// a save is captured into. The title scans the files when it opens (after FreeAll); the save list shows the
// slot records, writes slots and loads them; the mini-game snapshots slot 99 and loads it back.
//
// A save never loses the previous one: a file is written to a temporary file beside it and replaces it only
// after a complete, checked write. A file is accepted only when it is a save this game wrote (SaveRecord.h
// says what is checked); anything else leaves its slot empty with a message naming the slot counted from 1.
// A load refuses, with nothing changed, a slot that is empty or holds an item the item tables do not know.
//
// The load flag is set by a load and by the field when it moves to another place, cleared by a scan; the ends
// of the field and battle scenes take it to decide whether the textures go.
//
// What a save needs of the running game beyond the game records goes through the SaveLink the game installs.
// A single instance (Instance), main thread only; each file is opened, read or written and closed within one
// call.
#include <cstdint>
#include <memory>
#include <string>

#include "game/data/SaveLink.h"
#include "game/data/SaveRecord.h"

namespace palvo {

class SaveData {
public:
    static constexpr int32_t kSlotCount = 100;
    static constexpr int32_t kFileSlotCount = 99;
    static constexpr int32_t kSkateSlot = 99;

    static SaveData& Instance();
    // Every record empty, the load flag clear (tests).
    void Reset();
    // The game's link; null puts back the one that does nothing. The link must outlive its use here.
    void SetLink(SaveLink* link);

    void RequestTextureRelease() { loadFlag_ = 1; }
    // The load flag; it is clear afterwards.
    bool TakeReleaseTexturesFlag() {
        const bool set = loadFlag_ != 0;
        loadFlag_ = 0;
        return set;
    }

    // Empties every record, the working record included (before a scan and at program end).
    void FreeAll();
    // Every record empty and the load flag clear, the temporary files that saves killed half-way left in the
    // folder removed, then each file of slots 0..98 read into its slot: a file that cannot be opened leaves
    // the slot empty without a message; a wrong version tag or a damaged file (an empty one included) leaves
    // it empty with a message box naming the slot counted from 1.
    void ScanFiles();
    int32_t GetValidCount() const { return validCount_; }
    // The record of slot 0..99 (an empty record for any other number) and the working record.
    const SaveRecord& GetRecord(int32_t slot) const;
    const SaveRecord& GetWorkingRecord() const { return *working_; }

    // Captures the running game into the working record and copies it into the slot (0..99). False, logged,
    // for another number.
    bool Snapshot(int32_t slot);
    // Snapshot, then the file of slot 0..98. False when the file could not be written (a message box says so;
    // the previous file stays and so does the slot's record, while the working record holds the snapshot) or
    // for another slot (logged, nothing done).
    bool WriteSlot(int32_t slot);
    // Restores everything saved in the slot into the running game and requests the saved place's field, or
    // the world map for a save made there. False, with nothing changed, for an empty slot or one it refuses.
    bool LoadSlot(int32_t slot);
    // The same without points, money, coin jar, the per-place tables, the flags, the inventory and the play
    // time, so that what the mini-game changed in them stays.
    bool LoadSlotForSkate(int32_t slot);

    // The slot's thumbnail: the renderer's last screen capture written to the slot's picture file (0..98).
    // Without a capture the old picture, which shows an earlier save, is removed and the result is false;
    // false also when the file could not be written (the old picture then stays; logged).
    bool WriteThumbnail(int32_t slot);

    // "savedata/save%03d.dat" and "savedata/save%03d.bmp".
    static std::string SaveFilePath(int32_t slot);
    static std::string ThumbnailPath(int32_t slot);

private:
    SaveData();
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    void ReadFile(int32_t slot);
    void RemoveLeftovers();
    bool Restore(const char* method, int32_t slot, bool everything);
    // The message box of a file or record that is not a save this game wrote.
    static void ReportDamaged(int32_t slot);

    // Null while the slot holds no save: a record is some 100 KB, and only the slots that hold a save take it.
    std::unique_ptr<SaveRecord> records_[kSlotCount];
    std::unique_ptr<SaveRecord> working_;
    int32_t validCount_ = 0;
    uint8_t loadFlag_ = 0;
    SaveLink* link_;
};

}  // namespace palvo
