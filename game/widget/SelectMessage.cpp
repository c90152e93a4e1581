/*
 * Runs a prompt with two options: Update counts frames, lets the cursor move the choice and
 * latches it on a decide press. The pictures, quads and option texts are static and shared between
 * instances, while the frame count, the choice and the cursor belong to the object. LoadResources
 * has to come before Init, which styles only option texts that already exist.
 */
#include "game/widget/SelectMessage.h"

#include "engine/text/FontManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/widget/CursorParts.h"
#include "game/widget/WidgetDraw.h"

namespace palvo {
namespace {

// A text id of 0 means no text; Init, SetChoices and Draw each skip it.
struct ChoiceResources {
    kovolib::TEX_ID panel = kovolib::kFailedTexture;
    kovolib::MDL_ID panelQuad = kovolib::kNoModel;
    kovolib::TEX_ID dim = kovolib::kFailedTexture;
    kovolib::MDL_ID dimQuad = kovolib::kNoModel;
    kovolib::FONT_ID options[2] = {0, 0};
};

ChoiceResources& Resources() {
    static ChoiceResources resources;
    return resources;
}

// Where the two options stand; the cursor points at them.
const kovolib::Vec2 kOptionPositions[2] = {kovolib::Vec2(-150.0f, 100.0f), kovolib::Vec2(-150.0f, 68.0f)};

}  // namespace

void SelectMessage::LoadResources() {
    ChoiceResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.panel = textures.Load("data/game/interface/tile04.bmp");
    r.panelQuad = renderer.CreateModel2D(256.0f, 64.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.dim = textures.Load("data/system/fade.bmp");
    r.dimQuad = renderer.CreateModel2D(400.0f, 300.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    for (kovolib::FONT_ID& font : r.options) font = kovolib::FontManager::Instance().Create();
    CursorParts::LoadResources();
}

// Everything else goes with the scene's textures, models and texts. The cursor's loaded mark is cleared here
// too, so that the next scene loads its pictures again instead of keeping ids of textures already released.
void SelectMessage::ReleaseResources() { CursorParts::ReleaseResources(); }

void SelectMessage::Init() {
    frame_ = 0;
    choice_ = 0;
    decided_ = 0;
    cursor_ = new CursorParts();
    if (cursor_) cursor_->SetPositions(kOptionPositions, choice_, kovolib::Vec2(5.0f, 8.0f));
    position_.Set(70.0f, 80.0f, 0.0f);
    const ChoiceResources& r = Resources();
    for (int i = 0; i < 2; ++i)
        if (r.options[i] != 0) StylePanelText(r.options[i], kOptionPositions[i], 38);
    AddFlags(kovolib::kFlagPostPass);
}

void SelectMessage::OnRemove() {
    delete cursor_;
    cursor_ = nullptr;
}

void SelectMessage::SetChoices(const char* first, const char* second) {
    const ChoiceResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    // Passing the option through "%s" keeps a percent sign in it from being read as a format; null
    // becomes an empty text.
    if (r.options[0] != 0) fonts.Printf(r.options[0], "%s", first ? first : "");
    if (r.options[1] != 0) fonts.Printf(r.options[1], "%s", second ? second : "");
}

void SelectMessage::Update() {
    ++frame_;
    // Once decided, the choice can no longer move, so GetResult keeps returning the same option.
    // The cursor's own update is skipped as well, both then and during the delay.
    if (frame_ < kInputDelay || decided_) return;
    // The cursor moves before the button is tested, so a move and a decide press in the same frame
    // decide the newly highlighted option.
    if (cursor_) cursor_->MoveVertical(2, &choice_);
    if (ButtonPressed(kButtonDecide)) {
        SystemHub::Instance().PlaySe(kSeDecide);
        decided_ = 1;
    }
    if (cursor_) cursor_->Update();
}

void SelectMessage::Draw() {
    const ChoiceResources& r = Resources();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Drawing goes from back to front: the dimming sheet first, then the panel, the texts and the
    // cursor, which therefore stay undimmed.
    renderer.SetWorld2D(kovolib::Matrix::Identity());
    SetWidgetTexture(r.dim);
    renderer.DrawModelAlpha(r.dimQuad, 0.5f);
    DrawWidgetQuad(r.panel, r.panelQuad, position_);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (kovolib::FONT_ID font : r.options)
        if (font != 0) fonts.Draw(font);
    if (cursor_) cursor_->Draw();
}

}  // namespace palvo
