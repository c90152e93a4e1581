/*
 * Keeps the save slots in memory, captures the running game into them, writes them to disk and
 * puts them back. ScanFiles empties the slots, removes stale temporary files and reads each slot's
 * file. Snapshot gathers the state of the game's shared objects into the working record and copies
 * that to a slot; WriteSlot then writes it out. Restore goes the other way and has the link start
 * the scene. validCount_ has to match the valid records, so each path that fills, replaces or
 * rolls back a slot adjusts it.
 */
#include "game/data/SaveData.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "game/data/ActionFieldState.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PlayerState.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"

namespace palvo {
namespace {

constexpr const char* kSaveFolder = "savedata";

// Stands in while no link is set, so link_ is never null and its calls need no test.
NullSaveLink g_nullLink;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < SaveData::kSlotCount; }
bool IsFileSlot(int32_t slot) { return slot >= 0 && slot < SaveData::kFileSlotCount; }

// The format must take exactly one int: "savedata/save%03d.dat" with slot 7 gives
// "savedata/save007.dat".
std::string SlotFile(const char* format, int32_t slot) {
    char path[64];
    std::snprintf(path, sizeof(path), format, slot);
    return path;
}

// "<slot from 1>" followed by the message, as the player counts the slots.
std::string NumberedMessage(int32_t slot, const char* utf8) { return std::to_string(slot + 1) + platform::Cp932(utf8); }

kovolib::SystemLog& Log() { return kovolib::SystemLog::Instance(); }

}  // namespace

SaveData& SaveData::Instance() {
    static SaveData data;
    return data;
}

SaveData::SaveData()
    : working_(std::make_unique<SaveRecord>()), link_(&g_nullLink) {}

void SaveData::Reset() {
    FreeAll();
    loadFlag_ = 0;
}

// The link is not owned. It has to live as long as it is set here; passing null puts the null link
// back.
void SaveData::SetLink(SaveLink* link) { link_ = link ? link : &g_nullLink; }

std::string SaveData::SaveFilePath(int32_t slot) { return SlotFile("savedata/save%03d.dat", slot); }
std::string SaveData::ThumbnailPath(int32_t slot) { return SlotFile("savedata/save%03d.bmp", slot); }

// An empty static record answers for a bad or unused slot, so the result can be read without a
// test. Don't hold the reference across FreeAll or WriteSlot, which can destroy the stored record.
const SaveRecord& SaveData::GetRecord(int32_t slot) const {
    static const SaveRecord kEmpty;
    return IsSlot(slot) && records_[slot] ? *records_[slot] : kEmpty;
}

// The working record is reset in place and not freed, since Snapshot and Restore dereference
// working_ without a test.
void SaveData::FreeAll() {
    for (std::unique_ptr<SaveRecord>& record : records_) record.reset();
    *working_ = SaveRecord();
    validCount_ = 0;
}

void SaveData::ReportDamaged(int32_t slot) {
    kovolib::ReportError("Error", NumberedMessage(slot, "番目のセーブデータが壊れています。読み込みに失敗しました。"));
}

// FreeAll has to come first: ReadFile only adds to validCount_ and does not look at what the slot
// held before.
void SaveData::ScanFiles() {
    FreeAll();
    loadFlag_ = 0;
    RemoveLeftovers();
    for (int32_t slot = 0; slot < kFileSlotCount; ++slot) ReadFile(slot);
}

