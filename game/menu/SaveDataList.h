#pragma once
// The save and load list: the 99 save slots four rows at a time, each row with its slot number, the date of
// the save (local time), the place, the leader's name, level and HP, the money, the VP, the play time and the
// slot's thumbnail. Created in save mode; SetLoadMode switches it to load mode right after creation.
//
// How an opener uses it (the title's continue, the camp menu's save and load entries): reserve the pool of one
// in the opener's load hook (ObjectManager::Reserve<menu::SaveDataList>(1)), create it with the opener as owner
// (ObjectManager::Create<menu::SaveDataList>(owner); null when the pool refuses: the opener stays where it
// is), call SetLoadMode for loading, keep it by an ObjectHandle and wait until the handle is no longer alive
// (flag 0x40000000 or removed). The list kills itself on cancel and after a successful load (which has already
// requested the next scene); a save keeps it open.
//
// Save mode: decide writes the slot; only when the file was written does "保存しました" show for 60 frames and
// the slot's thumbnail become the screen capture the opener took (RenderManager::CaptureScreen(0.25)); a
// write that fails is reported by SaveData and buzzes, leaving the old row and thumbnail. Load mode: decide
// restores the slot, or buzzes for an empty slot or one SaveData refuses. Decide on the list's first frame is
// ignored.
//
// The cursor (visible row and top of the window) is class-wide and survives for the whole run; only the first
// opening jumps to the slot saved last.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace platform {
class Texture;
}

namespace palvo {

class CursorParts;
struct SaveRecord;

namespace menu {

// The texts of one row, cp932. An empty slot has only the leader text.
struct SaveRowTexts {
    std::string slot, date, place, leader, level, hp, money, points, time;
};

class SaveDataList final : public kovolib::Object {
public:
    static constexpr int32_t kSlots = 99;
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kTextsPerRow = 9;
    static constexpr int32_t kNoticeFrames = 60;

    SaveDataList() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // The frame and shade pictures, the thumbnail quad, the 36 row texts, the cursor's pictures.
    static void LoadResources();
    static void ReleaseResources();

    // Save mode, the rows laid out, the thumbnails of the valid slots; the first opening of the run puts the
    // cursor on the newest save.
    void Init() override;
    // Releases the thumbnails, deletes the cursor.
    void OnRemove() override;
    void Update() override;
    // The screen shaded, a hold line's layer kept with the menu under it.
    void DrawUnder() override;
    void Draw() override;

    void SetLoadMode() { mode_ = kLoad; }
    bool IsLoadMode() const { return mode_ == kLoad; }

    // The slot under the cursor, 0..98.
    static int32_t GetCursorSlot();
    static int32_t GetVisibleRow();
    static int32_t GetListTop();
    // The cursor as at program start (tests).
    static void ResetCursor();
    // Whether the slot's thumbnail is loaded (tests).
    static bool HasThumbnail(int32_t slot);

    // The valid slot with the newest file time, the lower slot on a tie; -1 when none is valid.
    static int32_t FindNewestSlot();
    // The window top and the row that show the slot with the top at most 95.
    static void WindowFor(int32_t slot, int32_t* top, int32_t* row);
    // The texts a row shows for the slot (0..98) and its record; the date in local time.
    static SaveRowTexts FormatRow(int32_t slot, const SaveRecord& record);

private:
    enum Mode : int32_t { kSave = 0, kLoad = 1 };
    void Save(int32_t slot);
    void Load(int32_t slot);
    void FillRows();

    kovolib::Vec2 rowPoints_[kRows];
    int32_t mode_ = kSave;
    CursorParts* cursor_ = nullptr;  // owned
    int32_t frame_ = 0;
};

}  // namespace menu
}  // namespace palvo
