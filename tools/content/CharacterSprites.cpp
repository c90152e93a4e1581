/*
 * Draws characters in code as small indexed pictures, one for each pose, and makes the palettes
 * that colour them. DrawSpriteIndices takes a look and a stance, gets a scale and a standing point
 * from Place, and lets DrawFigure paint flat materials from back to front; ShadeRamps then picks
 * light and dark tones and Outline adds the rim, in that order. The pixels hold material numbers,
 * not colours, so PaletteRgb must list its entries in the order of the enum. The scale is measured
 * once for a character and kept behind a mutex, so its poses share one size.
 */
#include "tools/content/CharacterSprites.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <mutex>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DrawKit.h"
#include "tools/content/CharacterLooks.h"

namespace datatool {
namespace {

// Palette indices of the frame images; the character's palette image gives them their colours. Each material
// has a ramp of four: highlight, main, shade and deep; the figure is drawn in the main entries and a shading
// pass picks the others from the shapes' edges.
enum : uint32_t {
    // Entries 0 to 7 are single colours; from 8 on come eight ramps of four, ending at 39.
    // PaletteRgb pushes eight colours and eight ramps in this same order, so adding or moving an
    // entry means changing both places, or materials take on each other's colours.
    kClear = 0,
    kOutline,
    kEyeWhite,
    kEyeColour,
    kMouth,
    kGlowCore,
    kGlowOuter,
    kEyeGlow,
    kSkin = 8,
    kHair = 12,
    kCloth = 16,
    kCloth2 = 20,
    kAccent = 24,
    kMetal = 28,
    kWood = 32,
    kWing = 36,
    kIndexCount = 40
};
constexpr uint32_t kFirstRamp = kSkin;
// The second entry of a ramp is the plain colour. The drawing code paints materials with it, and
// ShadeRamps changes no ramp pixel that holds another entry.
constexpr uint32_t Main(uint32_t ramp) { return ramp + 1; }
uint32_t RampOf(uint32_t index) {
    // Rounds an entry down to the first of its four: 14 gives 14 - (14 - 8) % 4 = 12, which is
    // kHair. Single colours give 0, which doubles as "no ramp" because no ramp starts at 0.
    return index >= kFirstRamp && index < kIndexCount ? index - (index - kFirstRamp) % 4 : 0;
}

constexpr float kPi = 3.14159265358979323846f;

struct PoseInfo {
    Pose pose;
    const char* name;
};
// These names end up in file names through SpritePath. A pose added to the enum needs a row here,
// otherwise PoseName finds nothing and two such poses of one character would get the same path.
constexpr PoseInfo kPoses[] = {
    {Pose::Idle0, "IDLE0"},   {Pose::Idle1, "IDLE1"},  {Pose::Float, "FLOAT"},  {Pose::Dash, "DASH"},
    {Pose::Back, "BACK"},     {Pose::Attack0, "ATK0"}, {Pose::Attack1, "ATK1"}, {Pose::Shot0, "SHOT0"},
    {Pose::Shot1, "SHOT1"},   {Pose::Spell, "SPELL"},  {Pose::Damage, "DMG"},   {Pose::Talk, "TALK"},
    {Pose::Stride, "STRIDE"},
};

// How a pose moves the figure (the artwork faces left: "forward" is towards -x). Angles are in radians from
// hanging straight down, forward positive: the arms, the thighs and shins, the held thing. lean moves the
// shoulders forward (negative) or back, lift raises the body off the ground, sway blows hair and capes back.
struct Stance {
    // StanceOf fills these by position, so their order matters. lean, lift and sway are counted in
    // figure units and mostly multiplied by u when drawn; y grows downwards on the canvas, which
    // is why lift is subtracted from heights.
    float lean, lift, armF, armB, thighF, shinF, thighB, shinB, tool, sway;
    float glow = 0;  // radius of the light in the front hand, in figure units
    bool hurt = false;
    bool talk = false;
    bool swing = false;  // the blow's arc
};

// Idle0 has no case of its own and takes the default stance. A blow is read from two stances: the
// tool angle goes from 3.5 in Attack0, just past straight up and tilted back, to 1.35 in Attack1,
// nearly level in front.
Stance StanceOf(Pose pose) {
    switch (pose) {
    case Pose::Idle1: return {0, 1, 0.35f, -0.3f, 0.1f, 0.0f, -0.12f, -0.05f, 2.5f, 1.5f};
    case Pose::Float: return {1, 4, 0.9f, -0.7f, 0.5f, -0.4f, -0.1f, -0.7f, 2.0f, 2};
    case Pose::Dash: return {-4, 1, -0.9f, 1.0f, 0.95f, 0.1f, -0.55f, -1.3f, 1.0f, 6};
    case Pose::Stride: return {-4, 2, 1.0f, -0.9f, -0.5f, -1.2f, 0.9f, 0.1f, 1.2f, 6};
    case Pose::Back: return {3, 1, 0.6f, -0.8f, 0.2f, 0.4f, -0.5f, -0.2f, 2.8f, -2};
    case Pose::Attack0: return {2, 0, 2.7f, -0.6f, 0.4f, 0.1f, -0.35f, -0.1f, 3.5f, 1};
    case Pose::Attack1: return {-5, 0, 1.45f, -0.9f, 0.8f, 0.3f, -0.6f, -0.3f, 1.35f, 4, 0, false, false, true};
    case Pose::Shot0: return {0, 0, 1.0f, -0.3f, 0.25f, 0.05f, -0.2f, -0.05f, 2.2f, 1, 2.0f};
    case Pose::Shot1: return {-2, 0, 1.55f, -0.6f, 0.4f, 0.1f, -0.3f, -0.1f, 1.7f, 3, 4.5f};
    case Pose::Spell: return {0, 3, 2.4f, 2.2f, 0.15f, -0.3f, -0.15f, -0.4f, 3.0f, 2, 5.0f};
    case Pose::Damage: return {5, 0, -0.9f, -1.6f, 0.35f, 0.0f, -0.3f, 0.2f, 0.6f, -3, 0, true, true};
    case Pose::Talk: return {-1, 0, 0.8f, -0.2f, 0.1f, 0.0f, -0.1f, -0.05f, 2.4f, 0, 0, false, true};
    default: return {0, 0, 0.25f, -0.2f, 0.1f, 0.0f, -0.12f, -0.05f, 2.4f, 0};
    }
}

// Turns a stance angle into a unit vector on the canvas: 0 gives (0, 1), straight down; pi / 2
// gives (-1, 0), forward; pi gives (0, -1), straight up. Adding pi to an angle therefore points
// the opposite way, which DrawHeld uses for grips and butts.
Pt Dir(float angle) { return {-std::sin(angle), std::cos(angle)}; }
Pt Along(Pt from, float angle, float length) {
    const Pt d = Dir(angle);
    return {from.x + d.x * length, from.y + d.y * length};
}
Pt Offset(Pt p, float dx, float dy) { return {p.x + dx, p.y + dy}; }
void Segment(Canvas& c, Pt a, Pt b, float thickness, uint32_t value) { c.Line(a.x, a.y, b.x, b.y, thickness, value); }
void Disc(Canvas& c, Pt p, float r, uint32_t value) { c.FillCircle(p.x, p.y, r, value); }

// The core has to come second, since a later shape overwrites the pixels of an earlier one.
void Glow(Canvas& c, Pt p, float r) {
    Disc(c, p, r, kGlowOuter);
    Disc(c, p, r * 0.55f, kGlowCore);
}

// The figure in figure units u, standing with its feet's middle at (x, ground).
struct Figure {
    // The canvas and the look are held by reference and must outlive the figure. The stance is a
    // copy, so a caller can alter it for one drawing, as is done to raise fairies.
    Canvas& c;
    const CharaLook& look;
    Stance st;
    float u;
    float x;
    float ground;
    float headScale = 1.0f;
};

// Draws the held thing in one of two passes. DrawHumanoid calls with front false before the torso,
// for the lute alone, and later with front true for whatever is held; each case returns in the
// pass that is not its own, so nothing is painted twice.
void DrawHeld(const Figure& f, Pt hand, bool front) {
    Canvas& c = f.c;
    const float u = f.u, t = f.st.tool;
    switch (f.look.held) {
    case Held::Sword: {
        if (!front) return;
        const Pt tip = Along(hand, t, 15 * u), guard = Along(hand, t, 2 * u);
        Segment(c, hand, Along(hand, t + kPi, 2.5f * u), 2 * u, Main(kWood));
        Segment(c, guard, tip, 2.6f * u, Main(kMetal));
        Segment(c, Along(guard, t + kPi / 2, 3 * u), Along(guard, t - kPi / 2, 3 * u), 1.6f * u, Main(kAccent));
        break;
    }
    case Held::Staff:
    case Held::Spear: {
        if (!front) return;
        // Measured from the hand: a spear has 12u of shaft behind it, 17u before it and a 6u point
        // on top, 35u in all. The vector n is the tool's direction turned by a right angle and
        // gives the blade its 4u width.
        const float up = f.look.held == Held::Spear ? 17 * u : 14 * u;
        const Pt top = Along(hand, t, up), butt = Along(hand, t + kPi, 12 * u);
        Segment(c, butt, top, 1.8f * u, Main(kWood));
        if (f.look.held == Held::Spear) {
            const Pt d = Dir(t), n{-d.y, d.x};
            FillPolygon(
                c,
                {Offset(top, n.x * 2 * u, n.y * 2 * u), Along(top, t, 6 * u), Offset(top, -n.x * 2 * u, -n.y * 2 * u)},
                Main(kMetal));
        } else {
            FillEllipse(c, Along(top, t, 2 * u).x, Along(top, t, 2 * u).y, 2.6f * u, 2.6f * u, Main(kAccent));
        }
        break;
    }
    case Held::Wand: {
        if (!front) return;
        const Pt tip = Along(hand, t, 8 * u);
        Segment(c, hand, tip, 1.4f * u, Main(kWood));
        std::vector<Pt> star;
        // Ten points 36 degrees apart alternate between radius 3.4u and 1.4u, which makes a
        // five-pointed star. The first points straight up whatever the tool angle, so the star
        // does not turn with the wand.
        for (int k = 0; k < 10; ++k) {
            const float a = kPi * k / 5, r = (k % 2 ? 1.4f : 3.4f) * u;
            star.push_back({tip.x + std::sin(a) * r, tip.y - std::cos(a) * r});
        }
        FillPolygon(c, star, Main(kAccent));
        break;
    }
    case Held::Bow: {
        if (!front) return;
        const Pt d = Dir(t), n{-d.y, d.x};
        Pt prev{};
        // Nine points run from one tip (s = -1) to the other (s = 1). The bend is 0 at the tips
        // and 4u in the middle, where s = 0, so the wood bows forward while the string below runs
        // straight between the tips, through the hand.
        for (int k = 0; k <= 8; ++k) {
            const float s = -1 + k / 4.0f, bend = (1 - s * s) * 4 * u;
            const Pt p{hand.x + n.x * s * 11 * u + d.x * bend, hand.y + n.y * s * 11 * u + d.y * bend};
            if (k > 0) Segment(c, prev, p, 1.8f * u, Main(kWood));
            prev = p;
        }
        Segment(c, Offset(hand, n.x * 11 * u, n.y * 11 * u), Offset(hand, -n.x * 11 * u, -n.y * 11 * u), 0.8f * u,
                kEyeWhite);
        break;
    }
    case Held::Hammer: {
        if (!front) return;
        const Pt head = Along(hand, t, 12 * u), d = Dir(t), n{-d.y, d.x};
        Segment(c, Along(hand, t + kPi, 3 * u), head, 2 * u, Main(kWood));
        // Half the head's size across the handle and along it: the block is 9u by 7u, centred on
        // the handle's end, and turns with the tool because its corners are built from n and d.
        const float a = 4.5f * u, b = 3.5f * u;
        FillPolygon(c,
                    {{head.x + n.x * a + d.x * b, head.y + n.y * a + d.y * b},
                     {head.x - n.x * a + d.x * b, head.y - n.y * a + d.y * b},
                     {head.x - n.x * a - d.x * b, head.y - n.y * a - d.y * b},
                     {head.x + n.x * a - d.x * b, head.y + n.y * a - d.y * b}},
                    Main(kMetal));
        break;
    }
    case Held::Parasol: {
        if (!front) return;
        const Pt top = Along(hand, t, 13 * u), d = Dir(t), n{-d.y, d.x};
        Segment(c, Along(hand, t + kPi, 2 * u), top, 1.3f * u, Main(kWood));
        std::vector<Pt> canopy;
        for (int k = 0; k <= 10; ++k) {
            const float s = -1 + k / 5.0f;
            canopy.push_back({top.x + n.x * s * 10 * u - d.x * (1 - s * s) * 0.5f * u -
                                  d.x * 4 * u * (1 - std::abs(s)) + d.x * 4 * u,
                              top.y + n.y * s * 10 * u - d.y * 4 * u * (1 - std::abs(s)) + d.y * 4 * u});
        }
        canopy.push_back(Along(top, t, 7 * u));
        FillPolygon(c, canopy, Main(kAccent));
        break;
    }
    case Held::Fan: {
        if (!front) return;
        std::vector<Pt> fan{hand};
        // Seven points spread 0.7 radians to either side of the tool angle; with the hand as first
        // point they close into a sector. The ribs below use the same angles for k = 1, 3 and 5
        // but stop at 7.5u, inside the 8u edge.
        for (int k = 0; k <= 6; ++k) fan.push_back(Along(hand, t - 0.7f + 1.4f * k / 6, 8 * u));
        FillPolygon(c, fan, Main(kAccent));
        for (int k = 1; k < 6; k += 2)
            Segment(c, hand, Along(hand, t - 0.7f + 1.4f * k / 6, 7.5f * u), 0.7f * u, Main(kCloth2));
        break;
    }
    case Held::Orb: {
        if (!front) return;
        const Pt p = Along(hand, t, 4 * u);
        Disc(c, p, 3.6f * u, Main(kAccent));
        Disc(c, Offset(p, -1.1f * u, -1.1f * u), 1.2f * u, kGlowCore);
        break;
    }
    case Held::Doll: {
        if (!front) return;
        const Pt p = Offset(hand, -3 * u, -6 * u);
        FillPolygon(c, {Offset(p, -3 * u, 7 * u), Offset(p, 3 * u, 7 * u), Offset(p, 0, 1 * u)}, Main(kAccent));
        Disc(c, p, 2.6f * u, Main(kSkin));
        FillEllipse(c, p.x + 0.6f * u, p.y - 1 * u, 2.8f * u, 1.8f * u, Main(kHair));
        c.Line(p.x - 2, p.y - 6 * u, p.x - 2, p.y - 2.6f * u, 0.5f, kEyeWhite);  // the doll's thread
        break;
    }
    case Held::Lute: {
        if (front) return;  // held against the body, behind the front arm
        const Pt body = Offset(hand, 1 * u, 0);
        Segment(c, body, Offset(body, -6 * u, -9 * u), 1.6f * u, Main(kWood));
        FillEllipse(c, body.x, body.y, 4 * u, 3.4f * u, Main(kAccent));
        Disc(c, body, 1.1f * u, kOutline);
        break;
    }
    case Held::Barrel: {
        if (!front) return;
        const Pt p = Offset(hand, -3 * u, -4 * u);
        FillRoundRect(c, static_cast<int>(p.x - 6 * u), static_cast<int>(p.y - 7 * u), static_cast<int>(12 * u),
                      static_cast<int>(14 * u), static_cast<int>(3 * u), Main(kAccent));
        // The cast drops the fraction, so at u = 0.7 the hoop's 1.3u = 0.91 would become 0 and the
        // hoop would vanish; max keeps it one pixel high.
        c.FillRect(static_cast<int>(p.x - 6 * u), static_cast<int>(p.y - 4 * u), static_cast<int>(12 * u),
                   std::max(1, static_cast<int>(1.3f * u)), Main(kMetal));
        c.FillRect(static_cast<int>(p.x - 6 * u), static_cast<int>(p.y + 3 * u), static_cast<int>(12 * u),
                   std::max(1, static_cast<int>(1.3f * u)), Main(kMetal));
        break;
    }
    default: break;
    }
}

void DrawBackPiece(const Figure& f, Pt shoulder) {
    Canvas& c = f.c;
    // A raised body lifts the wing tips and wind from the front presses them down: Float gives 4 *
    // 0.8 - 2 * 0.3 = 2.6, Dash gives 1 * 0.8 - 6 * 0.3 = -1. The bat and fairy wings use the
    // value directly as pixels.
    const float u = f.u, flap = f.st.lift * 0.8f - f.st.sway * 0.3f;
    const Pt s = Offset(shoulder, 2 * u, 2 * u);
    switch (f.look.back) {
    case BackPiece::BatWings:
        // The second wing is the same outline at 0.55 of the size, shifted 4u forward so that it
        // shows beside the first. Only the upper points take the flap; the scalloped lower edge
        // stays where it is.
        for (const float side : {1.0f, 0.55f}) {
            const float k = side * u, dx = side < 1 ? -4 * u : 0;
            FillPolygon(c,
                        {Offset(s, dx, 0), Offset(s, dx + 9 * k, -11 * k - flap), Offset(s, dx + 17 * k, -8 * k - flap),
                         Offset(s, dx + 15 * k, 1 * k), Offset(s, dx + 12 * k, -1 * k), Offset(s, dx + 10 * k, 5 * k),
                         Offset(s, dx + 6 * k, 2 * k), Offset(s, dx + 3 * k, 7 * k)},
                        Main(kWing));
        }
        break;
    case BackPiece::FeatherWings:
        for (int k = 0; k < 5; ++k) {
            // Negative angles point to the back. The five feathers start at -2.3, up and behind,
            // and turn further upwards by 0.28 each, while their length falls from 15u to 7.8u and
            // their thickness from 3.6u to 2.4u.
            const float a = -2.3f - 0.28f * k + flap * 0.05f, len = (15 - 1.8f * k) * u;
            const Pt tip = Along(s, a, len);
            Segment(c, s, tip, (3.6f - 0.3f * k) * u, Main(kWing));
        }
        break;
    case BackPiece::FairyWings:
        FillEllipse(c, s.x + 8 * u, s.y - 9 * u - flap, 5.5f * u, 10 * u, Main(kWing));
        FillEllipse(c, s.x + 8 * u, s.y + 4 * u + flap * 0.5f, 4.5f * u, 6.5f * u, Main(kWing));
        break;
    case BackPiece::Cape: {
        // The hem rises with the body. Sway moves the rear corner 1.4u for each unit, so in Dash,
        // with sway 6, it stands 9 + 8.4 = 17.4u behind the middle, while the front corner stays
        // at 1u.
        const float hem = f.ground - f.st.lift * u - 8 * u;
        FillPolygon(c,
                    {Offset(shoulder, -2 * u, 0),
                     Offset(shoulder, 5 * u, 0),
                     {f.x + (9 + f.st.sway * 1.4f) * u, hem + std::abs(f.st.sway) * 0.6f * u},
                     {f.x + 1 * u, hem + 2 * u}},
                    Main(kCloth2));
        break;
    }
    default: break;
    }
}

// The head's centre and radius. Hair, face and headwear are placed in fractions of the radius, so
// a fairy's larger head scales them together.
struct Head {
    Pt c;
    float r;
};

// Has to run before the body and DrawHead, which cover the roots of this hair. The lower ends take
// more of the sway than the upper ones, so the hair bends instead of sliding. Short, Spiky and Bob
// have nothing behind the head and are drawn wholly in DrawHead.
void DrawBackHair(const Figure& f, const Head& h, float shoulderY) {
    Canvas& c = f.c;
    const float u = f.u, sway = f.st.sway * u, r = h.r;
    switch (f.look.hair) {
    case Hair::Long:
        FillPolygon(c,
                    {Offset(h.c, -0.3f * r, -0.9f * r),
                     Offset(h.c, 1.05f * r, -0.3f * r),
                     {h.c.x + 1.2f * r + sway, shoulderY + 13 * u},
                     {h.c.x + 0.4f * r + sway * 0.8f, shoulderY + 15 * u},
                     {h.c.x - 0.2f * r + sway * 0.5f, shoulderY + 6 * u}},
                    Main(kHair));
        break;
    case Hair::Pony:
        Segment(c, Offset(h.c, 0.7f * r, -0.7f * r), Offset(h.c, 1.35f * r + sway * 0.6f, 0.3f * r), 4.2f * u,
                Main(kHair));
        Segment(c, Offset(h.c, 1.35f * r + sway * 0.6f, 0.3f * r), Offset(h.c, 1.3f * r + sway, 1.5f * r), 3 * u,
                Main(kHair));
        break;
    case Hair::Twin:
        Segment(c, Offset(h.c, 0.85f * r, -0.3f * r), Offset(h.c, 1.2f * r + sway * 0.8f, 1.6f * r), 3.6f * u,
                Main(kHair));
        break;
    case Hair::Bun: Disc(c, Offset(h.c, 0.75f * r, -0.75f * r), 0.45f * r, Main(kHair)); break;
    default: break;
    }
}

// Works purely by overpainting: skin, hair cap, hood, then a face patch, fringe, eyes, mouth and
// headwear. Moving a step changes what hides what; a hood painted after the face patch, for
// example, would bury the face.
void DrawHead(const Figure& f, const Head& h) {
    Canvas& c = f.c;
    const float u = f.u, r = h.r, sway = f.st.sway * u;
    const CharaLook& look = f.look;
    // Head, hair cap, then the face opening towards the front and the fringe over it.
    FillEllipse(c, h.c.x, h.c.y, r, r, Main(kSkin));
    const bool hood = look.head == Headwear::Hood;
    // Lengthens a bob at the bottom alone. Half of the drop lowers the ellipse's centre and half
    // enlarges its height, so the top stays at -1.10r while the lower edge goes from 0.86r to
    // 1.11r.
    const float capDrop = look.hair == Hair::Bob ? 0.25f * r : 0.0f;
    FillEllipse(c, h.c.x + 0.12f * r, h.c.y - 0.12f * r + capDrop * 0.5f, 1.05f * r, 0.98f * r + capDrop * 0.5f,
                Main(kHair));
    if (hood) FillEllipse(c, h.c.x + 0.15f * r, h.c.y - 0.05f * r, 1.25f * r, 1.2f * r, Main(kCloth));
    // Opens the face again in the hair or hood just painted over it. The patch sits forward and
    // low, which leaves hair at the back and on top and turns the head to the left.
    FillEllipse(c, h.c.x - 0.22f * r, h.c.y + 0.28f * r, 0.72f * r, 0.68f * r, Main(kSkin));
    for (int k = 0; k < 3; ++k) {
        const float x = h.c.x - 0.75f * r + 0.42f * r * k;
        FillPolygon(
            c,
            {{x, h.c.y - 0.5f * r}, {x + 0.5f * r, h.c.y - 0.5f * r}, {x + 0.15f * r, h.c.y + (0.05f + 0.08f * k) * r}},
            Main(kHair));
    }
    if (look.hair == Hair::Spiky)
        for (int k = 0; k < 4; ++k) {
            const Pt base = Offset(h.c, (-0.5f + 0.45f * k) * r, -0.75f * r);
            FillPolygon(c,
                        {Offset(base, -0.3f * r, 0), Offset(base, 0.3f * r, 0.1f * r),
                         Offset(base, 0.35f * r + sway * 0.2f, -0.65f * r)},
                        Main(kHair));
        }
    if (look.hair == Hair::Bob || look.hair == Hair::Long)  // locks framing the face
        FillPolygon(c,
                    {Offset(h.c, -0.95f * r, -0.2f * r), Offset(h.c, -0.65f * r, -0.2f * r),
                     Offset(h.c, -0.75f * r, 0.95f * r + capDrop)},
                    Main(kHair));
    if (look.hair == Hair::Twin)  // the near tail hangs in front
        Segment(c, Offset(h.c, -0.9f * r, -0.3f * r), Offset(h.c, -1.1f * r + sway * 0.6f, 1.7f * r), 3.4f * u,
                Main(kHair));

    // Eyes: the near one full, the far one narrower; shut in pain; glowing on a shadow.
    const float eyeY = h.c.y + 0.25f * r;
    // Rounding to whole pixels is what makes the eyes differ at small sizes: at u = 0.9 the widths
    // 1.8 and 1.44 become 2 and 1. The minimum height of 2 guarantees a row for the white point
    // under the lid.
    for (const auto& [ex, w] : {std::pair<float, float>{h.c.x - 0.62f * r, 2.0f * u}, {h.c.x + 0.02f * r, 1.6f * u}}) {
        const int x = static_cast<int>(std::lround(ex)), y = static_cast<int>(std::lround(eyeY));
        const int ew = std::max(1, static_cast<int>(std::lround(w))),
                  eh = std::max(2, static_cast<int>(std::lround(3.2f * u)));
        // Tested before shade, so a shadow in pain shuts its eyes as well and shows no glow in
        // that pose.
        if (f.st.hurt) {
            c.Line(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + ew + 1),
                   static_cast<float>(y + 1), 1, kOutline);
            continue;
        }
        if (look.shade) {
            c.FillRect(x, y, ew + 1, eh - 1, kEyeGlow);
            continue;
        }
        c.FillRect(x, y, ew, eh, kEyeColour);
        // The dark lid covers the top row of the eye, and the white point goes to the row below
        // it, so both must follow the coloured rectangle.
        c.FillRect(x, y, ew, 1, kOutline);
        c.Set(x, y + 1, kEyeWhite);
    }
    const int mx = static_cast<int>(std::lround(h.c.x - 0.42f * r)),
              my = static_cast<int>(std::lround(h.c.y + 0.72f * r));
    // One pixel when closed, two by two when open. Damage sets talk as well as hurt, so a struck
    // figure opens its mouth; shadows have no mouth in any pose.
    if (!look.shade) c.FillRect(mx, my, f.st.talk ? 2 : 1, f.st.talk ? 2 : 1, kMouth);

