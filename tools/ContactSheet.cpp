/*
 * Draws the whole cast and a selection of pictures onto one canvas and returns it as PNG bytes.
 * DrawContactSheet builds the data tree in memory, hands its archives to the shared
 * ArchiveManager, and only then draws, because PictureRow loads its pictures by name through
 * LoadPicture. Characters take the other path: their frames are drawn as palette indices and
 * coloured while Blit enlarges them. The canvas height is summed before anything is drawn, so the
 * row heights used there and while drawing have to agree.
 */
#include "tools/ContactSheet.h"

#include <algorithm>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "engine/assets/PngFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/DrawKit.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

constexpr int kScale = 2;  // the game draws the frames twice their size
// At kScale 2 a frame of up to 60 x 60 source pixels fits its cell; a larger one spills over the
// neighbouring cells.
constexpr int kCell = 120;
constexpr int kLabelBand = 12;
constexpr uint32_t kBackdrop = 0xFF3A4048u;

// Copies the picture scale times larger, its clear pixels left as they are.
void Blit(Canvas& sheet, const Canvas& picture, const std::vector<uint32_t>* colours, int x, int y, int scale) {
    // With colours given, picture values are indices into that table, and an index past its end
    // counts as clear. Without it they are colours already.
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            uint32_t v = picture.Get(px, py);
            if (colours) v = v < colours->size() ? (*colours)[v] : 0;
            if ((v >> 24) == 0) continue;
            // A half-clear pixel is mixed with the sheet once per block, using the sheet pixel at
            // the block's top left corner. The clamp keeps that read inside the sheet when a
            // picture runs past the right or bottom edge, since Get, unlike FillRect, does not
            // clip. Mixing towards the opaque colour keeps an opaque sheet opaque.
            if ((v >> 24) < 255)
                v = Mix(sheet.Get(std::min(x + px * scale, sheet.width() - 1),
                                  std::min(y + py * scale, sheet.height() - 1)),
                        Opaque(v), static_cast<float>(v >> 24) / 255.0f);
            sheet.FillRect(x + px * scale, y + py * scale, scale, scale, v);
        }
}

// A picture the data tree holds, decoded ("" or a picture that does not decode gives an empty canvas).
Canvas LoadPicture(const std::string& name) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr image(loader.Load(name));
    // One clear pixel rather than a zero-sized canvas, so the row goes on with a tiny gap where
    // the picture would be.
    if (!image || !image->pixels) return Canvas(1, 1, 0);
    Canvas canvas(image->width, image->height, 0);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const uint8_t* p = image->pixels + (static_cast<size_t>(y) * image->width + x) * 4;
            canvas.Set(x, y, uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);  // blue first
        }
    return canvas;
}

// A row of pictures of the data tree, each shrunk to fit the cell height when larger.
int PictureRow(Canvas& sheet, int y, const char* title, const std::vector<std::string>& names, int cellHeight) {
    sheet.Text(4, y + 2, title, 0xFFE0E0E0u, 1);
    int x = 80;
    for (const std::string& name : names) {
        const Canvas picture = LoadPicture(name);
        // The division rounds up, so the result never exceeds the cell: a picture 600 high in a
        // cell of 256 gives (600 + 255) / 256 = 3 and is drawn 200 high. Only the height decides;
        // a wide picture keeps its proportions and may run off the sheet. One pixel in every step
        // is kept, without averaging.
        const int step = std::max(1, (picture.height() + cellHeight - 1) / cellHeight);
        Canvas small(std::max(1, picture.width() / step), std::max(1, picture.height() / step), 0);
        for (int py = 0; py < small.height(); ++py)
            for (int px = 0; px < small.width(); ++px) small.Set(px, py, picture.Get(px * step, py * step));
        // A checker under the picture shows what is see-through.
        for (int cy = 0; cy < small.height(); cy += 8)
            for (int cx = 0; cx < small.width(); cx += 8)
                sheet.FillRect(x + cx, y + kLabelBand + cy, std::min(8, small.width() - cx),
                               std::min(8, small.height() - cy), ((cx + cy) / 8) % 2 ? 0xFF2A2E34u : 0xFF4A5058u);
        Blit(sheet, small, nullptr, x, y + kLabelBand, 1);
        x += small.width() + 12;
    }
    // The next row's y. It advances by the full cell height even when the pictures are smaller,
    // matching the sum DrawContactSheet makes for the sheet's height.
    return y + kLabelBand + cellHeight + 8;
}

// One titled row of the sheet. cellHeight is both the limit the pictures are shrunk to and the
// space the row reserves.
struct PictureSet {
    const char* title;
    std::vector<std::string> names;
    int cellHeight;
};

