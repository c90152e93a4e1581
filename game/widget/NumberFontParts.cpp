/*
 * Splits an integer into decimal digits and draws each one as a cell cut from the sheet of the
 * chosen style. SetNumber fills the digit array, and Draw walks it, works out an x for each digit
 * from the alignment and leaves the matrix and the draw call to DrawDigit. Sheets, quads and
 * rectangles sit in one static record shared by the instances, so nothing appears until
 * LoadResources has run.
 */
#include "game/widget/NumberFontParts.h"

#include "engine/render/Model.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/widget/WidgetDraw.h"

namespace palvo {
namespace {

constexpr const char* kSheets[NumberFontParts::kStyles] = {
    "data/game/interface/numberfont00.bmp",   "data/game/interface/numberfont01.bmp",
    "data/game/interface/numberfont02.bmp",   "data/game/interface/numberfont00_1.bmp",
    "data/game/interface/numberfont00_2.bmp", "data/game/interface/numberfont03_0.bmp",
    "data/game/interface/numberfont03_1.bmp", "data/game/interface/numberfont03_2.bmp",
    "data/game/interface/numberfont04.bmp",
};

struct NumberResources {
    bool loaded = false;
    kovolib::TEX_ID sheets[NumberFontParts::kStyles] = {};
    kovolib::MDL_ID quads[10] = {};             // placements 0 to 2: standing on their bottom centre
    kovolib::ModelRect* rects[10] = {};         // placement 3: screen rectangles
};

NumberResources& Resources() {
    static NumberResources resources;
    return resources;
}

// The cell of digit d in a sheet's 4 x 4 grid, filled row by row.
float CellU(int32_t d) { return static_cast<float>(d % 4) / 4.0f; }
// The integer division gives the row: digit 7 is in column 3 of row 1, so its cell starts at u
// 0.75, v 0.25.
float CellV(int32_t d) { return static_cast<float>(d / 4) / 4.0f; }

}  // namespace

// The digit array has no initializer of its own; -1 marks every slot as unused before the first
// SetNumber.
NumberFontParts::NumberFontParts() {
    for (int32_t& d : digits_) d = -1;
}

void NumberFontParts::LoadResources() {
    NumberResources& r = Resources();
    // A second load would overwrite the rectangle pointers and leak them, so repeated calls stop
    // here.
    if (r.loaded) return;
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t s = 0; s < kStyles; ++s) r.sheets[s] = textures.Load(kSheets[s]);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const float half = kDigitSize / 2.0f;
    for (int32_t d = 0; d < 10; ++d) {
        const float u = CellU(d), v = CellV(d);
        r.quads[d] = renderer.CreateModel2DBottom(half, half, v, v + 0.25f, u, u + 0.25f);
        r.rects[d] = new kovolib::ModelRect();
        if (r.rects[d]) r.rects[d]->SetRect(-half, half, -half, half, v, v + 0.25f, u, u + 0.25f, 0xFFFFFFFFu);
    }
    r.loaded = true;
}

// The sheets and quads go with the scene's textures and models; the rectangles are this class's own.
void NumberFontParts::ReleaseResources() {
    NumberResources& r = Resources();
    for (kovolib::ModelRect*& rect : r.rects) {
        delete rect;
        // The loop variable refers to the array slot, so a second release only deletes null
        // pointers.
        rect = nullptr;
    }
    r.loaded = false;
}