    // Headwear.
    const Pt top = Offset(h.c, 0.1f * r, -r);
    switch (look.head) {
    case Headwear::WitchHat:
        FillPolygon(c,
                    {Offset(top, -1.0f * r, 0.25f * r), Offset(top, 0.9f * r, 0.3f * r),
                     Offset(top, 0.55f * r + sway * 0.5f, -1.25f * r)},
                    Main(kAccent));
        // The brim covers the lower edge of the cone, and the band is painted last so that it
        // stays visible above the brim.
        FillEllipse(c, top.x, top.y + 0.35f * r, 1.55f * r, 0.22f * r + 0.5f, Main(kAccent));
        FillPolygon(c,
                    {Offset(top, -0.8f * r, 0.12f * r), Offset(top, 0.75f * r, 0.15f * r),
                     Offset(top, 0.7f * r, -0.1f * r), Offset(top, -0.7f * r, -0.15f * r)},
                    Main(kCloth2));
        break;
    case Headwear::Ribbon:
        FillPolygon(
            c, {Offset(top, 0.3f * r, 0.2f * r), Offset(top, -0.2f * r, -0.4f * r), Offset(top, -0.1f * r, 0.35f * r)},
            Main(kAccent));
        // Both loops share the knot at (0.3r, 0.2r), so the bow holds together whatever the head's
        // size.
        FillPolygon(
            c, {Offset(top, 0.3f * r, 0.2f * r), Offset(top, 0.95f * r, -0.15f * r), Offset(top, 0.8f * r, 0.55f * r)},
            Main(kAccent));
        break;
    case Headwear::RabbitEars:
        FillEllipse(c, top.x - 0.2f * r, top.y - 0.75f * r, 0.26f * r, 0.85f * r, Main(kAccent));
        FillEllipse(c, top.x + 0.35f * r + sway * 0.2f, top.y - 0.6f * r, 0.26f * r, 0.8f * r, Main(kAccent));
        FillEllipse(c, top.x - 0.2f * r, top.y - 0.7f * r, 0.1f * r, 0.6f * r, Main(kCloth));
        break;
    case Headwear::Horns:
        // Each tip stands at one and a half times the side offset of its base, so the horns
        // spread: -0.55r leads to -0.825r, and 0.45r to 0.675r.
        for (const float side : {-0.55f, 0.45f})
            FillPolygon(c,
                        {Offset(top, side * r - 0.2f * r, 0.3f * r), Offset(top, side * r + 0.2f * r, 0.3f * r),
                         Offset(top, side * r * 1.5f, -0.55f * r)},
                        Main(kAccent));
        break;
    case Headwear::Cap:
        FillEllipse(c, top.x, top.y + 0.3f * r, 0.95f * r, 0.5f * r, Main(kAccent));
        c.FillRect(static_cast<int>(top.x - 1.3f * r), static_cast<int>(top.y + 0.45f * r), static_cast<int>(0.9f * r),
                   std::max(1, static_cast<int>(0.15f * r)), Main(kAccent));
        break;
    case Headwear::Halo: {
        const Pt p = Offset(top, 0.1f * r, -0.45f * r);
        FillEllipse(c, p.x, p.y, 0.8f * r, 0.26f * r, kGlowOuter);
        // Painting with kClear erases. The hole shows the empty background, and a wing or hair
        // drawn there earlier is cut away too. The halo floats clear of the hair cap, whose top is
        // at -1.10r, so the cap itself stays whole.
        FillEllipse(c, p.x, p.y, 0.5f * r, 0.1f * r, kClear);
        break;
    }
    case Headwear::Crown:
        FillPolygon(
            c,
            {Offset(top, -0.45f * r, 0.2f * r), Offset(top, -0.45f * r, -0.35f * r),
             Offset(top, -0.22f * r, -0.05f * r), Offset(top, 0, -0.45f * r), Offset(top, 0.22f * r, -0.05f * r),
             Offset(top, 0.45f * r, -0.35f * r), Offset(top, 0.45f * r, 0.2f * r)},
            Main(kAccent));
        break;
    case Headwear::Flower: {
        const Pt p = Offset(top, 0.55f * r, 0.25f * r);
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * kPi * k / 5;
            Disc(c, Offset(p, std::sin(a) * 0.22f * r, -std::cos(a) * 0.22f * r), 0.17f * r, Main(kAccent));
        }
        Disc(c, p, 0.1f * r, kGlowCore);
        break;
    }
    default: break;
    }
}

