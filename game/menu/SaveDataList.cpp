/*
 * Runs a window of four rows over the save slots, for writing or restoring one of them. Update
 * moves the cursor, acts on decide or cancel and refills the row texts through FormatRow; Draw
 * only shows the fonts and thumbnails prepared before. Pictures, fonts, cursor position and
 * thumbnails are static and shared across list objects, though the thumbnails are held only from
 * Init to OnRemove. LoadResources has to come before Init, which styles the fonts it creates.
 */
#include "game/menu/SaveDataList.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/text/FontManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/SaveData.h"
#include "game/widget/CursorParts.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/MenuOverlay.h"
#include "game/widget/WidgetDraw.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"

namespace palvo::menu {
namespace {

// With this top the rows show slots 95 to 98; one more and FillRows and Draw would ask for slot
// 99, past the end.
constexpr int32_t kLastTop = SaveDataList::kSlots - SaveDataList::kRows;  // 95
constexpr int32_t kSeLoaded = 28;
constexpr int32_t kTextHeight = 32;
constexpr float kThumbnailRight = 380.0f;  // from the leader's text

// The place names by map number.
constexpr const char* kPlaceNames[] = {"Ostwen聖堂", "ふもとの村", "Tesmar",        "深緑の森", "白霞の湖",
                                       "竹の谷",     "Dravel",     "陽だまりの丘", "Quendal"};
// Taken from the table, so adding a name also widens the range check in FormatRow.
constexpr int32_t kPlaceNameCount = static_cast<int32_t>(sizeof(kPlaceNames) / sizeof(kPlaceNames[0]));

// Where each of a row's nine texts stands, for row 0; row r lies 80 lower.
const kovolib::Vec2 kTextPoints[SaveDataList::kTextsPerRow] = {
    {-200.0f, 130.0f}, {-60.0f, 130.0f}, {-160.0f, 130.0f}, {-200.0f, 110.0f}, {-90.0f, 110.0f},
    {0.0f, 110.0f},    {-200.0f, 90.0f}, {-50.0f, 90.0f},   {50.0f, 90.0f}};
// Subtracted once per row, as y grows upwards: the slot number of row 2 stands at 130 - 160 = -30.
constexpr float kRowStep = 80.0f;
// The order is shared with kTextPoints and with the pointer array in FillRows; all three have to
// change together, or texts land in each other's places.
enum TextIndex : int32_t { kSlotText, kDateText, kPlaceText, kLeaderText, kLevelText, kHpText, kMoneyText,
                           kPointsText, kTimeText };

// A font id of 0 means no font: Init, FillRows and Draw each skip such a text.
struct ListResources {
    ScreenShade shade;
    kovolib::TEX_ID frame = kovolib::kFailedTexture;
    kovolib::MDL_ID frameQuad = kovolib::kNoModel;
    kovolib::MDL_ID thumbnailQuad = kovolib::kNoModel;
    kovolib::FONT_ID texts[SaveDataList::kRows][SaveDataList::kTextsPerRow] = {};
};

ListResources& Resources() {
    static ListResources resources;
    return resources;
}

// Class-wide for the whole run: the cursor and the thumbnails.
struct ListCursor {
    int32_t visibleRow = -1;  // -1 until the first opening
    int32_t top = 0;
};
ListCursor& Cursor() {
    static ListCursor cursor;
    return cursor;
}
// The slot is not checked here, so callers must keep it within 0..98. The pointer is handed out by
// reference so that the texture manager can fill and empty it in place.
std::unique_ptr<platform::Texture>& Thumbnail(int32_t slot) {
    static std::unique_ptr<platform::Texture> thumbnails[SaveDataList::kSlots];
    return thumbnails[slot];
}

void LoadThumbnail(int32_t slot) {
    kovolib::TextureManager::Instance().LoadFileTexture(SaveData::ThumbnailPath(slot), &Thumbnail(slot));
}
void ReleaseThumbnail(int32_t slot) { kovolib::TextureManager::Instance().ReleaseTexture(&Thumbnail(slot)); }

SystemHub& Hub() { return SystemHub::Instance(); }

// The format is converted to cp932 first, so text passed as a value would have to be cp932
// already. snprintf cuts the result at 127 bytes. The values go through C varargs unchecked, which
// is why callers cast record fields to int for %d.
std::string Format(const char* utf8Format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof(text), platform::Cp932(utf8Format).c_str(), values...);
    return text;
}

}  // namespace

