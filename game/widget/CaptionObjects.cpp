/*
 * Makes caption panels and choice boxes from their object pools and remembers the panels by
 * handle, so that a later kill reaches a panel that is still alive.
 */
#include "game/widget/CaptionObjects.h"

#include "engine/scene/ObjectManager.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/SelectMessage.h"

namespace palvo {

CaptionObjects& CaptionObjects::Instance() {
    static CaptionObjects hooks;
    return hooks;
}

InstantMessage* CaptionObjects::CreateCaption(int kind) {
    InstantMessage* caption = kovolib::ObjectManager::Instance().Create<InstantMessage>(nullptr);
    if (caption) caption->SetKind(kind);
    // There are two slots, so the kind is checked before it is used as an index. A refused panel
    // stores null, which empties its slot.
    if (kind == InstantMessage::kCaption || kind == InstantMessage::kNotice) captions_[kind] = caption;
    return caption;
}

void CaptionObjects::KillCaption(InstantMessage* caption) {
    for (kovolib::ObjectHandle<InstantMessage>& handle : captions_) {
        if (caption && handle.Get() == caption) {
            caption->Kill();
            handle.Reset();
        }
    }
}

SelectMessage* CaptionObjects::CreateChoice(const std::string& first, const std::string& second) {
    SelectMessage* choice = kovolib::ObjectManager::Instance().Create<SelectMessage>(nullptr);
    if (choice) choice->SetChoices(first.c_str(), second.c_str());
    return choice;
}

}  // namespace palvo
