#pragma once
// The background-environment file of a field place or a battle stage: the lighting, fog and bloom values of
// the scene and, in the second layout, the camera's clip planes. Little-endian, 17 four-byte values in this
// order: ambient colour, light colour, fog colour (3 floats each), fog near, fog far, bloom add colour, bloom
// brightness border (floats), bloom blur count (int32), light direction (3 floats). The second layout starts
// with the five bytes "ver1" and a zero and ends with the near and far clip planes (floats): 68 bytes without
// the header, 81 with it. Reader and writer side by side.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace palvo {

constexpr size_t kBgEnvHeaderSize = 5;
constexpr size_t kBgEnvValuesSize = 68;
constexpr size_t kBgEnvClipSize = 8;

struct BgEnvRecord {
    kovolib::Vec3 ambient;
    kovolib::Vec3 lightColor;
    kovolib::Vec3 fogColor;
    float fogNear = 0.0f;
    float fogFar = 0.0f;
    float bloomAddColor = 0.0f;
    float bloomBorder = 0.0f;
    int32_t bloomBlurCount = 0;
    kovolib::Vec3 lightDirection;  // any length
    float nearClip = 0.0f;         // only the header layout holds the clip planes
    float farClip = 0.0f;
};

// The built-in values a scene takes when its file is missing: ambient (0.32, 0.4, 0.44), light (0.8, 0.84,
// 0.7), white fog from 0 to 5000, bloom add colour 0.58, border 0.28, blur count 2, light direction
// (-927.18, 1135.0, 374.6), clip planes 10 and 10000.
BgEnvRecord DefaultBgEnv();

// Reads the file over *record, which holds the caller's values beforehand: every field the file holds whole
// replaces its value, and the clip planes are read only in the header layout. *hasHeader (when not null) tells
// the layout. False, with the reason, when the file ends before its layout does; the fields it did hold are
// taken even then, and nothing is read past its end. Any bytes and size are safe (null bytes: an empty file; a
// null record: false).
bool ReadBgEnvFile(const uint8_t* bytes, size_t size, BgEnvRecord* record, bool* hasHeader, std::string* error);
// The header layout with the clip planes, or the plain one without them.
std::vector<uint8_t> WriteBgEnvFile(const BgEnvRecord& record, bool withHeader);

}  // namespace palvo
