#pragma once
// The two-way choice box of events: it dims the screen by half, shows a panel with two option texts and a
// cursor beside the highlighted one, takes no input for its first nine updates (so the press that opened it
// cannot decide it), and reports the option once the player has decided. The event interpreter polls
// GetResult until it is not -1.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class CursorParts;

class SelectMessage : public kovolib::Object {
public:
    static constexpr int32_t kInputDelay = 10;  // the first update that takes input

    SelectMessage() : Object(palvo::kKindWidget, palvo::kUpdateKeyMessage, palvo::kDrawKeyWidget) {}

    // The panel, the dimming sheet, their quads, the two option texts and the cursor's resources.
    static void LoadResources();
    static void ReleaseResources();

    // Option 0 highlighted, undecided, a new cursor.
    void Init() override;
    // Deletes the cursor.
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    void SetChoices(const char* first, const char* second);
    // The decided option (0 or 1), or -1 while undecided.
    int32_t GetResult() const { return decided_ ? choice_ : -1; }

    int32_t GetChoice() const { return choice_; }
    const CursorParts* GetCursor() const { return cursor_; }

private:
    int32_t frame_ = 0;
    int32_t choice_ = 0;
    CursorParts* cursor_ = nullptr;
    uint8_t decided_ = 0;
};

}  // namespace palvo
