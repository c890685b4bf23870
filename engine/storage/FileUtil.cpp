#include "engine/storage/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Must run before another system call can overwrite errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteFully(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may accept fewer bytes than asked: of 10 bytes with 4 taken, the next round
        // sends the remaining 6.
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// The rename itself lives in the folder's entry list; without this a power cut right after
// the rename may bring back the old name.
void SyncDirectory(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> FileUtil::ReadAllText(const std::filesystem::path& path, std::string* problem) {
    auto unreadable = [&](const std::string& reason) -> std::optional<std::string> {
        if (problem) *problem = reason;
        else Log::Warning("FileUtil: cannot read " + path.string() + ": " + reason);
        return std::nullopt;
    };
    // Non-blocking, so that a pipe in the file's place cannot hold the game at the open; the
    // kind of file is then taken from what was opened, not from an earlier look at the path.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        return unreadable(ErrnoText());
    }
    struct stat info {};
    bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        std::string reason = !known                   ? ErrnoText()
                             : S_ISDIR(info.st_mode) ? "it is a folder"
                                                     : "it is not a regular file";
        ::close(fd);
        return unreadable(reason);
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            std::string reason = ErrnoText();
            ::close(fd);
            return unreadable(reason);
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

bool FileUtil::WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
    // One temporary name per process, so two running copies of the program never write into
    // the same temporary file.
    std::filesystem::path temp = path;
    // In process 41, "a.dat" is written as "a.dat.41.tmp".
    temp += "." + std::to_string(::getpid()) + ".tmp";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("FileUtil: cannot write " + path.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteFully(fd, text) && ::fsync(fd) == 0;
    // Captured here because the close and unlink below may change errno.
    std::string failure = ok ? "" : ErrnoText();
    // The descriptor is closed even after a failed write; the ok test keeps the first failure's
    // text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("FileUtil: cannot write " + path.string() + ": " + failure);
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

bool FileUtil::EnsureDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code probe;
    // Judged by the outcome, so a folder that already existed also passes.
    if (std::filesystem::is_directory(path, probe)) return true;
    Log::Error("FileUtil: cannot create folder " + path.string() +
               (ec ? ": " + ec.message() : ": a file is in the way"));
    return false;
}

bool FileUtil::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace engine