std::vector<PictureSet> PictureSets() {
    std::vector<PictureSet> sets;
    for (const char* place : {"ostwen", "village", "forest", "mistlake", "bamboo", "dravel", "sunfarm", "quendal"}) {
        // For "forest" this gives data/field/forest/bt_forest, to which the three picture endings
        // are added.
        const std::string base = std::string("data/field/") + place + "/bt_" + place;
        sets.push_back({place, {base + "_backdrop.bmp", base + "_ground.bmp", base + "_prop.bmp"}, 256});
    }
    const std::string ui = "data/game/interface/";
    sets.push_back({"HUD",
                    {ui + "score.bmp", "data/game/battle/bt_menu_sitajiki_00.bmp",
                     "data/character/orlen/orlen_name.bmp", ui + "TotalDamage.bmp", ui + "HitCount.bmp",
                     ui + "levelup.bmp", ui + "tile03.bmp", ui + "cursor_02_000.bmp", ui + "attack_counter.bmp"},
                    160});
    sets.push_back({"CARDS",
                    {ui + "bt_spell_orlen_00.tga", ui + "bt_spell_vessa_00.tga", ui + "bt_spell_vessa_all_00.tga",
                     ui + "cos_dot_orlen_00.tga", ui + "cos_dot_vessa_00.tga", ui + "cos_dot_mirel_00.tga",
                     ui + "cos_dot_ff.tga", ui + "bt_m_spell_bg_00.tga", "data/game/battle/bg_02b.bmp"},
                    128});
    sets.push_back({"DIALOGS", {"data/game/battle/bt_result_dialog.bmp", ui + "menu_item_seve.bmp"}, 256});
    return sets;
}

}  // namespace

std::vector<uint8_t> DrawContactSheet() {
    std::vector<const CharaPlan*> cast;
    // The largest number of poses any shown character has; it sets the sheet's width, so the
    // longest row fits.
    size_t columns = 0;
    for (const CharaPlan& plan : CharaPlans())
        if (ShownInField(plan)) {
            cast.push_back(&plan);
            columns = std::max(columns, SpritePoses(plan).size());
        }
    const int width = static_cast<int>(columns) * kCell + 80;
    // The stages' and the interface's pictures come from the data tree itself.
    DataTree tree;
    BuildAll(tree);
    // Holds the archive bytes for as long as the manager may use them. When this vector grows, the
    // inner vectors are moved and keep their buffers, so pointers passed on earlier stay valid.
    std::vector<std::vector<uint8_t>> archives;
    kovolib::ArchiveManager& manager = kovolib::ArchiveManager::Instance();
    int slot = 0;
    for (const auto& [path, writer] : tree.archives()) {
        archives.push_back(writer.Build());
        manager.LoadFromMemory(path, slot++, archives.back().data(), archives.back().size());
    }
    const std::vector<PictureSet> sets = PictureSets();
    // Five characters take 5 * 132 + 8 = 668 rows of pixels. The 8 covers the starting y of 4 and
    // the same margin at the bottom.
    int height = static_cast<int>(cast.size()) * (kCell + kLabelBand) + 8;
    for (const PictureSet& set : sets) height += kLabelBand + set.cellHeight + 8;
    Canvas sheet(std::max(width, 1400), height, kBackdrop);
    int y = 4;
    for (const CharaPlan* plan : cast) {
        sheet.Text(4, y + 2, plan->label, 0xFFE0E0E0u, 1);
        const std::vector<uint32_t> colours = SpriteColours(*plan);
        int x = 80;
        for (Pose pose : SpritePoses(*plan)) {
            const Canvas frame = DrawSpriteIndices(*plan, pose);
            // Centres the enlarged frame in its cell: a frame 40 wide becomes 80, leaving (120 -
            // 80) / 2 = 20 on each side.
            const int fx = x + (kCell - frame.width() * kScale) / 2,
                      fy = y + kLabelBand + (kCell - frame.height() * kScale) / 2;
            sheet.FrameRect(fx - 1, fy - 1, frame.width() * kScale + 2, frame.height() * kScale + 2, 1, 0xFF505860u);
            Blit(sheet, frame, &colours, fx, fy, kScale);
            sheet.Text(x + 2, y + 2, PoseName(pose), 0xFF909890u, 1);
            x += kCell;
        }
        y += kCell + kLabelBand;
    }
    for (const PictureSet& set : sets) y = PictureRow(sheet, y, set.title, set.names, set.cellHeight);
    // Must come after the last PictureRow and before archives goes out of scope, as the manager
    // outlives this function.
    manager.ReleaseAll();
    return kovolib::WritePngRgba(sheet.Rgba().data(), sheet.width(), sheet.height(), false);
}

}  // namespace datatool