void SaveData::RemoveLeftovers() {
    // A save or thumbnail killed before its rename leaves its temporary file; nothing writes while the title
    // scans, so any such file is stale. Each is logged: one that holds a whole save is a save the player was never
    // told had finished, and the slot keeps the file it had.
    const std::vector<platform::AtomicWriteLeftover> leftovers =
        platform::FindAtomicWriteLeftovers(kSaveFolder, [](const std::string& name) {
            const std::string path = std::string(kSaveFolder) + "/" + name;
            for (int32_t slot = 0; slot < kFileSlotCount; ++slot)
                if (path == SaveFilePath(slot) || path == ThumbnailPath(slot)) return true;
            return false;
        });
    for (const platform::AtomicWriteLeftover& leftover : leftovers) {
        const char* what = "an unfinished thumbnail";
        if (leftover.target.ends_with(".dat")) {
            const std::optional<platform::FileInfo> info = platform::GetFileInfo(leftover.path);
            std::optional<std::vector<uint8_t>> bytes;
            // A file larger than the biggest save is not read; bytes stays empty and the file is
            // logged as unfinished.
            if (info && info->size <= SaveFileSize(kMaxSavedMembers, kMaxSavedItems))
                bytes = platform::ReadWholeFile(leftover.path);
            // Parsed only to word the log line. The record is dropped, and removal of the file is
            // tried whatever the result.
            auto record = std::make_unique<SaveRecord>();
            const bool whole = bytes && ReadSaveFile(bytes->data(), bytes->size(), leftover.path, record.get(),
                                                     nullptr) == SaveFileCheck::kOk;
            what = whole ? "a whole save whose rename was cut off" : "an unfinished save";
        }
        const bool removed = platform::RemoveFile(leftover.path);
        Log().Printf("SaveData::ScanFiles: %s, %s for %s, %s", leftover.path.c_str(), what, leftover.target.c_str(),
                     removed ? "removed" : "cannot be removed");
    }
}

// The slot is filled only on kOk; every other way out drops the local record and leaves the slot
// empty.
void SaveData::ReadFile(int32_t slot) {
    const std::string path = SaveFilePath(slot);
    const std::optional<platform::FileInfo> info = platform::GetFileInfo(path);
    if (!info) return;
    // A file far larger than any save is not read whole.
    if (info->size > SaveFileSize(kMaxSavedMembers, kMaxSavedItems)) {
        Log().Printf("SaveData::ScanFiles Error::%s size %llu", path.c_str(),
                     static_cast<unsigned long long>(info->size));
        ReportDamaged(slot);
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes) return;
    auto record = std::make_unique<SaveRecord>();
    record->fileTime = info->modified;
    std::string reason;
    switch (ReadSaveFile(bytes->data(), bytes->size(), path, record.get(), &reason)) {
        case SaveFileCheck::kOk:
            record->valid = 1;
            records_[slot] = std::move(record);
            ++validCount_;
            return;
        case SaveFileCheck::kWrongTag:
            kovolib::ReportError(
                "Error",
                NumberedMessage(slot, "番目のセーブデータのバージョンが一致しません。読み込みに失敗しました。"));
            return;
        case SaveFileCheck::kDamaged:
            Log().Printf("SaveData::ScanFiles Error::%s %s", path.c_str(), reason.c_str());
            ReportDamaged(slot);
            return;
    }
}

