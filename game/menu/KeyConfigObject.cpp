/*
 * Walks the player through assigning pad buttons to logical buttons, then offers three ways to
 * leave. The current step is a member function held in phase_: character buttons, action buttons,
 * then the exit choice, with Update invoking one step per frame. The counts of taken buttons plus
 * the choice form one row index that drives both the cursor and the highlighting, so the order of
 * the rows must match the order of capture. Init calls BeginKeyConfig before any code is set, and
 * RestoreKeys undoes the changes on escape or discard.
 */
#include "game/menu/KeyConfigObject.h"

#include <cstdio>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/text/FontManager.h"
#include "game/Buttons.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "game/widget/CursorParts.h"
#include "game/widget/MenuOverlay.h"
#include "game/widget/WidgetDraw.h"
#include "platform/Cp932.h"

namespace palvo {
namespace {

// Rows 0 to 3 are the character buttons, 4 to 9 the actions and 10 to 12 the exit choices; RowText
// and Draw split the row number the same way.
const kovolib::Vec2 kRowPoints[KeyConfigObject::kRows] = {
    {-170.0f, 130.0f}, {-70.0f, 170.0f},  {-70.0f, 90.0f},   {30.0f, 130.0f},   {-300.0f, -40.0f},
    {-300.0f, -75.0f}, {-300.0f, -110.0f}, {-20.0f, -40.0f},  {-20.0f, -75.0f},  {-20.0f, -110.0f},
    {100.0f, -145.0f}, {100.0f, -175.0f},  {100.0f, -205.0f}};
// The action rows before and after their button is taken.
constexpr const char* kActionLabels[KeyConfigObject::kActionButtons] = {
    "決定／攻撃", "取消／ジャンプ", "アクション", "メニュー", "スタート", "低速"};
// Used as printf formats with a single int argument, so each entry needs exactly one integer
// conversion. The order must match kActionLabels.
constexpr const char* kActionTaken[KeyConfigObject::kActionButtons] = {
    "決定／攻撃　　　%02d", "取消／ジャンプ　%02d", "アクション　　　%02d",
    "メニュー　　　　%02d", "スタート　　　　%02d", "低速　　　　　　%02d"};
constexpr const char* kChoiceTexts[KeyConfigObject::kChoiceCount] = {
    "設定を保存して戻る", "設定を保存せずに戻る", "デフォルト設定にして戻る"};
constexpr int32_t kTextHeight = 42;
constexpr int32_t kFirstCaptureFrame = 3;  // presses before this frame are not taken
constexpr int32_t kPadCodeBase = 3;        // code 4 is shown as pad button 01
// Logical button of the first row in each group; the count of buttons taken so far is added to it.
constexpr int32_t kFirstCharacterId = 6;
constexpr int32_t kFirstActionId = 10;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct KeyConfigResources {
    kovolib::TEX_ID background = kovolib::kFailedTexture;
    kovolib::MDL_ID backgroundQuad = kovolib::kNoModel;
    kovolib::FONT_ID texts[KeyConfigObject::kRows] = {};
};

KeyConfigResources& Resources() {
    static KeyConfigResources resources;
    return resources;
}

SystemHub& Hub() { return SystemHub::Instance(); }

}  // namespace

void KeyConfigObject::LoadResources() {
    KeyConfigResources& r = Resources();
    r.background = kovolib::TextureManager::Instance().Load("data/game/interface/keyconfig.bmp");
    r.backgroundQuad = kovolib::RenderManager::Instance().CreateModel2D(512.0f, 256.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    for (kovolib::FONT_ID& font : r.texts) font = kovolib::FontManager::Instance().Create();
    CursorParts::LoadResources();
}

void KeyConfigObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void KeyConfigObject::Init() {
    frame_ = 0;
    characters_ = 0;
    actions_ = 0;
    third_ = 0;
    choice_ = kSave;
    for (int32_t& code : characterCodes_) code = -1;
    for (int32_t& code : actionCodes_) code = -1;
    cursor_ = new CursorParts();
    if (cursor_) cursor_->SetPositions(kRowPoints, 0, kovolib::Vec2(0.0f, 8.0f));
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t row = 0; row < kRows; ++row) {
        const kovolib::FONT_ID font = Resources().texts[row];
        // Id 0 means the row has no text object, so it is skipped here and in Draw.
        if (font == 0) continue;
        StylePanelText(font, kRowPoints[row], kTextHeight);
        fonts.Printf(font, "%s", RowText(row).c_str());
    }
    AddFlags(kovolib::kFlagPostPass);
    // The phase has to be set before the first Update, which invokes it without a test.
    phase_.Set(&KeyConfigObject::CaptureCharacterButtons);
    SystemConfig::Instance().BeginKeyConfig();
}

void KeyConfigObject::OnRemove() {
    delete cursor_;
    cursor_ = nullptr;
}

std::string KeyConfigObject::RowText(int32_t row) const {
    char text[128];
    if (row >= 0 && row < kCharacterButtons) {
        if (row < characters_)
            std::snprintf(text, sizeof(text), platform::Cp932("キャラ%d…%02d").c_str(), static_cast<int>(row + 1),
                          static_cast<int>(characterCodes_[row] - kPadCodeBase));
        else
            std::snprintf(text, sizeof(text), platform::Cp932("キャラ%d").c_str(), static_cast<int>(row + 1));
        return text;
    }
    // Turns the row into an index within its group: row 5 is action 1, and row 11 is action 7,
    // which becomes choice 7 - 6 = 1 below. A row outside all groups gives an empty string.
    const int32_t action = row - kCharacterButtons;
    if (action >= 0 && action < kActionButtons) {
        if (action < actions_) {
            std::snprintf(text, sizeof(text), platform::Cp932(kActionTaken[action]).c_str(),
                          static_cast<int>(actionCodes_[action] - kPadCodeBase));
            return text;
        }
        return platform::Cp932(kActionLabels[action]);
    }
    const int32_t choice = action - kActionButtons;
    if (choice >= 0 && choice < kChoiceCount) return platform::Cp932(kChoiceTexts[choice]);
    return "";
}

void KeyConfigObject::Update() {
    // Counted before the phase runs, so the first update sees frame 1; presses in frames 1 and 2
    // are ignored and frame 3 is the first that can take one.
    ++frame_;
    phase_.Invoke(this);
    if (cursor_) cursor_->Update();
}

// Each phase calls this first and returns when it is true, so no button is taken or choice applied
// after the table was restored and the object killed.
bool KeyConfigObject::EscapePressed() {
    if (!ButtonPressed(kButtonEscape)) return false;
    Hub().PlaySe(kSeCancel);
    SystemConfig::Instance().RestoreKeys();
    Kill();
    return true;
}

int32_t KeyConfigObject::TakeButton(const int32_t* taken, int32_t count) {
    if (frame_ < kFirstCaptureFrame) return -1;
    const int32_t code = SystemConfig::Instance().FindPressedPadButton();
    // No press is no code: an untaken slot also holds -1, so only a real press is compared, and only with the
    // codes taken so far.
    if (code < 0) return -1;
    // Compares only the group passed in, so the same pad button may serve one character button and
    // one action.
    for (int32_t i = 0; i < count; ++i)
        if (taken[i] == code) {
            Hub().PlaySe(kSeBuzzer);
            return -1;
        }
    Hub().PlaySe(kSeDecide);
    return code;
}

void KeyConfigObject::CaptureCharacterButtons() {
    if (EscapePressed()) return;
    const int32_t code = TakeButton(characterCodes_, characters_);
    if (code < 0) return;
    // The count is used before it is raised: with two taken, the code goes to logical button 6 + 2
    // = 8 and into characterCodes_[2], and the count becomes 3.
    SystemConfig::Instance().SetKeyCode(kFirstCharacterId + characters_, code);
    characterCodes_[characters_++] = code;
    // The new phase first runs in the next update, so one press cannot fill a row in both groups.
    // It also keeps the index inside characterCodes_.
    if (characters_ == kCharacterButtons) phase_.Set(&KeyConfigObject::CaptureActionButtons);
}

void KeyConfigObject::CaptureActionButtons() {
    if (EscapePressed()) return;
    const int32_t code = TakeButton(actionCodes_, actions_);
    if (code < 0) return;
    SystemConfig::Instance().SetKeyCode(kFirstActionId + actions_, code);
    actionCodes_[actions_++] = code;
    // The sixth code went to logical button 10 + 5 = 15, and leaving this phase stops a seventh
    // from being written past the array.
    if (actions_ == kActionButtons) phase_.Set(&KeyConfigObject::ChooseExit);
}

void KeyConfigObject::ChooseExit() {
    if (EscapePressed()) return;
    // Writes the new choice straight into choice_, which GetProgress adds, so the cursor and the
    // lit row follow in the next Draw.
    if (cursor_) cursor_->MoveVertical(kChoiceCount, &choice_);
    // Cancel confirms the highlighted choice here just as decide and start do; it does not discard
    // by itself.
    if (!ButtonPressed(kButtonDecide) && !ButtonPressed(kButtonStart) && !ButtonPressed(kButtonCancel)) return;
    Hub().PlaySe(kSeDecide);
    SystemConfig& config = SystemConfig::Instance();
    switch (choice_) {
        case kSave:
            config.ApplyKeys();
            config.SaveKeys();
            break;
        case kDiscard:
            // The same restore that escape performs, so nothing is saved on this path.
            config.RestoreKeys();
            break;
        case kDefault:
            config.DefaultKeys();
            config.SaveKeys();
            break;
        default:
            break;
    }
    Kill();
}

void KeyConfigObject::Draw() {
    const KeyConfigResources& r = Resources();
    SetPointSampling(true);
    DrawWidgetQuad(r.background, r.backgroundQuad, kovolib::Vec3(110.0f, 0.0f, 0.0f));
    // choice_ is still 0 during capture, so the sum is the next row to fill: 4 characters and 2
    // actions give row 6. In the last phase 4 + 6 + 1 gives row 11.
    const int32_t progress = GetProgress();
    if (cursor_) {
        cursor_->SetPositions(kRowPoints, progress, kovolib::Vec2(0.0f, 8.0f));
        cursor_->Draw();
    }
    // Only the background and the cursor are drawn with point sampling; it is switched off before
    // the texts.
    SetPointSampling(false);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (int32_t row = 0; row < kRows; ++row) {
        const kovolib::FONT_ID font = r.texts[row];
        if (font == 0) continue;
        // The exit rows never count as taken, so only the one at the cursor is lit.
        const bool taken = row < kCharacterButtons                   ? row < characters_
                           : row < kCharacterButtons + kActionButtons ? row - kCharacterButtons < actions_
                                                                      : false;
        const bool lit = taken || row == progress;
        fonts.SetColor(font, lit ? kWhite : kBlack, lit);
        // Capture rows are printed again each frame because their text changes once a button is
        // taken. The exit rows keep the text printed in Init.
        if (row < kCharacterButtons + kActionButtons) fonts.Printf(font, "%s", RowText(row).c_str());
        fonts.Draw(font);
    }
}

}  // namespace palvo
