/*
 * Opens a file once and serves its size, bytes and streams from that one descriptor. The
 * constructor has CheckedFiles confirm the file before anyone can read from it. Read and
 * ReadInPieces both draw on ReadSome and continue at the descriptor's current position, so a
 * second reading does not start over.
 */
#include "kit/io/OpenedFile.h"

#include "kit/Exception.h"
#include "kit/io/CheckedFiles.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kit {
namespace {

[[noreturn]] void ThrowFileError(std::string_view action, std::string_view path) {
    if (errno == ENOENT) {
        throw FileNotFoundException("Could not find '{0}'.", path);
    }
    throw IOException("Could not {0} '{1}': {2}.", action, path, std::generic_category().message(errno));
}

} // namespace

OpenedFile::OpenedFile(std::string_view path) : _path(path), _descriptor(::open(_path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (_descriptor < 0) {
        ThrowFileError("open", _path);
    }
    // The destructor does not run for an object whose constructor throws, so the descriptor is
    // closed here.
    try {
        CheckedFiles::Confirm(_path, _descriptor);
    } catch (...) {
        ::close(_descriptor);
        throw;
    }
}

OpenedFile::~OpenedFile() {
    ::close(_descriptor);
}

std::int64_t OpenedFile::GetSize() const {
    struct stat status{};
    if (::fstat(_descriptor, &status) != 0) {
        ThrowFileError("examine", _path);
    }
    return status.st_size;
}

Bytes OpenedFile::Read(std::int64_t expected) const {
    Bytes content;
    // For an expected size of 10, up to 11 bytes are read: a result of 11 tells that the file
    // grew. A negative size counts as 0.
    content.resize(static_cast<std::size_t>(std::max<std::int64_t>(expected, 0)) + 1);
    std::size_t filled = 0;
    while (filled < content.size()) {
        const std::size_t read = ReadSome(content.data() + filled, content.size() - filled);
        // A read may give fewer bytes than asked for; only 0 means the end.
        if (read == 0) {
            break;
        }
        filled += read;
    }
    content.resize(filled);
    return content;
}

std::FILE* OpenedFile::OpenStream() const {
    // Closing the stream closes the duplicate alone, but both share one file position.
    const int copy = ::fcntl(_descriptor, F_DUPFD_CLOEXEC, 0);
    std::FILE* stream = copy < 0 ? nullptr : ::fdopen(copy, "rb");
    if (!stream) {
        // Closing the duplicate may change errno, which the message needs.
        const int cause = errno;
        if (copy >= 0) {
            ::close(copy);
        }
        errno = cause;
        ThrowFileError("open", _path);
    }
    return stream;
}

std::size_t OpenedFile::ReadSome(char* buffer, std::size_t size) const {
    for (;;) {
        const ssize_t read = ::read(_descriptor, buffer, size);
        if (read >= 0) {
            return static_cast<std::size_t>(read);
        }
        // A signal interrupted the read before it gave any data, so it is tried again.
        if (errno != EINTR) {
            ThrowFileError("read", _path);
        }
    }
}

} // namespace Kit
