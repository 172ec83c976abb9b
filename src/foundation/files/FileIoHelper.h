/*
 * Declares the file service that works on the real disk. The calls finish their work before they
 * return, except ExtractDataAsync, which hands back a routine that its caller must step;
 * ExtractData runs that same routine to its end.
 */
#pragma once

#include "foundation/files/IFileIoHelper.h"

namespace Zemra::Zarar::Helpers {

/// The file service over the real file system.
class FileIoHelper : public Object, public Interfaces::IFileIoHelper {
    PLAIN_OBJECT(FileIoHelper, Object)

public:
    // Hands out the one shared instance as the interface, so callers see only what IFileIoHelper
    // declares.
    static Interfaces::IFileIoHelper& Default();

    void EnsureDirectoryExists(std::string_view path) override;
    void EnsureDirectoryPathExists(std::string_view directoryPath, std::string_view basePath) override;
    void DeleteDirectory(std::string_view directoryPath, bool recursive) override;
    void SaveBinaryData(ByteView byteData, std::string_view destinationPath) override;
    void SaveTextData(std::string_view textData, std::string_view destinationPath) override;
    // Takes its arguments by value because the routine outlives the call and goes on using them
    // between steps.
    Routine ExtractDataAsync(Bytes byteData, std::string destinationPath,
                             std::function<void()> onExtractCompleted) override;
    void ExtractData(Bytes byteData, std::string destinationPath, std::function<void()> onExtractCompleted) override;
    void CopyFile(std::string_view sourcePath, std::string_view destinationPath) override;
    void MoveFile(std::string_view sourcePath, std::string_view destinationPath) override;
    bool IsFileExist(std::string_view filePath) override;
    bool IsDirectoryExist(std::string_view directoryPath) override;
    std::shared_ptr<XmlElement> LoadXElement(std::string_view path) override;
    std::string LoadTextData(std::string_view path) override;
    std::vector<std::string> GetAllFilenamesWithSpecificExtensions(std::string_view rootFolder,
                                                                   std::string_view extensionWithDot) override;
};

} // namespace Zemra::Zarar::Helpers
