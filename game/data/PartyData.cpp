/*
 * Fills and resets the per-character records, palettes, member list and party slots. Initialize
 * has to run before any stat load, because parsing the .cfg files supplies the paths that
 * LoadStatFile looks up. LoadStatFile fetches the bytes and hands them to the loader for the
 * path's ending, which writes into the arrays indexed by id. Members and slots are separate state:
 * AddMember touches no slot, so NewGame sets the slots itself after the joins.
 */
#include "game/data/PartyData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"
#include "game/data/StatFile.h"

namespace palvo {

PartyData& PartyData::Instance() {
    static PartyData party;
    return party;
}

bool PartyData::CheckId(const char* method, CHARA_ID id) const {
    if (IsCharaId(id)) return true;
    kovolib::SystemLog::Instance().Printf("PartyData::%s Error::CHARA_ID %d is outside the table", method, id);
    return false;
}

int32_t PartyData::FindPartySlot(CHARA_ID id) const {
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot)
        if (slots_[slot] == id) return slot;
    return -1;
}

// ---- members ----

bool PartyData::IsMember(CHARA_ID id) const {
    return std::find(members_.begin(), members_.end(), id) != members_.end();
}

void PartyData::AddMember(CHARA_ID id) {
    if (!CheckId("AddMember", id)) return;
    // A second entry of one character would be counted, saved and walked twice.
    if (IsMember(id)) return;
    // upper_bound finds the first larger id, which keeps the list ascending: 2 added to 1, 5 goes
    // in before the 5. It relies on the list being sorted already.
    members_.insert(std::upper_bound(members_.begin(), members_.end(), id), id);
}

CHARA_ID PartyData::NextMember(CHARA_ID id) const {
    if (members_.empty()) return 0;
    // Stops one short of the end, so the last member falls through to front() just as a non-member
    // does. With members 1, 2, 5, id 2 gives 5 and id 5 gives 1.
    for (size_t i = 0; i + 1 < members_.size(); ++i)
        if (members_[i] == id) return members_[i + 1];
    return members_.front();
}

CHARA_ID PartyData::PrevMember(CHARA_ID id) const {
    if (members_.empty()) return 0;
    // Starts at 1 so that i - 1 is a valid index; the first member falls through to back(). With
    // members 1, 2, 5, id 5 gives 2 and id 1 gives 5.
    for (size_t i = 1; i < members_.size(); ++i)
        if (members_[i] == id) return members_[i - 1];
    return members_.back();
}

void PartyData::ClearLists() {
    members_.clear();
    fieldGraphics_.clear();
}

// ---- stat files ----

bool PartyData::LoadStatFile(CHARA_ID id, int32_t level) {
    if (!CheckId("LoadStatFile", id)) return false;
    const std::string& path = CharaFileTable::Instance().Get(id).statFile;
    // No path means nothing to load, so this is refused without a report; NewGame runs through
    // every id and ignores the result.
    if (path.empty()) return false;
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (!bytes) {
        kovolib::ReportError("Error", "Stat File Read Error::" + path);
        return false;
    }
    // A negative size cast straight to size_t would become a huge length.
    const size_t length = size > 0 ? static_cast<size_t>(size) : 0;
    // A path under three characters is kept whole, since size() - 3 would wrap around and substr
    // would throw. The comparison is case-sensitive.
    const std::string ending = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    if (ending == "pst") return LoadPstFile(id, level, bytes, length);
    if (ending == "est") return LoadEstFile(id, level, bytes, length);
    if (ending == "nst") return LoadNstFile(id, level, bytes, length);
    return false;
}

namespace {

// Passes ok through, so each loader can read, log and return in one expression. The error is taken
// by reference and read only in the body, after the reader has filled it, whatever order the
// arguments are evaluated in.
bool LogRefusal(const char* method, CHARA_ID id, int32_t level, bool ok, const std::string& error) {
    if (!ok)
        kovolib::SystemLog::Instance().Printf("PartyData::%s Error::CHARA_ID %d level %d: %s; the record is kept",
                                              method, id, level, error.c_str());
    return ok;
}

}  // namespace

