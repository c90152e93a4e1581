#pragma once
// Video into a texture. The engine carries the pieces: a renderer that copies each decoded frame (rows of
// 24-bit blue, green, red pixels) into a texture, a movie that holds the playback controls, and the player
// that runs, pauses, loops and stops it from the game loop. No video back end is built in and nothing in
// the game starts a movie, so the player stays idle; the frame tick and the title and ending scenes call it
// all the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
class RenderDevice;
class Texture;
}  // namespace platform

namespace kovolib {

// Result codes of the renderer's media calls.
constexpr int32_t kMovieOk = 0;
constexpr int32_t kMoviePointer = static_cast<int32_t>(0x80004003u);
constexpr int32_t kMovieInvalidArgument = static_cast<int32_t>(0x80070057u);
constexpr int32_t kMovieFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kMovieUnexpected = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t kMovieTypeNotAccepted = static_cast<int32_t>(0x8004022Au);

// The playback side of a video back end: run, pause, stop, and the current position in seconds.
class MovieControl {
public:
    virtual ~MovieControl() = default;
    virtual void Run() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual double GetCurrentPosition() = 0;
    virtual void SetCurrentPosition(double seconds) = 0;
};

// A movie: the back end's controls, held until Release (which the destructor also runs).
class MovieTexture {
public:
    explicit MovieTexture(std::unique_ptr<MovieControl> control) : control_(std::move(control)) {}
    ~MovieTexture() { Release(); }
    MovieTexture(const MovieTexture&) = delete;
    MovieTexture& operator=(const MovieTexture&) = delete;

    // Stops playback when the controls are held, then lets them go.
    void Release();
    void Run();
    void Pause();
    void Stop();
    double GetCurrentPosition();
    void SetCurrentPosition(double seconds);

private:
    std::unique_ptr<MovieControl> control_;
};

// What a video source offers the renderer.
struct VideoMediaType {
    bool videoInfoFormat = false;  // the format block describes a video
    uint32_t majorType = 0;
    uint32_t subtype = 0;
    int32_t width = 0;
    int32_t height = 0;            // negative for top-down video
};
constexpr uint32_t kMediaTypeVideo = 0x73646976u;  // "vids"
constexpr uint32_t kMediaSubtypeRgb24 = 24u;

// Texture formats the renderer fills.
enum class MovieTextureFormat : uint32_t { X8R8G8B8 = 22, A1R5G5B5 = 25 };

class MovieTextureRenderer {
public:
    explicit MovieTextureRenderer(platform::RenderDevice* device);
    ~MovieTextureRenderer();
    MovieTextureRenderer(const MovieTextureRenderer&) = delete;
    MovieTextureRenderer& operator=(const MovieTextureRenderer&) = delete;

    // Only RGB24 video: null kMoviePointer, another format block kMovieInvalidArgument, another type kMovieFail.
    int32_t CheckMediaType(const VideoMediaType* type) const;
    // Takes the video's size and row pitch (width x 3 made up to a multiple of 4) and makes a texture of
    // that size; reported and failed when it cannot be made.
    int32_t SetMediaType(const VideoMediaType& type);
    // Copies one frame (height rows of the source pitch) into the texture under the renderer's mutex.
    int32_t DoRenderSample(const uint8_t* sample, size_t size);

    // One frame's conversion: each 24-bit blue, green, red pixel becomes an opaque 32-bit word, or for the
    // 16-bit format 0x8000 | red 5 bits << 10 | green 5 bits << 5 | blue 5 bits.
    static void CopyFrame(const uint8_t* source, int32_t sourcePitch, uint8_t* dest, int32_t destPitch,
                          int32_t width, int32_t height, MovieTextureFormat format);

    platform::Texture* texture() const { return texture_.get(); }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t sourcePitch() const { return sourcePitch_; }

private:
    platform::RenderDevice* device_;
    std::unique_ptr<platform::Texture> texture_;
    std::mutex pixelsMutex_;
    MovieTextureFormat format_ = MovieTextureFormat::X8R8G8B8;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t sourcePitch_ = 0;
    std::vector<uint8_t> staging_;
};

class MoviePlayer {
public:
    enum State : int32_t { kIdle = 0, kPlaying = 2, kPaused = 3 };

    static MoviePlayer& Instance();

    // Idle, no movie (game start-up).
    void Reset();
    // Every tick: pauses a playing movie while the game is suspended and runs a paused one again when it is
    // not; a playing movie that has reached its end position starts over with loop, else stops.
    void Update(bool suspended);
    // Stops and deletes the movie (title and ending scenes when they are released).
    void Stop();
    // Deletes the movie (game shutdown).
    void Shutdown();
    // Runs a movie until endPosition seconds (nothing in the game calls it: there is no back end).
    void Play(std::unique_ptr<MovieTexture> movie, double endPosition, bool loop);

    int32_t state() const { return state_; }
    bool loop() const { return loop_; }
    double endPosition() const { return endPosition_; }
    bool HasMovie() const { return movie_ != nullptr; }

private:
    MoviePlayer() = default;
    bool loop_ = false;
    double endPosition_ = 0.0;
    int32_t state_ = kIdle;
    std::unique_ptr<MovieTexture> movie_;
};

}  // namespace kovolib