// A limb of two segments from the joint: the upper part's angle and the lower's.
Pt Limb(Canvas& c, Pt from, float a, float b, float length, float thickness, uint32_t upper, uint32_t lower) {
    // Both angles are measured from straight down, so the lower one is not relative to the upper.
    // For a bend the caller adds it itself, as the arms do; the legs pass the stance's shin angle
    // as it is. The end point is returned because hands, feet and held things hang on it.
    const Pt mid = Along(from, a, length / 2), end = Along(mid, b, length / 2);
    Segment(c, from, mid, thickness, upper);
    Segment(c, mid, end, thickness * 0.92f, lower);
    return end;
}

// Paints from the far side to the near one: back piece and back hair, far arm, legs, body and
// skirt, near arm with the held thing, head, and light last. Since larger x is further back, far
// limbs are offset to the right and near ones to the left.
void DrawHumanoid(const Figure& f) {
    Canvas& c = f.c;
    const CharaLook& look = f.look;
    const Stance& st = f.st;
    const float u = f.u, b = look.build;
    const float legLength = 21 * u, torso = 13 * u;
    // Straight legs reach the ground exactly when lift is 0; bent ones end higher, because the hip
    // does not sink. With the 13u torso and a head of radius 8.6u the bare figure is about 50.5u
    // tall, which leaves some 7.5u of the 58 units used by Place for hair and hats.
    const Pt hip{f.x, f.ground - legLength - st.lift * u};
    const Pt shoulder{f.x + st.lean * u, hip.y - torso};
    const float r = 8.6f * u * f.headScale;
    // The centre lies 0.92 of a radius above the shoulder line, so the head overlaps the collar
    // slightly and no gap opens between them. Pain throws the head 1.5u back.
    const Head head{{shoulder.x + (st.hurt ? 1.5f * u : 0.0f), shoulder.y - r * 0.92f}, r};
    const bool longSkirt = look.outfit == Outfit::Robe || look.outfit == Outfit::Kimono;
    const uint32_t legs = look.outfit == Outfit::Tunic    ? Main(kCloth2)
                          : look.outfit == Outfit::Armour ? Main(kCloth2)
                                                          : Main(kSkin);

    DrawBackPiece(f, shoulder);
    DrawBackHair(f, head, shoulder.y);
    // The far arm and leg.
    const Pt armB = Offset(shoulder, 3 * u * b, 1.5f * u);
    const Pt handB = Limb(c, armB, st.armB, st.armB + 0.3f, 11 * u, 3.2f * u * b, Main(kCloth), Main(kSkin));
    Disc(c, handB, 1.6f * u, Main(kSkin));
    // Placed from the shoulder and not from a hand, so the lute keeps its place while the arms
    // swing. The legs, body and near arm come later and overlap it.
    if (look.held == Held::Lute) DrawHeld(f, Offset(shoulder, -1 * u, 8 * u), false);
    const Pt hipB = Offset(hip, 2 * u * b, 0), hipF = Offset(hip, -2 * u * b, 0);
    const Pt footB = Limb(c, hipB, st.thighB, st.shinB, legLength, 4 * u * b, legs, legs);
    // The shoe is moved 1.2u forward to give it a toe. Its lower edge lies 1.5u - 0.6u = 0.9u
    // below the end of the leg, which is one reason why Place measures the ink below the ground.
    FillEllipse(c, footB.x - 1.2f * u, footB.y - 0.6f * u, 2.6f * u, 1.5f * u, Main(kWood));
    const Pt footF = Limb(c, hipF, st.thighF, st.shinF, legLength, 4.2f * u * b, legs, legs);
    FillEllipse(c, footF.x - 1.2f * u, footF.y - 0.6f * u, 2.6f * u, 1.5f * u, Main(kWood));

    // Body and the outfit's skirt.
    const float sw = 5 * u * b, ww = 4 * u * b;
    const uint32_t bodyInk = look.outfit == Outfit::Armour ? Main(kMetal) : Main(kCloth);
    FillPolygon(c,
                {Offset(shoulder, -sw, 0), Offset(shoulder, sw, 0), Offset(hip, ww, -1 * u), Offset(hip, -ww, -1 * u)},
                bodyInk);
    FillEllipse(c, shoulder.x, shoulder.y + 1 * u, sw, 2.2f * u, bodyInk);
    // Long skirts are measured from the ground and follow 0.7 of the lift; the others hang from
    // the hip and follow it fully. In Float the hip rises 4u but a robe's hem just 2.8u, so the
    // robe seems to stretch.
    const float hemY =
        longSkirt ? f.ground - 1.5f * u - st.lift * u * 0.7f : hip.y + (look.outfit == Outfit::Tunic ? 4.5f : 9) * u;
    const float flare = (longSkirt ? 8.5f : look.outfit == Outfit::Dress ? 9.5f : 6.5f) * u * b;
    // The rear hem corner moves by the whole trail and the front one by half, so the skirt both
    // swings back and widens. Dash, with sway 6, moves them by 3u and 1.5u.
    const float trail = st.sway * 0.5f * u;
    FillPolygon(c,
                {Offset(hip, -ww, -2.5f * u),
                 Offset(hip, ww, -2.5f * u),
                 {hip.x + flare + trail, hemY},
                 {hip.x - flare + trail * 0.5f, hemY}},
                Main(kCloth));
    // At least one pixel, so that small figures keep their trim. The trim uses the same corner
    // positions as the skirt above; change them together, or it will stick out.
    const float band = std::max(1.0f, 1.6f * u);
    FillPolygon(c,
                {{hip.x - flare + trail * 0.5f, hemY - band},
                 {hip.x + flare + trail, hemY - band},
                 {hip.x + flare + trail, hemY},
                 {hip.x - flare + trail * 0.5f, hemY}},
                Main(kCloth2));
    // Collar, sash or belt, and the outfit's own marks.
    FillPolygon(
        c, {Offset(shoulder, -2.5f * u, -0.5f * u), Offset(shoulder, 2.5f * u, -0.5f * u), Offset(shoulder, 0, 3 * u)},
        Main(kCloth2));
    c.FillRect(static_cast<int>(hip.x - ww), static_cast<int>(hip.y - 3 * u), static_cast<int>(2 * ww),
               std::max(1, static_cast<int>(1.6f * u)), look.outfit == Outfit::Dress ? Main(kCloth2) : Main(kWood));
    if (look.outfit == Outfit::Robe)
        Segment(c, Offset(hip, -1 * u, -1 * u), {hip.x - 1 * u + trail * 0.3f, hemY}, 1.6f * u, Main(kCloth2));
    if (look.outfit == Outfit::Armour) {
        Disc(c, Offset(shoulder, -sw + 1 * u, 1 * u), 2.6f * u, Main(kMetal));
        c.FillRect(static_cast<int>(shoulder.x - 1.5f * u), static_cast<int>(shoulder.y + 4 * u),
                   static_cast<int>(3 * u), static_cast<int>(3 * u), Main(kAccent));
    }

    // The near arm, the held thing, then the head over all.
    const Pt armF = Offset(shoulder, -3 * u * b, 1.5f * u);
    // A raised arm bends the other way at the elbow. Attack0 (2.7) and Spell (2.4) exceed 1.8 and
    // get -0.2; the lower arms get 0.35, so in Idle0 the forearm stands at 0.25 + 0.35 = 0.6.
    const float bend = st.armF > 1.8f ? -0.2f : 0.35f;
    const uint32_t sleeve = look.outfit == Outfit::Kimono ? Main(kCloth2) : Main(kCloth);
    const Pt handF = Limb(c, armF, st.armF, st.armF + bend, 11 * u,
                          (look.outfit == Outfit::Kimono ? 4.6f : 3.4f) * u * b, sleeve, Main(kSkin));
    // Seven spots on a 17u circle round the shoulder run from angle 0.4, low in front, to 2.5,
    // high in front, and grow from 1.1u to 2u. They come before the held thing, so the weapon lies
    // over its own trail.
    if (st.swing) {
        for (int k = 0; k < 7; ++k)
            Disc(c, Along(Offset(shoulder, -2 * u, 0), 0.4f + 0.35f * k, 17 * u), (1.1f + 0.15f * k) * u, kGlowOuter);
    }
    DrawHeld(f, handF, true);
    // The hand is painted after the held thing so that it closes over the grip.
    Disc(c, handF, 1.7f * u, Main(kSkin));
    DrawHead(f, head);
    if (st.glow > 0) {
        // With a raised arm the light floats before the brow. Otherwise its centre lies 0.8 of its
        // radius beyond the hand, so its rim still touches the fingers: in Shot1 that is 3.6u away
        // for a radius of 4.5u.
        const Pt p = st.armF > 2 ? Offset(head.c, -r * 1.1f, -r * 0.9f) : Along(handF, st.armF, st.glow * u * 0.8f);
        Glow(c, p, st.glow * u);
    }
}

