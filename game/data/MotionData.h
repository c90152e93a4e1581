#pragma once
// A class's motions as the motion-file loader builds them: a table of MotionRecords (one per motion of the
// file's set) and one array of MotionFrames in which the frames of motion m are the frameCount frames from its
// firstFrame. Units step through them, draw them and hit-test with their rectangles.
#include <cstdint>
#include <vector>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo {

// Motion-set sizes by motion-file extension.
constexpr int32_t kBattleMotionCount = 29;  // .bdat
constexpr int32_t kFieldMotionCount = 27;   // .pdat
constexpr int32_t kEnemyMotionCount = 19;   // .edat

struct MotionRecord {
    kovolib::MDL_ID model = 0;  // the sprite quad, standing on its bottom centre; untouched without a section
    int32_t firstFrame = 0;
    int32_t frameCount = 0;  // 0 when the file has no section for the motion
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};

// Four floats in file order; Unit places them from the motion's box.
struct HitRect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Six integers and two floats in file order. Word 0 is the event type; what the others mean is up to the class
// that reads the frame's events (word 5 is the frame tick the general enemy matches, x and y a spawn offset).
struct FrameEvent {
    int32_t words[6] = {};
    float x = 0.0f;
    float y = 0.0f;
    int32_t GetType() const { return words[0]; }
};

struct MotionFrame {
    kovolib::TEX_ID image = 0;  // -1 when the image failed to load
    int32_t duration = 0;       // game frames the frame shows
    float offsetX = 0, offsetY = 0;  // draw offset
    float centreX = 0, centreY = 0;  // in the sprite from its top-left corner, y downward
    int32_t kind = 0;                // 0..8 in three bands (0-2, 3-5, 6-8)
    std::vector<HitRect> bodyRects;
    std::vector<HitRect> attackRects;
    std::vector<FrameEvent> events;
};

// Releases a class's frames: every frame's image goes back to the texture manager, then the array (with its
// rectangle and event lists) is deleted. The frame count is the sum of the frame counts of the motionCount
// records. Null frames do nothing; the motion table is not touched.
void FreeMotionFrames(MotionFrame* frames, const MotionRecord* motions, int32_t motionCount);

}  // namespace palvo
