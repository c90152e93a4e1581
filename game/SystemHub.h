#pragma once
// The one process-wide record through which the game reaches what the game object owns or start-up set up: the
// window and display state, the option flags, the graphics device, the input manager, the play time, the two
// caption lines, the event script state and the sound driver with the current music ids. It points to those
// services and owns none of them but its two caption texts.
#include <cstdint>
#include <string>

#include "game/SoundService.h"

struct lua_State;

namespace platform {
class RenderDevice;
class Window;
}  // namespace platform

namespace kovolib {
class GraphicsDevice;
class InputManager;
}  // namespace kovolib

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
    // Empties both texts and forgets both display objects, the choice window and the field's message window
    // without ending them. Every scene's end calls it once the object manager has removed every object, so the
    // record never holds an object that no longer exists.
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

    // The sound calls, forwarded to the game's sound service (each takes the sound lock around its driver
    // call). Setting the driver also sets the battle music id to 3.
    SoundService& Sound() { return sound_; }
    void SetSoundDriver(Qel::Core::CSoundDriver* driver) { sound_.SetSoundDriver(driver); }
    Qel::Core::CSoundDriver* GetSoundDriver() const { return sound_.GetSoundDriver(); }
    uint64_t GetLastSeHandle() const { return sound_.lastSeHandle(); }
    void PlaySe(int32_t id) { sound_.PlaySe(id); }
    void StopSe() { sound_.StopSe(); }
    void PlayBgm(int32_t id, int32_t fadeIn, int32_t fadeOut) { sound_.PlayBgm(id, fadeIn, fadeOut); }
    void PlayBgmEx(int32_t id, bool loop, int32_t fadeIn, int32_t fadeOut) {
        sound_.PlayBgmEx(id, loop, fadeIn, fadeOut);
    }
    void PlayBattleBgm(int32_t fadeIn, int32_t fadeOut) { sound_.PlayBattleBgm(fadeIn, fadeOut); }
    void SetBattleBgm(int32_t id) { sound_.SetBattleBgm(id); }
    int32_t GetBattleBgm() const { return sound_.battleBgm(); }
    int32_t GetCurrentBgm() const { return sound_.GetCurrentBgm(); }
    void PauseBgm(int32_t fadeOut) { sound_.PauseBgm(fadeOut); }
    void StopBgm(int32_t fadeOut) { sound_.StopBgm(fadeOut); }
    void ResetBgm() { sound_.ResetBgm(); }
    float GetBgmVolume() const { return sound_.GetBgmVolume(); }
    float GetSeVolume() const { return sound_.GetSeVolume(); }
    void SetBgmVolume(float volume) { sound_.SetBgmVolume(volume); }
    void SetSeVolume(float volume) { sound_.SetSeVolume(volume); }

private:
    SystemHub() = default;
    // One caption line (kind 0 upper, 1 lower): its display object follows its text as SetCaption says.
    InstantMessage* SetLine(int kind, const std::string& text, std::string* line, InstantMessage** object);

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
    SoundService sound_;
    CaptionHooks* captionHooks_ = nullptr;
};

}  // namespace palvo
