// The spell-card choice overlay: its backdrop, the card (bobbing in a loop) and the small figure frame meshes,
// the cards of the members who hold a spell card (two for Vessa: one card, and one for the whole party) in
// their colours, their small figures drawn from their sprites, and the grey placeholder figure.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "game/data/CharaId.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/DrawKit.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
constexpr int kCardFrames = 16;

// The backdrop: a dark translucent field with a diamond through the four card places.
Canvas Backdrop() {
    Canvas canvas(256, 128, 0x90101830u);
    canvas.FrameRect(0, 0, 256, 128, 3, 0xC0A0B0FFu);
    canvas.Line(128, 12, 200, 64, 2, 0xC06070C0u);
    canvas.Line(200, 64, 128, 116, 2, 0xC06070C0u);
    canvas.Line(128, 116, 56, 64, 2, 0xC06070C0u);
    canvas.Line(56, 64, 128, 12, 2, 0xC06070C0u);
    canvas.Text(6, 6, "SPELL CARD", 0xFFE0E8FFu, 1);
    return canvas;
}

// A card in the member's colours: a framed face with a star in a ring; the card for the whole party has a
// band across and a ring of small stars.
Canvas Card(const CharaPlan& plan, bool wholeParty) {
    Canvas canvas(64, 128, kClear);
    const uint32_t colour = Opaque(plan.colour), accent = Opaque(plan.accent);
    FillRoundRect(canvas, 0, 0, 64, 128, 6, Mix(colour, 0xFF000000u, 0.55f));
    VerticalGradient(canvas, 3, 3, 58, 122, Mix(colour, 0xFFFFFFFFu, 0.25f), Mix(colour, 0xFF000000u, 0.35f));
    canvas.FrameRect(5, 5, 54, 118, 1, accent);
    FillEllipse(canvas, 32, 48, 20, 20, accent);
    FillEllipse(canvas, 32, 48, 16, 16, Mix(colour, 0xFF000000u, 0.3f));
    std::vector<Pt> star;
    for (int k = 0; k < 10; ++k) {
        const float a = 3.14159265f * static_cast<float>(k) / 5, r = k % 2 ? 5.5f : 13.0f;
        star.push_back({32 + std::sin(a) * r, 48 - std::cos(a) * r});
    }
    FillPolygon(canvas, star, 0xFFFFF4D0u);
    if (wholeParty) {
        canvas.FillRect(3, 84, 58, 10, accent);
        for (int k = 0; k < 4; ++k) FillEllipse(canvas, 14.0f + 12.0f * static_cast<float>(k), 106, 3, 3, 0xFFFFF4D0u);
    } else {
        canvas.FillRect(14, 94, 36, 2, accent);
    }
    return canvas;
}

// The member's small figure: the battle sprite's standing frame shrunk to the picture; a grey silhouette of a
// figure for the placeholder.
Canvas Figure(const CharaPlan* plan) {
    Canvas canvas(32, 32, kClear);
    if (!plan) {
        FillEllipse(canvas, 16, 9, 6, 6, 0xFFA0A0A0u);
        FillPolygon(canvas, {{10, 30}, {22, 30}, {19, 15}, {13, 15}}, 0xFF808080u);
        return canvas;
    }
    const Canvas frame = DrawSpriteIndices(*plan, Pose::Idle0);
    const std::vector<uint32_t> colours = SpriteColours(*plan);
    const InkBox ink = InkBounds(frame, 0);
    const float step = std::max(static_cast<float>(ink.w), static_cast<float>(ink.h)) / 31.0f;
    const float left = static_cast<float>(ink.x) + static_cast<float>(ink.w) / 2 - 15.5f * step;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int fx = static_cast<int>(left + (static_cast<float>(x) + 0.5f) * step);
            const int fy =
                static_cast<int>(static_cast<float>(ink.y + ink.h) - (32.0f - static_cast<float>(y) - 0.5f) * step);
            if (fx < 0 || fy < 0 || fx >= frame.width() || fy >= frame.height()) continue;
            const uint32_t index = frame.Get(fx, fy);
            if (index != 0 && index < colours.size()) canvas.Set(x, y, colours[index]);
        }
    return canvas;
}

std::vector<uint8_t> Quad(const std::string& texture, float left, float bottom, float right, float top, int frames) {
    kovolib::SxPartData part = TexturedMeshPart(texture);
    AddFlatQuad(part, left, bottom, right, top);
    // A gentle bob of 4 up and down over the frames.
    for (int k = 1; k <= frames; ++k) {
        const float y = 4.0f * std::sin(6.2831853f * static_cast<float>(k - 1) / static_cast<float>(frames));
        part.matrices.push_back(kovolib::MatrixTranslation(0.0f, y, 0.0f));
    }
    return kovolib::WriteSx({part});
}

std::string Lower(const char* label) {
    std::string text(label);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    const std::string ui = "game/interface/";
    game.Add(ui + "bt_m_spell_bg_00.sx", Quad("bt_m_spell_bg_00.tga", -280, -180, 280, 180, 1));
    game.Add(ui + "bt_m_spell_bg_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    game.Add(ui + "bt_m_spell_bg_00.tga", TgaWithAlpha(Backdrop()));
    game.Add(ui + "bt_m_spell_card_00.sx", Quad("bt_m_spell_card_00.tga", -35, -45, 35, 45, kCardFrames));
    game.Add(ui + "bt_m_spell_card_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(kCardFrames, true)));
    game.Add(ui + "bt_m_spell_cos_00.sx", Quad("cos_dot_ff.tga", -20, -60, 20, -20, 1));
    game.Add(ui + "bt_m_spell_cos_00.sxa", kovolib::WriteSxCompanion(BlendingCompanion(1, false)));
    // The card mesh's own picture, shown only if a member's card picture were missing.
    game.Add(ui + "bt_m_spell_card_00.tga", TgaWithAlpha(Card(GetCharaPlan(palvo::chara::SYSTEM), false)));
    game.Add(ui + "cos_dot_ff.tga", TgaWithAlpha(Figure(nullptr)));
    using namespace palvo::chara;
    for (palvo::CHARA_ID id : {ORLEN, VESSA, NIVVA, QUILLA, MIREL, FENNA}) {
        const CharaPlan& plan = GetCharaPlan(id);
        const std::string name = Lower(plan.label);
        game.Add(ui + "bt_spell_" + name + "_00.tga", TgaWithAlpha(Card(plan, false)));
        game.Add(ui + "cos_dot_" + name + "_00.tga", TgaWithAlpha(Figure(&plan)));
    }
    game.Add(ui + "bt_spell_vessa_all_00.tga", TgaWithAlpha(Card(GetCharaPlan(VESSA), true)));
}

const ContentRegistrar registrar(47, "spell cards", Build);

}  // namespace
}  // namespace datatool