// A small round ghost trailing a wavy tail; a hair curtain on the vengeful one.
void DrawGhost(const Figure& f) {
    Canvas& c = f.c;
    const float u = f.u, sway = f.st.sway * u;
    // The head's centre is 36u up and its radius 12u, which gives the 48 units Place counts for a
    // ghost. The tail drops 30u from there, so even without lift it ends 6u above the ground.
    const Pt head{f.x + f.st.lean * u, f.ground - 36 * u - f.st.lift * u};
    std::vector<Pt> tail;
    // This loop goes down the rear edge and the next one climbs the front edge, so the points form
    // one closed outline that does not cross itself. The 22u width at the head narrows to about 2u
    // at the tip, which is pulled backwards.
    for (int k = 0; k <= 8; ++k) {
        const float t = k / 8.0f, wave = std::sin((t * 2.2f + sway * 0.05f) * kPi) * 3 * u;
        tail.push_back({head.x + 11 * u * (1 - t) + t * (12 * u + sway) + wave * 0.3f, head.y + t * 30 * u});
    }
    for (int k = 8; k >= 0; --k) {
        const float t = k / 8.0f, wave = std::sin((t * 2.2f + sway * 0.05f) * kPi) * 3 * u;
        tail.push_back({head.x - 11 * u * (1 - t) + t * (10 * u + sway) + wave, head.y + t * 30 * u});
    }
    FillPolygon(c, tail, Main(kCloth));
    Disc(c, head, 12 * u, Main(kCloth));
    const Pt hand = Along(Offset(head, -6 * u, 8 * u), f.st.armF + 0.4f, 7 * u);
    Segment(c, Offset(head, -4 * u, 8 * u), hand, 3.4f * u, Main(kCloth));
    if (f.look.hair == Hair::Long) {
        FillPolygon(c,
                    {Offset(head, -9 * u, -8 * u), Offset(head, 12 * u, -6 * u), Offset(head, 13 * u + sway, 16 * u),
                     Offset(head, -2 * u + sway, 14 * u), Offset(head, -11 * u, 4 * u)},
                    Main(kHair));
        // Long hair covers most of the head, so a face patch in the body's colour is laid over it
        // before the eyes are drawn.
        FillEllipse(c, head.x - 4 * u, head.y + 2 * u, 6 * u, 6 * u, Main(kCloth));
    } else {
        FillPolygon(c, {Offset(head, -6 * u, -10 * u), Offset(head, 3 * u, -11.5f * u), Offset(head, -2 * u, -6 * u)},
                    Main(kAccent));
    }
    for (const float ex : {-7.0f, -2.0f}) {
        const int x = static_cast<int>(head.x + ex * u), y = static_cast<int>(head.y);
        if (f.st.hurt)
            c.Line(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + 3 * u,
                   static_cast<float>(y) + 1, 1, kOutline);
        else
            c.FillRect(x, y, std::max(1, static_cast<int>(2 * u)), std::max(2, static_cast<int>(3.5f * u)),
                       f.look.shade || f.look.hair == Hair::Long ? kEyeGlow : kEyeColour);
    }
    if (f.st.talk || f.st.hurt)
        c.FillRect(static_cast<int>(head.x - 5 * u), static_cast<int>(head.y + 5 * u), 2, 2, kMouth);
    if (f.st.glow > 0) Glow(c, Offset(hand, -3 * u, 0), f.st.glow * u);
}

