/*
 * Makes the display object of each caption line follow its text, through hooks that create and end
 * the objects, and holds plain pointers it does not own. ClearCaptions drops those pointers
 * without calling the hooks, so it belongs after the objects have been removed.
 */
#include "game/SystemHub.h"

#include "engine/render/GraphicsDevice.h"

namespace palvo {

SystemHub& SystemHub::Instance() {
    static SystemHub hub;
    return hub;
}

void SystemHub::Reset() { *this = SystemHub(); }

platform::RenderDevice* SystemHub::GetDevice() const {
    return graphicsDevice_ ? graphicsDevice_->GetDevice() : nullptr;
}

InstantMessage* SystemHub::SetLine(int kind, const std::string& text, std::string* line, InstantMessage** object) {
    // A refused creation is not tried again while the line stays non-empty: "A" then "B" leaves
    // the object null, and only "" followed by a new text asks the hooks once more.
    if (text.empty() && *object) {
        if (captionHooks_) captionHooks_->KillCaption(*object);
        *object = nullptr;
    } else if (line->empty() && !text.empty()) {
        *object = captionHooks_ ? captionHooks_->CreateCaption(kind) : nullptr;
    }
    *line = text;
    return *object;
}

InstantMessage* SystemHub::SetCaption(const std::string& text) {
    return SetLine(0, text, &captionText_, &captionObject_);
}

InstantMessage* SystemHub::SetNotice(const std::string& text) { return SetLine(1, text, &noticeText_, &noticeObject_); }

void SystemHub::ClearCaptions() {
    captionText_.clear();
    noticeText_.clear();
    captionObject_ = nullptr;
    noticeObject_ = nullptr;
    choiceWindow_ = nullptr;
    // The field's message window went with the field's objects; the next field stores its own.
    fieldMessageWindow_ = nullptr;
}

SelectMessage* SystemHub::ShowTwoLineNotice(const std::string& first, const std::string& second) {
    choiceWindow_ = captionHooks_ ? captionHooks_->CreateChoice(first, second) : nullptr;
    return choiceWindow_;
}

}  // namespace palvo
