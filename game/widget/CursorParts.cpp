/*
 * Draws an animated pointer beside a list item and moves the index it points at. Unpaged moves
 * share MoveByOne; paged ones let MovePaged work out the new row and window, then add sound and,
 * for the vertical forms, scroll arrows. Each move writes the caller's index and the cursor's
 * index_, from which GetPointerPosition finds the place for Draw. Animation and position belong to
 * each cursor, while the pictures sit in one static set behind a loaded mark. Nothing is drawn
 * until LoadResources has run, and Update advances the animation once per call.
 */
#include "game/widget/CursorParts.h"

#include <cstdio>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/Buttons.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo {
namespace {

struct CursorResources {
    bool loaded = false;
    kovolib::TEX_ID frames[CursorParts::kFrames] = {};
    kovolib::TEX_ID arrows = kovolib::kFailedTexture;
    kovolib::MDL_ID pointer = kovolib::kNoModel;
    kovolib::MDL_ID upArrow = kovolib::kNoModel;
    kovolib::MDL_ID downArrow = kovolib::kNoModel;
};

CursorResources& Resources() {
    static CursorResources resources;
    return resources;
}

void PlayCursorSound() { SystemHub::Instance().PlaySe(kSeCursor); }

}  // namespace

void CursorParts::LoadResources() {
    CursorResources& r = Resources();
    // Several classes call this from their own hooks, so after the first call the mark turns the
    // rest into no-ops.
    if (r.loaded) return;
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t i = 0; i < kFrames; ++i) {
        char name[64];
        // Gives the numbers 000 to 003; the path takes 37 characters and its terminator, which
        // fits the 64 bytes.
        std::snprintf(name, sizeof(name), "data/game/interface/cursor_02_%03d.bmp", static_cast<int>(i));
        r.frames[i] = textures.Load(name);
    }
    r.arrows = textures.Load("data/game/interface/scroll_arrow.bmp");
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.pointer = renderer.CreateModel2D(32.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // The arrows are cut from the left half of the sheet: up from its upper half, down from its
    // lower half.
    r.upArrow = renderer.CreateModel2D(32.0f, 16.0f, 0.0f, 0.5f, 0.0f, 0.5f);
    r.downArrow = renderer.CreateModel2D(32.0f, 16.0f, 0.5f, 1.0f, 0.0f, 0.5f);
    r.loaded = true;
}

// The pictures and quads go with the scene's textures and models; only the mark is cleared, so the next scene
// loads them again.
void CursorParts::ReleaseResources() { Resources().loaded = false; }

// The array is kept by pointer but the index is copied, so an owner that changes its index by
// itself must call this again to move the pointer.
void CursorParts::SetPositions(const kovolib::Vec2* positions, int32_t index, kovolib::Vec2 offset) {
    positions_ = positions;
    index_ = index;
    offset_ = offset;
}

void CursorParts::SetScrollArrows(float upX, float upY, float downX, float downY, float baseScale) {
    upArrowPosition_.Set(upX, upY);
    downArrowPosition_.Set(downX, downY);
    arrowBaseScale_ = baseScale;
}

void CursorParts::Update() {
    // The length changes only with the frame, and the frame changes only when the tick is back at
    // 0, so each frame starts a fresh count. A full cycle takes 12 + 9 + 12 + 9 = 42 updates.
    ticksPerFrame_ = (frame_ % 2 == 0) ? 12 : 9;
    tick_ = (tick_ + 1) % ticksPerFrame_;
    if (tick_ == 0) frame_ = (frame_ + 1) % kFrames;
    // Stops at 1, the resting size, and leaves 0, a hidden arrow, alone. A pulse of 5 is back at 1
    // after four updates.
    if (upArrow_ > 1) --upArrow_;
    if (downArrow_ > 1) --downArrow_;
    // Every update makes the cursor active again, so an owner that wants it grey calls SetInactive
    // after Update, or stops updating it.
    active_ = 1;
}

kovolib::Vec2 CursorParts::GetPointerPosition() const {
    if (!positions_ || index_ < 0) return kovolib::Vec2();
    const kovolib::Vec2& item = positions_[index_];
    // For the title's first entry at (64, -50) with offset (-110, 12.5) this gives (-62, -37.5).
    // The array's length is unknown here, so the owner must keep the index within it.
    return kovolib::Vec2(item.x - 16.0f + offset_.x, item.y + offset_.y);
}

