#include "game/battle/MenuObject.h"

#include <string>

#include "engine/scene/ObjectConstants.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"
#include "game/widget/CursorParts.h"
#include "game/widget/InstantMessage.h"
#include "platform/Cp932.h"

namespace palvo::battle {
namespace {

// The entries in the 2D interface space, top to bottom.
const kovolib::Vec2 kEntryPoints[MenuObject::kEntryCount] = {{-200.0f, 100.0f}, {-200.0f, 70.0f}, {-200.0f, 40.0f}};
constexpr int32_t kNoticeFrames = 60;

const std::string& ChooseUserCaption() { return platform::Cp932("使用するキャラクターを選択して下さい"); }

void PlaySe(int32_t id) { SystemHub::Instance().PlaySe(id); }

}  // namespace

void MenuObject::Init() {
    frameCounter_ = 0;
    entry_ = 0;
    user_ = 0;
    target_ = 0;
    result_ = kOpen;
    const BattleUnit* first = current::GetPartyUnit(0);
    userCursor_ = first ? CursorPointOver(*first) : kovolib::Vec3();
    targetCursor_ = userCursor_;
    cursor_ = new CursorParts();
    if (cursor_) cursor_->SetPositions(kEntryPoints, 0, kovolib::Vec2(0.0f, 5.0f));
    state_.Set(&MenuObject::MainMenu);
    AddFlags(kovolib::kFlagPostPass);
}

void MenuObject::OnRemove() {
    delete cursor_;
    cursor_ = nullptr;
}

void MenuObject::Update() {
    if (cursor_) cursor_->Update();
    state_.Invoke(this);
}

void MenuObject::MainMenu() {
    if (cursor_) cursor_->MoveVertical(kEntryCount, &entry_);
    if (ButtonPressed(kButtonCancel)) {
        PlaySe(kSeCancel);
        Kill();
        return;
    }
    if (!ButtonPressed(kButtonDecide)) return;
    switch (entry_) {
        case kEntryItem:
            PlaySe(kSeDecide);
            state_.Set(&MenuObject::ChooseUser);
            SystemHub::Instance().SetCaption(ChooseUserCaption());
            // The slot last chosen when it is filled, else the next filled one forward.
            StepUser(0);
            break;
        case kEntryEscape:
            if (current::IsEscapeForbidden()) {
                PlaySe(kSeBuzzer);
                if (InstantMessage* notice =
                        SystemHub::Instance().SetNotice(platform::Cp932("ちょっと、まだ戦いは終わってないわよ")))
                    notice->SetDisplayFrames(kNoticeFrames);
            } else {
                PlaySe(kSeDecide);
            }
            result_ = kEscape;  // the controller ignores it while escape is forbidden and closes the menu
            break;
        case kEntryEndTurn:
            PlaySe(kSeDecide);
            result_ = kEndTurn;
            break;
        default:
            break;
    }
}

void MenuObject::ChooseUser() {
    int32_t step = 0;
    if (ButtonPressed(kButtonDown) || ButtonPressed(kButtonRight)) step = 1;
    if (ButtonPressed(kButtonUp) || ButtonPressed(kButtonLeft)) step = -1;
    if (step != 0) {
        PlaySe(kSeCursor);
        StepUser(step);
        SystemHub::Instance().SetCaption(ChooseUserCaption());
    }
    if (ButtonPressed(kButtonCancel)) {
        PlaySe(kSeCancel);
        SystemHub::Instance().SetCaption("");
        state_.Set(&MenuObject::MainMenu);
        return;
    }
    if (!ButtonPressed(kButtonDecide) && !ButtonPressed(kButtonStart)) return;
    const BattleUnit* user = current::GetPartyUnit(user_);
    if (!user || user->GetStatusRecord().powerGauge < 1.0f || !user->HasAttacksLeft()) {
        PlaySe(kSeBuzzer);
        SystemHub::Instance().SetCaption(platform::Cp932("ＰＯＷＥＲもしくは攻撃回数が足りません"));
    }
    // A user who may act goes on to the item list, which comes with the item branch of the menu.
}

void MenuObject::StepUser(int32_t step) {
    const auto wrap = [](int32_t i) { return (i % kPartySlots + kPartySlots) % kPartySlots; };
    const int32_t direction = step < 0 ? -1 : 1;
    // At most once round the four slots: a party without a filled slot leaves the index where it is.
    int32_t index = step == 0 ? user_ : wrap(user_ + direction);
    for (int32_t tries = 0; tries < kPartySlots; ++tries, index = wrap(index + direction)) {
        const BattleUnit* unit = current::GetPartyUnit(index);
        if (unit && !unit->IsEmptySlot()) {
            user_ = index;
            userCursor_ = CursorPointOver(*unit);
            return;
        }
    }
}

}  // namespace palvo::battle
