#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {
class ILoadController;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Helpers {

/// The content hashes of a simulation's files, read from and written to a hash-info text file: a header line, then
/// one `"name"|"hash"` line per file, optionally followed by `|"algorithm"`.
class SimulationHashInfoHelper : public Object {
    PLAIN_OBJECT(SimulationHashInfoHelper, Object)

public:
    static constexpr const char* HashInfoExtension = ".hashInfo";
    static constexpr const char* HeaderLine = "\"FileName\"|\"Hash\"|\"Algorithm\"";

    struct HashInfo {
        std::string FileName;
        std::string Hash;
        std::string Algorithm;
    };

    void Init(Ptr<Interfaces::ILoadController> loadController);

    void Init(const std::string& filePath, bool isAsynchronous,
              std::function<void(const std::string&)> onDownloadError);
    bool ParseHashInfoFile(std::string_view text);
    std::optional<std::string> GetHash(std::string_view fileName) const;
    std::optional<HashInfo> GetHashInfo(std::string_view fileName) const;
    void InsertHashInfo(HashInfo entry);
    /// The text that `SaveToLocal` writes.
    std::string ToText() const;
    void SaveToLocal(const std::string& folderPath, const std::string& fileName) const;

    bool IsInitialized() const { return _isInitialized; }
    Ptr<Interfaces::ILoadController> GetLoadController() const { return _loadController.Get(); }
    void SetLoadController(Ptr<Interfaces::ILoadController> value) { _loadController = value; }

private:
    /// Keyed by the lower-cased name, so that names differing in case are one entry.
    OrderedMap<std::string, HashInfo> _hashInfos;
    Weak<Interfaces::ILoadController> _loadController;
    bool _isInitialized = false;
};

} // namespace Zemra::Zarar::Helpers
