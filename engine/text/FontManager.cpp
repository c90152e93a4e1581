/*
 * Keeps the on-screen texts in a map from id to FontData and owns them from Create until
 * ReleaseAll. The operations on a text go through Lookup, which reports an unknown id, and then
 * act on the FontData or do nothing.
 */
#include "engine/text/FontManager.h"

#include <cstdarg>
#include <cstring>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"

namespace kovolib {

FontManager& FontManager::Instance() {
    static FontManager manager;
    return manager;
}

// The destructor releases no texts, so this has to run while the font device and the heaps still
// exist.
void FontManager::Shutdown() {
    FontManager& self = Instance();
    self.ReleaseAll();
    self.window_ = nullptr;
}

void FontManager::Init(void* window) {
    if (window) window_ = window;
    // Texts a scene left behind are released here rather than leaked with their bitmaps and textures.
    ReleaseAll();
}

FONT_ID FontManager::Create() {
    FONT_ID id = 0;
    // Ids leave the map only all together, so with texts 1 to 3 held the search ends at 4. It
    // starts at 1, which keeps 0 free to mean failure.
    do {
        ++id;
    } while (texts_.count(id) != 0);
    auto* text = new FontData(window_);
    if (!text) {
        SystemLog::Instance().Printf("FontManager::Create: no room on the object heap for text %d", id);
        return 0;
    }
    text->Init();
    texts_.emplace(id, text);
    lastId_ = id;
    return id;
}

// Unlike Lookup, reports nothing for an unknown id. The pointer is valid until ReleaseAll.
FontData* FontManager::Find(FONT_ID id) {
    const auto it = texts_.find(id);
    return it == texts_.end() ? nullptr : it->second;
}

FontData* FontManager::Lookup(FONT_ID id) {
    FontData* text = Find(id);
    if (!text) ReportError("Error", "FontManager Error::Not Found FONT_ID");
    return text;
}

void FontManager::SetFont(FONT_ID id, int32_t kind, int32_t value) {
    if (FontData* text = Lookup(id)) text->SetLogFont(kind, value);
}

void FontManager::SetColor(FONT_ID id, uint32_t colour, bool shadow) {
    if (FontData* text = Lookup(id)) text->SetColor(colour, shadow);
}

void FontManager::SetPosition(FONT_ID id, const Vec2& position) {
    if (FontData* text = Lookup(id)) text->SetPosition(position);
}

Vec2 FontManager::GetPosition(FONT_ID id) {
    if (FontData* text = Lookup(id)) return text->GetPosition();
    return Vec2();
}

void FontManager::Printf(FONT_ID id, const char* format, ...) {
    char buffer[kFormatBufferSize];
    std::memset(buffer, 0, sizeof(buffer));
    if (format) {
        va_list args;
        va_start(args, format);
        FormatStringV(buffer, format, args);
        va_end(args);
    } else {
        // The zeroed buffer then goes on as an empty text, so a null format clears what was shown.
        ReportError("Error", "FontManager Error::String NULL");
    }
    if (FontData* text = Lookup(id)) text->SetText(buffer);
}

void FontManager::Draw(FONT_ID id) {
    if (FontData* text = Lookup(id)) text->Draw();
}

void FontManager::ReleaseAll() {
    for (auto& [id, text] : texts_) {
        // Release must come before delete, because the FontData destructor frees neither bitmap
        // nor texture.
        text->Release();
        delete text;
    }
    // With the map empty, Create starts at 1 again, so an id kept from before can name a different
    // text.
    texts_.clear();
    lastId_ = 0;
}

}  // namespace kovolib
