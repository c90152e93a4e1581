#pragma once
// Hands out FONT_ID handles for on-screen texts and forwards every text operation to the FontData behind
// a handle. Texts are made by the load hooks of a scene and all released together when the scene ends.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/text/FontData.h"

namespace kovolib {

using FONT_ID = int32_t;

class FontManager {
public:
    static FontManager& Instance();
    // Releases every text and forgets the window (tests, shutdown).
    static void Shutdown();

    // Stores the window when it is not null; restarts the ids. Texts still held are released.
    void Init(void* window);
    // A new text with the default font, white, shadow on, empty; the smallest free id from 1 (0 when no
    // text can be made).
    FONT_ID Create();
    void SetFont(FONT_ID id, int32_t kind, int32_t value);
    void SetColor(FONT_ID id, uint32_t colour, bool shadow);
    void SetPosition(FONT_ID id, const Vec2& position);
    // (0, 0) for an id that is not there.
    Vec2 GetPosition(FONT_ID id);
    // Formats at most 255 characters as the text; an unchanged result costs a comparison only. Texts that
    // come from data are passed as an argument of "%s", never as the format.
    void Printf(FONT_ID id, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Draw(FONT_ID id);
    void ReleaseAll();

    void* Window() const { return window_; }
    FONT_ID LastId() const { return lastId_; }
    size_t Count() const { return texts_.size(); }
    // The text behind an id, or null (inspection).
    FontData* Find(FONT_ID id);

    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

private:
    FontManager() = default;
    ~FontManager() = default;
    // The text of the id, or null after the not-found message.
    FontData* Lookup(FONT_ID id);

    using Map =
        std::map<FONT_ID, FontData*, std::less<FONT_ID>, ContainerAllocator<std::pair<const FONT_ID, FontData*>>>;
    void* window_ = nullptr;
    FONT_ID lastId_ = 0;
    Map texts_;
};

}  // namespace kovolib
