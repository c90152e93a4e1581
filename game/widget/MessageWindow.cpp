/*
 * Runs the dialogue window, where a message types out and a button completes or ends it. The text
 * box, name text and picture are static and shared, so LoadResources comes before Init, and the
 * object itself holds only its visibility and state. SetText puts the state at closed, Open sets
 * opened, and Update takes it through typing to finished. Update works on the box only while the
 * window is visible.
 */
#include "game/widget/MessageWindow.h"

#include "engine/text/FontManager.h"
#include "engine/render/RenderManager.h"
#include "engine/text/TextBox.h"
#include "engine/render/TextureManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/widget/WidgetDraw.h"

namespace palvo {
namespace {

struct WindowResources {
    // Owned here: made in LoadResources and deleted in ReleaseResources.
    kovolib::TextBox* box = nullptr;
    kovolib::MDL_ID quad = kovolib::kNoModel;
    kovolib::TEX_ID image = kovolib::kFailedTexture;
    kovolib::FONT_ID name = 0;
};

WindowResources& Resources() {
    static WindowResources resources;
    return resources;
}

const kovolib::Vec3 kWindowPosition(130.0f, -230.0f, 0.0f);

}  // namespace

void MessageWindow::LoadResources() {
    WindowResources& r = Resources();
    ReleaseResources();  // a pool reserved again in one scene makes its box afresh
    r.box = new kovolib::TextBox();
    if (r.box) r.box->Create(SystemHub::Instance().GetWindowHandle(), 28, 4);
    r.quad = kovolib::RenderManager::Instance().CreateModel2D(512.0f, 128.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.image = kovolib::TextureManager::Instance().Load("data/game/interface/mes_window_00.bmp");
    r.name = kovolib::FontManager::Instance().Create();
}

// The quad, the picture and the name's text go with the scene's models, textures and texts.
void MessageWindow::ReleaseResources() {
    WindowResources& r = Resources();
    if (r.box) {
        r.box->Release();
        delete r.box;
    }
    // Back to the defaults, so GetTextBox returns null and the null tests elsewhere hold until the
    // next load.
    r = WindowResources();
}

kovolib::TextBox* MessageWindow::GetTextBox() { return Resources().box; }

void MessageWindow::Init() {
    const WindowResources& r = Resources();
    // The box is shared and keeps its settings, so Init sets again whatever an earlier window may
    // have changed.
    if (kovolib::TextBox* box = r.box) {
        box->SetPosition(kovolib::Vec2(-340.0f, -195.0f));
        box->SetLineSpacing(5.0f);
        box->SetText("");
        box->SetSpeed(kDefaultSpeed);
        box->ClearShowAll();
        box->SetColor(kPanelTextColor, false);
        box->SetFont(2, 48);
        box->SetFont(4, 700);
    }
    if (r.name != 0) {
        kovolib::FontManager::Instance().Printf(r.name, "%s", "");
        StylePanelText(r.name, kovolib::Vec2(-350.0f, -145.0f), 38);
    }
    position_ = kWindowPosition;
    visible_ = 0;
    state_ = kClosed;
    AddFlags(kovolib::kFlagPostPass);
}

void MessageWindow::SetSpeaker(const char* name) {
    const kovolib::FONT_ID font = Resources().name;
    if (font != 0) kovolib::FontManager::Instance().Printf(font, "%s", name ? name : "");
}

void MessageWindow::SetText(const char* text) {
    if (kovolib::TextBox* box = Resources().box) {
        box->SetText(text ? text : "");
        box->ClearShowAll();
    }
    // visible_ is left alone: a window already on screen stays there between messages, but needs
    // Open again before a press can complete the typing.
    state_ = kClosed;
}

void MessageWindow::Open() {
    visible_ = 1;
    state_ = kOpened;
}

void MessageWindow::SetSpeed(int32_t speed) {
    if (kovolib::TextBox* box = Resources().box) box->SetSpeed(speed);
}

// The speaker's name is kept; SetSpeaker or Init replaces it.
void MessageWindow::Reset() {
    if (kovolib::TextBox* box = Resources().box) {
        box->SetText("");
        box->SetSpeed(kDefaultSpeed);
        box->ClearShowAll();
    }
    visible_ = 0;
    state_ = kClosed;
}

void MessageWindow::Update() {
    kovolib::TextBox* box = Resources().box;
    if (!visible_ || !box) return;
    if (ButtonHeld(kButtonMenu)) {
        // Fast-forward: every message shows whole at once and finishes as soon as it is complete.
        box->SetShowAll();
        // Tested before this frame's Layout. Finishing from here works in any state, so a message
        // can end without passing through typing.
        if (box->IsFinished()) {
            SystemHub::Instance().StopSe();
            state_ = kFinished;
            box->ClearShowAll();
        }
        box->Layout();
        // Decide and start are not looked at while the menu button is held.
        return;
    }
    // Letting go returns an unfinished message to its normal typing.
    if (ButtonReleased(kButtonMenu)) box->ClearShowAll();
    if (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) {
        // A pending page break is consumed and the next page reveals; the press does nothing more then.
        if (!box->CheckPageBreak()) {
            // Read once before SetShowAll, so one press either completes the page or ends the
            // message, not both.
            const bool finished = box->IsFinished();
            // In the first Update after Open the state is still kOpened, so a press in that frame
            // does not complete the unfinished text.
            if (state_ == kTyping && !finished) {
                box->SetShowAll();  // the press completes the page being typed
                return;
            }
            if (finished) {
                SystemHub::Instance().StopSe();
                state_ = kFinished;
            }
        }
    }
    // Comes after the button tests so that they still see kOpened in the first frame.
    if (state_ == kOpened) state_ = kTyping;
    box->Layout();
}

void MessageWindow::Draw() {
    const WindowResources& r = Resources();
    if (!visible_) return;
    // The panel goes first, so the name and the text lie on top of it.
    DrawWidgetQuad(r.image, r.quad, position_);
    if (r.name != 0) kovolib::FontManager::Instance().Draw(r.name);
    if (r.box) r.box->Draw();
}

}  // namespace palvo
