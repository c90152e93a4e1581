// Character portraits: half-body pictures in each character's looks (hair style and colour, eyes, clothes,
// headwear, wings or cape, the thing it carries), 32-bit with a transparent background. The figure is drawn
// twice the size as a map of parts, each pixel naming the part in front; a shading pass then lights every
// part from the upper left (rounded towards its edges, shadowed under the parts in front of it, hair in
// strands with a sheen, cloth in folds, metal with a glint), lines the edges and shrinks the map to the
// picture's size, smoothing the edges.
//
// Bodies 1 to 5 leave the face blank where the face picture goes; each face picture is the same head drawn
// with its eyes, brows and mouth, and keeps only the face's own pixels, so it covers the blank face exactly.
// Body 0 is complete by itself.
#include "tools/content/Portraits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DrawKit.h"
#include "tools/content/CharacterLooks.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr int kBodySize = 256;  // pixels; drawn on a 512-unit quad
constexpr int kFaceSize = 64;   // pixels; drawn on a 128-unit quad
constexpr float kUnitsPerPixel = 2.0f;
constexpr int kFine = 2;         // the part map's pixels per picture pixel
constexpr float kHead = 27.0f;   // the face's half width, in picture pixels
constexpr float kPi = 3.14159265f;

// Where the face's bottom centre stands on bodies 1 to 5, in units from the body's bottom centre (y up); each
// pose carries its head a little differently.
const kovolib::Vec2 kFacePlaces[palvo::kPortraitCount] = {
    {0.0f, 320.0f}, {0.0f, 320.0f}, {-20.0f, 316.0f}, {12.0f, 324.0f}, {-8.0f, 320.0f}, {20.0f, 312.0f},
};

// How a part takes the light.
enum class Kind {
    Skin,
    Hair,
    Cloth,
    Metal,
    Flat,   // as drawn: the whites of the eyes, mouths, lines
    Glow,   // a light of its own: halos, jewels
    Tint,   // the part it lies on, tinted: blushes
    Iris,   // dark at the top, clear at the bottom
};

struct Part {
    uint32_t rgb;
    Kind kind;
    int host;   // the part whose shape it shades with (itself, or the face for the features on it)
    bool lined;  // gets an outline of its own
    Pt flow;    // hair: where its strands spring from
    float reach;  // hair: the head's radius, for the sheen
};

// The part map and the parts, in the order drawn: a later part is in front of an earlier one.
class Sketch {
public:
    Sketch(int width, int height) : map_(width * kFine, height * kFine, 0), width_(width), height_(height) {}

    int Add(uint32_t rgb, Kind kind, bool lined = true, int host = 0) {
        parts_.push_back({rgb & 0xFFFFFFu, kind, host, lined, {0, 0}, 0});
        const int id = static_cast<int>(parts_.size());
        if (!host) parts_.back().host = id;
        return id;
    }
    int AddHair(uint32_t rgb, Pt crown, float reach) {
        const int id = Add(rgb, Kind::Hair);
        parts_[id - 1].flow = crown;
        parts_[id - 1].reach = reach;
        return id;
    }

    void Ellipse(float cx, float cy, float rx, float ry, int id) {
        FillEllipse(map_, cx * kFine, cy * kFine, rx * kFine, ry * kFine, static_cast<uint32_t>(id));
    }
    void Circle(Pt p, float r, int id) { Ellipse(p.x, p.y, r, r, id); }
    void Poly(std::vector<Pt> points, int id) {
        for (Pt& p : points) p = {p.x * kFine, p.y * kFine};
        FillPolygon(map_, points, static_cast<uint32_t>(id));
    }
    void Line(Pt a, Pt b, float thickness, int id) {
        map_.Line(a.x * kFine, a.y * kFine, b.x * kFine, b.y * kFine, thickness * kFine, static_cast<uint32_t>(id));
    }
    // A stroke through the points, round at every joint.
    void Stroke(const std::vector<Pt>& points, float thickness, int id) {
        for (size_t k = 0; k + 1 < points.size(); ++k) Line(points[k], points[k + 1], thickness, id);
        for (const Pt& p : points) Circle(p, thickness / 2, id);
    }
    // A stroke that tapers from one thickness to another.
    void Taper(const std::vector<Pt>& points, float from, float to, int id) {
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const float t = points.size() > 2 ? static_cast<float>(k) / static_cast<float>(points.size() - 2) : 0;
            const float w = from + (to - from) * t;
            Line(points[k], points[k + 1], w, id);
            Circle(points[k + 1], w / 2, id);
        }
    }

    Canvas Render() const;
    // Only the pixels of the parts shaded with part host (the face and what lies on it); clear elsewhere.
    Canvas RenderOnly(int host) const;

private:
    Canvas Shade() const;
    Canvas Shrink(const Canvas& fine, int host) const;

    Canvas map_;
    std::vector<Part> parts_;
    int width_, height_;
};

// The quadratic curve from a through b's pull to c, in n steps.
std::vector<Pt> Curve(Pt a, Pt b, Pt c, int n = 8) {
    std::vector<Pt> points;
    for (int k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / n, s = 1 - t;
        points.push_back({s * s * a.x + 2 * s * t * b.x + t * t * c.x, s * s * a.y + 2 * s * t * b.y + t * t * c.y});
    }
    return points;
}

uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

// The colour lit by lum (1 as it is): shadows go cooler and towards violet, lights warmer and paler.
uint32_t Lit(uint32_t rgb, float lum) {
    const uint32_t c = Opaque(rgb);
    if (lum < 1) return Mix(Scale(c, lum), Scale(Mix(c, 0xFF503870u, 0.35f), lum), std::min(1.0f, (1 - lum) * 1.6f));
    return Mix(c, 0xFFFFF8E8u, std::min(0.7f, (lum - 1) * 1.3f));
}

