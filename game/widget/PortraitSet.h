#pragma once
// What a character's portraits are made of, as its character file names them: six body pictures, where the face
// sits on each, and 48 face pictures (0..11 normal, 12..23 battle, 24..35 and 36..47 the two special sets). An
// empty name means no picture. A face code (0 to 60) picks one body and at most one face.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace palvo {

struct PortraitSet {
    static constexpr int32_t kBodies = 6;
    static constexpr int32_t kFaces = 48;

    std::string bodies[kBodies];
    // Where the face picture's bottom centre sits, from the bottom centre of that body picture, y up. Body 0
    // carries no face.
    kovolib::Vec2 facePositions[kBodies];
    std::string faces[kFaces];
};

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
    } else if (faceCode <= 12) {
        *out = FaceSelection{1, faceCode - 1};
    } else {
        *out = FaceSelection{(faceCode - 1) / 12 + 1, faceCode - 13};
    }
    return true;
}

}  // namespace palvo
