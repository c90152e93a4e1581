#pragma once
// Face codes: a portrait is shown with a code from 0 to 60 that picks one of the character's six body
// pictures and at most one of its 48 face pictures (the character file table's portrait tables).
#include <cstdint>

#include "game/data/CharaFileTable.h"

namespace palvo {

constexpr int32_t kMaxFaceCode = 60;

struct FaceSelection {
    int32_t body = 0;
    int32_t face = -1;  // -1: the body alone
};

// Code 0: body 0 alone; 1..12 and 13..24: bodies 1 and 2 with faces 0..11; 25..36, 37..48, 49..60: bodies
// 3, 4, 5 with faces 12..23, 24..35, 36..47. False (out untouched) for a code outside 0..60.
inline bool SelectFace(int32_t faceCode, FaceSelection* out) {
    if (faceCode < 0 || faceCode > kMaxFaceCode) return false;
    if (faceCode == 0) {
        *out = FaceSelection{0, -1};
    } else if (faceCode <= kFacesPerGroup) {
        *out = FaceSelection{1, faceCode - 1};
    } else {
        *out = FaceSelection{(faceCode - 1) / kFacesPerGroup + 1, faceCode - 1 - kFacesPerGroup};
    }
    return true;
}

}  // namespace palvo