Canvas Sketch::Shade() const {
    const int w = map_.width(), h = map_.height();
    const auto id = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : static_cast<int>(map_.Get(x, y));
    };
    const auto host = [&](int x, int y) -> int {
        const int v = id(x, y);
        return v ? parts_[v - 1].host : 0;
    };
    // How far each pixel lies inside its part (chamfer distance to another part or the clear), capped.
    const float cap = 11.0f * kFine;
    std::vector<float> dist(static_cast<size_t>(w) * h, cap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int self = host(x, y);
            if (!self || host(x - 1, y) != self || host(x + 1, y) != self || host(x, y - 1) != self ||
                host(x, y + 1) != self)
                dist[static_cast<size_t>(y) * w + x] = self ? 1.0f : 0.0f;
        }
    const auto relax = [&](int x, int y, int dx, int dy, float step) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        float& d = dist[static_cast<size_t>(y) * w + x];
        d = std::min(d, dist[static_cast<size_t>(ny) * w + nx] + step);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 1), relax(x, y, 0, -1, 1), relax(x, y, -1, -1, 1.41f), relax(x, y, 1, -1, 1.41f);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 1), relax(x, y, 0, 1, 1), relax(x, y, 1, 1, 1.41f), relax(x, y, -1, 1, 1.41f);
        }
    // Each part's top and height, for the irises.
    std::vector<int> top(parts_.size() + 1, h), bottom(parts_.size() + 1, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const int v = id(x, y)) top[v] = std::min(top[v], y), bottom[v] = std::max(bottom[v], y);

    const float lx = -0.45f, ly = -0.89f;  // towards the light
    Canvas out(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = id(x, y);
            if (!v) continue;
            const Part& part = parts_[v - 1];
            const int self = part.host;
            const Part& base = parts_[self - 1];
            const float d = dist[static_cast<size_t>(y) * w + x];
            float lum = 1.0f;
            if (base.kind != Kind::Flat && base.kind != Kind::Glow) {
                // Rounded: darker towards the edges, lit on the side facing the light, in shade on the other.
                lum *= 0.9f + 0.1f * std::sqrt(std::min(d, cap) / cap);
                float lit = 0, dark = 0;
                const float steps[3] = {1.5f, 4.0f, 8.0f}, weights[3] = {1.0f, 0.6f, 0.35f};
                for (int k = 0; k < 3; ++k) {
                    const float t = steps[k] * kFine;
                    if (host(x + static_cast<int>(lx * t), y + static_cast<int>(ly * t)) != self) lit += weights[k];
                    if (host(x - static_cast<int>(lx * t), y - static_cast<int>(ly * t)) != self) dark += weights[k];
                }
                lum += 0.07f * lit - 0.13f * dark;
                // The shadow a part in front casts down and to the right.
                for (const float t : {2.5f * kFine, 4.5f * kFine}) {
                    const int o = host(x + static_cast<int>(lx * t), y + static_cast<int>(ly * t));
                    if (o > self && parts_[o - 1].kind != Kind::Glow) {
                        lum *= 0.86f;
                        break;
                    }
                }
            }
            uint32_t colour = 0;
            switch (part.kind) {
            case Kind::Hair: {
                const float fx = x / static_cast<float>(kFine) - part.flow.x, fy = y / static_cast<float>(kFine) - part.flow.y;
                const float angle = std::atan2(fx, fy), radius = std::sqrt(fx * fx + fy * fy);
                const float strand = Fbm(angle * 38.0f, radius * 0.06f, 7u + static_cast<uint32_t>(v), 3);
                lum *= 0.84f + 0.3f * strand;
                // The sheen: a broken band round the crown.
                const float band = (radius / part.reach - 0.72f) / 0.1f;
                if (std::fabs(band) < 1 && fy < part.reach * 0.6f && strand > 0.42f)
                    lum += 0.28f * (1 - band * band) * std::min(1.0f, (strand - 0.42f) * 6);
                colour = Lit(part.rgb, lum);
                break;
            }
            case Kind::Cloth: {
                const float fold = ValueNoise(x * 0.045f / kFine, y * 0.012f / kFine, 31u);
                colour = Lit(part.rgb, lum * (0.9f + 0.16f * fold));
                break;
            }
            case Kind::Metal: {
                const float t = static_cast<float>(y - top[v]) / std::max(1, bottom[v] - top[v]);
                const float glint = std::exp(-std::pow((t - 0.3f) / 0.08f, 2.0f)) * 0.5f;
                colour = Lit(part.rgb, lum * (1.15f - 0.45f * t) + glint);
                break;
            }
            case Kind::Iris: {
                const float t = static_cast<float>(y - top[v]) / std::max(1, bottom[v] - top[v]);
                colour = Mix(Scale(Opaque(part.rgb), 0.45f), Mix(Opaque(part.rgb), 0xFFFFFFFFu, 0.35f),
                             std::pow(t, 0.8f));
                break;
            }
            case Kind::Tint: colour = Mix(Lit(base.rgb, lum), Opaque(part.rgb), 0.5f); break;
            case Kind::Flat:
            case Kind::Glow: colour = Opaque(part.rgb); break;
            default: colour = Lit(part.rgb, lum); break;
            }
            // Lines: the silhouette dark and two fine pixels wide, an edge over a part behind it in a deep shade
            // of the part's own colour.
            if (part.lined) {
                bool rim = false, inner = false;
                for (const auto& [dx, dy] : {std::pair<int, int>{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    for (int k = 1; k <= kFine; ++k) {
                        const int o = host(x + dx * k, y + dy * k);
                        if (!o) rim = true;
                        if (k == 1 && o && o < self) inner = true;
                    }
                }
                if (part.kind == Kind::Glow) {
                    if (rim) colour = Mix(Opaque(part.rgb), 0xFFFFFFFFu, 0.5f);
                } else if (rim) {
                    colour = Mix(Scale(Opaque(base.rgb), 0.28f), 0xFF1A1024u, 0.5f);
                } else if (inner) {
                    colour = Mix(Scale(Opaque(base.rgb), 0.45f), 0xFF201030u, 0.25f);
                }
            }
            out.Set(x, y, colour);
        }
    return out;
}

// Every kFine x kFine block averaged into one pixel; with host set, only the blocks holding a pixel of one of
// its parts are kept, whole and opaque.
Canvas Sketch::Shrink(const Canvas& fine, int host) const {
    Canvas out(width_, height_, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            bool keep = host == 0;
            for (int j = 0; j < kFine; ++j)
                for (int i = 0; i < kFine; ++i) {
                    const uint32_t v = fine.Get(x * kFine + i, y * kFine + j);
                    const uint32_t part = map_.Get(x * kFine + i, y * kFine + j);
                    if (host && part && parts_[part - 1].host == host) keep = true;
                    const float al = static_cast<float>(v >> 24) / 255.0f;
                    r += al * static_cast<float>(v >> 16 & 0xFF);
                    g += al * static_cast<float>(v >> 8 & 0xFF);
                    b += al * static_cast<float>(v & 0xFF);
                    a += al;
                }
            if (!keep || a <= 0) continue;
            const uint32_t alpha = host ? 255u : static_cast<uint32_t>(std::lround(a * 255.0f / (kFine * kFine)));
            out.Set(x, y,
                    alpha << 24 | static_cast<uint32_t>(std::lround(r / a)) << 16 |
                        static_cast<uint32_t>(std::lround(g / a)) << 8 | static_cast<uint32_t>(std::lround(b / a)));
        }
    return out;
}

Canvas Sketch::Render() const { return Shrink(Shade(), 0); }
Canvas Sketch::RenderOnly(int host) const { return Shrink(Shade(), host); }

// ---- the head ----

struct HeadParts {
    int face = 0;
};

uint32_t Darker(uint32_t rgb, float k) { return Rgb(Scale(Opaque(rgb), k)); }

// Long hair, tails and the like that hang behind the shoulders: drawn before the body.
void DrawHairBehind(Sketch& s, const CharaLook& look, Pt h, float shoulders) {
    const float r = kHead;
    const Pt crown{h.x, h.y - r * 1.1f};
    switch (look.hair) {
    case Hair::Long: {
        const int id = s.AddHair(look.hairColour, crown, r);
        s.Poly({{h.x - r - 4, h.y - r * 0.4f},
                {h.x + r + 4, h.y - r * 0.4f},
                {h.x + r + 16, shoulders + 30},
                {h.x + r + 10, shoulders + 70},
                {h.x + 8, shoulders + 62},
                {h.x - r - 10, shoulders + 70},
                {h.x - r - 16, shoulders + 30}},
               id);
        break;
    }
    case Hair::Pony: {
        const int id = s.AddHair(look.hairColour, {h.x + r * 0.9f, h.y - r}, r * 1.2f);
        s.Taper(Curve({h.x + r * 0.6f, h.y - r * 0.8f}, {h.x + r * 2.0f, h.y - r * 0.6f}, {h.x + r * 1.45f, shoulders + 60}, 10),
                22, 8, id);
        break;
    }
    default: break;
    }
}

// The hair behind the face: the cap round the skull and, by style, what frames it.
void DrawHairCap(Sketch& s, const CharaLook& look, Pt h) {
    const float r = kHead;
    const Pt crown{h.x - r * 0.15f, h.y - r * 1.15f};
    const int id = s.AddHair(look.hairColour, crown, r);
    s.Ellipse(h.x, h.y - 4, r + 5, r + 6, id);
    switch (look.hair) {
    case Hair::Bob: s.Poly({{h.x - r - 6, h.y - 6}, {h.x + r + 6, h.y - 6}, {h.x + r + 8, h.y + r * 0.95f}, {h.x + r * 0.3f, h.y + r * 0.8f}, {h.x - r * 0.3f, h.y + r * 0.8f}, {h.x - r - 8, h.y + r * 0.95f}}, id); break;
    case Hair::Long:
    case Hair::Twin:
    case Hair::Pony: s.Poly({{h.x - r - 5, h.y - 6}, {h.x + r + 5, h.y - 6}, {h.x + r + 4, h.y + r * 0.6f}, {h.x - r - 4, h.y + r * 0.6f}}, id); break;
    case Hair::Bun:
        s.Circle({h.x + r * 0.2f, h.y - r * 1.25f}, r * 0.5f, s.AddHair(look.hairColour, {h.x + r * 0.2f, h.y - r * 1.7f}, r * 0.5f));
        break;
    case Hair::Spiky: {
        std::vector<Pt> star;
        for (int k = 0; k <= 18; ++k) {
            const float a = kPi * (-0.08f + 1.16f * k / 18.0f);
            const float reach = (k % 2 ? r + 20 : r + 4) + (k % 4 == 1 ? 4 : 0);
            star.push_back({h.x - std::cos(a) * reach, h.y - 2 - std::sin(a) * reach});
        }
        star.push_back({h.x + r * 0.9f, h.y + 6});
        star.push_back({h.x - r * 0.9f, h.y + 6});
        s.Poly(star, id);
        break;
    }
    default: break;
    }
}

// The face: a round brow and cheeks narrowing to the chin.
int DrawFace(Sketch& s, const CharaLook& look, Pt h) {
    const float r = kHead;
    const int id = s.Add(look.skin, Kind::Skin);
    s.Ellipse(h.x, h.y - 1, r, r * 0.96f, id);
    std::vector<Pt> jaw;
    for (int k = 0; k <= 16; ++k) {
        const float t = static_cast<float>(k) / 16.0f, a = kPi * t;
        const float x = -std::cos(a), y = std::sin(a);
        const float narrow = 1 - 0.22f * y * y;
        jaw.push_back({h.x + x * r * 0.98f * narrow, h.y + y * r * 1.1f});
    }
    s.Poly(jaw, id);
    return id;
}

// Eyes, brows, nose and mouth for face f (0..47): the expression is f mod 12 (four eye shapes by three mouths),
// the set f / 12 adds nothing (normal), angry brows (battle), a blush or a drop of sweat.
void DrawFeatures(Sketch& s, const CharaLook& look, Pt h, int face, int host) {
    const int expression = face % 12, set = face / 12;
    const int eyes = expression % 4, mouth = expression / 4;
    const uint32_t lash = Rgb(Mix(Scale(Opaque(look.hairColour), 0.25f), 0xFF180C18u, 0.6f));
    const int lashes = s.Add(lash, Kind::Flat, false, host);
    const int white = s.Add(0xFFFFFF, Kind::Flat, false, host);
    const int lid = s.Add(Rgb(Mix(Opaque(look.skin), 0xFF9080B0u, 0.45f)), Kind::Flat, false, host);
    const int iris = s.Add(look.eyes, Kind::Iris, false, host);
    const int pupil = s.Add(Rgb(Mix(Scale(Opaque(look.eyes), 0.25f), 0xFF000010u, 0.5f)), Kind::Flat, false, host);
    const int shine = s.Add(0xFFFFFF, Kind::Flat, false, host);
    if (set == 2) {
        const int blush = s.Add(0xFF7080, Kind::Tint, false, host);
        for (const float side : {-1.0f, 1.0f}) {
            s.Ellipse(h.x + side * 15, h.y + 13, 6.5f, 3.2f, blush);
            const int hatch = s.Add(0xE06070, Kind::Flat, false, host);
            for (int k = -1; k <= 1; ++k)
                s.Line({h.x + side * 15 + k * 3.0f + 1, h.y + 11}, {h.x + side * 15 + k * 3.0f - 1, h.y + 15}, 0.8f, hatch);
        }
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = h.x + side * 11, ey = h.y + 5;
        switch (eyes) {
        case 0:    // open
        case 3: {  // wide
            const bool wide = eyes == 3;
            s.Ellipse(ex, ey, wide ? 6.0f : 5.6f, wide ? 7.6f : 6.6f, white);
            s.Ellipse(ex, ey - 3.5f, wide ? 5.8f : 5.4f, 1.8f, lid);
            s.Ellipse(ex - side * 0.3f, ey + 0.8f, wide ? 3.0f : 4.4f, wide ? 3.8f : 5.8f, iris);
            s.Ellipse(ex - side * 0.3f, ey + 1.2f, wide ? 1.3f : 2.0f, wide ? 1.8f : 2.8f, pupil);
            s.Circle({ex - 1.8f, ey - 1.6f}, wide ? 1.2f : 1.6f, shine);
            s.Circle({ex + 1.7f, ey + 3.0f}, 0.8f, shine);
            // The upper lash, heavier at the outer corner, and a fine lower one.
            const float top = ey - (wide ? 7.2f : 6.2f);
            s.Stroke(Curve({ex - side * 6.0f, ey - 2.0f}, {ex - side * 1.0f, top - 2.2f}, {ex + side * 6.6f, ey - 3.8f}, 6), 1.9f, lashes);
            s.Line({ex + side * 5.8f, ey - 3.6f}, {ex + side * 8.2f, ey - 5.2f}, 1.4f, lashes);
            s.Line({ex - side * 3.0f, ey + (wide ? 7.6f : 6.6f)}, {ex + side * 3.6f, ey + (wide ? 7.2f : 6.0f)}, 0.7f, lid);
            break;
        }
        case 1:  // closed
            s.Stroke(Curve({ex - 5.5f, ey + 1}, {ex, ey + 4.5f}, {ex + 5.5f, ey + 1}, 6), 1.7f, lashes);
            break;
        default:  // smiling arcs
            s.Stroke(Curve({ex - 5.5f, ey + 2}, {ex, ey - 4}, {ex + 5.5f, ey + 2}, 6), 1.8f, lashes);
            break;
        }
        // Brows: soft arcs, or drawn down towards the nose in battle.
        if (set == 1)
            s.Taper({{ex + side * 6.5f, ey - 12.0f}, {ex + side * 1.0f, ey - 10.0f}, {ex - side * 5.0f, ey - 7.0f}}, 1.4f, 2.4f, lashes);
        else
            s.Stroke(Curve({ex - side * 4.5f, ey - 10.0f}, {ex + side * 1.0f, ey - 12.0f}, {ex + side * 6.0f, ey - 10.5f}, 5), 1.1f, lashes);
    }
    // A nose in a touch of shade.
    s.Line({h.x - 0.5f, h.y + 12}, {h.x + 0.8f, h.y + 14}, 1.1f, lid);
    const int lip = s.Add(Rgb(Mix(Opaque(look.skin), 0xFF802030u, 0.65f)), Kind::Flat, false, host);
    const float my = h.y + 20;
    switch (mouth) {
    case 0:  // smile
        s.Stroke(Curve({h.x - 4.5f, my - 1}, {h.x, my + 2.5f}, {h.x + 4.5f, my - 1}, 6), 1.2f, lip);
        break;
    case 1:  // frown
        s.Stroke(Curve({h.x - 4.0f, my + 1.5f}, {h.x, my - 1.5f}, {h.x + 4.0f, my + 1.5f}, 6), 1.2f, lip);
        break;
    default: {  // open
        const int inside = s.Add(0x8A2030, Kind::Flat, false, host);
        const int tongue = s.Add(0xF07080, Kind::Flat, false, host);
        s.Poly(Curve({h.x - 4.5f, my - 1.5f}, {h.x, my + 8}, {h.x + 4.5f, my - 1.5f}, 8), inside);
        s.Ellipse(h.x, my + 2.6f, 2.6f, 1.4f, tongue);
        s.Line({h.x - 4.5f, my - 1.5f}, {h.x + 4.5f, my - 1.5f}, 1.0f, lip);
        break;
    }
    }
    if (set == 3) {  // a drop of sweat at the temple
        const int drop = s.Add(0x88C8FF, Kind::Skin, true);
        const Pt d{h.x + 21, h.y - 6};
        s.Poly({{d.x, d.y - 8}, {d.x + 3.6f, d.y - 0.5f}, {d.x - 3.6f, d.y - 0.5f}}, drop);
        s.Circle({d.x, d.y + 0.5f}, 3.7f, drop);
        s.Circle({d.x - 1.2f, d.y - 0.2f}, 1.0f, s.Add(0xFFFFFF, Kind::Flat, false, drop));
    }
}

// The hair over the face: the fringe in pointed locks and the locks framing the cheeks.
void DrawFringe(Sketch& s, const CharaLook& look, Pt h) {
    const float r = kHead;
    const int id = s.AddHair(look.hairColour, {h.x - r * 0.15f, h.y - r * 1.15f}, r);
    const bool spiky = look.hair == Hair::Spiky;
    // The fringe: a band over the brow with locks hanging from it, parted a little off the middle.
    s.Poly({{h.x - r - 2, h.y - 6}, {h.x - r * 0.8f, h.y - r * 0.85f}, {h.x, h.y - r - 6}, {h.x + r * 0.8f, h.y - r * 0.85f}, {h.x + r + 2, h.y - 6}, {h.x + r * 0.6f, h.y - r * 0.55f}, {h.x - r * 0.6f, h.y - r * 0.55f}}, id);
    const int locks = 7;
    for (int k = 0; k < locks; ++k) {
        const float t = (k + 0.5f) / locks, x = h.x - r * 0.98f + 2 * r * 0.98f * t;
        const float edge = 1 - std::pow(std::fabs(t - 0.5f) * 2, 2.0f);
        const float tipY = h.y - r * 0.25f + (spiky ? 3.0f : 0.0f) + 6 * (1 - edge) + (k % 2 ? -3.0f : 0.0f);
        const float lean = (t - 0.42f) * (spiky ? 10.0f : 6.0f);
        std::vector<Pt> right = Curve({x + lean, tipY}, {x + 2 + lean * 0.2f, tipY - 7}, {x + r * 0.19f, h.y - r * 0.7f}, 4);
        std::vector<Pt> lock = Curve({x - r * 0.19f, h.y - r * 0.7f}, {x - 1 + lean * 0.2f, tipY - 6}, {x + lean, tipY}, 4);
        lock.insert(lock.end(), right.begin() + 1, right.end());
        s.Poly(lock, id);
    }
    // Locks down the cheeks, long or short by the style.
    const float drop = look.hair == Hair::Short || spiky ? r * 0.35f : look.hair == Hair::Bun ? r * 0.6f : r * 1.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const Pt root{h.x + side * r * 0.95f, h.y - r * 0.55f};
        s.Poly({{root.x - side * 3, root.y}, {root.x + side * 5, root.y}, {h.x + side * (r + 3), h.y + drop * 0.5f}, {h.x + side * r * 0.86f, h.y + drop}, {h.x + side * r * 0.72f, h.y + drop * 0.3f}}, id);
    }
}

