// vorro-houseads: draws the house-ad clips frame by frame and encodes each with the ffmpeg
// command into resources/HouseAds/ (H.264 in MP4, 360x640, 30 frames a second, no sound).
//
//   vorro-houseads [output folder]      (default: assets/resources/HouseAds)
//
// The encoder runs single-threaded with bit-exact flags, so the same drawings give the same
// files. Titles and links are printed for the house-ad prefab.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HouseAdFrames.h"

extern char** environ;

namespace {

bool RunFfmpeg(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "vorro-houseads: cannot start ffmpeg (is it installed?)\n");
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : std::filesystem::path(VORRO_ASSET_DIR) / "resources/HouseAds";
    std::filesystem::create_directories(out);
    const auto& clips = houseads::Clips();
    for (size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = clips[i];
        auto raw = std::filesystem::temp_directory_path() / ("vorro-housead-" + std::to_string(getpid()) + ".rgb");
        {
            std::ofstream file(raw, std::ios::binary);
            for (int k = 0; k < clip.frames; ++k) {
                auto frame = houseads::DrawFrame(static_cast<int>(i), k);
                file.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size() * 3));
            }
        }
        auto target = out / clip.file;
        bool ok = RunFfmpeg({"ffmpeg", "-y", "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24",
                             "-s", std::to_string(clip.width) + "x" + std::to_string(clip.height), "-r",
                             std::to_string(clip.fps), "-i", raw.string(), "-an", "-c:v", "libx264", "-preset", "veryslow",
                             "-tune", "animation", "-crf", "27", "-pix_fmt", "yuv420p", "-threads", "1", "-g",
                             std::to_string(clip.fps * 2), "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v",
                             "+bitexact", "-movflags", "+faststart", target.string()});
        std::filesystem::remove(raw);
        if (!ok) {
            std::fprintf(stderr, "vorro-houseads: ffmpeg failed on %s\n", target.string().c_str());
            return 1;
        }
        std::printf("%s  %d frames  %.1f s  %ju bytes  \"%s\"  %s\n", target.string().c_str(), clip.frames,
                    static_cast<double>(clip.frames) / clip.fps, static_cast<uintmax_t>(std::filesystem::file_size(target)),
                    clip.title, clip.link);
    }
    return 0;
}
