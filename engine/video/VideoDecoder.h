#pragma once
// Reads the frames of one video file in order (FFmpeg underneath, opened through an
// FfmpegLibrary on the first Open) and converts them to RGBA8 pixels. A decoded frame waits as "pending" until the caller takes it as the current one, so
// a player can look one frame ahead without losing the frame on show. In a browser page the
// page's <video> element decodes instead (VideoDecoderBrowser.cpp) and there is no FFmpeg to open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class FfmpegLibrary;

class VideoDecoder {
public:
#if defined(__EMSCRIPTEN__)
    VideoDecoder();
#else
    // `ffmpeg` must outlive the decoder.
    explicit VideoDecoder(FfmpegLibrary& ffmpeg);
#endif
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file's first video stream. False with a reason when the file is missing, is no
    // video, or its codec is unknown, or when FFmpeg itself cannot be loaded (libraryMissing()).
    bool Open(const std::string& path, std::string& error);
    // The last Open failed because FFmpeg could not be loaded (the library has said so once).
    bool libraryMissing() const { return libraryMissing_; }
    void Close();
    bool isOpen() const;

    int width() const { return width_; }
    int height() const { return height_; }
    double frameRate() const { return frameRate_; }
    // Frames in the stream (counted from the container, else estimated from its duration).
    int64_t frameCount() const { return frameCount_; }
    // Seconds: frameCount / frameRate.
    double length() const { return frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0.0; }

    // Decodes the next frame into the pending slot. False at the end of the stream (or when the
    // rest of it cannot be decoded; `lastError()` says why).
    bool DecodeNext();
    bool hasPending() const { return hasPending_; }
    // The pending frame's index: its time from the stream's start times the frame rate.
    int64_t pendingIndex() const { return pendingIndex_; }
    // The pending frame becomes the current one.
    void TakePending();
    int64_t currentIndex() const { return currentIndex_; }
    // The current frame as width x height RGBA8 pixels, top row first. False when there is none.
    bool ConvertCurrent(std::vector<Color32>& pixels);

    // Back to the first frame; the current frame stays until a new one is taken.
    bool Rewind();
    const std::string& lastError() const { return lastError_; }

private:
    struct Impl;
#if !defined(__EMSCRIPTEN__)
    FfmpegLibrary& ffmpeg_;
#endif
    std::unique_ptr<Impl> impl_;
    bool libraryMissing_ = false;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 0;
    int64_t frameCount_ = 0;
    bool hasPending_ = false;
    int64_t pendingIndex_ = -1;
    int64_t currentIndex_ = -1;
    std::string lastError_;
};

}  // namespace engine
