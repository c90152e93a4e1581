#include "tools/content/CharacterSprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"

namespace datatool {
namespace {

// Palette indices of the frame images; the character's palette image gives them their colours.
enum : uint32_t { kClear = 0, kOutline, kMain, kShade, kSkin, kAccent, kLabel, kLabelShadow, kWhite, kIndexCount };

constexpr double kPi = 3.14159265358979323846;

struct PoseInfo {
    Pose pose;
    const char* name;
};
constexpr PoseInfo kPoses[] = {
    {Pose::Idle0, "IDLE0"},  {Pose::Idle1, "IDLE1"}, {Pose::Float, "FLOAT"}, {Pose::Dash, "DASH"},
    {Pose::Back, "BACK"},    {Pose::Attack0, "ATK0"}, {Pose::Attack1, "ATK1"}, {Pose::Shot0, "SHOT0"},
    {Pose::Shot1, "SHOT1"},  {Pose::Spell, "SPELL"}, {Pose::Damage, "DMG"},  {Pose::Talk, "TALK"},
};

// How a pose moves the figure: lean of the upper body (pixels, negative = forward, to the left where the
// artwork faces), the arm's angle from hanging down (radians, forward positive), the stride and a lift.
struct Stance {
    float lean, arm, stride, lift;
};

Stance StanceOf(Pose pose) {
    switch (pose) {
    case Pose::Idle1: return {0, 0.2f, 3, 1};
    case Pose::Float: return {0, 0.9f, 1, 5};
    case Pose::Dash: return {-5, -0.6f, 8, 0};
    case Pose::Back: return {4, 0.4f, 5, 0};
    case Pose::Attack0: return {2, 2.6f, 4, 0};
    case Pose::Attack1: return {-6, 1.5f, 9, 0};
    case Pose::Shot0: return {0, 1.2f, 4, 0};
    case Pose::Shot1: return {-2, 1.55f, 5, 0};
    case Pose::Spell: return {0, 2.9f, 4, 3};
    case Pose::Damage: return {6, -0.8f, 6, 0};
    case Pose::Talk: return {-1, 0.7f, 3, 0};
    default: return {0, 0.15f, 3, 0};
    }
}

// The figure's box inside the picture: below the name band and above the pose band.
struct Box {
    float x, y, w, h;
    float cx() const { return x + w / 2; }
};

void DrawHumanoid(Canvas& c, const Box& b, Pose pose) {
    const Stance s = StanceOf(pose);
    const float u = b.h / 46.0f;
    const float hip = b.y + b.h * 0.62f - s.lift, shoulder = b.y + b.h * 0.30f - s.lift;
    const float cx = b.cx(), top = cx + s.lean * u;
    // Legs, body, head with hair, then the arm in front.
    c.Line(cx, hip, cx - s.stride * u, b.y + b.h - 1, 4 * u, kShade);
    c.Line(cx, hip, cx + s.stride * u, b.y + b.h - 1, 4 * u, kShade);
    c.Line(top, shoulder, cx, hip, 10 * u, kOutline);
    c.Line(top, shoulder, cx, hip, 8 * u, kMain);
    const float headY = shoulder - 8 * u;
    c.FillCircle(top, headY, 7 * u, kOutline);
    c.FillCircle(top, headY, 6 * u, kSkin);
    c.FillRect(static_cast<int>(top - 6 * u), static_cast<int>(headY - 7 * u), static_cast<int>(12 * u),
               static_cast<int>(4 * u), kAccent);
    c.FillCircle(top - 3 * u, headY, 1.2f * u, pose == Pose::Damage ? kOutline : kWhite);
    const float handX = top - std::sin(s.arm) * 13 * u, handY = shoulder + 2 * u + std::cos(s.arm) * 13 * u;
    c.Line(top, shoulder + 2 * u, handX, handY, 3 * u, kSkin);
    if (pose == Pose::Attack0 || pose == Pose::Attack1)
        c.Line(handX, handY, handX - std::sin(s.arm) * 12 * u, handY + std::cos(s.arm) * 12 * u, 2 * u, kAccent);
    if (pose == Pose::Shot1) c.FillCircle(handX - 3 * u, handY, 4 * u, kAccent);
    if (pose == Pose::Spell) {
        c.Line(top, shoulder + 2 * u, top + 6 * u, shoulder - 10 * u, 3 * u, kSkin);
        c.FillCircle(top, shoulder - 16 * u, 3 * u, kAccent);
    }
    if (pose == Pose::Talk) c.FillRect(static_cast<int>(top - 5 * u), static_cast<int>(headY + 3 * u), 2, 1, kOutline);
}

void DrawFairy(Canvas& c, const Box& b, Pose pose) {
    const Stance s = StanceOf(pose);
    const float u = b.h / 30.0f, cx = b.cx() + s.lean * u * 0.5f, cy = b.y + b.h * 0.55f - s.lift;
    const float flap = pose == Pose::Idle1 || pose == Pose::Shot1 ? -3 * u : 0;
    c.FillCircle(cx + 7 * u, cy - 5 * u + flap, 7 * u, kAccent);
    c.FillCircle(cx + 5 * u, cy + 4 * u - flap, 5 * u, kAccent);
    c.Line(cx, cy - 2 * u, cx, cy + 10 * u, 6 * u, kMain);
    c.FillCircle(cx, cy - 7 * u, 5 * u, kOutline);
    c.FillCircle(cx, cy - 7 * u, 4 * u, kSkin);
    c.FillCircle(cx - 2 * u, cy - 7 * u, 1.0f * u, pose == Pose::Damage ? kOutline : kWhite);
    if (pose == Pose::Shot1 || pose == Pose::Attack1 || pose == Pose::Spell)
        c.FillCircle(cx - 9 * u, cy, (pose == Pose::Spell ? 5 : 3) * u, kWhite);
}

void DrawGhost(Canvas& c, const Box& b, Pose pose) {
    const Stance s = StanceOf(pose);
    const float u = b.h / 38.0f, cx = b.cx() + s.lean * u * 0.5f, cy = b.y + b.h * 0.38f - s.lift;
    for (int k = 0; k < 6; ++k) {
        const float t = k / 5.0f;
        const float wave = std::sin((t * 2 + (pose == Pose::Idle1 ? 0.5f : 0.0f)) * static_cast<float>(kPi)) * 3 * u;
        c.FillCircle(cx + wave + t * 6 * u, cy + t * 22 * u, (10 - 6 * t) * u, kMain);
    }
    c.FillCircle(cx, cy, 11 * u, kShade);
    c.FillCircle(cx, cy, 10 * u, kMain);
    c.FillCircle(cx - 4 * u, cy - 2 * u, 2 * u, pose == Pose::Damage ? kOutline : kAccent);
    if (pose == Pose::Shot1 || pose == Pose::Attack1 || pose == Pose::Spell) c.FillCircle(cx - 13 * u, cy, 4 * u, kAccent);
}

void DrawBall(Canvas& c, const Box& b, Pose pose) {
    const Stance s = StanceOf(pose);
    const float u = b.h / 22.0f, cx = b.cx() + s.lean * u * 0.5f, cy = b.y + b.h * 0.55f - s.lift;
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * kPi * k / 12 + (pose == Pose::Idle1 ? 0.25 : 0.0);
        c.Line(cx, cy, cx + static_cast<float>(std::cos(a)) * 12 * u, cy + static_cast<float>(std::sin(a)) * 11 * u,
               2 * u, kShade);
    }
    c.FillCircle(cx, cy, 9 * u, kMain);
    c.FillCircle(cx - 3 * u, cy - 2 * u, 2 * u, pose == Pose::Damage ? kOutline : kWhite);
    c.FillCircle(cx - 3 * u, cy - 2 * u, 1 * u, kOutline);
    if (pose == Pose::Shot1 || pose == Pose::Attack1 || pose == Pose::Spell) c.FillCircle(cx - 13 * u, cy, 3 * u, kAccent);
}

void DrawBird(Canvas& c, const Box& b, Pose pose) {
    const Stance s = StanceOf(pose);
    const float u = b.h / 26.0f, cx = b.cx() + s.lean * u * 0.5f, cy = b.y + b.h * 0.55f - s.lift;
    const float wing = pose == Pose::Idle1 || pose == Pose::Dash || pose == Pose::Float ? -9 * u : 6 * u;
    c.FillCircle(cx + 3 * u, cy, 8 * u, kMain);
    c.FillCircle(cx - 7 * u, cy - 4 * u, 5 * u, kMain);
    c.Line(cx - 11 * u, cy - 4 * u, cx - 17 * u, cy - 2 * u, 2.5f * u, kAccent);
    c.FillCircle(cx - 8 * u, cy - 5 * u, 1.2f * u, pose == Pose::Damage ? kShade : kWhite);
    c.Line(cx + 2 * u, cy - 2 * u, cx + 12 * u, cy + wing, 4 * u, kShade);
    c.Line(cx + 10 * u, cy + 2 * u, cx + 16 * u, cy + 6 * u, 3 * u, kShade);
    if (pose == Pose::Shot1 || pose == Pose::Attack1 || pose == Pose::Spell) c.FillCircle(cx - 19 * u, cy - 2 * u, 3 * u, kAccent);
}

uint8_t Channel(uint32_t rgb, int shift, double scale) {
    return static_cast<uint8_t>(std::clamp(std::lround(((rgb >> shift) & 0xFF) * scale), 0L, 255L));
}

void PushColour(std::vector<uint8_t>& palette, uint32_t rgb, double scale = 1.0) {
    palette.insert(palette.end(), {Channel(rgb, 16, scale), Channel(rgb, 8, scale), Channel(rgb, 0, scale)});
}

}  // namespace

