/*
 * Turns decoded video frames into texture pixels and steers one movie's playback from the game
 * loop. On the picture side, SetMediaType has to succeed before DoRenderSample, because it fixes
 * the size, row pitch and texture that each frame copy relies on. On the playback side, the player
 * owns at most one movie and tracks it with a state value, while the movie passes calls on to its
 * controls and ignores them once those are released.
 */
#include "engine/render/MoviePlayer.h"

#include <cstring>

#include "engine/assets/Image.h"
#include "engine/base/ReportError.h"
#include "platform/RenderDevice.h"

namespace kovolib {

// ---- MovieTexture ----

void MovieTexture::Release() {
    // The destructor also comes through here, so a second call must find null controls and do
    // nothing.
    if (!control_) return;
    control_->Stop();
    control_.reset();
}

void MovieTexture::Run() {
    if (control_) control_->Run();
}

void MovieTexture::Pause() {
    if (control_) control_->Pause();
}

void MovieTexture::Stop() {
    if (control_) control_->Stop();
}

// Without controls the position reads 0.0, so the player's end test then passes only for an end
// position of 0 or below.
double MovieTexture::GetCurrentPosition() { return control_ ? control_->GetCurrentPosition() : 0.0; }

void MovieTexture::SetCurrentPosition(double seconds) {
    if (control_) control_->SetCurrentPosition(seconds);
}

// ---- MovieTextureRenderer ----

MovieTextureRenderer::MovieTextureRenderer(platform::RenderDevice* device) : device_(device) {}
// Defined here because the header only forward-declares the texture type, which unique_ptr must
// see complete to delete it.
MovieTextureRenderer::~MovieTextureRenderer() = default;

int32_t MovieTextureRenderer::CheckMediaType(const VideoMediaType* type) const {
    if (!type) return kMoviePointer;
    if (!type->videoInfoFormat) return kMovieInvalidArgument;
    if (type->majorType == kMediaTypeVideo && type->subtype == kMediaSubtypeRgb24) return kMovieOk;
    return kMovieFail;
}

int32_t MovieTextureRenderer::SetMediaType(const VideoMediaType& type) {
    // The size comes from the video source: one no texture can have is refused before the pitch is worked out
    // from it (a width near the integer limit would overflow, and the lowest height has no positive value).
    const bool usable = type.width > 0 && type.width <= kMaxImageSide && type.height != 0 &&
                        type.height >= -kMaxImageSide && type.height <= kMaxImageSide;
    // A refused size leaves width, height and pitch at 0. A height of -480 is kept as 480 rows.
    width_ = usable ? type.width : 0;
    height_ = usable ? (type.height < 0 ? -type.height : type.height) : 0;
    // Rows are padded to 4 bytes: width 5 gives (15 + 3) & ~3 = 16, width 4 stays at 12.
    sourcePitch_ = (width_ * 3 + 3) & ~3;
    texture_ = device_ && usable
                   ? device_->CreateTexture(width_, height_, platform::TextureFormat::X8R8G8B8, false)
                   : nullptr;
    // The previous texture is already gone by now, so after a failure DoRenderSample answers
    // kMovieUnexpected.
    if (!texture_) {
        ReportError("Error", "Could not create Texture : MovieTextureRenderer::SetMediaType");
        return kMovieFail;
    }
    // The device makes exactly the format asked for, the one the frame copy writes.
    format_ = MovieTextureFormat::X8R8G8B8;
    return kMovieOk;
}

int32_t MovieTextureRenderer::DoRenderSample(const uint8_t* sample, size_t size) {
    if (!sample) return kMoviePointer;
    if (!texture_) return kMovieUnexpected;
    const size_t needed = static_cast<size_t>(sourcePitch_) * static_cast<size_t>(height_);
    // A short sample would make the copy read past its end; a 5 x 2 frame needs 16 x 2 = 32 bytes.
    // Extra bytes are ignored.
    if (size < needed) return kMovieFail;
    std::lock_guard<std::mutex> guard(pixelsMutex_);
    staging_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    CopyFrame(sample, sourcePitch_, staging_.data(), width_ * 4, width_, height_, format_);
    return texture_->Update(0, 0, width_, height_, staging_.data(), width_ * 4) ? kMovieOk : kMovieFail;
}

void MovieTextureRenderer::CopyFrame(const uint8_t* source, int32_t sourcePitch, uint8_t* dest, int32_t destPitch,
                                     int32_t width, int32_t height, MovieTextureFormat format) {
    for (int32_t y = 0; y < height; ++y) {
        // Each row restarts from the pitch, which skips the padding left after the last pixel.
        const uint8_t* s = source + static_cast<size_t>(y) * sourcePitch;
        uint8_t* d = dest + static_cast<size_t>(y) * destPitch;
        for (int32_t x = 0; x < width; ++x, s += 3) {
            const uint32_t blue = s[0], green = s[1], red = s[2];
            if (format == MovieTextureFormat::X8R8G8B8) {
                // Blue 0x10, green 0x20, red 0x30 gives 0xFF302010.
                const uint32_t word = 0xFF000000u | red << 16 | green << 8 | blue;
                std::memcpy(d + 4 * x, &word, 4);
            } else {
                // Red 255, green 128, blue 8 become 31, 16 and 1, giving 0xFE01.
                const uint16_t word =
                    static_cast<uint16_t>(0x8000u | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
                std::memcpy(d + 2 * x, &word, 2);
            }
        }
    }
}

// ---- MoviePlayer ----

MoviePlayer& MoviePlayer::Instance() {
    static MoviePlayer player;
    return player;
}

void MoviePlayer::Reset() {
    loop_ = false;
    endPosition_ = 0.0;
    state_ = kIdle;
    // Destroying the movie also stops it, through its Release.
    movie_.reset();
}

void MoviePlayer::Update(bool suspended) {
    if (!movie_) return;
    if (suspended && state_ == kPlaying) {
        movie_->Pause();
        state_ = kPaused;
    } else if (!suspended && state_ == kPaused) {
        movie_->Run();
        state_ = kPlaying;
    }
    // A movie resumed just above is tested in the same tick; one just paused is not.
    if (state_ == kPlaying && endPosition_ <= movie_->GetCurrentPosition()) {
        if (loop_) {
            movie_->Stop();
            movie_->SetCurrentPosition(0.0);
            movie_->Run();
        } else {
            // This deletes the movie, so nothing after it may use movie_.
            Stop();
        }
    }
}

void MoviePlayer::Stop() {
    if (state_ == kIdle) return;
    // The movie can be null here after Shutdown, which leaves the state as it was.
    if (movie_) movie_->Stop();
    movie_.reset();
    loop_ = false;
    endPosition_ = 0.0;
    state_ = kIdle;
}

void MoviePlayer::Shutdown() { movie_.reset(); }

void MoviePlayer::Play(std::unique_ptr<MovieTexture> movie, double endPosition, bool loop) {
    // Stop clears the loop flag and end position, so the new values must be set after it. A null
    // movie leaves the player idle.
    Stop();
    movie_ = std::move(movie);
    if (!movie_) return;
    loop_ = loop;
    endPosition_ = endPosition;
    movie_->Run();
    state_ = kPlaying;
}

}  // namespace kovolib
