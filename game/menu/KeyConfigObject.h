#pragma once
// The key configuration, opened from the options screen: the player presses the pad buttons for the four
// character buttons (logical buttons 6..9), then for decide, cancel, action, menu, start and slow (10..15); a
// button already taken in the same group buzzes and is not taken. Then a three-way choice: save and return,
// return without saving (the table from before the screen opened), or the default table saved. Escape at any
// step discards. Presses in the screen's first frames are not taken. Drawn in the post pass.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class CursorParts;

class KeyConfigObject final : public kovolib::Object {
public:
    static constexpr int32_t kCharacterButtons = 4;
    static constexpr int32_t kActionButtons = 6;
    static constexpr int32_t kRows = 13;
    enum Choice : int32_t { kSave = 0, kDiscard = 1, kDefault = 2, kChoiceCount = 3 };

    KeyConfigObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // The background, 13 texts of height 42, the cursor's pictures.
    static void LoadResources();
    static void ReleaseResources();

    // Counters 0, nothing taken; the raw pad buttons bound and the key table backed up; post pass.
    void Init() override;
    // Deletes the cursor.
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    int32_t GetCharacterCount() const { return characters_; }
    int32_t GetActionCount() const { return actions_; }
    int32_t GetChoice() const { return choice_; }
    // The row the player is at: taken buttons plus the choice (0..12).
    int32_t GetProgress() const { return characters_ + actions_ + choice_; }
    bool IsChoosingExit() const { return phase_.Is(&KeyConfigObject::ChooseExit); }
    // The text a row shows now (cp932).
    std::string RowText(int32_t row) const;

private:
    void CaptureCharacterButtons();
    void CaptureActionButtons();
    void ChooseExit();
    // Escape: the table from before the screen opened, bound, and the screen closes. True when it did.
    bool EscapePressed();
    // The first pad button pressed this frame, once the first frames have passed, checked against the codes
    // already taken in the group: -1 when none was pressed or it was taken (buzzed).
    int32_t TakeButton(const int32_t* taken, int32_t count);

    int32_t frame_ = 0;
    int32_t characters_ = 0;
    int32_t actions_ = 0;
    int32_t third_ = 0;  // never counts; kept as the screen always had it
    int32_t choice_ = kSave;
    CursorParts* cursor_ = nullptr;  // owned
    int32_t characterCodes_[kCharacterButtons] = {};
    int32_t actionCodes_[kActionButtons] = {};
    kovolib::StateFunction<KeyConfigObject> phase_;
};

}  // namespace palvo