void DrawHeadwear(Sketch& s, const CharaLook& look, Pt h) {
    const float r = kHead;
    const Pt top{h.x, h.y - r - 4};
    switch (look.head) {
    case Headwear::WitchHat: {
        const int hat = s.Add(look.accent, Kind::Cloth);
        s.Poly({{top.x - r * 0.85f, top.y + 4}, {top.x + r * 0.75f, top.y + 2}, {top.x + r * 1.3f, top.y - r * 1.5f}, {top.x + r * 1.9f, top.y - r * 1.2f}, {top.x + r * 0.3f, top.y - r * 2.1f}}, hat);
        const int band = s.Add(look.cloth2, Kind::Cloth);
        s.Poly({{top.x - r * 0.86f, top.y + 1}, {top.x + r * 0.8f, top.y}, {top.x + r * 0.72f, top.y - 8}, {top.x - r * 0.74f, top.y - 7}}, band);
        s.Ellipse(top.x, top.y + 5, r * 1.75f, 6.5f, s.Add(look.accent, Kind::Cloth));
        break;
    }
    case Headwear::Ribbon: {
        const int bow = s.Add(look.accent, Kind::Cloth);
        const Pt k{h.x + r * 0.55f, h.y - r * 0.95f};
        s.Poly({k, {k.x - 16, k.y - 12}, {k.x - 18, k.y + 4}}, bow);
        s.Poly({k, {k.x + 14, k.y - 16}, {k.x + 19, k.y - 1}}, bow);
        s.Circle(k, 4.5f, s.Add(look.accent, Kind::Cloth));
        break;
    }
    case Headwear::RabbitEars:
        for (const float side : {-1.0f, 1.0f}) {
            const Pt base{h.x + side * r * 0.45f, h.y - r * 0.9f};
            const int ear = s.Add(look.accent, Kind::Skin);
            s.Poly({{base.x - 7, base.y}, {base.x - 9 + side * 4, base.y - 34}, {base.x + side * 6, base.y - 52}, {base.x + 3 + side * 8, base.y - 34}, {base.x + 7, base.y}}, ear);
            s.Poly({{base.x - 3, base.y - 6}, {base.x - 4 + side * 4, base.y - 32}, {base.x + side * 6, base.y - 44}, {base.x + 2 + side * 7, base.y - 32}, {base.x + 3, base.y - 6}}, s.Add(look.cloth, Kind::Skin, false, ear));
        }
        break;
    case Headwear::Horns:
        for (const float side : {-1.0f, 1.0f}) {
            const int horn = s.Add(look.accent, Kind::Metal);
            s.Taper(Curve({h.x + side * r * 0.6f, h.y - r * 0.8f}, {h.x + side * r * 1.3f, h.y - r * 1.5f}, {h.x + side * r * 0.9f, h.y - r * 2.0f}, 8), 10, 2, horn);
        }
        break;
    case Headwear::Cap: {
        const int cap = s.Add(look.accent, Kind::Cloth);
        s.Poly(Curve({h.x - r - 4, h.y - r * 0.5f}, {h.x - r * 0.3f, h.y - r * 1.9f}, {h.x + r + 4, h.y - r * 0.5f}, 12), cap);
        s.Poly({{h.x - r - 6, h.y - r * 0.55f}, {h.x + r + 6, h.y - r * 0.55f}, {h.x + r + 2, h.y - r * 0.35f}, {h.x - r * 1.5f, h.y - r * 0.2f}}, s.Add(look.accent, Kind::Cloth));
        s.Circle({h.x - r * 0.2f, h.y - r * 1.33f}, 3, s.Add(look.cloth2, Kind::Cloth));
        break;
    }
    case Headwear::Halo: {
        const int halo = s.Add(Rgb(Mix(Opaque(look.accent), 0xFFFFFFFFu, 0.4f)), Kind::Glow);
        const Pt c{h.x + 2, h.y - r * 1.55f};
        for (int k = 0; k < 36; ++k) {
            const float a = 2 * kPi * k / 36, b = 2 * kPi * (k + 1) / 36;
            s.Line({c.x + std::cos(a) * r * 0.85f, c.y + std::sin(a) * 7}, {c.x + std::cos(b) * r * 0.85f, c.y + std::sin(b) * 7}, 3.2f, halo);
        }
        break;
    }
    case Headwear::Crown: {
        const int crown = s.Add(look.accent, Kind::Metal);
        const float y = h.y - r * 0.98f;
        s.Poly({{h.x - 15, y}, {h.x - 17, y - 18}, {h.x - 8, y - 8}, {h.x, y - 22}, {h.x + 8, y - 8}, {h.x + 17, y - 18}, {h.x + 15, y}}, crown);
        const int gem = s.Add(look.eyes, Kind::Glow);
        s.Circle({h.x, y - 5}, 3, gem);
        for (const float side : {-1.0f, 1.0f}) s.Circle({h.x + side * 16.5f, y - 19}, 2.2f, gem);
        break;
    }
    case Headwear::Hood: {
        const int rim = s.Add(look.cloth2, Kind::Cloth);
        s.Stroke(Curve({h.x - r - 4, h.y + r * 0.5f}, {h.x, h.y - r * 1.75f}, {h.x + r + 4, h.y + r * 0.5f}, 14), 7, rim);
        break;
    }
    case Headwear::Flower: {
        const Pt c{h.x + r * 0.75f, h.y - r * 0.75f};
        for (int k = 0; k < 5; ++k) {
            const float a = 2 * kPi * k / 5 + 0.3f;
            s.Circle({c.x + std::sin(a) * 6.5f, c.y - std::cos(a) * 6.5f}, 5, s.Add(look.accent, Kind::Skin));
        }
        s.Circle(c, 3.5f, s.Add(0xF8E060, Kind::Skin));
        break;
    }
    default: break;
    }
}

