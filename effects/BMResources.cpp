/*
 * Loads effect files, textures and models by UTF-16 path, and converts names between that form and
 * the narrow cp932 text the archives and texture manager take. Binary and model loading share one
 * path: convert the name, look the bytes up in the archives, then hand them to the runtime's
 * parser. Textures instead take a share of the texture manager's entry, trying a second folder
 * when the first fails, and give it back on destruction.
 */
#include "effects/BMResources.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/render/TextureManager.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace {

bool IsAscii(char16_t c) { return c < 0x80; }

// Writes one code point as one to four bytes, six payload bits in each continuation byte: U+3042
// becomes E3 81 82. Surrogate values are not checked here, so the caller has to combine or replace
// them first.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The entry's bytes, or null (logged with the caller's name) when no loaded archive holds the path.
const uint8_t* FindFile(const char* who, const std::string& path, size_t* size) {
    int32_t length = 0;
    const uint8_t* data = ArchiveManager::Instance().GetFile(path, &length);
    // A negative length counts as not found, since the cast below would turn it into a huge size.
    // An empty file passes and is left to the parser.
    if (!data || length < 0) {
        SystemLog::Instance().Printf("%s Error::%s not found", who, path.c_str());
        return nullptr;
    }
    *size = static_cast<size_t>(length);
    return data;
}

}  // namespace

effects::kit::Name EffectNameFromNarrow(std::string_view narrow) {
    effects::kit::Name name;
    name.reserve(narrow.size());
    bool ascii = true;
    // The cast matters where char is signed: byte 0x82 would otherwise be negative and pass as
    // ASCII.
    for (char c : narrow) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (char c : narrow) name.push_back(static_cast<char16_t>(c));
        return name;
    }
    // Each code point yields exactly one UTF-16 unit, so one beyond 0xFFFF is replaced rather than
    // split into a pair.
    for (char32_t c : platform::Cp932ToCodePoints(narrow))
        name.push_back(c < 0x10000 ? static_cast<char16_t>(c) : u'?');
    return name;
}

// ASCII names are copied directly; others go through UTF-8, the form the platform's cp932
// conversion accepts.
std::string NarrowFromEffectName(effects::kit::NameView name) {
    std::string out;
    out.reserve(name.size());
    bool ascii = true;
    for (char16_t c : name) ascii = ascii && IsAscii(c);
    if (ascii) {
        for (char16_t c : name) out.push_back(static_cast<char>(c));
        return out;
    }
    std::string utf8;
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000) {
            // Joins a high and a low half and steps past the second: D842 DFB7 gives 0x10000 +
            // 0x10800 + 0x3B7 = 0x20BB7.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = u'?';  // a lone half of a pair
        }
        AppendUtf8(utf8, c);
    }
    return platform::Utf8ToCp932(utf8);
}

std::u16string FallbackFolder(std::u16string_view folder) {
    // Back from the second-to-last character, so the folder's own closing slash is passed over.
    size_t cut = 0;
    // Shorter input would wrap the unsigned size() - 2. With no earlier slash, cut stays 0, so
    // "texture/" gives just "common/".
    if (folder.size() >= 2) {
        const size_t slash = folder.find_last_of(u'/', folder.size() - 2);
        if (slash != std::u16string_view::npos) cut = slash + 1;
    }
    return std::u16string(folder.substr(0, cut)) + u"common/";
}

// ---- BMBinary ----

bool BMBinary::Load(const std::u16string& path) {
    const std::string narrow = NarrowFromEffectName(path);
    size_t size = 0;
    const uint8_t* data = FindFile("BMBinary::Load", narrow, &size);
    // Prepare copies the bytes (the archive's stay untouched) and checks every table, name and record.
    return data && Prepare(data, size, narrow);
}

// ---- BMTexture ----

BMTexture::~BMTexture() {
    // A texture whose two load attempts both failed holds no share to return.
    if (entry_) TextureManager::Instance().ReleaseShared(&entry_);
}

void BMTexture::Load(const std::u16string& folder, const std::u16string& file, platform::RenderDevice* device) {
    device_ = device;
    TextureManager& textures = TextureManager::Instance();
    // The first attempt is silent: most shared textures live in the common folder.
    if (textures.LoadShared(NarrowFromEffectName(folder + file), &entry_, false)) return;
    textures.LoadShared(NarrowFromEffectName(FallbackFolder(folder) + file), &entry_, true);
}

void BMTexture::Bind(uint32_t stage, uint32_t) {
    // The stage is compared while still unsigned, so a huge value is refused instead of turning
    // negative in the cast.
    if (device_ && stage < static_cast<uint32_t>(platform::kMaxTextureStages))
        device_->SetTexture(static_cast<int>(stage), TextureManager::Instance().GetSharedTexture(entry_));
}

// ---- BMModel ----

bool BMModel::Load(const std::u16string& path, platform::RenderDevice*) {
    const std::string narrow = NarrowFromEffectName(path);
    size_t size = 0;
    const uint8_t* data = FindFile("BMModel::Load", narrow, &size);
    // The && keeps Build from running without bytes; FindFile has already logged that case.
    return data && Build(data, size, narrow);
}

}  // namespace kovolib
