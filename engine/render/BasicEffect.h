#pragma once
// The effect every textured 3D mesh is drawn with ("data/shader/sx_basic.fxb", written by the data tool):
// techniques "defshader" (lit) and "fogshader" (lit, then fogged by distance from the camera), parameters
// "WorldMatrix", "WVProjMatrix", "Light", "Ambient", "LightColor", "CameraPos", "FogColor", "FogNearFar".
//
// Lighting: one directional light; a vertex gets Ambient + LightColor x max(0, normal . -Light), a vertex
// without a normal is fully lit. Vertex colours tint with mid grey as neutral (a mesh without colours
// carries 0x808080), so colour = texture x vertex colour x 2 x light, each channel held to 1; alpha =
// texture alpha x vertex alpha, then the device's alpha test.
#include "engine/assets/EffectFile.h"

namespace kovolib {

EffectDesc BasicEffectDesc();

}  // namespace kovolib