bool SaveData::Snapshot(int32_t slot) {
    if (!IsSlot(slot)) {
        Log().Printf("SaveData::Snapshot Error::slot %d", slot);
        return false;
    }
    SaveRecord& w = *working_;
    // A valid record about to be replaced leaves the count before the new one enters it: with 3
    // valid saves, overwriting one keeps 3 and filling an empty slot makes 4.
    if (records_[slot] && records_[slot]->valid) --validCount_;
    w.valid = 1;
    ++validCount_;

    w.playTime = link_->GetPlayTime();
    PartyData& party = PartyData::Instance();
    for (int32_t id = 0; id < kSavedStatusCount; ++id) w.statuses[id] = party.GetStatusRecord(id);
    // The working record still holds the members of the last snapshot or load, so the list is
    // emptied first.
    w.members.clear();
    CHARA_ID member = 0;
    for (int32_t i = 0; i < party.GetMemberCount(); ++i) {
        member = party.NextMember(member);
        w.members.push_back(member);
    }
    for (int32_t i = 0; i < kPartySlotCount; ++i) w.partySlots[i] = party.GetPartySlot(i);

    const PlayerState& player = PlayerState::Instance();
    w.points = player.GetPoints();
    w.money = player.GetMoney();
    w.coinJar = player.GetCoinJar();
    w.mapNo = player.GetMapNo();
    const SaveLink::Scene scene = link_->GetScene();
    // Restore reads area 0 as the world map, so the position and byte of an earlier field save are
    // cleared with it.
    if (scene == SaveLink::Scene::kWorldMap) {
        w.area = 0;
        w.position = kovolib::Vec3();
        w.entryByte = 0;
    } else {
        w.area = player.GetArea();
        w.position = player.GetPosition();
        // Elsewhere the byte of the last field save stays.
        if (scene == SaveLink::Scene::kField) w.entryByte = ActionFieldState::Instance().GetFacingLeft();
    }

    const MapData& map = MapData::Instance();
    map.SaveAreaFlags(w.treasureFlags);
    map.SaveAreaFlags2(w.gimmickFlags);
    map.SaveAreaRecords(w.markers);
    GameFlags::Instance().ReadRecord(w.bossMask, w.eventWords, w.mapRelease);

    const Inventory& inventory = Inventory::Instance();
    w.items.resize(static_cast<size_t>(inventory.GetOwnedListSize()));
    for (size_t i = 0; i < w.items.size(); ++i) {
        SavedItem& item = w.items[i];
        item.id = inventory.GetOwnedIdAt(static_cast<int32_t>(i));
        item.owned = inventory.GetCount(item.id);
        item.bag = inventory.GetFreeCount(item.id);
    }
    if (records_[slot])
        *records_[slot] = w;
    else
        records_[slot] = std::make_unique<SaveRecord>(w);
    return true;
}

// Takes the snapshot first and then writes it; when the folder or the file fails, the slot and the
// count return to what they were.
bool SaveData::WriteSlot(int32_t slot) {
    if (!IsFileSlot(slot)) {
        Log().Printf("SaveData::WriteSlot Error::slot %d", slot);
        return false;
    }
    // A full copy, because Snapshot overwrites an existing record in place. After a failed write
    // it goes back, and the count drops only if the slot had no valid save: 3 became 4 and returns
    // to 3.
    std::unique_ptr<SaveRecord> previous = records_[slot] ? std::make_unique<SaveRecord>(*records_[slot]) : nullptr;
    Snapshot(slot);
    const std::string path = SaveFilePath(slot);
    if (!platform::CreateFolder(kSaveFolder) || !platform::WriteFileAtomic(path, WriteSaveFile(*working_))) {
        Log().Printf("SaveData::WriteSlot Error::%s cannot be written", path.c_str());
        kovolib::ReportError("Error", platform::Cp932("セーブファイルの書き込みができませんでした"));
        // The slot keeps showing what its file holds, so the list never offers the unsaved game as saved.
        if (!previous || !previous->valid) --validCount_;
        records_[slot] = std::move(previous);
        return false;
    }
    const std::optional<platform::FileInfo> info = platform::GetFileInfo(path);
    // With no file information to read, the present time stands in for the file's own.
    records_[slot]->fileTime = info ? info->modified : static_cast<int64_t>(std::time(nullptr));
    return true;
}

bool SaveData::LoadSlot(int32_t slot) { return Restore("LoadSlot", slot, true); }
bool SaveData::LoadSlotForSkate(int32_t slot) { return Restore("LoadSlotForSkate", slot, false); }

