#include "kit/io/FileWriter.h"

#include "kit/Exception.h"
#include "kit/io/File.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

/// Beside the target, because a rename cannot cross file systems.
std::string MakeTemporaryPath(const std::string& path) {
    static std::atomic<int> counter = 0;
    return FolderOf(path) + "/." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

/// Makes a rename survive a power cut. Not every file system can, and the file is whole either way.
void FlushFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

FileWriter::FileWriter(std::string_view path, Mode mode) : _path(path) {
    Directory::Create(FolderOf(_path));
    if (mode == Mode::Atomic) {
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
        FlushFolder(FolderOf(_path));
    }
}

void FileWriter::Require(bool succeeded) const {
    if (!succeeded) {
        throw IOException("Could not write '{0}': {1}.", _path, std::generic_category().message(errno));
    }
}

} // namespace Kit
