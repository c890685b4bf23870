/*
 * A table of function pointers through which the decoder reaches FFmpeg at run time. Each member
 * takes its type by decltype from the header's declaration, so the compiler checks a call through
 * the table like a direct one, while the linker is given no symbol to find. FfmpegLibrary::Load()
 * either fills the whole table or hands out none, so its users need no null check per function.
 */
#pragma once
// Internal to engine/video: the FFmpeg functions the decoder calls, resolved from the libraries
// FfmpegLibrary opens. Only the types come from FFmpeg's headers; nothing links FFmpeg.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

// A new function needs a member here and a matching Resolve() in FfmpegLibrary::Load(); without
// the second the pointer stays null.
struct FfmpegApi {
    // libavformat
    decltype(&::avformat_open_input) formatOpenInput = nullptr;
    decltype(&::avformat_find_stream_info) formatFindStreamInfo = nullptr;
    decltype(&::av_find_best_stream) findBestStream = nullptr;
    decltype(&::av_read_frame) readFrame = nullptr;
    decltype(&::av_seek_frame) seekFrame = nullptr;
    decltype(&::avformat_close_input) formatCloseInput = nullptr;
    // libavcodec
    decltype(&::avcodec_alloc_context3) codecAllocContext = nullptr;
    decltype(&::avcodec_parameters_to_context) codecParametersToContext = nullptr;
    decltype(&::avcodec_open2) codecOpen = nullptr;
    decltype(&::avcodec_send_packet) codecSendPacket = nullptr;
    decltype(&::avcodec_receive_frame) codecReceiveFrame = nullptr;
    decltype(&::avcodec_flush_buffers) codecFlushBuffers = nullptr;
    decltype(&::avcodec_free_context) codecFreeContext = nullptr;
    // The packet functions are exported by libavcodec, although readFrame from libavformat fills
    // the packets.
    decltype(&::av_packet_alloc) packetAlloc = nullptr;
    decltype(&::av_packet_unref) packetUnref = nullptr;
    decltype(&::av_packet_free) packetFree = nullptr;
    // libswscale
    decltype(&::sws_getCachedContext) scaleGetCachedContext = nullptr;
    decltype(&::sws_scale) scale = nullptr;
    decltype(&::sws_freeContext) scaleFreeContext = nullptr;
    // libavutil
    decltype(&::av_strerror) strerror = nullptr;
    decltype(&::av_log_set_level) logSetLevel = nullptr;
    decltype(&::av_frame_alloc) frameAlloc = nullptr;
    decltype(&::av_frame_unref) frameUnref = nullptr;
    // Moves the buffer references without copying pixels and leaves the source frame blank, ready
    // to be filled again.
    decltype(&::av_frame_move_ref) frameMoveRef = nullptr;
    decltype(&::av_frame_free) frameFree = nullptr;
};

}  // namespace engine