// The hood's back, round the head and down over the shoulders: drawn behind the hair.
void DrawHoodBack(Sketch& s, const CharaLook& look, Pt h, float shoulders) {
    if (look.head != Headwear::Hood) return;
    const float r = kHead;
    const int hood = s.Add(look.cloth, Kind::Cloth);
    s.Ellipse(h.x, h.y - 4, r + 12, r + 14, hood);
    s.Poly({{h.x - r - 12, h.y}, {h.x + r + 12, h.y}, {h.x + r + 22, shoulders + 8}, {h.x - r - 22, shoulders + 8}}, hood);
}

// Hair that falls in front of the shoulders: twin tails and the front locks of long hair.
void DrawHairFront(Sketch& s, const CharaLook& look, Pt h, float shoulders) {
    const float r = kHead;
    if (look.hair == Hair::Twin)
        for (const float side : {-1.0f, 1.0f}) {
            const int id = s.AddHair(look.hairColour, {h.x + side * (r + 2), h.y - r * 0.9f}, r * 0.6f);
            s.Taper(Curve({h.x + side * (r + 2), h.y - r * 0.55f}, {h.x + side * (r + 26), h.y + 20}, {h.x + side * (r + 14), shoulders + 90}, 12), 20, 6, id);
        }
    if (look.hair == Hair::Long)
        for (const float side : {-1.0f, 1.0f}) {
            const int id = s.AddHair(look.hairColour, {h.x, h.y - r * 1.1f}, r);
            s.Taper(Curve({h.x + side * (r - 2), h.y}, {h.x + side * (r + 12), shoulders}, {h.x + side * (r + 6), shoulders + 60}, 10), 14, 4, id);
        }
}

