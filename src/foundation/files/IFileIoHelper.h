#pragma once

#include "kit/Kit.h"
#include "kit/io/Bytes.h"

namespace Kit {
class XmlElement;
}

namespace Zemra::Zarar::Interfaces {

/// Local files and folders, addressed by plain paths or by "file://" URLs. Failures of the file system
/// reach the caller. Saving, copying and moving need the destination folder to exist.
class IFileIoHelper {
public:
    virtual ~IFileIoHelper() = default;

    virtual void EnsureDirectoryExists(std::string_view path) = 0;
    /// Creates below `basePath` what remains of `directoryPath` without it.
    virtual void EnsureDirectoryPathExists(std::string_view directoryPath, std::string_view basePath) = 0;
    virtual void DeleteDirectory(std::string_view directoryPath, bool recursive) = 0;

    /// Whatever happens, the file holds either its old content or all of the new.
    virtual void SaveBinaryData(ByteView byteData, std::string_view destinationPath) = 0;
    virtual void SaveTextData(std::string_view textData, std::string_view destinationPath) = 0;

    /// Unpacks a ZIP archive, one entry in each step. An entry that would leave the folder fails it.
    virtual Routine ExtractDataAsync(Bytes byteData, std::string destinationPath,
                                     std::function<void()> onExtractCompleted) = 0;
    virtual void ExtractData(Bytes byteData, std::string destinationPath, std::function<void()> onExtractCompleted) = 0;

    /// Both replace an existing destination.
    virtual void CopyFile(std::string_view sourcePath, std::string_view destinationPath) = 0;
    virtual void MoveFile(std::string_view sourcePath, std::string_view destinationPath) = 0;

    virtual bool IsFileExist(std::string_view filePath) = 0;
    virtual bool IsDirectoryExist(std::string_view directoryPath) = 0;

    virtual std::shared_ptr<XmlElement> LoadXElement(std::string_view path) = 0;
    virtual std::string LoadTextData(std::string_view path) = 0;
    /// The bare names of the matching files that lie directly in the folder.
    virtual std::vector<std::string> GetAllFilenamesWithSpecificExtensions(std::string_view rootFolder,
                                                                           std::string_view extensionWithDot) = 0;
};

} // namespace Zemra::Zarar::Interfaces