// The id indexes the arrays unchecked here and in the two loaders below; LoadStatFile has checked
// it before calling them.
bool PartyData::LoadPstFile(CHARA_ID id, int32_t level, const uint8_t* bytes, size_t size) {
    std::string error;
    const std::string& file = CharaFileTable::Instance().Get(id).statFile;
    return LogRefusal("LoadPstFile", id, level,
                      ReadPstFile(bytes, size, level, &records_[id], &data_[id], file, &error), error);
}

bool PartyData::LoadEstFile(CHARA_ID id, int32_t level, const uint8_t* bytes, size_t size) {
    std::string error;
    const std::string& file = CharaFileTable::Instance().Get(id).statFile;
    return LogRefusal("LoadEstFile", id, level,
                      ReadEstFile(bytes, size, level, &records_[id], &data_[id], file, &error), error);
}

bool PartyData::LoadNstFile(CHARA_ID id, int32_t level, const uint8_t* bytes, size_t size) {
    std::string error;
    // Only the CharacterData is handed over, so this format leaves the StatusRecord alone; the
    // level serves just the log line.
    return LogRefusal("LoadNstFile", id, level, ReadNstFile(bytes, size, &data_[id], &error), error);
}

// ---- lifecycle ----

void PartyData::Initialize() {
    // Gives back the icons of an earlier Initialize before their references are loaded anew.
    Release();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (STATUS_ID s = 0; s < kStatusCount; ++s) textures.LoadShared(GetStatusIconPath(s), &icons_[s], true);
    iconQuad_.reset(new kovolib::Model2D());
    if (iconQuad_) iconQuad_->SetCenteredQuad(16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    for (CHARA_ID id = 0; id < kCharaCount; ++id) {
        const char* cfg = GetCharaCfgPath(id);
        if (!*cfg) continue;
        CharaDataParser parser;
        parser.ParseCfg(cfg, id);
        palettes_[id].reset();
        // Has to follow ParseCfg, which supplies the palette path for this id.
        textures.LoadPalette(CharaFileTable::Instance().Get(id).paletteImage, &palettes_[id]);
    }
    ClearLists();
    ResetRecords();
    std::fill(std::begin(slots_), std::end(slots_), 0);
}

void PartyData::ResetRecords() {
    for (CHARA_ID id = 0; id < kCharaCount; ++id) {
        StatusRecord r;
        r.charaId = id;
        // HP starts at 1 of 1, not 0, because a party slot whose character has 0 HP is filled by
        // the placeholder.
        r.hp = r.maxHp = 1;
        if (id <= kLastPartyId) {
            // -1 stands for no weapon or accessory; a zero would read as an item id.
            r.weapon = -1;
            std::fill(std::begin(r.accessories), std::end(r.accessories), -1);
        } else {
            r.SetEnemyWord(kEnemyWordTreasure, -1);
            r.SetEnemyWord(kEnemyWordRareTreasure, -1);
        }
        records_[id] = r;
        data_[id] = CharacterData();
    }
}

void PartyData::NewGame() {
    for (CHARA_ID id = 0; id < kCharaCount; ++id) LoadStatFile(id, 1);
    // JoinParty refuses an id that is already a member, so the member list must be empty by now,
    // as Initialize leaves it.
    JoinParty(chara::ORLEN, 1);
    JoinParty(chara::VESSA, 1);
    JoinParty(chara::MIREL, 1);
    const CHARA_ID slots[kPartySlotCount] = {chara::ORLEN, chara::VESSA, chara::MIREL, 0};
    std::copy(std::begin(slots), std::end(slots), slots_);
}

// Records, character data and slots keep their values; Initialize resets those separately.
void PartyData::Release() {
    ClearLists();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (kovolib::SharedTextureRef& icon : icons_)
        if (icon) textures.ReleaseShared(&icon);
    iconQuad_.reset();
    for (auto& palette : palettes_) palette.reset();
}

}  // namespace palvo