// The old digits are wiped first, so a shorter number leaves nothing of a longer one behind. 1234
// with minDigits 0 is stored as 4, 3, 2, 1 with count 4.
void NumberFontParts::SetNumber(int32_t value, float scale, int32_t minDigits, int32_t alignment) {
    scale_ = scale;
    alignment_ = alignment;
    for (int32_t& d : digits_) d = -1;
    if (value < 0) {
        count_ = 0;
        return;
    }
    int32_t k = 0;
    // The body runs once before the test, so 0 still yields one digit.
    do {
        digits_[k++] = value % 10;
        value /= 10;
    } while (value != 0 && k < kMaxDigits);
    // Only 16 digits exist; a wider request would draw past them.
    minDigits = kovolib::ClampInt(minDigits, 0, kMaxDigits);
    // Value 5 at width 3 is stored as 5, 0, 0 and reads 005.
    if (minDigits != 0) {
        count_ = minDigits;
        for (int32_t i = k; i < count_; ++i) digits_[i] = 0;
    } else {
        count_ = k;
    }
    // Value 1234 at width 3 has k = 4, so slots 0 to 2 become 9 and 999 is drawn; slot 3 lies
    // beyond the count.
    if (count_ < k) {
        for (int32_t i = 0; i < count_; ++i) digits_[i] = 9;
    }
}

std::string NumberFontParts::Shown() const {
    std::string shown;
    for (int32_t i = count_ - 1; i >= 0; --i)
        if (digits_[i] >= 0) shown += static_cast<char>('0' + digits_[i]);
    return shown;
}

// The distance between neighbouring digits: at scale 20 it is 30 for styles 1 and 2, and 18 for
// the others.
float NumberFontParts::Step() const { return (style_ == 1 || style_ == 2) ? scale_ * 1.5f : scale_ * 0.9f; }

void NumberFontParts::Draw() {
    const NumberResources& r = Resources();
    // SetColor stores its argument unchecked, so the style is held to the sheet array's range
    // here.
    if (count_ <= 0 || !r.loaded || style_ < 0 || style_ >= kStyles) return;
    SetWidgetTexture(r.sheets[style_]);
    const float step = Step();
    if (alignment_ == kAlignLeft) {
        int32_t j = 0;
        for (int32_t i = count_ - 1; i >= 0 && digits_[i] != -1; --i, ++j)
            DrawDigit(digits_[i], position_.x + static_cast<float>(j) * step);
    } else if (alignment_ == kAlignRight) {
        // The units digit stands at the position itself and each higher digit one step further
        // left.
        for (int32_t i = 0; i < count_; ++i)
            if (digits_[i] != -1) DrawDigit(digits_[i], position_.x - static_cast<float>(i) * step);
    } else {
        // Centring moves the right-aligned row to the right by half of count times scale times c.
        // Three digits of style 0 at scale 20 shift by 24 and, with a step of 18, stand at +24, +6
        // and -12.
        const float c = (style_ == 1 || style_ == 2) ? 1.5f : style_ == 8 ? 0.9f : 0.8f;
        const float shift = scale_ * static_cast<float>(count_) * c / 2.0f;
        for (int32_t i = 0; i < count_; ++i)
            if (digits_[i] != -1) DrawDigit(digits_[i], position_.x - static_cast<float>(i) * step + shift);
    }
}

void NumberFontParts::DrawDigit(int32_t digit, float x) {
    const NumberResources& r = Resources();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // The quads are built at their size for scale 20, so scale 20 gives a factor of 1 and scale 10
    // halves them.
    const float s = scale_ / 20.0f;
    const kovolib::Matrix world =
        kovolib::MatrixMultiply(kovolib::MatrixScaling(s, s, s), kovolib::MatrixTranslation(x, position_.y, position_.z));
    switch (placement_) {
    case kPlacement2D:
        renderer.SetWorld2D(world);
        renderer.DrawModelById(r.quads[digit]);
        break;
    case kPlacementOrtho:
        renderer.SetWorldOrtho(world);
        renderer.DrawModelById(r.quads[digit]);
        break;
    case kPlacement3D:
        renderer.SetWorld3D(world);
        renderer.DrawModelById(r.quads[digit]);
        break;
    case kPlacementScreen:
        if (kovolib::ModelRect* rect = r.rects[digit]) {
            // One rectangle serves every occurrence of its digit, so it is placed right before
            // each draw; for 11 the same one is placed and drawn twice.
            rect->Transform(world);
            renderer.DrawModel(rect);
        }
        break;
    default:
        break;
    }
}

}  // namespace palvo