// Before the first opening the visible row is -1 and counts as row 0. Top 95 with row 3 gives slot
// 98.
int32_t SaveDataList::GetCursorSlot() { return Cursor().top + std::max(Cursor().visibleRow, 0); }
int32_t SaveDataList::GetVisibleRow() { return Cursor().visibleRow; }
int32_t SaveDataList::GetListTop() { return Cursor().top; }
// Puts the visible row back to -1, so the next Init looks for the newest save again.
void SaveDataList::ResetCursor() { Cursor() = ListCursor(); }
bool SaveDataList::HasThumbnail(int32_t slot) { return slot >= 0 && slot < kSlots && Thumbnail(slot) != nullptr; }

int32_t SaveDataList::FindNewestSlot() {
    const SaveData& saves = SaveData::Instance();
    int32_t newest = -1;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const SaveRecord& record = saves.GetRecord(slot);
        if (!record.valid) continue;
        // Only a later time replaces: on a tie the lower slot stays.
        if (newest < 0 || record.fileTime > saves.GetRecord(newest).fileTime) newest = slot;
    }
    return newest;
}

// The slot goes to the top row where possible: slot 40 gives top 40, row 0. Near the end the top
// stops and the row moves instead: slot 97 gives top 95, row 2. A negative slot gives top 0, row
// 0.
void SaveDataList::WindowFor(int32_t slot, int32_t* top, int32_t* row) {
    *top = slot < 0 ? 0 : slot;
    *row = 0;
    if (*top > kLastTop) {
        *row = std::min(*top - kLastTop, kRows - 1);
        *top = kLastTop;
    }
}

