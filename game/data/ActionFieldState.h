#pragma once
// ActionFieldState: what carries the field's entry and return state between scenes: where the player is placed
// when the field scene begins, how the player moved and faced when the field was left, where the camera eye
// was, whether a field enemy has started a battle, and the telop picture and background-environment file the
// map script chose, and the field's camera and controller while a field scene runs (kept by handle: they read as
// null once their scene has removed them). A save keeps the facing-left byte and a load places the player
// through it. A single instance (Instance), main thread only; it starts zeroed, with both names empty.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace palvo {

class ActionFieldState {
public:
    static ActionFieldState& Instance();
    // Back to the constructed state (tests).
    void Reset() { *this = ActionFieldState(); }

    // The field camera and the field scene controller of the running field scene; null when none.
    void SetCamera(kovolib::Object* camera) { camera_ = camera; }
    kovolib::Object* GetCamera() const { return camera_.Get(); }
    void SetController(kovolib::Object* controller) { controller_ = controller; }
    kovolib::Object* GetController() const { return controller_.Get(); }

    // The start position of the next field entry.
    void SetPlayerPosition(const kovolib::Vec3& position) { playerPosition_ = position; }
    const kovolib::Vec3& GetPlayerPosition() const { return playerPosition_; }
    // The player's velocity and facing-left byte at the last scene exit.
    void SetPlayerMotion(const kovolib::Vec3& velocity, uint8_t facingLeft) {
        playerVelocity_ = velocity;
        facingLeft_ = facingLeft;
    }
    const kovolib::Vec3& GetPlayerVelocity() const { return playerVelocity_; }
    uint8_t GetFacingLeft() const { return facingLeft_; }
    // The camera eye at the last scene exit.
    void SetCameraEye(const kovolib::Vec3& eye) { cameraEye_ = eye; }
    const kovolib::Vec3& GetCameraEye() const { return cameraEye_; }
    // Set while a field enemy or an ambush box has started a battle; cleared when the field is entered again.
    void SetEncounterFlag(bool flag) { encounter_ = flag; }
    bool GetEncounterFlag() const { return encounter_; }
    // The picture the next telop shows, and the field's background-environment file.
    void SetTelopFile(const std::string& name) { telopFile_ = name; }
    const std::string& GetTelopFile() const { return telopFile_; }
    void SetActionBGEnvFile(const std::string& name) { bgEnvFile_ = name; }
    const std::string& GetActionBGEnvFile() const { return bgEnvFile_; }

private:
    ActionFieldState() = default;

    kovolib::ObjectHandle<kovolib::Object> camera_;
    kovolib::ObjectHandle<kovolib::Object> controller_;
    kovolib::Vec3 playerPosition_;
    kovolib::Vec3 playerVelocity_;
    uint8_t facingLeft_ = 0;
    kovolib::Vec3 cameraEye_;
    bool encounter_ = false;
    std::string telopFile_;
    std::string bgEnvFile_;
};

}  // namespace palvo
