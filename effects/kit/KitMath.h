#pragma once
// The runtime's own camera builders. Its default camera is right-handed (the game's cameras replace it
// with their own left-handed matrices); clip z runs from 0 to 1 as in the rest of the program.
#include "engine/base/Math.h"

namespace effects::kit {

kovolib::Matrix MatrixLookAtRH(const kovolib::Vec3& eye, const kovolib::Vec3& at, const kovolib::Vec3& up);
kovolib::Matrix MatrixPerspectiveFovRH(float fovY, float aspect, float zNear, float zFar);

}  // namespace effects::kit
