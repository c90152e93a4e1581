// The spell-card choice overlay: its backdrop, the card (bobbing in a loop) and the small figure frame meshes,
// the cards of the members who hold a spell card (two for Vessa: one card, and one for the whole party) in
// their colours, their small figures, and the grey placeholder figure.
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "game/data/CharaId.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;
constexpr int kCardFrames = 16;

uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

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

// A card in the member's colours with its label; the card for the whole party has a band across.
Canvas Card(const CharaPlan& plan, bool wholeParty) {
    Canvas canvas(64, 128, kClear);
    canvas.FillRect(2, 2, 60, 124, Opaque(plan.colour));
    canvas.FrameRect(0, 0, 64, 128, 3, Opaque(plan.accent));
    canvas.FillCircle(32, 40, 18, 0xFFFFFFFFu);
    canvas.FillCircle(32, 40, 12, Opaque(plan.accent));
    if (wholeParty) canvas.FillRect(2, 66, 60, 12, 0xFFFFFFFFu);
    canvas.TextCentered(32, 100, plan.label, 0xFF000000u, 1);
    return canvas;
}

// A small figure: a head and a body in the member's colours; grey for the placeholder.
Canvas Figure(uint32_t body, uint32_t head) {
    Canvas canvas(32, 32, kClear);
    canvas.FillRect(10, 14, 12, 16, Opaque(body));
    canvas.FillCircle(16, 9, 7, Opaque(head));
    return canvas;
}

std::vector<uint8_t> Quad(const std::string& texture, float left, float bottom, float right, float top,
                          int frames) {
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
    game.Add(ui + "cos_dot_ff.tga", TgaWithAlpha(Figure(0x808080u, 0xA0A0A0u)));
    using namespace palvo::chara;
    for (palvo::CHARA_ID id : {ORLEN, VESSA, NIVVA, QUILLA, MIREL, FENNA}) {
        const CharaPlan& plan = GetCharaPlan(id);
        const std::string name = Lower(plan.label);
        game.Add(ui + "bt_spell_" + name + "_00.tga", TgaWithAlpha(Card(plan, false)));
        game.Add(ui + "cos_dot_" + name + "_00.tga", TgaWithAlpha(Figure(plan.colour, plan.accent)));
    }
    game.Add(ui + "bt_spell_vessa_all_00.tga", TgaWithAlpha(Card(GetCharaPlan(VESSA), true)));
}

const ContentRegistrar registrar(47, "spell cards", Build);

}  // namespace
}  // namespace datatool
