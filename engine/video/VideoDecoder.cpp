/*
 * Turns one video file into numbered RGBA pictures through the FfmpegApi table. Open() sets up the
 * demuxer, the codec and two frame slots; DecodeNext() feeds packets to the codec until a picture
 * lands in the pending slot, TakePending() moves it to the current slot, and ConvertCurrent()
 * writes that one as pixels. Indices come from timestamps where there are any, so they can jump
 * where the stream has gaps. Open() gives its reason for a failure through its parameter, the
 * later steps through lastError_.
 */
#include "engine/video/VideoDecoder.h"

#include <cmath>
#include <cstring>

#include "engine/video/FfmpegApi.h"
#include "engine/video/FfmpegLibrary.h"

namespace engine {
namespace {

std::string AvError(const FfmpegApi& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the FFmpeg objects of one open file. Open() fills it step by step, and an early return
// there destroys it half filled: FFmpeg's free functions accept null, so the destructor needs no
// record of how far it got.
struct VideoDecoder::Impl {
    explicit Impl(const FfmpegApi& api) : av(api) {}
    // Refers to the table inside FfmpegLibrary. The destructor calls through it, which is why the
    // library must outlive the decoder.
    const FfmpegApi& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr;
    AVFrame* current = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    // In timeBase units. It is subtracted from each timestamp, so a stream that starts late still
    // begins at index 0.
    int64_t startPts = 0;
    std::vector<uint8_t> rgba;  // the scaler's output, rows padded
    bool inputEnded = false;  // the container has no more packets; the decoder is being drained

    ~Impl() {
        av.scaleFreeContext(scaler);
        av.frameFree(&pending);
        av.frameFree(&current);
        av.packetFree(&packet);
        av.codecFreeContext(&codec);
        av.formatCloseInput(&format);
    }
};

VideoDecoder::VideoDecoder(FfmpegLibrary& ffmpeg) : ffmpeg_(ffmpeg) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return impl_ != nullptr; }

// Leaves lastError_ and libraryMissing_ alone, so both can still be read afterwards.
void VideoDecoder::Close() {
    impl_.reset();
    width_ = height_ = 0;
    frameRate_ = 0;
    frameCount_ = 0;
    hasPending_ = false;
    pendingIndex_ = currentIndex_ = -1;
}

bool VideoDecoder::Open(const std::string& path, std::string& error) {
    // The old file goes first, and impl_ and the sizes are set only after the last check, so a
    // failed Open() leaves the decoder closed.
    Close();
    const FfmpegApi* api = ffmpeg_.Api();
    libraryMissing_ = api == nullptr;
    if (!api) {
        error = "FFmpeg is not available";
        return false;
    }
    const FfmpegApi& av = *api;
    auto impl = std::make_unique<Impl>(av);
    int rc = av.formatOpenInput(&impl->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = AvError(av, rc);
        return false;
    }
    // Reads some packets ahead to learn what the container's header may not tell, such as the
    // frame rates used below.
    rc = av.formatFindStreamInfo(impl->format, nullptr);
    if (rc < 0) {
        error = AvError(av, rc);
        return false;
    }
    const AVCodec* decoder = nullptr;
    impl->stream = av.findBestStream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || !decoder) {
        error = impl->stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video" : "no video stream";
        return false;
    }
    AVStream* stream = impl->format->streams[impl->stream];
    impl->codec = av.codecAllocContext(decoder);
    if (!impl->codec || av.codecParametersToContext(impl->codec, stream->codecpar) < 0) {
        error = "cannot set up its decoder";
        return false;
    }
    // One thread: frames come out as soon as they are decoded, and a 360x640 frame is cheap.
    impl->codec->thread_count = 1;
    rc = av.codecOpen(impl->codec, decoder, nullptr);
    if (rc < 0) {
        error = AvError(av, rc);
        return false;
    }
    if (impl->codec->width <= 0 || impl->codec->height <= 0) {
        error = "its video has no size";
        return false;
    }
    // The average rate is zero when FFmpeg cannot tell it; its guessed base rate then stands in.
    // Indices and length are computed from the rate, so it has to be above zero.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        error = "its video has no frame rate";
        return false;
    }
    impl->packet = av.packetAlloc();
    impl->pending = av.frameAlloc();
    impl->current = av.frameAlloc();
    impl->timeBase = stream->time_base;
    impl->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    width_ = impl->codec->width;
    height_ = impl->codec->height;
    frameRate_ = av_q2d(rate);
    if (stream->nb_frames > 0) {
        frameCount_ = stream->nb_frames;
    } else {
        // The stream's duration counts in its time base, the container's in AV_TIME_BASE units
        // (microseconds). A duration of 153600 at 1/15360 is 10 s, which at 30 frames per second
        // gives 300 frames. With neither known the count is 0, and VideoPlayer then never sees an
        // end by time.
        double seconds = stream->duration != AV_NOPTS_VALUE ? static_cast<double>(stream->duration) * av_q2d(stream->time_base)
                         : impl->format->duration > 0 ? static_cast<double>(impl->format->duration) / AV_TIME_BASE
                                                      : 0.0;
        frameCount_ = static_cast<int64_t>(std::llround(seconds * frameRate_));
    }
    impl_ = std::move(impl);
    lastError_.clear();
    return true;
}

