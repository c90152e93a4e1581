#include "game/SystemHub.h"

#include "engine/GraphicsDevice.h"

namespace palvo {

SystemHub& SystemHub::Instance() {
    static SystemHub hub;
    return hub;
}

void SystemHub::Reset() { *this = SystemHub(); }

platform::RenderDevice* SystemHub::GetDevice() const {
    return graphicsDevice_ ? graphicsDevice_->GetDevice() : nullptr;
}

InstantMessage* SystemHub::SetCaption(const std::string& text) {
    if (text.empty() && captionObject_) {
        if (captionHooks_) captionHooks_->KillCaption(captionObject_);
        captionObject_ = nullptr;
    } else if (captionText_.empty() && !text.empty()) {
        captionObject_ = captionHooks_ ? captionHooks_->CreateCaption(0) : nullptr;
    }
    captionText_ = text;
    return captionObject_;
}

InstantMessage* SystemHub::SetNotice(const std::string& text) {
    if (text.empty() && noticeObject_) {
        if (captionHooks_) captionHooks_->KillCaption(noticeObject_);
        noticeObject_ = nullptr;
    } else if (noticeText_.empty() && !text.empty()) {
        noticeObject_ = captionHooks_ ? captionHooks_->CreateCaption(1) : nullptr;
    }
    noticeText_ = text;
    return noticeObject_;
}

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
