#pragma once
// The after-image of Brolla's second spell card: a copy of Brolla's current figure, 200 below it, that fades in
// over about 30 frames, fires seven-shot fans at Brolla's target three times every 45 frames while fully shown,
// and fades out when the card ends, then removes itself. Its shots are Brolla's (owned by it). An object of kind
// 256 (update key 500, draw key 1100), drawn in the post pass; pool of one. It removes itself when Brolla has
// left the battle. Main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace palvo::battle {

class Brolla;

class DummyBrolla final : public kovolib::Object {
public:
    DummyBrolla();
    static void LoadResources() {}
    static void ReleaseResources() {}

    // Age 0, radius 32, hidden, not faded in, Brolla (the creator) kept by handle.
    void Init() override;
    // Fires while fully shown (fade between 1 and 2).
    void Update() override;
    // Brolla's frame at its draw position plus the offset, by the fade (which the draw advances).
    void Draw() override;

    void SetOffset(const kovolib::Vec3& offset) { offset_ = offset; }
    // Visible, fading in.
    void Show();
    // Fading out; removed once gone.
    void FadeOut() { fade_ = 1.0f; }

    int32_t GetAge() const { return age_; }
    float GetFade() const { return fade_; }

private:
    int32_t age_ = 0;
    kovolib::ObjectHandle<Brolla> owner_;
    kovolib::Vec3 offset_;
    float fade_ = 0.0f;  // 2..3 fading in, 1..2 shown, 0..1 fading out
};

}  // namespace palvo::battle
