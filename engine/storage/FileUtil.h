#pragma once
// Whole-file reads and crash-safe whole-file writes for the game's small data files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileUtil {
public:
    // The file's bytes, or nullopt when it is missing or unreadable. Only a regular file is
    // read: a folder, a pipe or a device in its place counts as unreadable. A missing file is
    // an ordinary first-launch case and says nothing; an unreadable one logs one warning, or,
    // when `problem` is given, leaves the reason there (without the path) for the caller's own
    // line.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                  std::string* problem = nullptr);

    // Replaces the file's content so that a crash at any moment leaves either the old or the
    // new content: writes a temporary file in the same folder, flushes it to disk and renames
    // it over the target. The folder must exist. False (and one error line) on failure.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);

    // Creates the folder and its parents. True when it exists as a folder afterwards.
    static bool EnsureDirectory(const std::filesystem::path& path);

    static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
