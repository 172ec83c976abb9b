#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers {

/// The four location prefixes of a run, and the operations that join and compare content paths.
class PathHelper {
public:
    static constexpr const char* DataPath = "Platform/Assets/";
    static constexpr const char* SettingsFileName = "Settings.xml";
    static constexpr const char* AutomatedTestSettingsFileName = "AutomatedTestSettings.xml";
    static constexpr const char* DoubleDots = "..";
    static constexpr const char* TestsBinPath = "Zemra.Zarar.Tests/bin/Debug/";
    static constexpr char DefaultDirectorySeparatorChar = '/';

    PathHelper() = default;
    PathHelper(std::string simulationPath, std::string interfacePath, std::string templatesPath, std::string assetPath);

    /// The prefixes of the nearest settings file in or above the working directory.
    static const PathHelper& Default();
    /// Makes the default from the named settings file, unless there is one already or the file is missing.
    static const PathHelper& CreateFromSettingsFile(std::string_view settingsFileName);
    /// The working directory; once `Default` has searched, the folder above the one with the settings file.
    static std::string GetCurrentDirectory();

    std::string GetSimulationPath(std::string_view relativePath) const;
    std::string GetInterfacePath(std::string_view relativePath) const;
    std::string GetTemplatesPath(std::string_view relativePath) const;
    std::string GetAssetPath(std::string_view relativePath) const;

    /// Joins parts with single separators. A leading separator is dropped, and a part that holds ":"
    /// (a URL or a drive path) starts the result anew.
    static std::string Combine(char separator, std::span<const std::string> paths);
    template <std::convertible_to<std::string_view>... Paths>
    static std::string Combine(const Paths&... paths) {
        return Combine(DefaultDirectorySeparatorChar, std::initializer_list<std::string>{std::string(paths)...});
    }

    /// The relative path that leads from the folder `source` to `destination`.
    static std::string FindPath(std::string_view source, std::string_view destination,
                                char separator = DefaultDirectorySeparatorChar);
    static std::string FindPathFromData(std::string_view dataPath, std::string_view destination);
    static std::string GetAutomatedTestSettingsFilePathFrom(std::string_view source);

    /// Resolves the ".." of a local URL with a blank in it, provided that the file exists.
    static std::string CheckLocalPathForEmptySpaces(std::string_view url);
    static std::string RemoveDoubleDotsFromPath(std::string_view basePath);
    static bool IsLocalPath(std::string_view path);
    static std::string EnsureDirectorySeparator(std::string_view path, char separator);

private:
    std::string _simulationPath;
    std::string _interfacePath;
    std::string _templatesPath;
    std::string _assetPath;
};

} // namespace Zemra::Zarar::Helpers
