#pragma once
// The animated pointer of menus and choice boxes, with the index logic for moving it through a list: with or
// without wrap-around, and with a scrolling window and its blinking scroll arrows. Not a scene object: a widget
// creates it with new, calls Update and Draw from its own slots and deletes it in its OnRemove.
//
// The moving operations take the caller's index (and, for the paged ones, the caller's first visible item) by
// pointer, write the new values back, keep the new index as the one pointed at, and return true when a button
// was handled. In the paged ones the index is the row within the visible window. A list without items (a
// count, total or window of 0 or less) is never moved.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/render/RenderManager.h"

namespace palvo {

class CursorParts : public kovolib::ObjectHeapAllocated {
public:
    static constexpr int32_t kFrames = 4;
    static constexpr int32_t kArrowPulse = 5;  // an arrow that moved starts this large and shrinks to 1

    CursorParts() = default;
    virtual ~CursorParts() = default;
    CursorParts(const CursorParts&) = delete;
    CursorParts& operator=(const CursorParts&) = delete;

    // The pointer frames, the arrow sheet and the three quads, loaded once until ReleaseResources clears the
    // loaded mark. Every class that draws a cursor calls both from its own pool hooks.
    static void LoadResources();
    static void ReleaseResources();

    // positions: the owner's array of item positions (not owned; it must outlive the cursor).
    void SetPositions(const kovolib::Vec2* positions, int32_t index, kovolib::Vec2 offset);
    // Drawn still and grey until the next Update.
    void SetInactive() { active_ = 0; }
    void EnableScrollArrows() { arrowsEnabled_ = 1; }
    void SetScrollArrows(float upX, float upY, float downX, float downY, float baseScale);

    // One frame of animation: frames 0 to 3 shown for 12, 9, 12 and 9 updates; pulsing arrows shrink back.
    void Update();
    void Draw();

    // Right/left, pressed only; wraps; sound 0 on every move.
    bool MoveHorizontal(int32_t n, int32_t* index);
    // Down/up, pressed or repeating; wraps; sound 0 on every move.
    bool MoveVertical(int32_t n, int32_t* index);
    // Right/left, pressed only; stays at the ends; sound 0 only when the index changed.
    bool MoveHorizontalClamped(int32_t n, int32_t* index);
    // Down/up, pressed only; stays at the ends; sound 0 only when the index changed.
    bool MoveVerticalClamped(int32_t n, int32_t* index);
    // Down/up, pressed or repeating; wraps through the whole list; sound 0 on every press; drives the arrows.
    bool MoveVerticalPaged(int32_t visible, int32_t total, int32_t* index, int32_t* top);
    // Right/left, pressed or repeating; stays at the ends; sound 0 moving right only when the window scrolls,
    // moving left whenever the index or the window moved.
    bool MoveHorizontalPaged(int32_t visible, int32_t total, int32_t* index, int32_t* top);
    // Down/up as MoveHorizontalPaged's right/left, and drives the arrows.
    bool MoveVerticalPagedClamped(int32_t visible, int32_t total, int32_t* index, int32_t* top);

    int32_t GetIndex() const { return index_; }
    int32_t GetAnimationFrame() const { return frame_; }
    bool IsActive() const { return active_ != 0; }
    int32_t GetUpArrow() const { return upArrow_; }
    int32_t GetDownArrow() const { return downArrow_; }
    const kovolib::Vec2& GetOffset() const { return offset_; }
    // Where the pointer is drawn: the item position moved 16 to the left, plus the offset. (0, 0) without items.
    kovolib::Vec2 GetPointerPosition() const;

private:
    enum class Step { None, Forward, Backward };
    // A paged move by one row; writes the row and top back. scrolled: the window moved; wrapped: the move went
    // round the list's end (wrapping forms) or was held at it (clamped forms, stopped).
    struct PagedMove {
        bool scrolled = false;
        bool wrapped = false;
        bool moved = false;  // the row or the window changed
    };
    static PagedMove MovePaged(Step step, bool wrap, int32_t visible, int32_t total, int32_t* row, int32_t* top);
    // Forward, backward or none, from two buttons pressed or repeating.
    static Step ReadStep(int32_t forward, int32_t backward);
    // MoveVerticalPaged (wrap) and MoveVerticalPagedClamped.
    bool MoveVerticalWindow(bool wrap, int32_t visible, int32_t total, int32_t* index, int32_t* top);
    // The arrows when no button was handled.
    void RefreshArrows(int32_t visible, int32_t total, int32_t top);
    void DrawArrow(kovolib::MDL_ID quad, const kovolib::Vec2& position, int32_t counter);

    const kovolib::Vec2* positions_ = nullptr;
    kovolib::Vec2 offset_;
    int32_t index_ = 0;
    int32_t tick_ = 0;
    int32_t ticksPerFrame_ = 0;
    int32_t frame_ = 0;
    uint8_t active_ = 0;
    uint8_t arrowsEnabled_ = 0;
    int32_t upArrow_ = 0;
    int32_t downArrow_ = 0;
    float arrowBaseScale_ = 1.0f;
    kovolib::Vec2 upArrowPosition_;
    kovolib::Vec2 downArrowPosition_;
};

}  // namespace palvo