const char* PoseName(Pose pose) {
    for (const PoseInfo& p : kPoses)
        if (p.pose == pose) return p.name;
    return "";
}

std::string SpritePath(palvo::CHARA_ID id, Pose pose) {
    std::string name = PoseName(pose);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return CharaFile(id, "_" + name + ".bmp");
}

std::vector<Pose> SpritePoses(const CharaPlan& plan) {
    if (plan.role == CharaRole::Field) return {Pose::Idle0, Pose::Idle1, Pose::Dash, Pose::Damage, Pose::Talk};
    return {Pose::Idle0,   Pose::Idle1, Pose::Float, Pose::Dash,  Pose::Back,  Pose::Attack0,
            Pose::Attack1, Pose::Shot0, Pose::Shot1, Pose::Spell, Pose::Damage};
}

SpriteSize GetSpriteSize(const CharaPlan& plan) {
    switch (plan.shape) {
    case CharaShape::Fairy: return {48, 48};
    case CharaShape::Ghost: return {48, 56};
    case CharaShape::Ball: return {48, 40};
    case CharaShape::Bird: return {56, 44};
    default: return plan.role == CharaRole::Boss ? SpriteSize{56, 72} : SpriteSize{48, 64};
    }
}

std::vector<uint8_t> DrawSprite(const CharaPlan& plan, Pose pose) {
    const SpriteSize size = GetSpriteSize(plan);
    Canvas canvas(size.width, size.height, kClear);
    const Box box{0, 9, static_cast<float>(size.width), static_cast<float>(size.height - 18)};
    switch (plan.shape) {
    case CharaShape::Fairy: DrawFairy(canvas, box, pose); break;
    case CharaShape::Ghost: DrawGhost(canvas, box, pose); break;
    case CharaShape::Ball: DrawBall(canvas, box, pose); break;
    case CharaShape::Bird: DrawBird(canvas, box, pose); break;
    default: DrawHumanoid(canvas, box, pose); break;
    }
    for (const auto& [text, y] : {std::pair<std::string, int>{plan.label, 1}, {PoseName(pose), size.height - 8}}) {
        canvas.TextCentered(size.width / 2 + 1, y + 1, text, kLabelShadow);
        canvas.TextCentered(size.width / 2, y, text, kLabel);
    }
    // The file's own palette is grey: without the character's palette the figure shows uncoloured.
    std::vector<uint8_t> grey;
    for (uint32_t i = 0; i < kIndexCount; ++i) grey.insert(grey.end(), 3, static_cast<uint8_t>(i * 28));
    return kovolib::WriteBmp8(canvas.Indices().data(), size.width, size.height, grey, true);
}

