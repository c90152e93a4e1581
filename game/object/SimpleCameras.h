#pragma once
// The cameras of the title, the skating title and the ending: the standard camera for the scene's whole life.
// Each is a class of its own only so that it has a pool of its own.
#include "game/object/CameraBase.h"

namespace palvo {

namespace title {
class TitleCamera final : public CameraBase {};
}  // namespace title

namespace skate {
class TitleCamera final : public CameraBase {};
}  // namespace skate

namespace ending {
class EndingCamera final : public CameraBase {};
}  // namespace ending

}  // namespace palvo
