#include "kit/io/FileWriter.h"

#include "kit/Exception.h"
#include "kit/io/File.h"
#include "kit/io/FolderFlusher.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Kit {
namespace {

std::string FolderOf(const std::string& path) {
    const auto folder = std::filesystem::path{path}.parent_path();
    return folder.empty() ? "." : folder.string();
}

/// Beside the target, because a rename cannot cross file systems: ".NAME.PID-COUNT.tmp".
std::string MakeTemporaryPath(const std::string& path) {
    static std::atomic<int> counter = 0;
    return FolderOf(path) + "/." + std::filesystem::path{path}.filename().string() + "." + std::to_string(getpid()) +
           "-" + std::to_string(counter++) + ".tmp";
}

/// Deletes what the writers of `path` that died in mid-write left behind. A writer of this process, or of one
/// still running, may be writing its file yet.
void DeleteLeftOvers(const std::string& path) {
    const std::string prefix = "." + std::filesystem::path{path}.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) {
            continue;
        }
        const std::string_view rest = std::string_view{name}.substr(prefix.size());
        pid_t writer = 0;
        const auto [end, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), writer);
        if (parsed == std::errc{} && *end == '-' && writer > 0 && writer != getpid() && kill(writer, 0) != 0 &&
            errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

} // namespace

FileWriter::FileWriter(std::string_view path, Mode mode) : _path(path) {
    Directory::Create(FolderOf(_path));
    if (mode == Mode::Atomic) {
        DeleteLeftOvers(_path);
        _temporaryPath = MakeTemporaryPath(_path);
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    _descriptor = open((mode == Mode::Atomic ? _temporaryPath : _path).c_str(), flags, 0666);
    Require(_descriptor >= 0);
}

FileWriter::~FileWriter() {
    if (_descriptor >= 0) {
        close(_descriptor);
    }
    if (!_temporaryPath.empty()) {
        unlink(_temporaryPath.c_str());
    }
}

void FileWriter::Write(ByteView data) {
    while (!data.empty()) {
        const ssize_t written = write(_descriptor, data.data(), data.size());
        Require(written >= 0 || errno == EINTR);
        data.remove_prefix(written > 0 ? written : 0);
    }
}

void FileWriter::Commit() {
    const bool isAtomic = !_temporaryPath.empty();
    Require(!isAtomic || fsync(_descriptor) == 0);
    Require(close(std::exchange(_descriptor, -1)) == 0);
    if (isAtomic) {
        Require(std::rename(_temporaryPath.c_str(), _path.c_str()) == 0);
        _temporaryPath.clear();
        // The file is whole at its name from here on, for a kill at any moment; a power cut before the folder
        // reaches the disk finds the file it named before, whole as well. Not every file system can keep a rename.
        FolderFlusher::Add(FolderOf(_path));
    }
}

void FileWriter::Require(bool succeeded) const {
    if (!succeeded) {
        throw IOException("Could not write '{0}': {1}.", _path, std::generic_category().message(errno));
    }
}

} // namespace Kit