// The whole head: hair, face (with its features when face is 0..47, blank when -1), fringe and headwear.
// Returns the face's part.
int DrawHead(Sketch& s, const CharaLook& look, Pt h, int face) {
    DrawHairCap(s, look, h);
    if (look.hair == Hair::Short || look.hair == Hair::Spiky)
        for (const float side : {-1.0f, 1.0f}) s.Ellipse(h.x + side * (kHead - 1), h.y + 4, 4.5f, 6.5f, s.Add(look.skin, Kind::Skin));
    const int faceId = DrawFace(s, look, h);
    if (face >= 0) DrawFeatures(s, look, h, face, faceId);
    DrawFringe(s, look, h);
    DrawHeadwear(s, look, h);
    return faceId;
}

// ---- the body ----

void DrawBackPiece(Sketch& s, const CharaLook& look, float shoulders) {
    const float cx = kBodySize / 2.0f;
    switch (look.back) {
    case BackPiece::BatWings:
        for (const float side : {-1.0f, 1.0f}) {
            const int wing = s.Add(Rgb(Mix(Opaque(look.cloth2), 0xFF7040A0u, 0.4f)), Kind::Skin);
            const Pt root{cx + side * 40, shoulders + 10};
            s.Poly({root, {root.x + side * 40, shoulders - 60}, {root.x + side * 88, shoulders - 40}, {root.x + side * 80, shoulders + 10}, {root.x + side * 66, shoulders}, {root.x + side * 60, shoulders + 36}, {root.x + side * 44, shoulders + 24}, {root.x + side * 32, shoulders + 60}}, wing);
            s.Line(root, {root.x + side * 40, shoulders - 60}, 3, s.Add(Darker(look.cloth2, 0.8f), Kind::Metal));
        }
        break;
    case BackPiece::FeatherWings:
        for (const float side : {-1.0f, 1.0f})
            for (int k = 0; k < 5; ++k) {
                const int feather = s.Add(look.accent, Kind::Cloth);
                const float a = -0.35f + 0.22f * k;
                const Pt root{cx + side * 36, shoulders + 20};
                const Pt tip{root.x + side * std::cos(a) * (92 - 10 * k), root.y - std::sin(a) * (92 - 10 * k) - 20};
                s.Taper(Curve(root, {(root.x + tip.x) / 2, tip.y - 10}, tip, 8), 26 - 3 * k, 8, feather);
            }
        break;
    case BackPiece::FairyWings:
        for (const float side : {-1.0f, 1.0f}) {
            const int wing = s.Add(Rgb(Mix(Opaque(look.accent), 0xFFA0E0FFu, 0.3f)), Kind::Glow);
            s.Ellipse(cx + side * 70, shoulders - 30, 32, 48, wing);
            s.Ellipse(cx + side * 64, shoulders + 40, 22, 30, s.Add(Rgb(Mix(Opaque(look.accent), 0xFFA0E0FFu, 0.5f)), Kind::Glow));
        }
        break;
    case BackPiece::Cape: {
        const int cape = s.Add(look.cloth2, Kind::Cloth);
        s.Poly({{cx - 50, shoulders}, {cx + 50, shoulders}, {cx + 92, kBodySize + 2.0f}, {cx - 92, kBodySize + 2.0f}}, cape);
        break;
    }
    default: break;
    }
}

