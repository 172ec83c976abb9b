#include "foundation/files/FileIoHelper.h"

#include "kit/io/File.h"
#include "kit/io/Path.h"
#include "kit/io/Url.h"
#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"

#include <filesystem>

namespace Zemra::Zarar::Helpers {
namespace {

struct DefaultHelper {
    Ref<FileIoHelper> Instance = Make<FileIoHelper>();
};

std::string_view ToPath(std::string_view location) {
    constexpr std::string_view Scheme = "file://";
    return location.starts_with(Scheme) ? location.substr(Scheme.size()) : location;
}

/// The path of a file about to be written. A missing folder means that the caller's path is wrong, or
/// that a cancelled download has removed it, so it is not made here.
std::string_view ToDestination(std::string_view location) {
    const std::string_view path = ToPath(location);
    const std::string folder = Path::GetDirectoryName(path);
    // A bare file name has an empty folder part and is let through, as it lies in the working
    // directory.
    if (!folder.empty() && !Directory::Exists(folder)) {
        throw IOException("Could not find a part of the path '{0}'.", path);
    }
    return path;
}

} // namespace

Interfaces::IFileIoHelper& FileIoHelper::Default() {
    return *Global<DefaultHelper>().Instance;
}

void FileIoHelper::EnsureDirectoryExists(std::string_view path) {
    Directory::Create(ToPath(path));
}

// With base "/data" and directory "/data/a/b" the remainder is "/a/b", so "/data/a/" and then
// "/data/a/b/" are made. Dropping empty parts removes the one before the leading "/".
void FileIoHelper::EnsureDirectoryPathExists(std::string_view directoryPath, std::string_view basePath) {
    const std::string_view base = ToPath(basePath);
    std::string folder = std::string(base).append(base.ends_with('/') ? "" : "/");
    const std::string below = Text::Replace(ToPath(directoryPath), base, "");
    for (const std::string& part : Text::Split(below, '/', Text::SplitOptions::RemoveEmpty)) {
        folder += part + '/';
        EnsureDirectoryExists(folder);
    }
}

void FileIoHelper::DeleteDirectory(std::string_view directoryPath, bool recursive) {
    const std::string_view path = ToPath(directoryPath);
    if (!Directory::Exists(path)) {
        return;
    }
    if (recursive) {
        // Without `recursive` only an empty folder can go; one with content sets the error. A
        // false result without an error means that the folder vanished after the test above, which
        // is no failure.
        Directory::Delete(path);
    } else if (std::error_code error; !std::filesystem::remove(path, error) && error) {
        throw IOException("Could not delete the folder '{0}': {1}", path, error.message());
    }
}

void FileIoHelper::SaveBinaryData(ByteView byteData, std::string_view destinationPath) {
    File::WriteAtomically(ToDestination(destinationPath), byteData);
}

void FileIoHelper::SaveTextData(std::string_view textData, std::string_view destinationPath) {
    SaveBinaryData(textData, destinationPath);
}

// The inner block destroys the archive before the callback runs. An exception from an entry ends
// the routine, so the callback runs only after every entry is unpacked; an archive without entries
// reaches it in the first step.
Routine FileIoHelper::ExtractDataAsync(Bytes byteData, std::string destinationPath,
                                       std::function<void()> onExtractCompleted) {
    {
        const ZipReader archive = ZipReader::FromBytes(std::move(byteData));
        for (const ZipEntry& entry : archive.GetEntries()) {
            archive.Extract(entry, ToPath(destinationPath));
            co_yield NextFrame;
        }
    }
    if (onExtractCompleted) {
        onExtractCompleted();
    }
}

void FileIoHelper::ExtractData(Bytes byteData, std::string destinationPath, std::function<void()> onExtractCompleted) {
    Routine extraction =
        ExtractDataAsync(std::move(byteData), std::move(destinationPath), std::move(onExtractCompleted));
    // Steps straight through the frame waits, so the caller is blocked until the last entry is
    // done.
    while (extraction.MoveNext()) {
    }
}

void FileIoHelper::CopyFile(std::string_view sourcePath, std::string_view destinationPath) {
    File::Copy(ToPath(sourcePath), ToDestination(destinationPath));
}

void FileIoHelper::MoveFile(std::string_view sourcePath, std::string_view destinationPath) {
    File::Move(ToPath(sourcePath), ToDestination(destinationPath));
}

bool FileIoHelper::IsFileExist(std::string_view filePath) {
    return File::Exists(ToPath(filePath));
}

bool FileIoHelper::IsDirectoryExist(std::string_view directoryPath) {
    return Directory::Exists(ToPath(directoryPath));
}

std::shared_ptr<XmlElement> FileIoHelper::LoadXElement(std::string_view path) {
    // Locations are made by plain concatenation, but a URL from elsewhere may be percent-encoded.
    const bool isEncodedUrl = ToPath(path) != path && !IsFileExist(path);
    const std::string text = LoadTextData(isEncodedUrl ? Url::Unescape(path) : std::string(path));
    return XmlDocument::Parse(text).GetRoot().Share();
}

std::string FileIoHelper::LoadTextData(std::string_view path) {
    return File::ReadAllText(ToPath(path));
}

std::vector<std::string> FileIoHelper::GetAllFilenamesWithSpecificExtensions(std::string_view rootFolder,
                                                                             std::string_view extensionWithDot) {
    // The extension must bring its dot: ".xml" makes the pattern "*.xml".
    std::vector<std::string> names = Directory::GetFiles(ToPath(rootFolder), '*' + std::string(extensionWithDot));
    std::ranges::transform(names, names.begin(), Path::GetFileName);
    return names;
}

} // namespace Zemra::Zarar::Helpers