SaveRowTexts SaveDataList::FormatRow(int32_t slot, const SaveRecord& record) {
    SaveRowTexts row;
    // Nothing else in an invalid record is read; the other eight texts stay empty.
    if (!record.valid) {
        row.leader = Format(" -- [%02d] No Save Data -- ", slot + 1);
        return row;
    }
    row.slot = Format("[%02d]", slot + 1);
    const std::time_t seconds = static_cast<std::time_t>(record.fileTime);
    // localtime_r fills this local struct rather than a shared static one, and returns null for a
    // time it cannot convert, which leaves the date blank. Its years count from 1900 and its
    // months from 0.
    std::tm local{};
    if (localtime_r(&seconds, &local))
        row.date = Format("%4d/%02d/%02d  %02d:%02d:%02d ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec);
    // The map number and the leader come from the file: each is checked before it picks a name, and a value
    // outside its table leaves its texts blank.
    if (record.area == 0)
        row.place = platform::Cp932("地図移動");
    else if (record.mapNo >= 0 && record.mapNo < kPlaceNameCount)
        row.place = platform::Cp932(kPlaceNames[record.mapNo]);
    // Used as an index into both the character data and the record's statuses, so the check below
    // has to cover both bounds.
    const int32_t leader = record.partySlots[0];
    if (leader >= chara::ORLEN && leader < kSavedStatusCount) {
        const char* name = PartyData::Instance().GetCharacterData(leader).name;
        // The name may fill its whole field without a terminating zero, so the length is bounded
        // by the field size.
        row.leader.assign(name, strnlen(name, kCharaNameSize));
        const StatusRecord& status = record.statuses[leader];
        row.level = Format("段 %2d", static_cast<int>(status.level));
        row.hp = Format("HP %5d/%5d", static_cast<int>(status.hp), static_cast<int>(status.maxHp));
    }
    row.money = Format("所持金：%d", static_cast<int>(record.money));
    row.points = Format("ＶＰ：%d", static_cast<int>(record.points));
    // Whole seconds; hours wrap at 60 as the camp menu shows them.
    const double played = std::isfinite(record.playTime) && record.playTime > 0.0 ? record.playTime : 0.0;
    // The cap keeps the value within int64_t, since converting a double that does not fit is
    // undefined. For example, 90061 seconds print as 25:01:01, and 216000, exactly 60 hours, as
    // 00:00:00.
    const int64_t t = static_cast<int64_t>(std::min(played, 1e15));
    row.time = Format("%02d:%02d:%02d", static_cast<int>((t / 3600) % 60), static_cast<int>((t / 60) % 60),
                      static_cast<int>(t % 60));
    return row;
}

void SaveDataList::LoadResources() {
    ListResources& r = Resources();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.shade.Load();
    r.frame = kovolib::TextureManager::Instance().Load("data/game/interface/menu_item_seve.bmp");
    r.frameQuad = renderer.CreateModel2D(512.0f, 256.0f, 0.5f, 1.0f, 0.0f, 1.0f);
    r.thumbnailQuad = renderer.CreateModel2D(40.0f, 30.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (auto& row : r.texts)
        for (kovolib::FONT_ID& font : row) font = fonts.Create();
    CursorParts::LoadResources();
}

void SaveDataList::ReleaseResources() { CursorParts::ReleaseResources(); }

void SaveDataList::Init() {
    // The list is a hold line: what the main pass draws under it (the camp menu) may be kept by the renderer and
    // shown again while it stands still.
    AddFlags(kovolib::kFlagHoldLine);
    position_.Clear();
    ListResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t row = 0; row < kRows; ++row) {
        const float down = kRowStep * static_cast<float>(row);
        // The cursor stands at the slot number of each row, so these points follow the same row
        // step as the texts.
        rowPoints_[row] = kovolib::Vec2(kTextPoints[kSlotText].x, kTextPoints[kSlotText].y - down);
        for (int32_t i = 0; i < kTextsPerRow; ++i) {
            const kovolib::FONT_ID font = r.texts[row][i];
            if (font == 0) continue;
            StylePanelText(font, kovolib::Vec2(kTextPoints[i].x, kTextPoints[i].y - down), kTextHeight);
            if (i == kDateText) fonts.SetFont(font, 5, 1);  // italic
        }
    }
    position_.Set(110.0f, -50.0f, 0.0f);
    frame_ = 0;
    // Init sets the mode itself, so a SetLoadMode called before it would be lost.
    mode_ = kSave;

    const SaveData& saves = SaveData::Instance();
    // The thumbnails of all valid slots are loaded at once, so scrolling never has to load one;
    // they stay in memory until OnRemove.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (saves.GetRecord(slot).valid) LoadThumbnail(slot);

    ListCursor& cursor = Cursor();
    // Has to come before the cursor object is set up, which takes the visible row. With no valid
    // save WindowFor gets -1 and picks the first row, and as the row is then no longer -1, later
    // openings keep the player's position.
    if (cursor.visibleRow < 0) WindowFor(FindNewestSlot(), &cursor.top, &cursor.visibleRow);
    cursor_ = new CursorParts();
    if (cursor_) {
        cursor_->SetPositions(rowPoints_, cursor.visibleRow, kovolib::Vec2(-4.0f, -14.0f));
        cursor_->EnableScrollArrows();
        cursor_->SetScrollArrows(rowPoints_[0].x + 150.0f, rowPoints_[0].y + 40.0f, rowPoints_[kRows - 1].x + 150.0f,
                                 rowPoints_[kRows - 1].y - 60.0f, 1.2f);
    }
    // Fills the texts now, so that a Draw before the first Update does not show those of an
    // earlier opening.
    FillRows();
}

void SaveDataList::OnRemove() {
    for (int32_t slot = 0; slot < kSlots; ++slot) ReleaseThumbnail(slot);
    delete cursor_;
    cursor_ = nullptr;
}

// The order matters: the cursor moves first, so decide acts on the slot it has just reached, and
// the rows are refilled afterwards, so scrolling and a finished save show in the same frame.
void SaveDataList::Update() {
    ListCursor& cursor = Cursor();
    if (cursor_) cursor_->MoveVerticalPaged(kRows, kSlots, &cursor.visibleRow, &cursor.top);
    // The frame check keeps a press still reported when the list opens from writing or loading a
    // slot at once.
    if (frame_ != 0 && (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart))) {
        const int32_t slot = GetCursorSlot();
        if (mode_ == kSave)
            Save(slot);
        else
            Load(slot);
    }
    FillRows();
    // A successful Load above has already killed the list; the flag check then prevents a cancel
    // sound and a second Kill when both buttons are pressed in one frame.
    if (ButtonPressed(kButtonCancel) && (GetFlags() & kovolib::kFlagDead) == 0) {
        Hub().PlaySe(kSeCancel);
        Kill();
    }
    if (cursor_) cursor_->Update();
    ++frame_;
}