// Arms of a pose: each a sleeve from the shoulder to the elbow, on to the wrist, and a hand.
struct Arm {
    Pt shoulder, elbow, wrist;
};

void DrawArm(Sketch& s, const CharaLook& look, const Arm& a, float width) {
    const bool bare = look.outfit == Outfit::Dress;
    const bool wide = look.outfit == Outfit::Robe || look.outfit == Outfit::Kimono;
    const uint32_t sleeve = look.outfit == Outfit::Armour ? look.cloth2 : look.cloth;
    const int upper = s.Add(sleeve, Kind::Cloth);
    s.Stroke({a.shoulder, a.elbow}, width, upper);
    const int lower = bare ? s.Add(look.skin, Kind::Skin) : s.Add(sleeve, Kind::Cloth);
    s.Taper({a.elbow, a.wrist}, bare ? width * 0.62f : width * 0.95f, bare ? width * 0.5f : (wide ? width * 1.4f : width * 0.85f), lower);
    if (bare) s.Ellipse(a.shoulder.x + (a.elbow.x - a.shoulder.x) * 0.25f, a.shoulder.y + (a.elbow.y - a.shoulder.y) * 0.25f, width * 0.6f, width * 0.52f, s.Add(look.cloth, Kind::Cloth));
    if (!bare) {
        const int cuff = s.Add(look.outfit == Outfit::Armour ? 0xC0C8D8 : look.cloth2, look.outfit == Outfit::Armour ? Kind::Metal : Kind::Cloth);
        const float dx = a.wrist.x - a.elbow.x, dy = a.wrist.y - a.elbow.y, len = std::sqrt(dx * dx + dy * dy);
        const Pt back{a.wrist.x - dx / len * 5, a.wrist.y - dy / len * 5};
        s.Line(back, a.wrist, wide ? width * 1.4f : width * 0.95f, cuff);
    }
    const float dx = a.wrist.x - a.elbow.x, dy = a.wrist.y - a.elbow.y, len = std::sqrt(dx * dx + dy * dy);
    s.Circle({a.wrist.x + dx / len * 6, a.wrist.y + dy / len * 6}, width * 0.36f, s.Add(look.skin, Kind::Skin));
}

// The held thing, across the body in the on-guard pose, from the hands at grip.
void DrawHeld(Sketch& s, const CharaLook& look, Pt grip) {
    const Pt dir{0.55f, -0.84f};
    const auto at = [&](float t) { return Pt{grip.x + dir.x * t, grip.y + dir.y * t}; };
    const uint32_t wood = 0x7A5030, steel = 0xC8D0E0;
    switch (look.held) {
    case Held::Sword:
        s.Line(at(-22), at(0), 6, s.Add(wood, Kind::Cloth));
        s.Poly({{at(6).x - 5, at(6).y - 3}, {at(6).x + 5, at(6).y + 3}, {at(120).x + 3, at(120).y + 2}, at(134), {at(120).x - 3, at(120).y - 2}}, s.Add(steel, Kind::Metal));
        s.Line({at(4).x - 14, at(4).y - 9}, {at(4).x + 14, at(4).y + 9}, 6, s.Add(look.accent, Kind::Metal));
        break;
    case Held::Staff:
    case Held::Spear:
    case Held::Scythe:
    case Held::Parasol:
    case Held::Wand: {
        const float length = look.held == Held::Wand ? 70.0f : 150.0f;
        s.Line(at(-40), at(length), look.held == Held::Wand ? 5.0f : 7.0f, s.Add(wood, Kind::Cloth));
        const Pt tip = at(length);
        if (look.held == Held::Spear)
            s.Poly({{tip.x - 6, tip.y - 2}, {tip.x + 6, tip.y + 3}, at(length + 30)}, s.Add(steel, Kind::Metal));
        else if (look.held == Held::Parasol)
            s.Poly({{tip.x - 46, tip.y + 20}, {tip.x + 12, tip.y - 30}, {tip.x + 40, tip.y + 26}}, s.Add(look.accent, Kind::Cloth));
        else if (look.held == Held::Wand) {
            std::vector<Pt> star;
            for (int k = 0; k < 10; ++k) {
                const float a = kPi * k / 5, rr = k % 2 ? 5.0f : 12.0f;
                star.push_back({tip.x + std::sin(a) * rr, tip.y - std::cos(a) * rr});
            }
            s.Poly(star, s.Add(look.accent, Kind::Glow));
        } else {
            s.Circle(tip, 10, s.Add(look.accent, Kind::Glow));
        }
        break;
    }
    case Held::Bow:
        s.Stroke(Curve(at(-70), {grip.x + 40, grip.y + 10}, at(80), 12), 5, s.Add(wood, Kind::Cloth));
        s.Line(at(-70), at(80), 1.2f, s.Add(0xF0F0F0, Kind::Flat, false));
        break;
    case Held::Hammer:
        s.Line(at(-20), at(100), 8, s.Add(wood, Kind::Cloth));
        s.Poly({{at(100).x - 26, at(100).y - 10}, {at(100).x + 10, at(100).y - 34}, {at(100).x + 26, at(100).y - 8}, {at(100).x - 10, at(100).y + 16}}, s.Add(steel, Kind::Metal));
        break;
    case Held::Fan: {
        std::vector<Pt> fan{grip};
        for (int k = 0; k <= 8; ++k) {
            const float a = -1.2f + 0.9f * k / 8;
            fan.push_back({grip.x + std::cos(a) * 62, grip.y + std::sin(a) * 62});
        }
        s.Poly(fan, s.Add(look.accent, Kind::Cloth));
        break;
    }
    case Held::Orb:
        s.Circle({grip.x + 4, grip.y - 24}, 18, s.Add(look.accent, Kind::Glow));
        s.Circle({grip.x - 2, grip.y - 30}, 5, s.Add(0xFFFFFF, Kind::Glow, false));
        break;
    case Held::Doll: {
        const Pt d{grip.x + 6, grip.y - 30};
        s.Poly({{d.x - 16, d.y + 34}, {d.x + 16, d.y + 34}, {d.x, d.y + 8}}, s.Add(look.accent, Kind::Cloth));
        s.Circle(d, 13, s.Add(0xF8E0D0, Kind::Skin));
        s.Ellipse(d.x, d.y - 6, 14, 9, s.AddHair(0xF0E070, {d.x, d.y - 14}, 13));
        break;
    }
    case Held::Lute:
        s.Line(at(0), at(110), 7, s.Add(wood, Kind::Cloth));
        s.Ellipse(grip.x - 10, grip.y + 14, 30, 26, s.Add(look.accent, Kind::Cloth));
        s.Circle({grip.x - 8, grip.y + 10}, 7, s.Add(0x301810, Kind::Flat));
        break;
    case Held::Barrel:
        s.Ellipse(grip.x, grip.y - 10, 30, 36, s.Add(look.accent, Kind::Cloth));
        for (const float y : {-30.0f, 10.0f}) s.Line({grip.x - 28, grip.y + y}, {grip.x + 28, grip.y + y}, 5, s.Add(steel, Kind::Metal));
        break;
    default: break;
    }
}