// With everything false only the party and the place come back; points, money, coin jar, flags,
// items and play time keep their current values. Both ways of returning false come before the
// first change to the game.
bool SaveData::Restore(const char* method, int32_t slot, bool everything) {
    if (!IsSlot(slot) || !records_[slot] || !records_[slot]->valid) return false;
    const SaveRecord& record = *records_[slot];
    // Every item must be one the tables know before anything changes: an unknown id would be dropped from the
    // inventory half-way through the load.
    if (everything)
        for (const SavedItem& item : record.items)
            if (!ItemDatabase::Instance().Find(item.id)) {
                Log().Printf("SaveData::%s Error::slot %d item %d", method, slot, item.id);
                ReportDamaged(slot);
                return false;
            }

    link_->FreezeScene();
    *working_ = record;
    const SaveRecord& w = *working_;

    PartyData& party = PartyData::Instance();
    party.ReleaseFieldGraphics();
    party.ClearLists();
    // The saved stats already hold the equipment bonuses, so the records are set as they are;
    // equipping the pieces again would add the bonuses twice.
    for (int32_t id = 0; id < kSavedStatusCount; ++id) party.SetStatusRecord(id, w.statuses[id]);
    for (CHARA_ID id : w.members) party.AddMember(id);
    for (int32_t i = 0; i < kPartySlotCount; ++i) party.SetPartySlot(i, w.partySlots[i]);

    PlayerState& player = PlayerState::Instance();
    if (everything) {
        // Has to precede the setters, because it zeroes the points, the money and the coin jar.
        player.Reset();
        player.SetPoints(w.points);
        player.SetMoney(w.money);
        player.SetCoinJar(w.coinJar);
        MapData& map = MapData::Instance();
        map.LoadAreaFlags(w.treasureFlags);
        map.LoadAreaFlags2(w.gimmickFlags);
        map.LoadAreaRecords(w.markers);
        GameFlags::Instance().WriteRecord(w.bossMask, w.eventWords, w.mapRelease);
        Inventory& inventory = Inventory::Instance();
        inventory.ClearOwned();
        // An owned count above 99 comes back as 99, the bag count as saved.
        for (const SavedItem& item : w.items)
            if (!inventory.Add(item.id, item.owned, item.bag))
                Log().Printf("SaveData::%s Error::slot %d item %d count %d not restored", method, slot, item.id,
                             item.owned);
    }

    player.SetMapNo(w.mapNo);
    // Reset keeps a pending entry position, and LoadSlotForSkate does not reach Reset, so it is
    // cleared here for both.
    player.SetEntryPosition(-1);
    if (w.area != 0) {
        player.SetArea(w.area);
        link_->RequestScene(SaveLink::Scene::kField);
        link_->RegisterPortraits(w.members);
        MapData::Instance().ClearMap();
        link_->ClearPlaceLists();
        // Slot 99 is captured from memory and never checked as a file is.
        if (const char* script = GetMapScriptPath(w.mapNo))
            link_->RunMapScript(script);
        else
            Log().Printf("SaveData::%s Error::slot %d map %d has no script", method, slot, w.mapNo);
        ActionFieldState& field = ActionFieldState::Instance();
        // The player is placed one unit higher than saved: y 20 becomes 21.
        field.SetPlayerPosition(kovolib::Vec3(w.position.x, w.position.y + 1.0f, w.position.z));
        // The motion starts from a zero vector, and the byte Snapshot took from GetFacingLeft goes
        // back in.
        field.SetPlayerMotion(kovolib::Vec3(), w.entryByte);
    } else {
        link_->RequestScene(SaveLink::Scene::kWorldMap);
    }

    link_->ResetBgm();
    if (everything) link_->SetPlayTime(w.playTime);
    // Reset and ScanFiles set it back to 0.
    loadFlag_ = 1;
    link_->UnloadPlaceArchive();
    return true;
}

bool SaveData::WriteThumbnail(int32_t slot) {
    if (!IsFileSlot(slot)) {
        Log().Printf("SaveData::WriteThumbnail Error::slot %d", slot);
        return false;
    }
    const std::string path = ThumbnailPath(slot);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Without a capture the old picture is removed too, so the slot does not go on showing an
    // earlier save.
    if (!renderer.HasCapture()) {
        platform::RemoveFile(path);
        Log().Printf("SaveData::WriteThumbnail Error::no screen capture for %s", path.c_str());
        return false;
    }
    return platform::CreateFolder(kSaveFolder) && renderer.WriteCaptureFile(path);
}

}  // namespace palvo
