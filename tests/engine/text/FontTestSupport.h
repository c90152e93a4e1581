/*
 * Installs itself as the font device for its own lifetime and keeps what it is told in counters
 * and lists. An upload yields a numbered handle and a copy of the pixels; BeginText binds a
 * handle, and quads drawn afterwards are stored with it. Tests read the totals directly or compare
 * them around a call.
 */
#pragma once
// A font device that records what the text code asks of the renderer, for tests without a GPU.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/text/FontData.h"

namespace fonttest {

struct DrawnQuad {
    kovolib::FontDevice::Texture texture;
    kovolib::FontVertex vertices[4];
    kovolib::Matrix world;
};

class RecordingFontDevice : public kovolib::FontDevice {
public:
    struct Upload {
        std::vector<uint8_t> bytes;
        int32_t width;
        int32_t height;
    };

    RecordingFontDevice() { kovolib::FontDevice::Install(this); }
    ~RecordingFontDevice() override { kovolib::FontDevice::Install(nullptr); }

    Texture CreateAlphaTexture(const uint8_t* bytes, int32_t width, int32_t height) override {
        ++uploads;
        auto* texture = reinterpret_cast<Texture>(static_cast<uintptr_t>(nextTexture++));
        // One byte per pixel, so 16 x 32 copies 512 bytes; the cast widens before multiplying.
        live[texture] = Upload{std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(width) * height), width, height};
        return texture;
    }
    void ReleaseTexture(Texture texture) override {
        ++releases;
        live.erase(texture);
    }
    void BeginText(Texture texture) override {
        ++begins;
        bound = texture;
        inText = true;
    }
    void DrawQuad(const kovolib::FontVertex (&vertices)[4], const kovolib::Matrix& world) override {
        DrawnQuad q{bound, {}, world};
        for (int i = 0; i < 4; ++i) q.vertices[i] = vertices[i];
        quads.push_back(q);
        // Such a quad is still recorded, under the last bound texture, because EndText leaves
        // bound alone.
        if (!inText) ++quadsOutsideText;
    }
    void EndText() override {
        ++ends;
        inText = false;
    }

    int uploads = 0;
    int releases = 0;
    int begins = 0;
    int ends = 0;
    int quadsOutsideText = 0;
    // Starts at 1 because handle 0 would equal nullptr; released numbers are not reused.
    uintptr_t nextTexture = 1;
    Texture bound = nullptr;
    bool inText = false;
    std::map<Texture, Upload> live;
    std::vector<DrawnQuad> quads;
};

}  // namespace fonttest