// The torso in the outfit, standing on the bottom edge, with its collar, trims and marks.
void DrawTorso(Sketch& s, const CharaLook& look, float shoulders) {
    const float cx = kBodySize / 2.0f, half = std::min(62.0f, 50.0f * look.build), bottom = kBodySize + 2.0f;
    const bool armour = look.outfit == Outfit::Armour;
    const int body = armour ? s.Add(look.cloth2, Kind::Cloth) : s.Add(look.cloth, Kind::Cloth);
    s.Poly({{cx - 16, shoulders - 6}, {cx + 16, shoulders - 6}, {cx + half - 8, shoulders + 2}, {cx + half + 2, shoulders + 24}, {cx + half - 4, bottom}, {cx - half + 4, bottom}, {cx - half - 2, shoulders + 24}, {cx - half + 8, shoulders + 2}}, body);
    switch (look.outfit) {
    case Outfit::Dress: {
        const int collar = s.Add(look.cloth2, Kind::Cloth);
        for (const float side : {-1.0f, 1.0f})
            s.Poly({{cx, shoulders + 14}, {cx + side * 4, shoulders - 7}, {cx + side * 22, shoulders - 3}, {cx + side * 26, shoulders + 10}, {cx + side * 12, shoulders + 20}}, collar);
        const int bow = s.Add(look.accent, Kind::Cloth);
        s.Poly({{cx, shoulders + 18}, {cx - 14, shoulders + 10}, {cx - 13, shoulders + 27}}, bow);
        s.Poly({{cx, shoulders + 18}, {cx + 14, shoulders + 10}, {cx + 13, shoulders + 27}}, bow);
        s.Circle({cx, shoulders + 18}, 4, s.Add(look.accent, Kind::Cloth));
        s.Line({cx, shoulders + 30}, {cx, bottom}, 2, s.Add(Darker(look.cloth, 0.7f), Kind::Flat, false));
        for (int k = 0; k < 4; ++k) s.Circle({cx + 6, shoulders + 48 + k * 24.0f}, 2.6f, s.Add(look.cloth2, Kind::Metal));
        break;
    }
    case Outfit::Robe: {
        const int trim = s.Add(look.cloth2, Kind::Cloth);
        for (const float side : {-1.0f, 1.0f})
            s.Poly({{cx + side * 14, shoulders - 7}, {cx + side * 24, shoulders - 4}, {cx + side * 8, shoulders + 50}, {cx + side * 9, bottom}, {cx + side * 1, bottom}, {cx + side * 1, shoulders + 50}}, trim);
        s.Circle({cx, shoulders + 46}, 6, s.Add(look.accent, Kind::Glow));
        break;
    }
    case Outfit::Kimono: {
        const int under = s.Add(look.cloth2, Kind::Cloth);
        s.Poly({{cx - 14, shoulders - 7}, {cx - 6, shoulders - 7}, {cx + 26, shoulders + 70}, {cx + 14, shoulders + 76}}, under);
        s.Poly({{cx + 14, shoulders - 7}, {cx + 6, shoulders - 7}, {cx - 20, shoulders + 60}, {cx - 8, shoulders + 66}}, s.Add(look.cloth2, Kind::Cloth));
        s.Poly({{cx - half, shoulders + 96}, {cx + half, shoulders + 96}, {cx + half - 1, shoulders + 124}, {cx - half + 1, shoulders + 124}}, s.Add(look.accent, Kind::Cloth));
        s.Line({cx - half, shoulders + 110}, {cx + half, shoulders + 110}, 2.5f, s.Add(look.cloth2, Kind::Flat, false));
        break;
    }
    case Outfit::Armour: {
        const int plate = s.Add(0xC0C8D8, Kind::Metal);
        s.Poly({{cx - 30, shoulders + 6}, {cx + 30, shoulders + 6}, {cx + 36, shoulders + 60}, {cx + 26, shoulders + 110}, {cx - 26, shoulders + 110}, {cx - 36, shoulders + 60}}, plate);
        s.Line({cx, shoulders + 12}, {cx, shoulders + 104}, 2, s.Add(0x8890A0, Kind::Flat, false));
        s.Circle({cx, shoulders + 34}, 6, s.Add(look.accent, Kind::Glow));
        for (const float side : {-1.0f, 1.0f}) s.Ellipse(cx + side * (half - 10), shoulders + 10, 24, 16, s.Add(0xC0C8D8, Kind::Metal));
        s.Ellipse(cx, shoulders - 2, 18, 8, s.Add(look.cloth, Kind::Cloth));
        break;
    }
    default: {  // tunic: a shirt's collar and a belt
        const int shirt = s.Add(look.cloth2, Kind::Cloth);
        s.Poly({{cx - 15, shoulders - 7}, {cx + 15, shoulders - 7}, {cx, shoulders + 22}}, shirt);
        const int lace = s.Add(Darker(look.cloth2, 0.6f), Kind::Flat, false);
        for (int k = 0; k < 3; ++k) s.Line({cx - 5, shoulders + 2 + k * 6.0f}, {cx + 5, shoulders + 4 + k * 6.0f}, 1.2f, lace);
        s.Poly({{cx - half + 2, shoulders + 118}, {cx + half - 2, shoulders + 118}, {cx + half - 2, shoulders + 130}, {cx - half + 2, shoulders + 130}}, s.Add(0x6A4428, Kind::Cloth));
        s.Poly({{cx - 8, shoulders + 116}, {cx + 8, shoulders + 116}, {cx + 8, shoulders + 132}, {cx - 8, shoulders + 132}}, s.Add(look.accent, Kind::Metal));
        break;
    }
    }
    if (look.back == BackPiece::Cape) {  // the cape's clasp at the collar
        for (const float side : {-1.0f, 1.0f}) s.Poly({{cx + side * 20, shoulders - 6}, {cx + side * 46, shoulders}, {cx + side * 30, shoulders + 14}}, s.Add(look.cloth2, Kind::Cloth));
        s.Circle({cx, shoulders + 4}, 5, s.Add(look.accent, Kind::Metal));
    }
}

