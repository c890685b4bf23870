#pragma once
// FFmpeg, opened when the first video is prepared rather than when the program starts: its four
// libraries bring some 130 others with them, a cost every run that never shows a video would
// pay before its first frame. When they cannot be opened, one log line says so and every clip
// fails to prepare (a player then shows nothing). As a Runtime module, one per runtime.
#include <memory>
#include <string>

#include "engine/core/EngineModule.h"

namespace engine {

struct FfmpegApi;

class FfmpegLibrary final : public EngineModule {
public:
    // The files opened: by default the ones the program was built against.
    struct Names {
        std::string format, codec, scale, util;
    };
    static Names DefaultNames();

    explicit FfmpegLibrary(Names names = DefaultNames());
    ~FfmpegLibrary() override;
    FfmpegLibrary(const FfmpegLibrary&) = delete;
    FfmpegLibrary& operator=(const FfmpegLibrary&) = delete;

    // Other files to open; takes effect only before the first Api() (tests name missing ones).
    void set_names(Names names);
    const Names& names() const { return names_; }

    // The functions, loaded on the first call. Null when a library or one of its functions is
    // missing; that is logged once, at the first call, and `error()` keeps the reason.
    const FfmpegApi* Api();
    bool isLoaded() const { return api_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    bool Load();

    Names names_;
    bool tried_ = false;
    std::unique_ptr<FfmpegApi> api_;
    std::string error_;
};

}  // namespace engine
