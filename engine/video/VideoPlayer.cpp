/*
 * Plays a clip by moving a clock forward in Update() and showing the frame due at that time in one
 * reused texture. Prepare() opens the decoder and shows the first frame, but the prepared event
 * waits for the next Update(), and a Play() made before then is only noted. Stop() and Fail() both
 * drop the decoder and make the texture transparent. Listeners may call back into the player, so
 * flags are settled before an event is raised.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/video/FfmpegLibrary.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

VideoPlayer::VideoPlayer() : texture_(std::make_shared<Texture2D>(1, 1, Color32{0, 0, 0, 0})) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(Reflector& r) {
    r("clip", clip_);
    r("playOnAwake", playOnAwake_);
    r("isLooping", isLooping_);
    r("playbackSpeed", playbackSpeed_);
    r("timeUpdateMode", timeUpdateMode_);
    r("targetImage", targetImage_);
    r("targetMaterialRenderer", targetRenderer_);
}

void VideoPlayer::set_clip(std::shared_ptr<VideoClip> clip) {
    // Setting the same clip again does not interrupt playback.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void VideoPlayer::set_targetImage(Image* image) {
    targetImage_ = Ref<Image>(image);
    Attach();
}

void VideoPlayer::set_targetMaterialRenderer(Renderer* renderer) {
    targetRenderer_ = Ref<Renderer>(renderer);
    Attach();
}

// Gives the targets the texture object itself, so later frames need no new call. Awake() runs this
// for targets that came in through Reflect(), which bypasses the setters.
void VideoPlayer::Attach() {
    if (Image* image = targetImage_.get()) image->set_sprite(texture_);
    if (Renderer* renderer = targetRenderer_.get()) {
        if (auto material = renderer->material()) material->set_mainTexture(texture_);
    }
}

void VideoPlayer::Awake() {
    Attach();
    if (playOnAwake_ && clip_) Play();
}

// With no decoder, as before Prepare() or after Stop(), the frame is -1 and the other values are
// zero.
int64_t VideoPlayer::frame() const { return decoder_ ? decoder_->currentIndex() : -1; }
int64_t VideoPlayer::frameCount() const { return decoder_ ? decoder_->frameCount() : 0; }
double VideoPlayer::frameRate() const { return decoder_ ? decoder_->frameRate() : 0.0; }
double VideoPlayer::length() const { return decoder_ ? decoder_->length() : 0.0; }
int VideoPlayer::width() const { return decoder_ ? decoder_->width() : 0; }
int VideoPlayer::height() const { return decoder_ ? decoder_->height() : 0; }

void VideoPlayer::Prepare() {
    if (!clip_ || prepared_) return;
#if defined(__EMSCRIPTEN__)
    decoder_ = std::make_unique<VideoDecoder>();  // the page's <video> element decodes
#else
    // FFmpeg is loaded here, by the first clip any player prepares.
    decoder_ = std::make_unique<VideoDecoder>(Runtime::Current().Module<FfmpegLibrary>());
#endif
    std::string error;
    if (!decoder_->Open(clip_->originalPath(), error)) {
        // Without FFmpeg no clip plays; the library has said so once for all of them.
        Fail(error, !decoder_->libraryMissing());
        return;
    }
    // Decoding the first frame here makes a file without a usable picture fail now rather than in
    // mid-play.
    if (!decoder_->DecodeNext()) {
        Fail(decoder_->lastError().empty() ? "it holds no frame" : decoder_->lastError());
        return;
    }
    decoder_->TakePending();
    // Gives the texture its new dimensions before the picture is written; ConvertCurrent() resizes
    // only the pixel vector.
    texture_->Reinitialize(decoder_->width(), decoder_->height(), Color32{0, 0, 0, 0});
    ShowCurrentFrame();
    time_ = 0;
    prepared_ = true;
    announcePrepared_ = true;
}

void VideoPlayer::Play() {
    if (!clip_) return;
    if (!prepared_) {
        // Set before Prepare(), because a failure in there has to clear it again through Fail().
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (playing_ || announcePrepared_) {
        // Prepared but not yet announced: Update() will start playback just before it raises the
        // event.
        if (announcePrepared_) playWhenPrepared_ = true;
        return;
    }
    playing_ = true;
    // Update() leaves the clock alone during this engine frame, so its delta time is not counted
    // and the first picture is not cut short.
    startedFrame_ = Time::frameCount();
}

void VideoPlayer::Pause() {
    playing_ = false;
    // Also withdraws a Play() still waiting for the announcement. Decoder and clock stay, so a
    // later Play() resumes at the same place.
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    Release();
    ClearTexture();
}

void VideoPlayer::Release() {
    decoder_.reset();
    prepared_ = false;
    announcePrepared_ = false;
    time_ = 0;
}

void VideoPlayer::ClearTexture() {
    auto& pixels = texture_->mutablePixels();
    std::fill(pixels.begin(), pixels.end(), Color32{0, 0, 0, 0});
    texture_->Apply();
}

void VideoPlayer::ShowCurrentFrame() {
    if (decoder_->ConvertCurrent(texture_->mutablePixels())) texture_->Apply();
}

void VideoPlayer::Fail(const std::string& reason, bool log) {
    std::string message = "VideoPlayer: cannot play \"" + clip_->name() + "\" (" + clip_->originalPath() + "): " + reason;
    if (log && !clip_->reportedBroken()) {
        clip_->set_reportedBroken(true);
        Log::Error(message);
    }
    playing_ = false;
    playWhenPrepared_ = false;
    Release();
    ClearTexture();
    // Raised even when the log line is held back, and last, with the player already stopped, so a
    // listener can set another clip here.
    errorReceived_(*this, message);
}

void VideoPlayer::Update() {
    if (announcePrepared_) {
        // Cleared before the event, so a Play() made by a listener starts at once instead of being
        // noted for later.
        announcePrepared_ = false;
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            playing_ = true;
            startedFrame_ = Time::frameCount();
        }
        prepareCompleted_(*this);
        if (!decoder_) return;  // a listener stopped it or changed the clip
    }
    if (!playing_ || Time::frameCount() <= startedFrame_) return;
    float dt = timeUpdateMode_ == VideoTimeUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
    AdvanceTo(time_ + static_cast<double>(dt) * playbackSpeed_);
}

void VideoPlayer::AdvanceTo(double seconds) {
    double length = decoder_->length();
    bool reachedEnd = length > 0 && seconds >= length;
    if (reachedEnd && isLooping_) {
        // Carries the overshoot into the next round: 10.02 s in a 10 s clip becomes 0.02 s, so
        // loops do not drift.
        seconds = std::fmod(seconds, length);
        if (!decoder_->Rewind()) {
            Fail("it cannot be rewound: " + decoder_->lastError());
            return;
        }
    } else if (reachedEnd) {
        // At 10 s and 30 frames per second the due index becomes 300, past the last index 299, so
        // the loop below takes all that is left and the last picture stays on show.
        seconds = length;
    }
    time_ = seconds;
    // The frame due now: the last one whose time has come. Earlier ones are skipped unshown.
    auto due = static_cast<int64_t>(std::floor(seconds * decoder_->frameRate() + 1e-6));
    // At 30 frames per second, 0.05 s gives floor(1.5) = 1 as the due index. The small term added
    // there keeps a product such as 2.9999999 from falling to 2.
    bool took = false;
    for (;;) {
        // A frame left pending by an earlier call is tested first, since DecodeNext() would
        // overwrite it.
        if (!decoder_->hasPending() && !decoder_->DecodeNext()) break;
        if (decoder_->pendingIndex() > due) break;
        decoder_->TakePending();
        took = true;
    }
    // Only the last frame taken is converted, so skipped ones cost decoding but no scaling or
    // texture update.
    if (took) ShowCurrentFrame();
    if (reachedEnd) {
        if (!isLooping_) playing_ = false;
        // Comes last because a listener may call Stop(), which destroys the decoder used above.
        loopPointReached_(*this);
    }
}

}  // namespace engine