Pt HeadCentre(int b) {
    const kovolib::Vec2 place = kFacePlaces[b];
    return {kBodySize / 2.0f + place.x / kUnitsPerPixel, kBodySize - place.y / kUnitsPerPixel - kFaceSize / 2.0f};
}

// Body b: wings or cape, hair behind, torso, neck and the arms of the pose, then the head. Body 0 draws its own
// face.
Canvas Body(const CharaPlan& plan, int b) {
    const CharaLook& look = GetCharaLook(plan.id);
    Sketch s(kBodySize, kBodySize);
    const Pt h = HeadCentre(b);
    const float shoulders = h.y + 42, cx = kBodySize / 2.0f;
    const float half = std::min(62.0f, 50.0f * look.build), arm = 24.0f * std::min(1.15f, look.build);
    DrawBackPiece(s, look, shoulders);
    DrawHoodBack(s, look, h, shoulders);
    DrawHairBehind(s, look, h, shoulders);
    const int neck = s.Add(look.skin, Kind::Skin);
    s.Poly({{h.x - 8, h.y + 18}, {h.x + 8, h.y + 18}, {cx + 10, shoulders + 4}, {cx - 10, shoulders + 4}}, neck);
    DrawTorso(s, look, shoulders);
    const Pt left{cx - half + 8, shoulders + 16}, right{cx + half - 8, shoulders + 16};
    switch (b) {
    case 2:  // a hand raised
        DrawArm(s, look, {left, {left.x - 10, shoulders + 80}, {left.x - 4, shoulders + 140}}, arm);
        DrawArm(s, look, {right, {right.x + 34, shoulders + 34}, {right.x + 42, h.y - 8}}, arm);
        break;
    case 3: {  // on guard, the held thing across the body
        const Pt grip{cx + 24, shoulders + 84};
        DrawArm(s, look, {left, {left.x - 4, shoulders + 72}, {grip.x - 26, grip.y + 8}}, arm);
        DrawHeld(s, look, grip);
        DrawArm(s, look, {right, {right.x + 12, shoulders + 66}, {grip.x + 4, grip.y + 4}}, arm);
        break;
    }
    case 4:  // hands together
        DrawArm(s, look, {left, {left.x - 2, shoulders + 66}, {cx - 14, shoulders + 76}}, arm);
        DrawArm(s, look, {right, {right.x + 2, shoulders + 66}, {cx + 10, shoulders + 72}}, arm);
        break;
    case 5:  // arms folded
        DrawArm(s, look, {right, {right.x + 4, shoulders + 70}, {cx - 26, shoulders + 64}}, arm);
        DrawArm(s, look, {left, {left.x - 4, shoulders + 76}, {cx + 26, shoulders + 70}}, arm);
        break;
    default:  // arms down
        DrawArm(s, look, {left, {left.x - 8, shoulders + 80}, {left.x - 2, shoulders + 140}}, arm);
        DrawArm(s, look, {right, {right.x + 8, shoulders + 80}, {right.x + 2, shoulders + 140}}, arm);
        break;
    }
    DrawHairFront(s, look, h, shoulders);
    DrawHead(s, look, h, b == 0 ? 0 : -1);
    return s.Render();
}

// Face f: the head as the bodies carry it, with the features, keeping only the face.
Canvas Face(const CharaPlan& plan, int f) {
    const CharaLook& look = GetCharaLook(plan.id);
    Sketch s(kFaceSize, kFaceSize);
    const Pt h{kFaceSize / 2.0f, kFaceSize / 2.0f};
    DrawHoodBack(s, look, h, h.y + 42);
    DrawHairBehind(s, look, h, h.y + 42);
    const int neck = s.Add(look.skin, Kind::Skin);
    s.Poly({{h.x - 8, h.y + 18}, {h.x + 8, h.y + 18}, {h.x + 10, h.y + 52}, {h.x - 10, h.y + 52}}, neck);
    DrawHairFront(s, look, h, h.y + 42);
    const int face = DrawHead(s, look, h, f);
    return s.RenderOnly(face);
}

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

void Build(DataTree& tree) {
    for (const CharaPlan& plan : CharaPlans()) {
        palvo::CharaFileEntry entry;
        if (!SetPortraitTables(plan, &entry)) continue;
        for (int b = 0; b < palvo::kPortraitCount; ++b) AddDataFile(tree, entry.portraitImages[b], Bmp32(Body(plan, b)));
        for (int f = 0; f < palvo::kFaceCount; ++f) AddDataFile(tree, entry.faceImages[f], Bmp32(Face(plan, f)));
    }
}

const ContentRegistrar registrar(30, "portraits", Build);

}  // namespace

bool SetPortraitTables(const CharaPlan& plan, palvo::CharaFileEntry* entry) {
    if (!HasPortraits(plan)) return false;
    const std::string folder = CharaFolder(plan.id), base = CharaBase(plan.id);
    char name[32];
    for (int b = 0; b < palvo::kPortraitCount; ++b) {
        std::snprintf(name, sizeof(name), "_%02d.bmp", b);
        entry->portraitImages[b] = folder + "stand_" + base + name;
        // Body 0 carries no face; the .cfg has no place for its position.
        entry->portraitOffsets[b] = b == 0 ? kovolib::Vec2() : kFacePlaces[b];
    }
    for (int f = 0; f < palvo::kFaceCount; ++f) {
        std::snprintf(name, sizeof(name), "_%02d.bmp", f);
        entry->faceImages[f] = folder + "face_" + base + name;
    }
    return true;
}

}  // namespace datatool
