#pragma once
// Motion files (.bdat, .pdat, .edat): CR LF text describing a character's motions frame by frame. Each motion
// is a section that starts at its label ("[IDLE]") and holds the sprite size, the frame count and the frames;
// every value ends with a comma. The layout, which the reader follows character by character:
//
//   [IDLE]                                   the label; only its first occurrence in the text counts
//   100,61, 2,                               width, height (after a blank) and frame count
//   data/character/x/x_idle0.bmp,8,          per frame: the image (its name ends with "bmp"), duration
//   0,0,                                     draw offset x, y
//   50,60,                                   centre point x, y (in the sprite, from its top-left, y down)
//   0,                                       kind 0..8
//   1,                                       event count; each event is one line after a line read by nothing
//   #EVENT
//   3,0,0,0,0,12,20,50,                      six integers and two floats
//   1,                                       body rectangle count, then one line x1,y1,x2,y2, per rectangle
//   30,0,70,80,
//   0,                                       attack rectangle count and rectangles
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/MotionData.h"

namespace palvo {

// The labels of each set, in motion order; the file's extension (its last four characters) picks the set.
extern const char* const kBattleMotionLabels[kBattleMotionCount];
extern const char* const kFieldMotionLabels[kFieldMotionCount];
extern const char* const kEnemyMotionLabels[kEnemyMotionCount];

struct MotionSetLabels {
    const char* const* labels = nullptr;
    int32_t count = 0;
};
// The set of a path by its last four characters ("bdat", "pdat", "edat"); no labels for any other ending.
MotionSetLabels GetMotionSet(std::string_view path);

struct MotionFrameSource {
    std::string image;
    int32_t duration = 0;
    float offsetX = 0, offsetY = 0;
    float centreX = 0, centreY = 0;
    int32_t kind = 0;
    std::vector<FrameEvent> events;
    std::vector<HitRect> bodyRects;
    std::vector<HitRect> attackRects;
};

struct MotionSection {
    std::string label;
    bool found = false;  // set by the reader: the text holds the label
    int32_t width = 0;
    int32_t height = 0;
    std::vector<MotionFrameSource> frames;
    bool truncated = false;  // set by the reader: the text ended inside the section
};

// Reads the section of label from the text (the file's bytes up to its size or its first zero byte). A label
// the text lacks gives found = false and no frames. Every count and search is bounded by the text: a section
// whose text ends early keeps the frames read whole before that point and is marked truncated.
MotionSection ParseMotionSection(std::string_view text, const char* label);

// The text of the sections in the given order (each with its own label).
std::string WriteMotionText(const std::vector<MotionSection>& sections);

}  // namespace palvo