std::vector<uint8_t> DrawPaletteImage(const CharaPlan& plan) {
    std::vector<uint8_t> palette;
    PushColour(palette, 0);
    PushColour(palette, plan.colour, 0.25);
    PushColour(palette, plan.colour);
    PushColour(palette, plan.colour, 0.6);
    if (plan.shape == CharaShape::Humanoid)
        PushColour(palette, 0xFAD7B4);
    else
        PushColour(palette, plan.colour, 1.4);
    PushColour(palette, plan.accent);
    PushColour(palette, 0xFFFFFF);
    PushColour(palette, 0x0A0A0A);
    PushColour(palette, 0xFFFFFF);
    // A swatch of every entry, one band each.
    Canvas canvas(static_cast<int>(kIndexCount) * 4, 8, kClear);
    for (uint32_t i = 0; i < kIndexCount; ++i) canvas.FillRect(static_cast<int>(i) * 4, 0, 4, 8, i);
    return kovolib::WriteBmp8(canvas.Indices().data(), canvas.width(), canvas.height(), palette);
}

std::vector<uint8_t> DrawNamePlate(const CharaPlan& plan) {
    const uint32_t colour = 0xFF000000u | plan.colour;
    Canvas canvas(128, 32, 0xC0101018u);
    canvas.FrameRect(0, 0, 128, 32, 2, colour);
    canvas.TextCentered(65, 10, plan.label, 0xFF000000u, 2);
    canvas.TextCentered(64, 9, plan.label, 0xFFFFFFFFu, 2);
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

}  // namespace datatool
