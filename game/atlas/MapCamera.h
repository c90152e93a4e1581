#pragma once
// The world map's camera: looks straight at the map and follows the heroine's figure at 20 units a frame once
// it is 80 units away, held to x -100..110 and y -85..145. The map is drawn through its view with the
// orthographic projection.
#include "game/object/CameraBase.h"

namespace palvo::atlas {

class MapObject;

class MapCamera final : public CameraBase {
public:
    static constexpr float kFollowSpeed = 20.0f;
    static constexpr float kFollowRadiusSquared = 6400.0f;
    static constexpr float kMinX = -100.0f, kMaxX = 110.0f, kMinY = -85.0f, kMaxY = 145.0f;

    void Init() override;
    void Update() override;

    // One step after a target: the velocity towards it (0 within 80 units), the position moved and held to the
    // bounds (a held axis loses its velocity). Pure; Update runs it on the map object's position.
    static void Step(const kovolib::Vec3& target, kovolib::Vec3& position, kovolib::Vec3& velocity);

private:
    void Push();
};

// The world map's object and camera while the scene runs; cleared by the scene's end.
struct MapHolder {
    kovolib::ObjectHandle<MapObject> map;
    kovolib::ObjectHandle<MapCamera> camera;
};
MapHolder& GetMapHolder();

}  // namespace palvo::atlas