// A ball of fur with big eyes, squashed when it lands and stretched when it springs.
void DrawBall(const Figure& f) {
    Canvas& c = f.c;
    const float u = f.u;
    const float squash = f.st.lift > 2 ? 0.9f : f.st.hurt ? 1.15f : 1.0f;
    // Multiplying one radius and dividing the other keeps the volume's look: a squash of 0.9 gives
    // 11.7u by about 14.4u. The centre is set one vertical radius above the ground, so the ball
    // touches it in any shape when lift is 0.
    const float rx = 13 * u * squash, ry = 13 * u / squash;
    const Pt p{f.x + f.st.lean * u, f.ground - ry - f.st.lift * 1.5f * u};
    for (int k = 0; k < 28; ++k) {
        const float a = 2 * kPi * k / 28 + f.st.sway * 0.03f;
        // The variation depends on the strand's number alone and not on the pose, so the fur does
        // not flicker between frames. The ellipse that follows hides all but the tips.
        const float len = 1.0f + 0.28f * Hash01(k, 3, 77);
        Segment(c, p, {p.x + std::sin(a) * rx * len, p.y - std::cos(a) * ry * len}, 2.4f * u, Main(kCloth));
    }
    FillEllipse(c, p.x, p.y, rx, ry, Main(kCloth));
    FillEllipse(c, p.x - 2 * u, p.y + 5 * u, 6 * u, 3.5f * u, Main(kCloth2));
    for (const float ex : {-7.0f, -1.5f}) {
        const Pt e = Offset(p, ex * u, -2 * u);
        if (f.st.hurt) {
            Segment(c, Offset(e, -2 * u, -1 * u), Offset(e, 2 * u, 1 * u), 1.2f, kOutline);
            continue;
        }
        FillEllipse(c, e.x, e.y, 2.4f * u, 3.2f * u, kEyeWhite);
        FillEllipse(c, e.x - 0.6f * u, e.y + 0.5f * u, 1.3f * u, 2 * u, kOutline);
    }
    for (const float fx : {-4.0f, 4.0f})
        FillEllipse(c, p.x + fx * u, p.y + ry - 0.5f * u, 2.6f * u, 1.6f * u, Main(kAccent));
    if (f.st.glow > 0) Glow(c, Offset(p, -rx * 0.8f, 1 * u), f.st.glow * u * 0.8f);
}

