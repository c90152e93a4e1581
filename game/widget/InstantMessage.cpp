/*
 * Shows one line of text that the SystemHub holds. SetKind chooses which of the hub's texts to
 * follow, and Update compares it with the last one shown and prints it again when it differs. When
 * a display time is set, the panel ends itself by emptying the hub's text. The picture and quad
 * are shared by all panels and come from LoadResources, while each panel has its own text id.
 */
#include "game/widget/InstantMessage.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/SystemHub.h"
#include "game/widget/WidgetDraw.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
namespace {

struct PanelResources {
    kovolib::TEX_ID image = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

PanelResources& Resources() {
    static PanelResources resources;
    return resources;
}

}  // namespace

InstantMessage::InstantMessage()
    : Object(palvo::kKindWidget, palvo::kUpdateKeyMessage, palvo::kDrawKeyWidget),
      font_(kovolib::FontManager::Instance().Create()) {}

void InstantMessage::LoadResources() {
    PanelResources& r = Resources();
    r.image = kovolib::TextureManager::Instance().Load("data/game/interface/tile03.bmp");
    r.quad = kovolib::RenderManager::Instance().CreateModel2D(256.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void InstantMessage::Init() {
    displayFrames_ = 0;
    frame_ = 0;
    // An empty text_ makes the first Update take a waiting caption as new, and that is where the
    // text gets its colour and font.
    text_.clear();
    SetKind(kCaption);
    AddFlags(kovolib::kFlagPostPass);
}

const std::string& InstantMessage::CaptionText() const {
    const SystemHub& hub = SystemHub::Instance();
    // Any kind other than kNotice reads the upper caption.
    return kind_ == kNotice ? hub.GetNoticeText() : hub.GetCaptionText();
}

void InstantMessage::SetKind(int32_t kind) {
    kind_ = kind;
    const bool notice = kind == kNotice;
    // The text set below keeps the same offset from the panel for both kinds: 240 less in x and 5
    // less in y.
    position_.Set(70.0f, notice ? 100.0f : 230.0f, 0.0f);
    if (font_ == 0) return;
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    fonts.SetPosition(font_, kovolib::Vec2(-170.0f, notice ? 95.0f : 225.0f));
    fonts.Printf(font_, "%s", CaptionText().c_str());
}

void InstantMessage::SetTextPosition(const kovolib::Vec2& position) {
    if (font_ != 0) kovolib::FontManager::Instance().SetPosition(font_, position);
}

void InstantMessage::Update() {
    const std::string& caption = CaptionText();
    if (caption != text_) {
        text_ = caption;
        if (font_ != 0) {
            kovolib::FontManager& fonts = kovolib::FontManager::Instance();
            fonts.Printf(font_, "%s", text_.c_str());
            fonts.SetColor(font_, kPanelTextColor, false);
            fonts.SetFont(font_, 2, 34);
        }
    }
    // With 0 the counter does not run. With 2, the first and second Update leave the caption and
    // the third clears it. A changed caption does not restart the count.
    if (displayFrames_ != 0 && ++frame_ > displayFrames_) {
        // The hub removes this panel when its caption is cleared.
        SystemHub& hub = SystemHub::Instance();
        if (kind_ == kNotice) {
            hub.SetNotice("");
        } else {
            hub.SetCaption("");
        }
    }
}

void InstantMessage::Draw() {
    const PanelResources& r = Resources();
    DrawWidgetQuad(r.image, r.quad, position_);
    if (font_ != 0) kovolib::FontManager::Instance().Draw(font_);
}

}  // namespace palvo
