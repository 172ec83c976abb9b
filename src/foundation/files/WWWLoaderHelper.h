#pragma once

#include "foundation/files/ILoaderHelper.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// What the location service reads of the run settings. The settings module provides it.
struct ContentLocationSettings {
    /// Whether the settings document has been read.
    bool IsLoaded = false;
    std::string URLPrefix;
    std::string SimulationUrlPrefix;
    std::string InterfaceUrlPrefix;
    std::string AssetUrlPrefix;
    int LabId = 0;
    /// Stable for one signed-in user, and never a token or any other credential.
    std::string UserIdentifier;
};

/// Knows where content and saved games lie on each platform, and turns the relative paths of
/// documents into absolute locations.
class WWWLoaderHelper : public Object, public Interfaces::ILoaderHelper {
    PLAIN_OBJECT(WWWLoaderHelper, Object)

public:
    using SettingsSource = std::function<ContentLocationSettings()>;

    void Init();

    static WWWLoaderHelper& Default();
    /// The source is asked anew for every location. Without one the settings count as not loaded.
    static void SetSettingsSource(SettingsSource source);

    std::string GenerateRootPath(std::string_view relativeRootUrl) override;
    std::string GeneratePath(std::string_view relativeGameUrl) override;
    std::string GenerateAssetPath(std::string_view relativeAssetPath) override;
    /// Content names local files only inside the simulation's folders, the player's saves and caches and its own
    /// resources; a relative path never climbs above its prefix. Anything else is refused by an exception naming it.
    std::string GeneratePathWithDefaultUrlPrefix(std::string_view relativeUrl, std::string_view defaultUrlPrefix);
    /// A path that content names, joined to a folder's address when it is relative, by the same rule.
    std::string Join(std::string_view folder, std::string_view path) const;
    /// A file that the user named on the command line may be read wherever it lies.
    static void AllowChosenFile(std::string_view path);
    std::string GenerateSaveGamePath(std::string_view relativeRootUrl) const;
    std::string GeneratePortixDataPath() const;

    static std::string GetSaveGamePath();
    static std::string GetSaveGameFilename();
    static std::string GetSaveGamePathAndFilename();

    /// The name of the bundle folder, which is the same on every platform.
    static std::string GetSpecificAssetType();
    static std::string GetAssetPath();
    static std::string ReplaceAssetPath(std::string_view relativeAssetPath);
    static std::string GetPortixDataPath();

private:
    std::vector<std::string> GetReadableFolders() const;
    void RefuseOutsideFile(std::string_view address) const;
    /// Refuses a local address, made of a relative path that content names, whose links lead out of the readable
    /// folders.
    void RefuseLinkOut(std::string_view address, std::string_view named) const;
    std::string GenerateBrowserRootPath(std::string_view relativeRootUrl) const;

    std::string _dataPath;
    std::string _streamingAssetsPath;
    std::string _persistentDataPath;
    std::string _absoluteUrl;
};

} // namespace Zemra::Zarar::Helpers
