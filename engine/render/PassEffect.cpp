/*
 * Fetches an effect's bytes from the archive, builds the effect and hands ownership to the caller,
 * sending each failure to both the error report and the system log.
 */
#include "engine/render/PassEffect.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"

namespace kovolib {

int LoadPassEffect(platform::RenderDevice* device, const char* path, const char* name, const char* missingText,
                   std::unique_ptr<Effect>* out) {
    SystemLog& log = SystemLog::Instance();
    int32_t size = 0;
    const uint8_t* data = ArchiveManager::Instance().GetFile(path, &size);
    // An empty entry counts as missing, so the builder gets at least one byte.
    if (!data || size <= 0) {
        ReportError("Error", missingText);
        log.Printf("%s", "###Error::D3DXCreateEffectFromFile No Found Shader Files");
        return kPassEffectFailed;
    }
    std::string error;
    std::unique_ptr<Effect> effect = Effect::Create(device, data, static_cast<size_t>(size), &error);
    if (!effect) {
        // With no text from the builder, the path at least names the entry that failed.
        if (error.empty()) error = path;
        ReportError(std::string("Error"), error);
        log.Printf("###Error::D3DXCreateEffectFromFile (%d)", kEffectBuildError);
        // The builder's text can run long: logged whole, not cut to a formatted line.
        log.AddLine(error);
        return kPassEffectFailed;
    }
    // Only a finished build reaches the caller's pointer, replacing any effect it held.
    log.Printf("D3DXCreateEffectFromFile %s ok", name);
    *out = std::move(effect);
    return kPassEffectOk;
}

}  // namespace kovolib
