// The meshes and pictures of the field's small objects: the barrel, the stone lantern and the jar the heroine
// breaks, the chandelier that falls, and the four frames of the will-o'-wisp. Sizes are those the field tests
// them at: a barrel 40 wide and 60 high, a lantern 66 x 95, a jar 20 x 47 and a chandelier about 80 x 40 once
// drawn ten times larger.
#include <cmath>
#include <string>

#include "engine/assets/SxFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"

namespace datatool {
namespace {

using kovolib::Vec3;
using kovolib::Vec4;

const Vec4 kPlain{1.0f, 1.0f, 1.0f, 1.0f};

// Staves with two iron hoops.
Canvas BarrelPicture() {
    Canvas c(64, 64, 0xFF8A5A2Cu);
    for (int x = 0; x < 64; x += 8) c.FillRect(x, 0, 1, 64, 0xFF5C3A1Au);
    c.FillRect(0, 10, 64, 5, 0xFF404048u);
    c.FillRect(0, 49, 64, 5, 0xFF404048u);
    return c;
}

// Grey stone with a warm window.
Canvas LanternPicture() {
    Canvas c(64, 64, 0xFF8C8C84u);
    c.FrameRect(0, 0, 64, 64, 3, 0xFF5A5A54u);
    c.FillRect(20, 18, 24, 20, 0xFFF0C060u);
    c.FrameRect(20, 18, 24, 20, 2, 0xFF3A3A36u);
    return c;
}

// Glazed blue with a white band.
Canvas JarPicture() {
    Canvas c(64, 64, 0xFF3050A0u);
    c.FillRect(0, 24, 64, 12, 0xFFE8ECF4u);
    for (int x = 4; x < 64; x += 16) c.FillCircle(static_cast<float>(x + 4), 30.0f, 3.0f, 0xFF3050A0u);
    return c;
}

// Gilded metal with candle flames.
Canvas ChandelierPicture() {
    Canvas c(64, 64, 0xFFC8A040u);
    c.FillRect(0, 40, 64, 6, 0xFF806020u);
    for (int x = 6; x < 64; x += 14) {
        c.FillRect(x, 20, 4, 20, 0xFFF4F0E0u);
        c.FillCircle(static_cast<float>(x + 2), 15.0f, 4.0f, 0xFFFFD070u);
    }
    return c;
}

// A pale blue flame whose tip sways from frame to frame.
Canvas WispPicture(int frame) {
    Canvas c(32, 32, 0x00000000u);
    const float sway = 3.0f * std::sin(static_cast<float>(frame) * 1.5708f);
    c.FillCircle(16.0f, 20.0f, 9.0f, 0x9060A0FFu);
    c.FillCircle(16.0f + sway * 0.5f, 14.0f, 6.0f, 0xC090C0FFu);
    c.FillCircle(16.0f + sway, 8.0f, 3.0f, 0xE0D0E8FFu);
    c.FillCircle(16.0f, 20.0f, 4.0f, 0xFFF0F8FFu);
    return c;
}

std::vector<uint8_t> BoxMesh(const std::string& texture, const Vec3& low, const Vec3& high) {
    kovolib::SxPartData part = TexturedMeshPart(texture);
    AddMeshBox(part, low, high, kPlain);
    return kovolib::WriteSx({part});
}

// A chandelier: a flat ring of candles under a hanging rod (drawn ten times larger).
std::vector<uint8_t> ChandelierMesh() {
    kovolib::SxPartData part = TexturedMeshPart("obj_vrin_shanderia_00.bmp");
    AddMeshBox(part, Vec3(-4.0f, 0.0f, -1.5f), Vec3(4.0f, 1.5f, 1.5f), kPlain);
    AddMeshBox(part, Vec3(-0.3f, 1.5f, -0.3f), Vec3(0.3f, 4.0f, 0.3f), kPlain);
    return kovolib::WriteSx({part});
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& game = tree.Archive("data/game.dat");
    game.Add("game/object/taru.sx", BoxMesh("taru.bmp", Vec3(-20.0f, 0.0f, -20.0f), Vec3(20.0f, 60.0f, 20.0f)));
    game.Add("game/object/taru.bmp", Bmp32(BarrelPicture()));
    game.Add("game/object/obj_tourou_01.sx",
             BoxMesh("obj_tourou_01.bmp", Vec3(-33.0f, 0.0f, -20.0f), Vec3(33.0f, 95.0f, 20.0f)));
    game.Add("game/object/obj_tourou_01.bmp", Bmp32(LanternPicture()));
    game.Add("game/object/obj_vrin_tubo_00.sx",
             BoxMesh("obj_vrin_tubo_00.bmp", Vec3(-1.0f, 0.0f, -1.0f), Vec3(1.0f, 4.7f, 1.0f)));
    game.Add("game/object/obj_vrin_tubo_00.bmp", Bmp32(JarPicture()));
    game.Add("game/object/obj_vrin_shanderia_00.sx", ChandelierMesh());
    game.Add("game/object/obj_vrin_shanderia_00.bmp", Bmp32(ChandelierPicture()));
    for (int frame = 0; frame < 4; ++frame)
        game.Add("game/object/willowisp_idle_00" + std::to_string(frame) + ".bmp", Bmp32(WispPicture(frame)));
}

const ContentRegistrar registrar(47, "field objects", Build);

}  // namespace
}  // namespace datatool
