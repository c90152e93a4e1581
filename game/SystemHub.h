#pragma once
// The one process-wide record through which the game reaches what the game object owns or start-up set up: the
// window and display state, the option flags, the graphics device, the input manager, the play time, the two
// caption lines, the event script state and the sound driver with the current music ids. It points to those
// services and owns none of them but its two caption texts.
#include <cstdint>
#include <string>

struct lua_State;

namespace platform {
class RenderDevice;
class Window;
}  // namespace platform

namespace kovolib {
class GraphicsDevice;
class InputManager;
}  // namespace kovolib

namespace Qel::Core {
class CSoundDriver;
}

namespace palvo {

class InstantMessage;
class SelectMessage;
class MessageWindow;

// Display states.
constexpr int32_t kDisplayFullScreen = 0;
constexpr int32_t kDisplayWindow = 1;
constexpr int32_t kDisplayToFullScreen = 2;  // switch requested
constexpr int32_t kDisplayToWindow = 3;      // switch requested

class SystemHub {
public:
    static SystemHub& Instance();
    // Back to the state after construction (tests).
    void Reset();

    // How the caption and choice display objects are made and ended: the object pools install this. Without it
    // the lines keep their texts and have no display objects.
    class CaptionHooks {
    public:
        virtual ~CaptionHooks() = default;
        // A caption display object from its pool (owner 0); kind 0 shows the upper line, 1 the lower one. Null
        // when the pool refuses.
        virtual InstantMessage* CreateCaption(int kind) = 0;
        virtual void KillCaption(InstantMessage* caption) = 0;
        // A two-option choice window (owner 0) with its option texts; null when the pool refuses.
        virtual SelectMessage* CreateChoice(const std::string& first, const std::string& second) = 0;
    };
    void SetCaptionHooks(CaptionHooks* hooks) { captionHooks_ = hooks; }

    // Caption 1 (upper line) and caption 2 (lower line, notices). A line's display object comes into being when
    // its text goes from empty to non-empty and ends when the text is set back to empty; a new non-empty text
    // over a non-empty one only replaces the text. Returns the line's display object, null when none.
    InstantMessage* SetCaption(const std::string& text);
    InstantMessage* SetNotice(const std::string& text);
    const std::string& GetCaptionText() const { return captionText_; }
    const std::string& GetNoticeText() const { return noticeText_; }
    // Empties both texts and forgets both display objects and the choice window without ending them. Every
    // scene's end calls it once the object manager has removed every object, so the record never holds an
    // object that no longer exists.
    void ClearCaptions();
    InstantMessage* GetCaptionObject() const { return captionObject_; }
    InstantMessage* GetNoticeObject() const { return noticeObject_; }
    // Creates the choice window of an event's two-way choice and keeps it.
    SelectMessage* ShowTwoLineNotice(const std::string& first, const std::string& second);
    SelectMessage* GetChoiceWindow() const { return choiceWindow_; }
    void SetChoiceWindow(SelectMessage* window) { choiceWindow_ = window; }

    // Play time in seconds; AddPlayTime takes milliseconds.
    void SetPlayTime(double seconds) { playTime_ = seconds; }
    void AddPlayTime(uint32_t milliseconds) { playTime_ += static_cast<double>(milliseconds) * 0.001; }
    double GetPlayTime() const { return playTime_; }

    platform::Window* GetWindowHandle() const { return window_; }
    void SetWindowHandle(platform::Window* window) { window_ = window; }
    int32_t GetDisplayState() const { return displayState_; }
    void SetDisplayState(int32_t state) { displayState_ = state; }
    int32_t GetLowSpec() const { return lowSpec_; }
    void SetLowSpec(int32_t flag) { lowSpec_ = flag; }
    int32_t GetKeepRunning() const { return keepRunning_; }
    void SetKeepRunning(int32_t flag) { keepRunning_ = flag; }
    kovolib::GraphicsDevice* GetGraphicsDevice() const { return graphicsDevice_; }
    void SetGraphicsDevice(kovolib::GraphicsDevice* device) { graphicsDevice_ = device; }
    // The device every drawing call goes to; null before start-up set the graphics device.
    platform::RenderDevice* GetDevice() const;
    kovolib::InputManager* GetInputManager() const { return inputManager_; }
    void SetInputManager(kovolib::InputManager* input) { inputManager_ = input; }
    MessageWindow* GetFieldMessageWindow() const { return fieldMessageWindow_; }
    void SetFieldMessageWindow(MessageWindow* window) { fieldMessageWindow_ = window; }
    lua_State* GetLuaState() const { return luaState_; }
    void SetLuaState(lua_State* state) { luaState_ = state; }

    // The sound driver; setting it also sets the battle music id to 3.
    void SetSoundDriver(Qel::Core::CSoundDriver* driver) {
        soundDriver_ = driver;
        battleBgm_ = 3;
    }
    Qel::Core::CSoundDriver* GetSoundDriver() const { return soundDriver_; }
    uint64_t GetLastSeHandle() const { return lastSeHandle_; }

    // Sound calls (SystemHubSound.cpp): each takes the sound lock around its driver call.
    void PlaySe(int32_t id);
    void StopSe();
    void PlayBgm(int32_t id, int32_t fadeIn, int32_t fadeOut);
    void PlayBgmEx(int32_t id, bool loop, int32_t fadeIn, int32_t fadeOut);
    void PlayBattleBgm(int32_t fadeIn, int32_t fadeOut);
    void SetBattleBgm(int32_t id) { battleBgm_ = id; }
    int32_t GetBattleBgm() const { return battleBgm_; }
    int32_t GetCurrentBgm() const { return currentBgm_; }
    void PauseBgm(int32_t fadeOut);
    void StopBgm(int32_t fadeOut);
    void ResetBgm();
    float GetBgmVolume() const;
    float GetSeVolume() const;
    void SetBgmVolume(float volume);
    void SetSeVolume(float volume);

private:
    SystemHub() = default;

    platform::Window* window_ = nullptr;
    int32_t displayState_ = 0;
    int32_t lowSpec_ = 0;
    int32_t keepRunning_ = 0;
    kovolib::GraphicsDevice* graphicsDevice_ = nullptr;
    kovolib::InputManager* inputManager_ = nullptr;
    double playTime_ = 0.0;
    MessageWindow* fieldMessageWindow_ = nullptr;
    std::string captionText_;
    InstantMessage* captionObject_ = nullptr;
    std::string noticeText_;
    InstantMessage* noticeObject_ = nullptr;
    SelectMessage* choiceWindow_ = nullptr;
    lua_State* luaState_ = nullptr;
    Qel::Core::CSoundDriver* soundDriver_ = nullptr;
    uint64_t lastSeHandle_ = 0;
    int32_t battleBgm_ = -1;
    int32_t currentBgm_ = -1;
    CaptionHooks* captionHooks_ = nullptr;
};

}  // namespace palvo