bool VideoDecoder::DecodeNext() {
    if (!impl_) return false;
    Impl& d = *impl_;
    // A pending frame that was not taken is lost here: avcodec_receive_frame clears the slot
    // before it fills it.
    hasPending_ = false;
    for (;;) {
        // The codec is asked before it is fed, because one packet may yield no frame or several.
        int rc = d.av.codecReceiveFrame(d.codec, d.pending);
        if (rc == 0) {
            int64_t pts = d.pending->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) pts = d.pending->pts;
            if (pts == AV_NOPTS_VALUE) {
                // Without a timestamp the frame counts as the one after the last; the first gets
                // 0, since the index starts at -1.
                pendingIndex_ = pendingIndex_ + 1;
            } else {
                double seconds = static_cast<double>(pts - d.startPts) * av_q2d(d.timeBase);
                // Rounding absorbs coarse time bases. At 1/1000 and 30 frames per second the
                // second frame has timestamp 33: 0.033 * 30 = 0.99, index 1.
                pendingIndex_ = static_cast<int64_t>(std::llround(seconds * frameRate_));
            }
            hasPending_ = true;
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            lastError_ = AvError(d.av, rc);
            return false;
        }
        // After the end-of-input signal there is nothing left to feed, so a codec that still asks
        // for input ends the search.
        if (d.inputEnded) return false;
        // The decoder wants input: the next packet of our stream, or the end-of-input signal.
        rc = d.av.readFrame(d.format, d.packet);
        if (rc < 0) {
            d.inputEnded = true;
            // A null packet makes the codec give out the frames it still holds back, for instance
            // for reordering. They come one per call until AVERROR_EOF.
            d.av.codecSendPacket(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            rc = d.av.codecSendPacket(d.codec, d.packet);
            // A rejected packet is noted but does not end the loop, as later ones may still
            // decode.
            if (rc < 0 && rc != AVERROR(EAGAIN)) lastError_ = AvError(d.av, rc);
        }
        // Needed for packets of other streams too: each read hands over a reference that would
        // otherwise leak.
        d.av.packetUnref(d.packet);
    }
}

void VideoDecoder::TakePending() {
    if (!impl_ || !hasPending_) return;
    // av_frame_move_ref does not release what its target holds, so the old picture has to go
    // first.
    impl_->av.frameUnref(impl_->current);
    impl_->av.frameMoveRef(impl_->current, impl_->pending);
    currentIndex_ = pendingIndex_;
    hasPending_ = false;
}

bool VideoDecoder::ConvertCurrent(std::vector<Color32>& pixels) {
    if (!impl_ || currentIndex_ < 0 || !impl_->current->data[0]) return false;
    Impl& d = *impl_;
    AVFrame* f = d.current;
    // Returns the same scaler while the parameters match and replaces it when a frame's size or
    // format changes in mid-stream; the output stays width_ x height_.
    d.scaler = d.av.scaleGetCachedContext(d.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_, height_,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
        lastError_ = "cannot convert its pixel format";
        return false;
    }
    // The scaler's vector code may write past a row's end (and past the last row), so it
    // writes into a padded buffer of its own and the rows are copied out.
    int stride = (width_ * 4 + 63) & ~63;
    // Rows are rounded up to a multiple of 64 bytes: 360 pixels need 1440 bytes and get a stride
    // of 1472.
    d.rgba.resize(static_cast<size_t>(stride) * static_cast<size_t>(height_ + 1) + 64);
    uint8_t* planes[4] = {d.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    d.av.scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // The copy drops the padding and relies on Color32 being four bytes in RGBA order.
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width_, d.rgba.data() + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width_) * 4);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!impl_) return false;
    Impl& d = *impl_;
    // The backward flag picks a keyframe at or before the start, from which decoding can begin.
    int rc = d.av.seekFrame(d.format, d.stream, d.startPts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        lastError_ = AvError(d.av, rc);
        return false;
    }
    // Drops frames and references from the old position and ends draining; without it a codec that
    // reached its end would keep answering AVERROR_EOF.
    d.av.codecFlushBuffers(d.codec);
    d.inputEnded = false;
    hasPending_ = false;
    pendingIndex_ = -1;
    return true;
}

}  // namespace engine