void CursorParts::Draw() {
    const CursorResources& r = Resources();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Owners point the cursor at one of their own positions; without them there is nothing to point at.
    if (r.loaded && positions_ && index_ >= 0) {
        const kovolib::Vec2 at = GetPointerPosition();
        renderer.SetWorld2D(kovolib::MatrixTranslation(at.x, at.y, 0.0f));
        if (active_) {
            SetWidgetTexture(r.frames[frame_]);
            renderer.DrawModelById(r.pointer);
        } else if (platform::RenderDevice* device = renderer.GetDevice()) {
            SetWidgetTexture(r.frames[0]);
            // Modulate multiplies the picture by the grey 0x80, about half brightness. The
            // operation is set back after the draw, or later quads would be multiplied too.
            device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::Modulate);
            renderer.DrawModelColor(r.pointer, 0xFF808080u);
            device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
        }
    }
    // The arrows do not depend on the item positions; they need EnableScrollArrows and a counter
    // other than 0.
    if (r.loaded && arrowsEnabled_) {
        if (upArrow_ != 0) DrawArrow(r.upArrow, upArrowPosition_, upArrow_);
        if (downArrow_ != 0) DrawArrow(r.downArrow, downArrowPosition_, downArrow_);
    }
}

void CursorParts::DrawArrow(kovolib::MDL_ID quad, const kovolib::Vec2& position, int32_t counter) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // With a base scale of 1, a counter of 5 draws at 1.4 and the resting counter of 1 at 1.0.
    // Scaling is applied before the translation, so the arrow grows in place and its position is
    // not scaled.
    const float scale = arrowBaseScale_ + static_cast<float>(counter - 1) * 0.1f;
    renderer.SetWorld2D(kovolib::MatrixMultiply(kovolib::MatrixScaling(scale, scale, arrowBaseScale_),
                                                kovolib::MatrixTranslation(position.x, position.y, 0.0f)));
    SetWidgetTexture(Resources().arrows);
    renderer.DrawModelById(quad);
}

// ---- moving ----

namespace {

// One step through n items, forward or backward: round the ends with wrap (sound 0 on every move), held at
// them without (sound 0 only when the index changed). The new index goes to *index and *kept.
bool MoveByOne(int32_t n, int32_t* index, bool forward, bool backward, bool wrap, int32_t* kept) {
    if (n <= 0) return false;
    int32_t i = *index;
    if (forward) {
        // With four items, forward from 3 gives 0 when wrapping and stays at 3 when clamped.
        // Forward wins if both buttons are down.
        i = i + 1 < n ? i + 1 : wrap ? 0 : i;
    } else if (backward) {
        i = i > 0 ? i - 1 : wrap ? n - 1 : i;
    } else {
        return false;
    }
    if (wrap || i != *index) PlayCursorSound();
    *index = *kept = i;
    // A press at a clamped end also returns true: the button was handled although the index
    // stayed.
    return true;
}

}  // namespace

bool CursorParts::MoveHorizontal(int32_t n, int32_t* index) {
    return MoveByOne(n, index, ButtonPressed(kButtonRight), ButtonPressed(kButtonLeft), true, &index_);
}

bool CursorParts::MoveVertical(int32_t n, int32_t* index) {
    return MoveByOne(n, index, ButtonPressedOrRepeating(kButtonDown), ButtonPressedOrRepeating(kButtonUp), true, &index_);
}

bool CursorParts::MoveHorizontalClamped(int32_t n, int32_t* index) {
    return MoveByOne(n, index, ButtonPressed(kButtonRight), ButtonPressed(kButtonLeft), false, &index_);
}

bool CursorParts::MoveVerticalClamped(int32_t n, int32_t* index) {
    return MoveByOne(n, index, ButtonPressed(kButtonDown), ButtonPressed(kButtonUp), false, &index_);
}

// The item pointed at is top + row. Callers must pass a step other than None, which would count as
// backward here, and a window no larger than the list, or total - visible would be negative.
CursorParts::PagedMove CursorParts::MovePaged(Step step, bool wrap, int32_t visible, int32_t total, int32_t* row,
                                              int32_t* top) {
    PagedMove move;
    const int32_t oldRow = *row, oldTop = *top;
    int32_t r = *row, t = *top;
    if (step == Step::Forward) {
        ++r;
        // With 3 of 5 items visible, forward from row 2, top 1 runs past the window, so the row
        // stays 2 and the top becomes 2.
        if (r >= visible) {
            r = visible - 1;
            ++t;
            move.scrolled = true;
        }
        // One more step gives top 3 + row 2 = 5, past the last item. Wrapping goes to row 0, top
        // 0; clamped goes back to row 2, top 2, and scrolled turns false because the top is the
        // old one again.
        if (t + r >= total) {
            move.wrapped = true;
            if (wrap) {
                r = 0;
                t = 0;
            } else {
                r = visible - 1;
                t = total - visible;
                move.scrolled = t != oldTop;
            }
        }
    } else {
        --r;
        // While items remain above, the window moves and the row returns to 0, which keeps the end
        // test below from firing. From row 0, top 0 that test does fire: wrapping gives row 2, top
        // 2 in the same list, clamped stays at 0, 0.
        if (r < 0 && t > 0) {
            r = 0;
            --t;
            move.scrolled = true;
        }
        if (r < 0) {
            move.wrapped = true;
            if (wrap) {
                r = visible - 1;
                t = total - visible;
            } else {
                r = 0;
                t = 0;
            }
        }
    }
    move.moved = r != oldRow || t != oldTop;
    *row = r;
    *top = t;
    return move;
}

