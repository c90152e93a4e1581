/*
 * Adds colour arithmetic, repeatable noise, shapes, outlines and ink measurement to Canvas. The
 * shapes work out which pixels they cover and write through Set and FillRect, while the noise
 * builds up from Hash01 through ValueNoise to Fbm. Nothing is kept between calls, so a result
 * depends on the arguments and the canvas alone.
 */
#include "tools/DrawKit.h"

#include <algorithm>
#include <cmath>

namespace datatool {

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        // Rounds to the nearest value: halfway between 0 and 255 is 127.5, which gives 128. The
        // clamp matters when t lies outside 0..1.
        const long v = std::lround(ca + (cb - ca) * t);
        out |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << shift;
    }
    return out;
}

uint32_t Scale(uint32_t argb, float k) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const long v = std::lround(static_cast<float>((argb >> shift) & 0xFF) * k);
        out |= static_cast<uint32_t>(std::clamp(v, 0L, 255L)) << shift;
    }
    return out;
}

float Hash01(int32_t x, int32_t y, uint32_t seed) {
    // The arithmetic is unsigned, so it wraps in a defined way and negative coordinates work too.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, and both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, uint32_t seed) {
    // Floor rather than a plain cast, which would round towards zero: x = -0.25 belongs to cell -1
    // at position 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    float tx = x - fx, ty = y - fy;
    // Eases the position so the slope is zero at the cell borders and no creases show; 0.25
    // becomes 0.0625 * 2.5 = 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int k = 0; k < octaves; ++k) {
        // Each octave gets its own seed, so the layers are not scaled copies of one pattern.
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(k) * 7919u) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1; three octaves weigh 1 + 0.5 +
    // 0.25 = 1.75. Zero octaves give 0.
    return weight > 0 ? sum / weight : 0;
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t value) {
    if (rx <= 0 || ry <= 0) return;
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry))),
              y1 = std::min(c.height() - 1, static_cast<int>(cy + ry));
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx))),
              x1 = std::min(c.width() - 1, static_cast<int>(cx + rx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) c.Set(x, y, value);
        }
}

void FillPolygon(Canvas& c, const std::vector<Pt>& points, uint32_t value) {
    if (points.size() < 3) return;
    float top = points[0].y, bottom = points[0].y;
    for (const Pt& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(top))),
              y1 = std::min(c.height() - 1, static_cast<int>(bottom));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f;
        xs.clear();
        for (size_t k = 0; k < points.size(); ++k) {
            const Pt& a = points[k];
            const Pt& b = points[(k + 1) % points.size()];
            // Counting a point on the line as above it makes a shared corner count once, so the
            // crossings come in pairs. Level edges never pass the test, which also rules out a
            // division by zero.
            if ((a.y <= py) != (b.y <= py)) xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Fills between the first and second crossing, the third and fourth, and so on. Crossings
        // at 2 and 5 fill pixels 2, 3 and 4, whose centres lie between them.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f))); x < c.width() && x + 0.5f <= xs[k + 1];
                 ++x)
                c.Set(x, y, value);
    }
}

void FillRoundRect(Canvas& c, int x, int y, int w, int h, int radius, uint32_t value) {
    // Keeps opposite corners from overlapping: a 10 x 4 box asked for radius 8 gets 2. At 0 the
    // ellipses draw nothing and the two rectangles fill the box.
    radius = std::min({radius, w / 2, h / 2});
    c.FillRect(x + radius, y, w - 2 * radius, h, value);
    c.FillRect(x, y + radius, w, h - 2 * radius, value);
    const float r = static_cast<float>(radius);
    for (const auto& [cx, cy] :
         {std::pair<float, float>{x + r, y + r}, {x + w - r, y + r}, {x + r, y + h - r}, {x + w - r, y + h - r}})
        FillEllipse(c, cx, cy, r, r, value);
}

void VerticalGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    for (int j = 0; j < h; ++j)
        c.FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? static_cast<float>(j) / static_cast<float>(h - 1) : 0));
}

void Outline(Canvas& c, uint32_t clear, uint32_t outline, bool (*skip)(uint32_t)) {
    const Canvas before = c;
    const auto inks = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= before.width() || y >= before.height()) return false;
        const uint32_t v = before.Get(x, y);
        // Since the outline's own colour is not ink, a second call with the same colours does not
        // thicken the rim.
        return v != clear && v != outline && !(skip && skip(v));
    };
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (before.Get(x, y) == clear && (inks(x - 1, y) || inks(x + 1, y) || inks(x, y - 1) || inks(x, y + 1)))
                c.Set(x, y, outline);
}

void OutlinedText(Canvas& c, int x, int y, const std::string& text, uint32_t ink, uint32_t rim, int scale) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) c.Text(x + dx * scale, y + dy * scale, text, rim, scale);
    // Drawn last, because the eight shifted rim copies cover parts of the glyphs.
    c.Text(x, y, text, ink, scale);
}

InkBox InkBounds(const Canvas& c, uint32_t clear, InkBox region) {
    if (region.Empty()) region = {0, 0, c.width(), c.height()};
    // Starts inside out, so x1 stays below x0 if no ink is found. Both ends are inclusive: ink
    // from x = 3 to 5 gives a width of 3.
    int x0 = region.x + region.w, y0 = region.y + region.h, x1 = region.x - 1, y1 = region.y - 1;
    for (int y = std::max(0, region.y); y < std::min(c.height(), region.y + region.h); ++y)
        for (int x = std::max(0, region.x); x < std::min(c.width(), region.x + region.w); ++x)
            if (c.Get(x, y) != clear)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

InkBox TextBox(int x, int y, const std::string& text, int scale) {
    return {x, y, Canvas::TextWidth(text, scale), text.empty() ? 0 : 7 * scale};
}

}  // namespace datatool