// A crow on the wing: body, head and beak towards the front, one wing up or down by the pose.
void DrawBird(const Figure& f) {
    Canvas& c = f.c;
    const float u = f.u;
    const Pt body{f.x + f.st.lean * 0.5f * u, f.ground - 14 * u - f.st.lift * u};
    // The wing tip's height against the body, negative being up. Float and Spell raise it through
    // lift, Dash, Stride and Attack1 through sway; Shot1 has sway 3 exactly and keeps it down.
    const float wing = f.st.lift > 2 || f.st.sway > 3 ? -12 * u : f.st.hurt ? 4 * u : 6 * u;
    FillPolygon(c,
                {Offset(body, 6 * u, -2 * u), Offset(body, 20 * u, 1 * u - f.st.sway * 0.3f * u),
                 Offset(body, 19 * u, 5 * u), Offset(body, 6 * u, 3 * u)},
                Main(kCloth));
    FillEllipse(c, body.x, body.y, 11 * u, 7 * u, Main(kCloth));
    const Pt head = Offset(body, -10 * u, -5 * u);
    Disc(c, head, 5.5f * u, Main(kCloth));
    FillPolygon(c, {Offset(head, -4 * u, -2 * u), Offset(head, -12 * u, 1 * u), Offset(head, -4 * u, 2 * u)},
                Main(kAccent));
    for (const float lx : {-2.0f, 3.0f}) {
        Segment(c, Offset(body, lx * u, 5 * u), Offset(body, lx * u - 1 * u, 11 * u), 1.2f * u, Main(kAccent));
    }
    // Comes after body and legs, so the near wing lies over them when it points down.
    FillPolygon(c,
                {Offset(body, -4 * u, -2 * u), Offset(body, 8 * u, -3 * u), Offset(body, 14 * u, wing),
                 Offset(body, 2 * u, wing * 0.6f + 3 * u)},
                Main(kWing));
    const Pt eye = Offset(head, -2 * u, -1 * u);
    if (f.st.hurt)
        Segment(c, Offset(eye, -1.5f * u, -1 * u), Offset(eye, 1.5f * u, 1 * u), 1, kEyeWhite);
    else
        Disc(c, eye, 1.4f * u, kEyeGlow);
    if (f.st.glow > 0) Glow(c, Offset(head, -14 * u, 2 * u), f.st.glow * u);
}

// Fairies have no case here: they are humanoids, set apart by the bigger head and the extra lift
// that their callers put into the figure.
void DrawFigure(const Figure& f, CharaShape shape) {
    switch (shape) {
    case CharaShape::Ghost: DrawGhost(f); break;
    case CharaShape::Ball: DrawBall(f); break;
    case CharaShape::Bird: DrawBird(f); break;
    default: DrawHumanoid(f); break;
    }
}

