/*
 * Steps a unit through the frames of its motion, places its picture, tests its hit rectangles and
 * keeps its auras in place. SetMotionTable supplies the data, SetMotion picks a motion, and
 * StepMotion or StepMotionSimple moves frame_ and frameTimer_ on; placement and hit tests then
 * read the frame that is showing. A motion or frame out of range resolves to an empty record, so
 * those readers need no null checks. Tests that use PlaceFromBox compare the whole boxes round
 * hitCentre_ first, then the single rectangles.
 */
#include "game/object/Unit.h"

#include "effects/EffectPlayer.h"
#include "game/object/EffectLauncher.h"

namespace palvo {
namespace {

const MotionRecord kNoMotion{};
const MotionFrame kNoFrame{};

// The band a frame's kind falls in, as StepMotion reports it while the frame shows.
int32_t BandOf(int32_t kind) {
    if (kind >= 0 && kind <= 2) return kStepBandLow;
    if (kind >= 6 && kind <= 8) return kStepBandHigh;
    // Kinds 3 to 5, and also any value below 0 or above 8.
    return kStepBandMiddle;
}

}  // namespace

Unit::Unit(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : Object(kind, updateKey, drawKey) {}

void Unit::Kill() {
    // The auras are effects of their own, so they are destroyed before the object itself goes.
    StopAura(badAura_);
    StopAura(goodAura_);
    Object::Kill();
}

// ---- motions ----

void Unit::SetMotionTable(const MotionRecord* motions, int32_t count, const MotionFrame* frames) {
    // The tables are not copied and must outlive their use here. motion_ keeps its number, which
    // from now on picks a record in the new table.
    motions_ = motions;
    motionCount_ = motions ? count : 0;
    frames_ = frames;
    frame_ = 0;
    frameTimer_ = 0;
}

void Unit::SetMotion(int32_t motion) {
    // Asking for the running motion again does not restart it, so a caller may repeat the request
    // at every update.
    if (motion == motion_) return;
    motion_ = motion;
    frame_ = 0;
    frameTimer_ = 0;
}

const MotionRecord& Unit::GetMotionRecord() const {
    return motion_ >= 0 && motion_ < motionCount_ ? motions_[motion_] : kNoMotion;
}

bool Unit::MotionHasFrames() const { return frames_ && GetMotionRecord().frameCount > 0; }

const MotionFrame& Unit::GetMotionFrame(int32_t i) const {
    const MotionRecord& m = GetMotionRecord();
    if (!frames_ || i < 0 || i >= m.frameCount) return kNoFrame;
    // The motions share one frame array: with firstFrame 12, frame 3 of the motion is frames_[15].
    return frames_[m.firstFrame + i];
}

const MotionFrame& Unit::GetCurrentFrame() const { return GetMotionFrame(frame_); }

int32_t Unit::StepMotion(bool loop) {
    // Without frames there is nothing to show: the motion is over at once, so callers waiting for its end go on.
    if (!MotionHasFrames()) return kStepMotionEnd;
    const int32_t count = GetMotionRecord().frameCount;
    ++frameTimer_;
    const MotionFrame& showing = GetCurrentFrame();
    // The timer is raised first, so a duration of 3 lasts three steps, and 0 and 1 both last one.
    // As unsigned, a negative duration becomes huge and holds the frame. While the frame shows,
    // its band is returned; the step that leaves it returns the raw kind instead.
    if (static_cast<uint32_t>(frameTimer_) < static_cast<uint32_t>(showing.duration)) return BandOf(showing.kind);
    frameTimer_ = 0;
    const int32_t left = showing.kind;
    // With kinds 0, 1, 3, 4, 5, 6 a looping motion goes from index 4 back to index 2, so stepping
    // does not reach the 6 until loop is false.
    if (left == 5 && loop) {
        // Back to the first kind-3 frame before it, or the first kind-5 frame (itself when it stands alone).
        for (int32_t i = 0; i < count; ++i) {
            const int32_t kind = GetMotionFrame(i).kind;
            if (kind == 3 || kind == 5) {
                frame_ = i;
                break;
            }
        }
        return left;
    }
    if (++frame_ >= count) {
        // Without loop the last frame stays and its timer starts over, so the end is reported
        // again each time its duration runs out.
        frame_ = loop ? 0 : count - 1;
        return kStepMotionEnd;
    }
    return left;
}

bool Unit::StepMotionSimple() {
    if (!MotionHasFrames()) return true;
    ++frameTimer_;
    if (static_cast<uint32_t>(frameTimer_) < static_cast<uint32_t>(GetCurrentFrame().duration)) return false;
    frameTimer_ = 0;
    // Kinds play no part here: the motion runs straight through, and the step that wraps it to
    // frame 0 is the one that returns true.
    if (++frame_ < GetMotionRecord().frameCount) return false;
    frame_ = 0;
    return true;
}

void Unit::SkipToFrameKindAbove2() {
    // The timer restarts even when no frame qualifies and frame_ stays where it was.
    frameTimer_ = 0;
    for (int32_t i = 0; i < GetMotionRecord().frameCount && frames_; ++i) {
        if (GetMotionFrame(i).kind >= 3) {
            frame_ = i;
            return;
        }
    }
}

void Unit::SkipToActiveFrame() {
    frameTimer_ = 0;
    for (int32_t i = 0; i < GetMotionRecord().frameCount && frames_; ++i) {
        // Kind 6 is where the high band of BandOf begins, but kinds above 8 are accepted here as
        // well.
        if (GetMotionFrame(i).kind >= 6) {
            frame_ = i;
            return;
        }
    }
}

kovolib::Vec2 Unit::GetFrameOffset() const {
    const MotionFrame& f = GetCurrentFrame();
    return {f.centreX, f.centreY};
}

// ---- placement ----

void Unit::UpdateDrawPosition() {
    const MotionFrame& f = GetCurrentFrame();
    // The x offset is mirrored with the facing, while the y offset counts downward and is
    // subtracted either way.
    drawPosition_.x = IsFacingLeft() ? position_.x - f.offsetX : position_.x + f.offsetX;
    drawPosition_.y = position_.y - f.offsetY;
    drawPosition_.z = position_.z;
}

kovolib::Vec3& Unit::GetCenter(kovolib::Vec3& out) const {
    const MotionRecord& m = GetMotionRecord();
    const MotionFrame& f = GetCurrentFrame();
    // At x 100 with halfWidth 32, centreX 20 and no offset, the centre is 112 facing right and 88
    // facing left. The position is the sprite's bottom edge: at y 0 with halfHeight 32 and centreY
    // 40 the centre lies at 24.
    out.x = IsFacingLeft() ? position_.x - m.halfWidth + f.centreX - f.offsetX
                           : position_.x + m.halfWidth - f.centreX + f.offsetX;
    out.y = position_.y + 2.0f * m.halfHeight - f.centreY - f.offsetY;
    out.z = position_.z;
    return out;
}

// ---- hit tests ----

kovolib::Rect Unit::GetBox() const {
    const MotionRecord& m = GetMotionRecord();
    // In the order left, top, right, bottom, with y growing upward.
    return {hitCentre_.x - m.halfWidth, hitCentre_.y + m.halfHeight, hitCentre_.x + m.halfWidth,
            hitCentre_.y - m.halfHeight};
}

kovolib::Rect Unit::PlaceFromBox(const HitRect& r, const kovolib::Rect& box) const {
    // The rectangles are stored for a unit facing left and mirrored for the other side: in a box
    // from 0 to 64, x 10 to 20 stays there facing left and becomes 44 to 54 facing right. Here y
    // counts up from the box's bottom, so y2 is the upper edge.
    const float left = IsFacingLeft() ? box.left() + r.x1 : box.right() - r.x2;
    const float right = IsFacingLeft() ? box.left() + r.x2 : box.right() - r.x1;
    return {left, box.bottom() + r.y2, right, box.bottom() + r.y1};
}

bool Unit::AttackHitsRect(const kovolib::Rect& r) const {
    const MotionRecord& m = GetMotionRecord();
    // Placed from the sprite's top-left corner at the position, y measured downward from its top.
    const float spriteLeft = position_.x - m.halfWidth;
    const float spriteRight = position_.x + m.halfWidth;
    const float spriteTop = position_.y + 2.0f * m.halfHeight;
    for (const HitRect& a : GetCurrentFrame().attackRects) {
        const float left = IsFacingLeft() ? spriteLeft + a.x1 : spriteRight - a.x2;
        const float right = IsFacingLeft() ? spriteLeft + a.x2 : spriteRight - a.x1;
        // With the sprite's top at 64, y1 10 and y2 20 give a top of 54 and a bottom of 44.
        if (kovolib::RectOverlap({left, spriteTop - a.y1, right, spriteTop - a.y2}, r)) return true;
    }
    return false;
}

bool Unit::BodyHitsRect(const kovolib::Rect& r, kovolib::Vec2* push) const {
    const auto& bodies = GetCurrentFrame().bodyRects;
    if (bodies.empty()) return false;
    const kovolib::Rect box = GetBox();
    // push goes to this coarse test too, so it means something to the caller only when the result
    // is true.
    if (!kovolib::RectOverlap(box, r, push)) return false;
    for (const HitRect& b : bodies)
        if (kovolib::RectOverlap(PlaceFromBox(b, box), r, push)) return true;
    return false;
}

bool Unit::AttackHitsUnit(const Unit* other) const {
    if (!other) return false;
    const auto& attacks = GetCurrentFrame().attackRects;
    const auto& bodies = other->GetCurrentFrame().bodyRects;
    if (attacks.empty() || bodies.empty()) return false;
    const kovolib::Rect box = GetBox(), otherBox = other->GetBox();
    // This also limits reach: an attack rectangle sticking out of its box cannot hit a unit whose
    // box does not touch this one.
    if (!kovolib::RectOverlap(box, otherBox)) return false;
    for (const HitRect& a : attacks) {
        const kovolib::Rect mine = PlaceFromBox(a, box);
        for (const HitRect& b : bodies)
            if (kovolib::RectOverlap(mine, other->PlaceFromBox(b, otherBox))) return true;
    }
    return false;
}

bool Unit::BodyHitsUnit(const Unit* other, kovolib::Vec2* push) const {
    if (!other) return false;
    const auto& mine = GetCurrentFrame().bodyRects;
    const auto& theirs = other->GetCurrentFrame().bodyRects;
    if (mine.empty() || theirs.empty()) return false;
    const kovolib::Rect box = GetBox(), otherBox = other->GetBox();
    // A unit not drawn yet still has its hit centre at (1000, 1000): it collides with nothing from its side.
    if (box.top() >= 1000.0f || box.left() >= 1000.0f) return false;
    if (!kovolib::RectOverlap(box, otherBox, push)) return false;
    // The first overlapping pair in table order ends the search, so push comes from that pair and
    // not from the deepest overlap.
    for (const HitRect& a : mine) {
        const kovolib::Rect placed = PlaceFromBox(a, box);
        for (const HitRect& b : theirs)
            if (kovolib::RectOverlap(placed, other->PlaceFromBox(b, otherBox), push)) return true;
    }
    return false;
}

bool Unit::BoxHitsUnit(const Unit* other, kovolib::Vec2* push) const {
    if (!other) return false;
    // The body rectangles serve only as a switch here: a unit without one cannot be touched, but
    // the whole boxes decide the hit.
    if (GetCurrentFrame().bodyRects.empty() || other->GetCurrentFrame().bodyRects.empty()) return false;
    const kovolib::Rect box = GetBox();
    if (box.top() >= 1000.0f) return false;
    return kovolib::RectOverlap(box, other->GetBox(), push);
}

// ---- auras ----

void Unit::PlayAura(kovolib::BMEffectHandle& handle, EFFECT_ID id) {
    kovolib::Vec3 at = position_;
    if (id == kEffectGoodAura) {
        // Raised by the centre of the standing pose's first frame, whatever motion is showing.
        const MotionRecord* standing = motionCount_ > 0 ? &motions_[0] : nullptr;
        if (frames_ && standing && standing->frameCount > 0) at.y += frames_[standing->firstFrame].centreY;
    }
    // A handle whose effect is gone (removed with its group, or at a scene's end) starts a new one.
    if (!handle) {
        handle = EffectLauncher::Instance().PlayEffect(id, at);
        return;
    }
    // A running aura is moved along rather than started twice, so repeated calls make it follow
    // the unit.
    handle.Translate(at);
    handle.ApplyTransform();
}

void Unit::StopAura(kovolib::BMEffectHandle& handle) {
    kovolib::EffectPlayer::Instance().Destroy(handle);
    // The emptied handle lets the next PlayAura start a new effect.
    handle.Reset();
}

void Unit::ReleaseEffectHandle(kovolib::BMEffectHandle& handle) {
    // Unlike StopAura, this tells the effect to stop through its handle and does not have the
    // player destroy it.
    handle.Stop();
    handle.Reset();
}

// ---- what the use items ask of a battle unit ----

void Unit::PlayHealMeshes() {
    // The launcher receives the unit itself here, whereas PlayEffectAtUnit passes just its
    // position.
    for (int32_t mesh = 0; mesh < kHealMeshCount; ++mesh) EffectLauncher::Instance().PlayHealMesh(mesh, this);
}

void Unit::PlayEffectAtUnit(int32_t effectId) { EffectLauncher::Instance().PlayEffect(effectId, position_); }

}  // namespace palvo