// Shows an arrow where items lie beyond the window and hides it otherwise. A shown arrow is raised
// from 0 to 1 only, so a pulse still running is not cut short.
void CursorParts::RefreshArrows(int32_t visible, int32_t total, int32_t top) {
    if (top == 0) {
        upArrow_ = 0;
    } else if (upArrow_ == 0) {
        upArrow_ = 1;
    }
    if (top + visible >= total) {
        downArrow_ = 0;
    } else if (downArrow_ == 0) {
        downArrow_ = 1;
    }
}

CursorParts::Step CursorParts::ReadStep(int32_t forward, int32_t backward) {
    return ButtonPressedOrRepeating(forward) ? Step::Forward : ButtonPressedOrRepeating(backward) ? Step::Backward
                                                                                                   : Step::None;
}

bool CursorParts::MoveVerticalPaged(int32_t visible, int32_t total, int32_t* index, int32_t* top) {
    return MoveVerticalWindow(true, visible, total, index, top);
}

bool CursorParts::MoveVerticalPagedClamped(int32_t visible, int32_t total, int32_t* index, int32_t* top) {
    return MoveVerticalWindow(false, visible, total, index, top);
}

bool CursorParts::MoveVerticalWindow(bool wrap, int32_t visible, int32_t total, int32_t* index, int32_t* top) {
    if (total <= 0 || visible <= 0) return false;
    bool handled;
    // A list shorter than its window never scrolls, so the row is the list index itself and top is
    // left as it is. The clamped form then reacts to presses without repeating.
    if (visible > total) {
        handled = wrap ? MoveVertical(total, index) : MoveVerticalClamped(total, index);
    } else {
        const Step step = ReadStep(kButtonDown, kButtonUp);
        handled = step != Step::None;
        if (handled) {
            const PagedMove move = MovePaged(step, wrap, visible, total, index, top);
            // A backward step sets the up arrow alone; the down arrow is brought up to date by
            // RefreshArrows on the next call without a press.
            if (step == Step::Backward) {
                if (move.scrolled) {
                    upArrow_ = (*top == 0) ? 0 : kArrowPulse;
                } else if (wrap && move.wrapped && *top != 0) {
                    upArrow_ = kArrowPulse;
                }
            } else if (wrap) {
                // Wrapping from the last item to the first, with 3 of 5 visible, leaves top 0;
                // since 0 + 3 < 5, the down arrow pulses.
                if (move.scrolled || move.wrapped) downArrow_ = (*top + visible < total) ? kArrowPulse : 0;
            } else {
                if (move.wrapped) {
                    downArrow_ = 0;
                } else if (move.scrolled) {
                    downArrow_ = kArrowPulse;
                }
                upArrow_ = (*top != 0) ? kArrowPulse : 0;
            }
            // The wrapping form is heard on every press; the clamped one going down only when the window
            // scrolls, going up whenever anything moved.
            if (wrap || (step == Step::Forward ? move.scrolled : move.moved)) PlayCursorSound();
            // This is the row within the window, so the position array needs one entry per visible
            // row, not one per list item.
            index_ = *index;
        }
    }
    if (!handled) RefreshArrows(visible, total, *top);
    return handled;
}

// Uses the clamped form of MovePaged and leaves the arrow counters alone, unlike the vertical
// paged moves.
bool CursorParts::MoveHorizontalPaged(int32_t visible, int32_t total, int32_t* index, int32_t* top) {
    if (total <= 0 || visible <= 0) return false;
    if (visible > total) return MoveHorizontalClamped(total, index);
    const Step step = ReadStep(kButtonRight, kButtonLeft);
    if (step == Step::None) return false;
    const PagedMove move = MovePaged(step, false, visible, total, index, top);
    // Moving forward inside the window is silent; moving back is heard whenever anything moved.
    if (step == Step::Forward ? move.scrolled : move.moved) PlayCursorSound();
    index_ = *index;
    return true;
}

}  // namespace palvo
