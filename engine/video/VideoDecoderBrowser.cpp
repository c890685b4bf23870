// VideoDecoder in a browser page: the browser's own <video> element decodes the clip (no FFmpeg
// in the page). The clip plays muted in the element at its own pace; each frame the player
// takes is the picture the element shows at that moment, copied through a 2D canvas. The
// sizes and frame count are read from the file's MP4 boxes (tkhd, mdhd, stsz) when it opens.
// The desktop build uses VideoDecoder.cpp (FFmpeg); CMake picks one of the two.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/video/VideoDecoder.h"

namespace engine {

struct VideoDecoder::Impl {
    int handle = 0;  // index into the page's table of video elements; 0: none
    int64_t next = 0;  // the index the next DecodeNext gives
};

namespace {

// Returns the element's handle (>0) and writes width, height, frames and seconds, or 0 when the
// bytes are no MP4 with a video track.
EM_JS(int, vorro_video_open, (const unsigned char* bytes, int length, int* out), {
    var data = HEAPU8.slice(bytes, bytes + length);
    var view = new DataView(data.buffer);
    function find(type, from, to) {
        for (var at = from; at + 8 <= to;) {
            var size = view.getUint32(at);
            var name = String.fromCharCode(data[at + 4], data[at + 5], data[at + 6], data[at + 7]);
            if (size < 8) return null;
            if (name === type) return {start: at + 8, end: at + size};
            at += size;
        }
        return null;
    }
    var moov = find("moov", 0, data.length);
    if (!moov) return 0;
    // The first track with a picture size is the video track.
    for (var at = moov.start; at + 8 <= moov.end;) {
        var trak = find("trak", at, moov.end);
        if (!trak) break;
        at = trak.end;
        var tkhd = find("tkhd", trak.start, trak.end);
        if (!tkhd) continue;
        var version = data[tkhd.start];
        var sizeAt = tkhd.start + (version === 1 ? 88 : 76);
        var w = view.getUint32(sizeAt) >>> 16, h = view.getUint32(sizeAt + 4) >>> 16;
        if (!w || !h) continue;
        var mdia = find("mdia", trak.start, trak.end);
        var mdhd = mdia && find("mdhd", mdia.start, mdia.end);
        var minf = mdia && find("minf", mdia.start, mdia.end);
        var stbl = minf && find("stbl", minf.start, minf.end);
        var stsz = stbl && find("stsz", stbl.start, stbl.end);
        if (!mdhd || !stsz) return 0;
        var v1 = data[mdhd.start] === 1;
        var scale = view.getUint32(mdhd.start + (v1 ? 20 : 12));
        var duration = v1 ? view.getUint32(mdhd.start + 28) : view.getUint32(mdhd.start + 16);
        var frames = view.getUint32(stsz.start + 8);
        if (!scale || !duration || !frames) return 0;
        var video = document.createElement("video");
        video.muted = true;
        video.playsInline = true;
        video.loop = true;
        video.src = URL.createObjectURL(new Blob([data], {type: "video/mp4"}));
        video.play().catch(function () {});
        var canvas = document.createElement("canvas");
        canvas.width = w;
        canvas.height = h;
        Module.vorroVideos = Module.vorroVideos || [null];
        Module.vorroVideos.push({video: video, canvas: canvas, context: canvas.getContext("2d", {willReadFrequently: true})});
        HEAP32[out >> 2] = w;
        HEAP32[(out >> 2) + 1] = h;
        HEAP32[(out >> 2) + 2] = frames;
        HEAPF64[(out + 16) >> 3] = duration / scale;
        return Module.vorroVideos.length - 1;
    }
    return 0;
});

EM_JS(int, vorro_video_picture, (int handle, unsigned char* pixels, int w, int h), {
    var entry = Module.vorroVideos && Module.vorroVideos[handle];
    if (!entry || entry.video.readyState < 2) return 0;  // no picture yet
    entry.context.drawImage(entry.video, 0, 0, w, h);
    HEAPU8.set(entry.context.getImageData(0, 0, w, h).data, pixels);
    return 1;
});

EM_JS(void, vorro_video_rewind, (int handle), {
    var entry = Module.vorroVideos && Module.vorroVideos[handle];
    if (entry) entry.video.currentTime = 0;
});

EM_JS(void, vorro_video_close, (int handle), {
    var entry = Module.vorroVideos && Module.vorroVideos[handle];
    if (!entry) return;
    entry.video.pause();
    URL.revokeObjectURL(entry.video.src);
    Module.vorroVideos[handle] = null;
});

}  // namespace

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::Open(const std::string& path, std::string& error) {
    Close();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "no file at " + path;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    struct {
        int32_t width, height, frames, pad;
        double seconds;
    } facts{};
    impl_->handle = vorro_video_open(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &facts.width);
    if (impl_->handle == 0) {
        error = "not an MP4 file with a video track";
        return false;
    }
    width_ = facts.width;
    height_ = facts.height;
    frameCount_ = facts.frames;
    frameRate_ = facts.seconds > 0 ? facts.frames / facts.seconds : 0;
    impl_->next = 0;
    hasPending_ = false;
    pendingIndex_ = currentIndex_ = -1;
    return true;
}

void VideoDecoder::Close() {
    if (impl_ && impl_->handle) vorro_video_close(impl_->handle);
    if (impl_) impl_->handle = 0;
    hasPending_ = false;
    pendingIndex_ = currentIndex_ = -1;
}

bool VideoDecoder::isOpen() const { return impl_->handle != 0; }

bool VideoDecoder::DecodeNext() {
    if (!isOpen()) return false;
    if (hasPending_ || impl_->next >= frameCount_) return hasPending_;
    pendingIndex_ = impl_->next++;
    hasPending_ = true;
    return true;
}

void VideoDecoder::TakePending() {
    if (!hasPending_) return;
    currentIndex_ = pendingIndex_;
    hasPending_ = false;
}

bool VideoDecoder::ConvertCurrent(std::vector<Color32>& pixels) {
    if (!isOpen() || currentIndex_ < 0) return false;
    pixels.resize(static_cast<size_t>(width_) * height_);
    return vorro_video_picture(impl_->handle, reinterpret_cast<unsigned char*>(pixels.data()), width_, height_) != 0;
}

bool VideoDecoder::Rewind() {
    if (!isOpen()) return false;
    vorro_video_rewind(impl_->handle);
    hasPending_ = false;
    pendingIndex_ = -1;
    impl_->next = 0;
    return true;
}

}  // namespace engine
#endif
