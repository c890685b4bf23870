/*
 * Opens the four FFmpeg libraries on demand and gathers their functions in one FfmpegApi table.
 * The first Api() call runs Load() and records that it was tried; later calls return the stored
 * table, or null after a failure, without another attempt. Names therefore have to be set before
 * that first call. Load() passes error_ to each step for the reason of a failure, Api() logs it,
 * and success clears it.
 */
#include "engine/video/FfmpegLibrary.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/video/FfmpegApi.h"

namespace engine {

// The values follow the field order of Names: format, codec, scale, util. All four are strings, so
// a swapped pair would still compile and open the wrong file.
FfmpegLibrary::Names FfmpegLibrary::DefaultNames() {
    // The sonames of the libraries the build found, set by engine/video/CMakeLists.txt.
    return {VORRO_AVFORMAT_LIBRARY, VORRO_AVCODEC_LIBRARY, VORRO_SWSCALE_LIBRARY, VORRO_AVUTIL_LIBRARY};
}

FfmpegLibrary::FfmpegLibrary(Names names) : names_(std::move(names)) {}

// Defined here because destroying api_ needs the complete FfmpegApi, which the header only
// declares.
FfmpegLibrary::~FfmpegLibrary() = default;

void FfmpegLibrary::set_names(Names names) {
    // Also true after a failed load, so new names do not bring a second attempt.
    if (tried_) {
        Log::Error("FfmpegLibrary: the libraries are already loaded; other names are ignored");
        return;
    }
    names_ = std::move(names);
}

const FfmpegApi* FfmpegLibrary::Api() {
    if (!tried_) {
        // A failure counts as the attempt too; otherwise each video prepared would search for the
        // libraries and log the same line again.
        tried_ = true;
        if (!Load())
            Log::Error("Video: cannot load FFmpeg (" + error_ + "); videos show nothing");
    }
    // The table stays owned by this object, so callers must not keep the pointer beyond its life.
    return api_.get();
}

bool FfmpegLibrary::Load() {
    // Each library is opened before those that need it, so none is found through another's
    // search path by accident.
    std::optional<SharedLibrary> util, codec, format, scale;
    if (!(util = SharedLibrary::Open(names_.util, error_))) return false;
    if (!(codec = SharedLibrary::Open(names_.codec, error_))) return false;
    if (!(format = SharedLibrary::Open(names_.format, error_))) return false;
    if (!(scale = SharedLibrary::Open(names_.scale, error_))) return false;

    // Filled as a local and moved to api_ only when complete, so Api() and isLoaded() never show a
    // partly filled table.
    auto api = std::make_unique<FfmpegApi>();
    // The chain stops at the first function that is not found, so no later lookup can replace its
    // reason in error_.
    bool ok = format->Resolve(api->formatOpenInput, "avformat_open_input", error_) &&
              format->Resolve(api->formatFindStreamInfo, "avformat_find_stream_info", error_) &&
              format->Resolve(api->findBestStream, "av_find_best_stream", error_) &&
              format->Resolve(api->readFrame, "av_read_frame", error_) &&
              format->Resolve(api->seekFrame, "av_seek_frame", error_) &&
              format->Resolve(api->formatCloseInput, "avformat_close_input", error_) &&
              codec->Resolve(api->codecAllocContext, "avcodec_alloc_context3", error_) &&
              codec->Resolve(api->codecParametersToContext, "avcodec_parameters_to_context", error_) &&
              codec->Resolve(api->codecOpen, "avcodec_open2", error_) &&
              codec->Resolve(api->codecSendPacket, "avcodec_send_packet", error_) &&
              codec->Resolve(api->codecReceiveFrame, "avcodec_receive_frame", error_) &&
              codec->Resolve(api->codecFlushBuffers, "avcodec_flush_buffers", error_) &&
              codec->Resolve(api->codecFreeContext, "avcodec_free_context", error_) &&
              codec->Resolve(api->packetAlloc, "av_packet_alloc", error_) &&
              codec->Resolve(api->packetUnref, "av_packet_unref", error_) &&
              codec->Resolve(api->packetFree, "av_packet_free", error_) &&
              scale->Resolve(api->scaleGetCachedContext, "sws_getCachedContext", error_) &&
              scale->Resolve(api->scale, "sws_scale", error_) &&
              scale->Resolve(api->scaleFreeContext, "sws_freeContext", error_) &&
              util->Resolve(api->strerror, "av_strerror", error_) &&
              util->Resolve(api->logSetLevel, "av_log_set_level", error_) &&
              util->Resolve(api->frameAlloc, "av_frame_alloc", error_) &&
              util->Resolve(api->frameUnref, "av_frame_unref", error_) &&
              util->Resolve(api->frameMoveRef, "av_frame_move_ref", error_) &&
              util->Resolve(api->frameFree, "av_frame_free", error_);
    if (!ok) return false;
    // Failures are reported through the decoder's errors, once, by its caller.
    api->logSetLevel(AV_LOG_QUIET);
    api_ = std::move(api);
    error_.clear();
    return true;
}

}  // namespace engine
