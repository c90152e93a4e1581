#pragma once
// The one-line caption panel: shows one of the SystemHub's two caption texts, the upper caption (kind 0) or
// the lower notice (kind 1), and follows it when it changes. The hub creates one when a caption is set and
// removes it when the caption is cleared; with display frames set, the panel clears its caption itself after
// that many frames.
#include <cstdint>
#include <string>

#include "engine/text/FontManager.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"

namespace palvo {

class InstantMessage : public kovolib::Object {
public:
    enum Kind : int32_t { kCaption = 0, kNotice = 1 };

    // Also makes the panel's own text.
    InstantMessage();

    // The panel picture and its quad, shared by every caption of the scene.
    static void LoadResources();
    static void ReleaseResources() {}

    // Shown until cleared by others, as the upper caption.
    void Init() override;
    void Update() override;
    void Draw() override;

    // Which caption the panel shows; places the text and the panel for it and gives the text the caption.
    void SetKind(int32_t kind);
    // Menus place captions themselves.
    void SetTextPosition(const kovolib::Vec2& position);
    // 0: shown until the caption is cleared by others; n: the panel clears its caption after n frames.
    void SetDisplayFrames(int32_t frames) { displayFrames_ = frames; }

    int32_t GetKind() const { return kind_; }
    int32_t GetDisplayFrames() const { return displayFrames_; }
    const std::string& GetText() const { return text_; }
    kovolib::FONT_ID GetFont() const { return font_; }

private:
    // The caption text this panel shows, as the hub holds it now.
    const std::string& CaptionText() const;

    int32_t frame_ = 0;  // frames shown, counted only with display frames set
    kovolib::FONT_ID font_ = 0;
    int32_t kind_ = kCaption;
    int32_t displayFrames_ = 0;
    std::string text_;  // the caption text last shown
};

}  // namespace palvo
