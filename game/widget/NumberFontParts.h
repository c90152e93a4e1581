#pragma once
// An integer drawn with bitmap digits in one of nine styles, left-aligned, right-aligned or centred, in the 2D
// interface space, through the camera's orthographic or perspective transform, or in screen pixels. Not a scene
// object: a widget owns it (NumberFont is the scene object that does) and draws it from its own Draw.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"

namespace palvo {

class NumberFontParts : public kovolib::ObjectHeapAllocated {
public:
    static constexpr int32_t kMaxDigits = 16;
    static constexpr int32_t kStyles = 9;
    static constexpr float kDigitSize = 40.0f;  // a digit quad's size at scale 20

    enum Placement : int32_t {
        kPlacement2D = 0,      // the 2D interface transform
        kPlacementOrtho = 1,   // the camera's orthographic transform
        kPlacement3D = 2,      // the camera's perspective transform
        kPlacementScreen = 3,  // screen pixels from the top-left corner
    };
    enum Alignment : int32_t { kAlignLeft = 0, kAlignRight = 2 };  // any other value centres

    NumberFontParts();
    virtual ~NumberFontParts() = default;
    NumberFontParts(const NumberFontParts&) = delete;
    NumberFontParts& operator=(const NumberFontParts&) = delete;

    // The nine digit sheets and the digit quads and rectangles, made once until ReleaseResources clears the
    // loaded mark. Every class that draws numbers calls both from its pool hooks.
    static void LoadResources();
    static void ReleaseResources();

    // A negative value shows nothing. Digits are kept least significant first; minDigits (0 to 16, others held
    // to that range) pads with leading zeros, and a value longer than that width shows as all nines.
    void SetNumber(int32_t value, float scale, int32_t minDigits, int32_t alignment);
    void SetPosition(float x, float y, float z) { position_.Set(x, y, z); }
    void SetPosition(const kovolib::Vec3& position) { position_ = position; }
    // The digit style 0 to 8 (the HUD uses 5 normal, 6 increase, 7 decrease); others draw nothing.
    void SetColor(int32_t style) { style_ = style; }
    void SetPlacement(int32_t placement) { placement_ = placement; }
    void ResetAnchor() { placement_ = kPlacement2D; }
    void Draw();

    int32_t GetCount() const { return count_; }
    // Digit i, least significant first; -1 for none (and outside 0..15).
    int32_t GetDigit(int32_t i) const { return i >= 0 && i < kMaxDigits ? digits_[i] : -1; }
    // The digits shown, most significant first ("005"); empty for none.
    std::string Shown() const;
    float GetScale() const { return scale_; }
    int32_t GetAlignment() const { return alignment_; }
    int32_t GetPlacement() const { return placement_; }
    const kovolib::Vec3& GetPosition() const { return position_; }

private:
    float Step() const;
    void DrawDigit(int32_t digit, float x);

    kovolib::Vec3 position_;
    int32_t count_ = 0;
    int32_t digits_[kMaxDigits];
    float scale_ = 0.0f;
    int32_t style_ = 0;
    int32_t placement_ = kPlacement2D;
    int32_t alignment_ = kAlignLeft;
};

}  // namespace palvo