// Picks each main pixel's place on its ramp: the edge under another material is in its shade (hair over a face,
// a head over a collar), the top edge in the light, the lower and far edges in shade.
void ShadeRamps(Canvas& c) {
    // Neighbours are read from a copy. The loop writes while it scans, and although tones of one
    // ramp compare as equal, the copy keeps each decision based on the flat drawing.
    const Canvas before = c;
    const auto ramp = [&](int x, int y) -> int64_t {
        if (x < 0 || y < 0 || x >= before.width() || y >= before.height()) return -1;
        const uint32_t v = before.Get(x, y);
        // Single colours are moved up by 1000 so that they cannot equal a ramp's first entry,
        // which is at most 36. Empty pixels and those beyond the picture both give -1, so a figure
        // cut off by the edge is lit like one that ends there.
        return v == kClear ? -1 : static_cast<int64_t>(RampOf(v) ? RampOf(v) : 1000 + v);
    };
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const uint32_t v = before.Get(x, y);
            const uint32_t base = RampOf(v);
            // Glows, eyes and outlines have no ramp and pass through untouched.
            if (!base || v != Main(base)) continue;
            const int64_t self = base, up = ramp(x, y - 1);
            // The tests go from strongest to weakest, and the first match decides. Skin (entry 9)
            // under hair becomes 10, its shade; skin with nothing above becomes 8, its highlight;
            // with another material or nothing to the right or below it becomes 10. The last test
            // deepens pixels just inside a lower right corner to 11.
            if (up >= 0 && up != self)
                c.Set(x, y, base + 2);
            else if (up < 0)
                c.Set(x, y, base);
            else if (ramp(x + 1, y) != self || ramp(x, y + 1) != self || ramp(x + 1, y + 1) != self)
                c.Set(x, y, base + 2);
            else if (ramp(x + 2, y + 1) != self && ramp(x + 1, y + 2) != self)
                c.Set(x, y, base + 3);
        }
}

// Names the two entries painted by Glow, for Outline's use. kEyeGlow is not among them, so glowing
// eyes count as ordinary parts of the figure.
bool IsLight(uint32_t index) { return index == kGlowCore || index == kGlowOuter; }

// The result of Place: the size of one figure unit in pixels, and the point between the feet in
// the picture's coordinates.
struct Placement {
    float u;
    float x;
    float ground;
};

// The figure's unit and where its feet stand: the size is the one that lets every pose of the character fit the
// picture inside a two-pixel margin (the outline takes one of them), so the character keeps one size from pose to
// pose; each pose is then moved sideways only as far as it must to stay inside.
Placement Place(const CharaPlan& plan, const CharaLook& look, Pose pose, SpriteSize size, float* unit) {
    const float ground = static_cast<float>(size.height) - 3;
    // This head scale and the extra lift of 2 below must equal what DrawSpriteIndices uses,
    // because the fit holds just for the figure that was measured.
    const float headScale = plan.shape == CharaShape::Fairy ? 1.2f : 1.0f;
    const auto bounds = [&](float u, Pose p) {
        // The trial drawing stands in the middle cell of a canvas three pictures wide and high, so
        // parts that overshoot can be measured instead of being cut off. Subtracting one picture
        // size afterwards gives picture coordinates, in which an overshoot to the left or above is
        // negative.
        Canvas scratch(size.width * 3, size.height * 3, kClear);
        Figure f{scratch,
                 look,
                 StanceOf(p),
                 u,
                 static_cast<float>(size.width) * 1.5f,
                 ground + static_cast<float>(size.height),
                 headScale};
        if (plan.shape == CharaShape::Fairy) f.st.lift += 2;
        DrawFigure(f, plan.shape);
        InkBox box = InkBounds(scratch, kClear);
        box.x -= size.width;
        box.y -= size.height;
        return box;
    };
    // A unit of 0 means that it has not been worked out yet. The result is written back through
    // the pointer, so a caller that passes a known unit skips the costly trial drawings.
    if (*unit <= 0) {
        const float fullHeight = (static_cast<float>(size.height) - 6) * look.height;
        // The height of each kind of figure in its own units.
        const float figureUnits = plan.shape == CharaShape::Fairy   ? 52.0f
                                  : plan.shape == CharaShape::Ghost ? 48.0f
                                  : plan.shape == CharaShape::Ball  ? 30.0f
                                  : plan.shape == CharaShape::Bird  ? 30.0f
                                                                    : 58.0f;
        // For a humanoid in a 64-pixel picture, height 1.0 gives 58 / 58 = 1 pixel for each unit
        // and height 0.84 gives 0.84. This is a first guess; wide poses may shrink it further.
        float u = fullHeight / figureUnits;
        // Shrinks by 6 percent at a time and stops after 12 rounds at the latest, when the unit is
        // down to about 0.48 of the first guess.
        for (int attempt = 0; attempt < 12; ++attempt) {
            bool fits = true;
            // Idle1, Shot0 and Talk do not take part in the fit. A new pose that reaches further
            // than the listed ones has to be added here to influence the size.
            for (Pose p : {Pose::Idle0, Pose::Float, Pose::Dash, Pose::Stride, Pose::Back, Pose::Attack0, Pose::Attack1,
                           Pose::Shot1, Pose::Spell, Pose::Damage}) {
                const InkBox b = bounds(u, p);
                // A 48 by 64 picture allows ink of at most 44 by 60 pixels, starting no higher
                // than row 2. Sideways position is not tested, because the shift below can correct
                // it.
                if (b.w > size.width - 4 || b.h > size.height - 4 || b.y < 2) fits = false;
            }
            if (fits) break;
            u *= 0.94f;
        }
        *unit = u;
    }
    const InkBox b = bounds(*unit, pose);
    float x = static_cast<float>(size.width) / 2;
    const float left = static_cast<float>(b.x), right = static_cast<float>(b.x + b.w);
    // If the ink starts at -3, the feet move 2 + 3 = 5 pixels to the right. Ink no wider than the
    // margins allow cannot overrun both sides at once, so one correction is enough.
    if (left < 2)
        x += 2 - left;
    else if (right > static_cast<float>(size.width) - 2)
        x -= right - (static_cast<float>(size.width) - 2);
    // Fur or a hem reaching below the feet lifts the figure as far as it must.
    const float below = static_cast<float>(b.y + b.h) - (static_cast<float>(size.height) - 2);
    // In a 64-pixel picture the ink may end at 62; if it ends at 63, the feet stand one pixel
    // higher than the usual 61. Figures that end sooner are not lowered, hence the floor of 0.
    return {*unit, x, ground - std::max(0.0f, below)};
}

// The figure's unit for the character, worked out once.
float FigureUnit(const CharaPlan& plan, const CharaLook& look, SpriteSize size) {
    static std::mutex mutex;
    // Indexed by character id alone, so one id must go with one look and one picture size. The
    // array starts at 0, which stands for "not measured"; at() throws for an id beyond it.
    static std::array<float, palvo::kCharaCount> units{};
    // Held during the measurement too, so two threads cannot work on the same entry at once; the
    // price is that others wait even for a different character. The unit is returned by value, so
    // no reference leaves the lock.
    const std::lock_guard<std::mutex> lock(mutex);
    float& unit = units.at(static_cast<size_t>(plan.id));
    // The pose passed here does not affect the unit, and the placement returned is dropped; it is
    // called for what it writes into the table.
    if (unit <= 0) Place(plan, look, Pose::Idle0, size, &unit);
    return unit;
}

