/*
 * Offers file and folder operations over the standard file system library, with contents passing
 * through OpenedFile for reading and FileWriter for writing. Calls that report failure by an error
 * code or errno hand it to Require, which turns it into the exception for the path. The two Exists
 * functions throw nothing for a failed look-up and answer false.
 */
#include "kit/io/File.h"

#include "kit/Exception.h"
#include "kit/io/FileWriter.h"
#include "kit/io/OpenedFile.h"
#include "kit/text/Text.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace Kit {
namespace {

namespace fs = std::filesystem;

// Must be called right after the failed call, before another one can change errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Returns quietly when error holds no failure, so callers pass their result on untested.
void Require(std::error_code error, std::string_view action, std::string_view path) {
    if (error == std::errc::no_such_file_or_directory) {
        throw FileNotFoundException("Could not find '{0}'.", path);
    }
    if (error) {
        throw IOException("Could not {0} '{1}': {2}.", action, path, error.message());
    }
}

struct stat ReadStatus(std::string_view path) {
    struct stat status{};
    if (stat(std::string{path}.c_str(), &status) != 0) {
        Require(LastError(), "examine", path);
    }
    return status;
}

void WriteWhole(std::string_view path, ByteView content, FileWriter::Mode mode) {
    FileWriter writer{path, mode};
    writer.Write(content);
    // Reached only when all was written; if Write throws in atomic mode, the writer's destructor
    // removes the temporary file and the target keeps its content.
    writer.Commit();
}

template <typename Iterator, typename Filter>
std::vector<std::string> ListEntries(std::string_view path, Filter isWanted) {
    std::vector<std::string> paths;
    std::error_code error;
    // An error while opening or advancing ends the loop, and Require below then throws, so a
    // partial list is never returned.
    for (Iterator entry{path, error}; !error && entry != Iterator{}; entry.increment(error)) {
        if (isWanted(entry->path())) {
            paths.push_back(entry->path().string());
        }
    }
    Require(error, "list", path);
    // The system lists entries in no fixed order.
    std::ranges::sort(paths);
    return paths;
}

} // namespace

bool File::Exists(std::string_view path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::int64_t File::GetSize(std::string_view path) {
    return ReadStatus(path).st_size;
}

DateTime File::GetLastWriteTimeUtc(std::string_view path) {
    const timespec time = ReadStatus(path).st_mtim;
    // The nanoseconds are cut to whole hundreds: 1,234 become 12.
    return DateTime::FromUnixSeconds(time.tv_sec) + TimeSpan{time.tv_nsec / 100};
}

Bytes File::ReadAllBytes(std::string_view path) {
    const OpenedFile file{path};
    Bytes content;
    // The size only saves reallocations: reading goes on to the end of the file, even where the
    // system reports a size of 0.
    content.reserve(file.GetSize());
    file.ReadInPieces([&content](ByteView piece) { content += piece; });
    return content;
}

std::string File::ReadAllText(std::string_view path) {
    return Text::Decode(ReadAllBytes(path));
}

void File::WriteAtomically(std::string_view path, ByteView content) {
    WriteWhole(path, content, FileWriter::Mode::Atomic);
}
void File::Write(std::string_view path, ByteView content) {
    WriteWhole(path, content, FileWriter::Mode::Overwrite);
}
void File::Append(std::string_view path, ByteView content) {
    WriteWhole(path, content, FileWriter::Mode::Append);
}

void File::Copy(std::string_view from, std::string_view to) {
    FileWriter writer{to, FileWriter::Mode::Atomic};
    // The pieces go to the temporary file, so a failed read leaves an existing target as it was.
    OpenedFile(from).ReadInPieces([&writer](ByteView piece) { writer.Write(piece); });
    writer.Commit();
}

void File::Move(std::string_view from, std::string_view to) {
    Directory::Create(fs::path{to}.parent_path().string());
    std::error_code error;
    fs::rename(from, to, error);
    // A rename cannot cross file systems, so the content is copied instead. The source is deleted
    // last, once the copy is committed; if Copy throws, it is still there.
    if (error == std::errc::cross_device_link) {
        Copy(from, to);
        Delete(from);
        return;
    }
    Require(error, "move", from);
}

void File::Delete(std::string_view path) {
    std::error_code error;
    fs::remove(path, error);
    Require(error, "delete", path);
}

bool Directory::Exists(std::string_view path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void Directory::Create(std::string_view path) {
    std::error_code error;
    // Move passes an empty path for a target without a folder, such as "a.txt"; there is nothing
    // to create then, and error stays clear.
    if (!path.empty()) {
        fs::create_directories(path, error);
    }
    Require(error, "create", path);
}

void Directory::Delete(std::string_view path) {
    std::error_code error;
    fs::remove_all(path, error);
    Require(error, "delete", path);
}

std::vector<std::string> Directory::GetFiles(std::string_view path, std::string_view pattern, Search search) {
    // fnmatch would read "[" as the start of a set of characters; escaped, it stands for itself,
    // so "a[1]*" finds "a[1].txt". With no flags given, "*" also matches names that begin with a
    // dot.
    const auto isWanted = [wildcard = Text::Replace(pattern, "[", "\\[")](const fs::path& entry) {
        return File::Exists(entry.native()) && fnmatch(wildcard.c_str(), entry.filename().c_str(), 0) == 0;
    };
    return search == Search::Recursive ? ListEntries<fs::recursive_directory_iterator>(path, isWanted)
                                       : ListEntries<fs::directory_iterator>(path, isWanted);
}

std::vector<std::string> Directory::GetDirectories(std::string_view path) {
    // Exists is the one of Directory here, so a link that leads to a folder is listed too.
    return ListEntries<fs::directory_iterator>(path, [](const fs::path& entry) { return Exists(entry.native()); });
}

} // namespace Kit
