#pragma once
// Plays a VideoClip into a texture, one decoded frame at a time, paced by the game's clock
// (scaled or unscaled time). A UI Image (targetImage) or a renderer's material
// (targetMaterialRenderer, its main texture) shows the texture; texture() hands it out for
// anything else. Until its first frame is decoded the texture is clear, so a clip that cannot
// be played shows nothing. Video only: clips carry no sound here.
//
// Prepare() opens the clip and decodes its first frame (on the desktop the first Prepare of a runtime loads
// FFmpeg, see FfmpegLibrary); prepareCompleted is raised at the next update on the main thread. Play() prepares first when needed and starts once prepared.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoDecoder;

enum class VideoTimeUpdateMode { GameTime = 0, UnscaledGameTime = 1 };
template <> struct EnumNames<VideoTimeUpdateMode> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"GameTime", "UnscaledGameTime"};
};

class VideoPlayer final : public Component {
    VORRO_COMPONENT(VideoPlayer)

public:
    VideoPlayer();
    ~VideoPlayer() override;
    void Reflect(Reflector& r) override;

    std::shared_ptr<VideoClip> clip() const { return clip_; }
    // A new clip stops the old one; prepare again to play it.
    void set_clip(std::shared_ptr<VideoClip> clip);
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool play) { playOnAwake_ = play; }
    bool isLooping() const { return isLooping_; }
    void set_isLooping(bool loop) { isLooping_ = loop; }
    float playbackSpeed() const { return playbackSpeed_; }
    void set_playbackSpeed(float speed) { playbackSpeed_ = speed < 0 ? 0 : speed; }
    VideoTimeUpdateMode timeUpdateMode() const { return timeUpdateMode_; }
    void set_timeUpdateMode(VideoTimeUpdateMode mode) { timeUpdateMode_ = mode; }

    // Where the frames show. Null detaches; what the target shows then stays as it was.
    Image* targetImage() const { return targetImage_.get(); }
    void set_targetImage(Image* image);
    Renderer* targetMaterialRenderer() const { return targetRenderer_.get(); }
    void set_targetMaterialRenderer(Renderer* renderer);

    void Prepare();
    bool isPrepared() const { return prepared_; }
    void Play();
    void Pause();
    // Stops, rewinds and lets the clip go; the texture clears.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_ && !playWhenPrepared_; }

    // Seconds into the clip, and the frame on show (-1 before the first).
    double time() const { return time_; }
    int64_t frame() const;
    int64_t frameCount() const;
    double frameRate() const;
    double length() const;
    int width() const;
    int height() const;
    // The frames; the same texture for the life of the player (resized to each clip).
    std::shared_ptr<Texture2D> texture() const { return texture_; }

    Event<VideoPlayer&>& prepareCompleted() { return prepareCompleted_; }
    // The clip reached its end (and, when looping, starts again).
    Event<VideoPlayer&>& loopPointReached() { return loopPointReached_; }
    // The clip cannot be played; the message names it.
    Event<VideoPlayer&, const std::string&>& errorReceived() { return errorReceived_; }

    void Awake() override;
    void Update() override;

private:
    // Stops with the clip shown as nothing; the reason is logged once per clip when `log`.
    void Fail(const std::string& reason, bool log = true);
    void Release();
    void ClearTexture();
    void ShowCurrentFrame();
    void Attach();
    void AdvanceTo(double seconds);

    std::shared_ptr<VideoClip> clip_;
    bool playOnAwake_ = true;
    bool isLooping_ = false;
    float playbackSpeed_ = 1.0f;
    VideoTimeUpdateMode timeUpdateMode_ = VideoTimeUpdateMode::GameTime;
    Ref<Image> targetImage_;
    Ref<Renderer> targetRenderer_;

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<Texture2D> texture_;
    bool prepared_ = false;
    bool announcePrepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    long long startedFrame_ = -1;  // the frame Play took effect in; time runs from the next one
    double time_ = 0;

    Event<VideoPlayer&> prepareCompleted_;
    Event<VideoPlayer&> loopPointReached_;
    Event<VideoPlayer&, const std::string&> errorReceived_;
};

}  // namespace engine