void PushRamp(std::vector<uint8_t>& palette, uint32_t rgb) {
    const uint32_t c = Opaque(rgb);
    // The order is fixed by ShadeRamps, which adds 0, 1, 2 or 3 to the ramp's first entry:
    // highlight, plain colour, shade, deep. The dark tones are tinted after scaling, so they do
    // not simply fade to black.
    for (uint32_t v : {Mix(c, 0xFFFFFFF0u, 0.38f), c, Mix(Scale(c, 0.72f), 0xFF302050u, 0.15f),
                       Mix(Scale(c, 0.48f), 0xFF201040u, 0.2f)})
        palette.insert(palette.end(),
                       {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

void PushColour(std::vector<uint8_t>& palette, uint32_t rgb) {
    palette.insert(palette.end(),
                   {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
}

}  // namespace

const char* PoseName(Pose pose) {
    for (const PoseInfo& p : kPoses)
        if (p.pose == pose) return p.name;
    return "";
}

// Attack0 becomes "_atk0.bmp" behind whatever CharaFile puts before it. The lambda takes an
// unsigned char because std::tolower is undefined for negative values.
std::string SpritePath(palvo::CHARA_ID id, Pose pose) {
    std::string name = PoseName(pose);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return CharaFile(id, "_" + name + ".bmp");
}

// The build writes one picture for each pose listed here. Talk exists for field characters alone
// and the fighting poses for the others, so a motion that shows a pose needs it in its character's
// list.
std::vector<Pose> SpritePoses(const CharaPlan& plan) {
    if (plan.role == CharaRole::Field)
        return {Pose::Idle0, Pose::Idle1, Pose::Dash, Pose::Stride, Pose::Damage, Pose::Talk};
    return {Pose::Idle0,   Pose::Idle1,   Pose::Float, Pose::Dash,  Pose::Stride, Pose::Back,
            Pose::Attack0, Pose::Attack1, Pose::Shot0, Pose::Shot1, Pose::Spell,  Pose::Damage};
}

// The shape decides first, so a boss gets the larger picture only if it has none of the four
// special shapes. FigureUnit keeps its result by id, so the size must stay the same for all poses.
SpriteSize GetSpriteSize(const CharaPlan& plan) {
    switch (plan.shape) {
    case CharaShape::Fairy: return {48, 48};
    case CharaShape::Ghost: return {48, 56};
    case CharaShape::Ball: return {48, 40};
    case CharaShape::Bird: return {56, 44};
    default: return plan.role == CharaRole::Boss ? SpriteSize{56, 72} : SpriteSize{48, 64};
    }
}

Canvas DrawSpriteIndices(const CharaPlan& plan, Pose pose) {
    const SpriteSize size = GetSpriteSize(plan);
    const CharaLook& look = GetCharaLook(plan.id);
    // A local copy that is already above 0, so Place skips the fitting and merely positions this
    // pose.
    float unit = FigureUnit(plan, look, size);
    const Placement at = Place(plan, look, pose, size, &unit);
    Canvas canvas(size.width, size.height, kClear);
    Figure figure{canvas, look, StanceOf(pose), at.u, at.x, at.ground, plan.shape == CharaShape::Fairy ? 1.2f : 1.0f};
    if (plan.shape == CharaShape::Fairy) figure.st.lift += 2;  // fairies never touch the ground
    DrawFigure(figure, plan.shape);
    // Must come before Outline. With a dark rim in place, top pixels would have another material
    // above them instead of nothing, and ShadeRamps would give them shade where the highlight
    // belongs.
    ShadeRamps(canvas);
    Outline(canvas, kClear, kOutline, IsLight);
    return canvas;
}

std::vector<uint8_t> DrawSprite(const CharaPlan& plan, Pose pose) {
    const Canvas canvas = DrawSpriteIndices(plan, pose);
    const SpriteSize size = GetSpriteSize(plan);
    // The file's own palette is grey: without the character's palette the figure shows uncoloured.
    std::vector<uint8_t> grey;
    // Steps of 6 keep the 40 entries apart and inside a byte: the last one is 39 * 6 = 234.
    for (uint32_t i = 0; i < kIndexCount; ++i) grey.insert(grey.end(), 3, static_cast<uint8_t>(i * 6));
    return kovolib::WriteBmp8(canvas.Indices().data(), size.width, size.height, grey, true);
}

namespace {

// Returns 40 entries of three bytes, 120 in all, in red, green, blue order. The position of each
// push is its palette index, so the calls follow the enum line by line.
std::vector<uint8_t> PaletteRgb(const CharaPlan& plan) {
    const CharaLook& look = GetCharaLook(plan.id);
    std::vector<uint8_t> palette;
    PushColour(palette, 0);
    // The rim is a darkened form of the character's cloth instead of plain black; a shadow's cloth
    // is dark already and is mixed with less black.
    PushColour(palette, Mix(Opaque(look.cloth), 0xFF000000u, look.shade ? 0.6f : 0.8f));
    PushColour(palette, 0xFFFFFF);
    PushColour(palette, look.eyes);
    PushColour(palette, 0xA02830);
    PushColour(palette, 0xFFFFF4);
    PushColour(palette, Mix(Opaque(look.accent), 0xFFFFFFFFu, 0.45f));
    PushColour(palette, Mix(Opaque(look.eyes), 0xFFFFFFFFu, 0.35f));
    PushRamp(palette, look.skin);
    PushRamp(palette, look.hairColour);
    PushRamp(palette, look.cloth);
    PushRamp(palette, look.cloth2);
    PushRamp(palette, look.accent);
    PushRamp(palette, look.shade ? 0x606070 : 0xC0C8D8);
    PushRamp(palette, look.shade ? 0x302830 : 0x6A4428);
    // Bat wings take their tint from cloth2, fairy wings from the accent and a bird's wing from
    // its cloth; the rest use the accent unchanged. The mask removes the alpha that Mix works
    // with, so all branches yield a plain 0xRRGGBB.
    const uint32_t wing = look.back == BackPiece::BatWings ? Mix(Opaque(look.cloth2), 0xFF7040A0u, 0.45f) & 0xFFFFFFu
                          : look.back == BackPiece::FairyWings ? Mix(Opaque(look.accent), 0xFFA0E0FFu, 0.3f) & 0xFFFFFFu
                          : plan.shape == CharaShape::Bird     ? Mix(Opaque(look.cloth), 0xFF000000u, 0.3f) & 0xFFFFFFu
                                                               : look.accent;
    PushRamp(palette, wing);
    return palette;
}

}  // namespace

// The same palette as whole colours with alpha, for callers that want to colour the indices of
// DrawSpriteIndices directly.
std::vector<uint32_t> SpriteColours(const CharaPlan& plan) {
    const std::vector<uint8_t> rgb = PaletteRgb(plan);
    std::vector<uint32_t> out;
    // The first entry gets alpha 0 and so stays transparent; the others are opaque, for example C8
    // 38 38 becomes 0xFFC83838. Testing k + 2 avoids an unsigned subtraction on the size and
    // ignores an incomplete last triple.
    for (size_t k = 0; k + 2 < rgb.size(); k += 3)
        out.push_back((k == 0 ? 0u : 0xFF000000u) | uint32_t{rgb[k]} << 16 | uint32_t{rgb[k + 1]} << 8 | rgb[k + 2]);
    return out;
}

std::vector<uint8_t> DrawPaletteImage(const CharaPlan& plan) {
    const std::vector<uint8_t> palette = PaletteRgb(plan);
    // A swatch of every entry, one band each.
    Canvas canvas(static_cast<int>(kIndexCount) * 4, 8, kClear);
    // Forty bands of 4 pixels fill the 160-pixel width, and each holds its own index, so the
    // picture uses every palette entry once in order.
    for (uint32_t i = 0; i < kIndexCount; ++i) canvas.FillRect(static_cast<int>(i) * 4, 0, 4, 8, i);
    return kovolib::WriteBmp8(canvas.Indices().data(), canvas.width(), canvas.height(), palette);
}

// The member's colour from top to bottom behind the name, in white with a dark rim.
std::vector<uint8_t> DrawNamePlate(const CharaPlan& plan) {
    const uint32_t colour = Opaque(plan.colour);
    // Unlike the sprites, this canvas holds full colours with alpha. kClear is 0, which here means
    // transparent, so the corners outside the rounded shape stay empty.
    Canvas canvas(128, 32, kClear);
    FillRoundRect(canvas, 0, 0, 128, 32, 7, Mix(colour, 0xFF000000u, 0.6f));
    // Each layer lies inside the previous one: two pixels of coloured rim remain around the black
    // plate, and the gradient leaves a thin black line within it.
    FillRoundRect(canvas, 2, 2, 124, 28, 6, 0xFF000000u);
    VerticalGradient(canvas, 4, 3, 120, 26, Mix(colour, 0xFFFFFFFFu, 0.15f), Mix(colour, 0xFF000000u, 0.45f));
    // Centred by taking half the text's width from 64, the middle of the plate. The width is
    // measured at scale 2, the scale also used for drawing; a different one in either place would
    // shift the name.
    OutlinedText(canvas, 64 - Canvas::TextWidth(plan.label, 2) / 2, 9, plan.label, 0xFFFFFFFFu, 0xFF101010u, 2);
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

}  // namespace datatool
