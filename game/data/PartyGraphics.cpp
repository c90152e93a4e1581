// PartyData: the field motions of the characters shown outside battle, and the status icons.
#include "game/data/PartyData.h"

#include "engine/scene/Object.h"
#include "engine/render/RenderManager.h"
#include "engine/base/ReportError.h"
#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"

namespace palvo {

// Loads a character's field motions once; an id already stored returns without parsing.
void PartyData::LoadFieldGraphics(CHARA_ID id) {
    if (!CheckId("LoadFieldGraphics", id) || fieldGraphics_.count(id)) return;
    const CharaFileEntry& entry = CharaFileTable::Instance().Get(id);
    UnitGraphics graphics;
    MotionFrame* frames = nullptr;
    CharaDataParser parser;
    parser.LoadMotionFile(entry.fieldMotionFile.c_str(), graphics.motions, kFieldMotionCount, &frames,
                          palettes_[id].get(), entry.variant);
    // A parse that yields no frames stores nothing, so a later call for the same id tries again.
    if (!frames) return;
    // The parser hands the frame buffer over as a raw pointer; from here on the graphics own it.
    graphics.frames.reset(frames);
    fieldGraphics_.emplace(id, std::move(graphics));
}

void PartyData::LoadMemberGraphics() {
    for (CHARA_ID id : MemberIds()) LoadFieldGraphics(id);
}

// The pointers lead into the stored entry, which keeps ownership, so they must not be freed or
// used after the entry is released. On a miss both are null.
bool PartyData::FindUnitGraphics(CHARA_ID id, MotionRecord*& motions, MotionFrame*& frames) {
    const auto it = fieldGraphics_.find(id);
    if (it == fieldGraphics_.end()) {
        kovolib::ReportError("Error", "Error::Not Found UnitGraphics");
        motions = nullptr;
        frames = nullptr;
        return false;
    }
    motions = it->second.motions;
    frames = it->second.frames.get();
    return true;
}

void PartyData::DrawStatusIcon(STATUS_ID s, const kovolib::Vec2& position) {
    if (!IsStatusId(s) || !iconQuad_) return;
    kovolib::TextureManager::Instance().SetTexEntry(icons_[s]);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld2D(kovolib::MatrixTranslation(position.x, position.y, 0.0f));
    renderer.DrawModel(iconQuad_.get());
}

void PartyData::DrawStatusIconAt(STATUS_ID s, const kovolib::Object& unit) {
    // The hit centre is a pixel of the 800 x 600 screen with y down; the icon goes 64 above it in the 2D view.
    const kovolib::Vec2& centre = unit.GetHitCentre();
    // A centre of (500, 200) becomes (100, 164): 100 right of the middle, 100 above it and 64
    // more.
    DrawStatusIcon(s, kovolib::Vec2(centre.x - 400.0f, 300.0f - centre.y + 64.0f));
}

// The position is a copy, so moving it leaves the caller's alone. Only a set flag advances it,
// which closes the gaps: flags 1 and 4 alone draw at x and x + 32.
void PartyData::DrawStatusIcons(const int32_t flags[kStatusCount], kovolib::Vec2 position) {
    for (STATUS_ID s = 0; s < kStatusCount; ++s) {
        if (!flags[s]) continue;
        DrawStatusIcon(s, position);
        position.x += 32.0f;
    }
}

}  // namespace palvo