void SaveDataList::Save(int32_t slot) {
    Hub().PlaySe(kSeDecide);
    // Reported as saved only once the file is written; a failure (already reported by SaveData) keeps the old
    // file, row and thumbnail.
    if (!SaveData::Instance().WriteSlot(slot)) {
        Hub().PlaySe(kSeBuzzer);
        return;
    }
    // Without a notice object only the message is missing; the thumbnail below is still renewed.
    if (InstantMessage* notice = Hub().SetNotice(platform::Cp932("保存しました"))) {
        notice->SetDisplayFrames(kNoticeFrames);
        notice->SetPosition(kovolib::Vec3(70.0f, 0.0f, 0.0f));
        notice->SetTextPosition(kovolib::Vec2(-170.0f, -5.0f));
    }
    // Without a capture the old picture, which shows an earlier save, is gone and the row has none.
    SaveData::Instance().WriteThumbnail(slot);
    // Write, release and load have to stay in this order: the old texture is dropped only after
    // the new file is written, and the load then reads that file.
    ReleaseThumbnail(slot);
    LoadThumbnail(slot);
}

// Kill is reached only after a successful load; a refused slot leaves the list open for another
// choice.
void SaveDataList::Load(int32_t slot) {
    if (!SaveData::Instance().LoadSlot(slot)) {
        Hub().PlaySe(kSeBuzzer);
        return;
    }
    Hub().PlaySe(kSeLoaded);
    Kill();
}

// Runs every frame for all four rows, so no change has to be tracked. The slot stays within 98 as
// long as the top does not pass kLastTop.
void SaveDataList::FillRows() {
    const ListResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    const SaveData& saves = SaveData::Instance();
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t slot = Cursor().top + row;
        const SaveRowTexts t = FormatRow(slot, saves.GetRecord(slot));
        const std::string* texts[kTextsPerRow] = {&t.slot, &t.date,  &t.place,  &t.leader, &t.level,
                                                  &t.hp,   &t.money, &t.points, &t.time};
        // Each text is passed as an argument to "%s", so a percent sign in a name is printed and
        // not taken as a format.
        for (int32_t i = 0; i < kTextsPerRow; ++i)
            if (r.texts[row][i] != 0) fonts.Printf(r.texts[row][i], "%s", texts[i]->c_str());
    }
}

void SaveDataList::DrawUnder() { Resources().shade.Draw(0.5f); }

void SaveDataList::Draw() {
    const ListResources& r = Resources();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    SetPointSampling(true);
    DrawWidgetQuad(r.frame, r.frameQuad, position_);
    const SaveData& saves = SaveData::Instance();
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t slot = Cursor().top + row;
        // Drawn ahead of the validity check because an empty slot carries its "No Save Data" line
        // in the leader text.
        if (r.texts[row][kLeaderText] != 0) fonts.Draw(r.texts[row][kLeaderText]);
        if (!saves.GetRecord(slot).valid) continue;
        for (int32_t i = 0; i < kTextsPerRow; ++i)
            if (i != kLeaderText && r.texts[row][i] != 0) fonts.Draw(r.texts[row][i]);
        // A valid slot may have no picture, and then only its texts appear. The quad goes to x =
        // -200 + 380 = 180 and moves down with the row: y is 110 for row 0 and 30 for row 1.
        if (platform::Texture* picture = Thumbnail(slot).get()) {
            const kovolib::Vec2& leader = kTextPoints[kLeaderText];
            renderer.SetWorld2D(kovolib::MatrixTranslation(leader.x + kThumbnailRight,
                                                           leader.y - kRowStep * static_cast<float>(row), 0.0f));
            kovolib::TextureManager::Instance().SetTexture(picture);
            renderer.DrawModelById(r.thumbnailQuad);
        }
    }
    if (cursor_) cursor_->Draw();
    // Point sampling is switched off again so that it does not carry over to what is drawn next.
    SetPointSampling(false);
}

}  // namespace palvo::menu
