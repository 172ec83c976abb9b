/*
 * Finds the run's settings file, keeps its four location prefixes as a process-wide default, and
 * joins, relates and tidies paths. The default is read once: the first successful read fills
 * DefaultPaths, and later calls return that instance. The joining functions work on text alone and
 * never ask whether a file exists; only the settings search and the check for blanks look at the
 * disk.
 */
#include "foundation/files/PathHelper.h"

#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/Kit.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <filesystem>

namespace Zemra::Zarar::Helpers {
namespace {

// Instance stays empty until a settings file has been read. CurrentDirectory starts as the working
// directory and changes only when Default has done the search itself.
struct DefaultPaths {
    std::optional<PathHelper> Instance;
    std::string CurrentDirectory = std::filesystem::current_path().string();
};

/// A settings file lies in the folder that holds its name: a link there that leads out of the folder is refused, as
/// every file that a lab names is, and the file read is the one checked.
PathHelper ReadSettingsFile(std::string_view path) {
    const std::filesystem::path file = std::filesystem::absolute(path);
    // Join is called for its checks, and its result is not needed. It throws when the file leads
    // elsewhere through a link, and otherwise notes the real path under the name that is read
    // next, so it must come before the read.
    WWWLoaderHelper::Default().Join(Format("file://{0}/", file.parent_path().string()), file.filename().string());
    const XmlDocument document = XmlDocument::Parse(File::ReadAllText(file.string()));
    const XmlElement& settings = document.GetRoot();
    if (settings.GetName() != "Settings") {
        throw InvalidOperationException("'{0}' is not a settings document.", path);
    }
    // This is the one prefix with a fallback, "Templates/".
    const std::string* templatesPrefix = settings.FindAttribute("TemplatesUrlPrefix");
    return {settings.GetAttribute("SimulationUrlPrefix"), settings.GetAttribute("InterfaceUrlPrefix"),
            templatesPrefix != nullptr ? *templatesPrefix : "Templates/", settings.GetAttribute("AssetUrlPrefix")};
}

// The nearest folder wins, and within a folder Settings.xml goes before AutomatedTestSettings.xml.
// From "/lab/run" the search visits "/lab/run", "/lab" and "/"; the root has no relative part, so
// it is searched too before the loop gives up.
std::filesystem::path FindSettingsFile() {
    for (auto folder = std::filesystem::current_path();; folder = folder.parent_path()) {
        for (const char* name : {PathHelper::SettingsFileName, PathHelper::AutomatedTestSettingsFileName}) {
            if (File::Exists((folder / name).string())) {
                return folder / name;
            }
        }
        if (!folder.has_relative_path()) {
            throw Exception("Cannot find Settings.xml or AutomatedTestSettings.xml in current directory and all parent "
                            "directories.");
        }
    }
}

// When the query fails, the root counts as local.
bool IsRootOnNetwork() {
    struct statfs root{};
    return statfs("/", &root) == 0 && (root.f_type == NFS_SUPER_MAGIC || root.f_type == SMB_SUPER_MAGIC);
}

} // namespace

PathHelper::PathHelper(std::string simulationPath, std::string interfacePath, std::string templatesPath,
                       std::string assetPath)
    : _simulationPath(std::move(simulationPath)),
      _interfacePath(std::move(interfacePath)),
      _templatesPath(std::move(templatesPath)),
      _assetPath(std::move(assetPath)) {}

const PathHelper& PathHelper::Default() {
    auto& defaults = Global<DefaultPaths>();
    if (!defaults.Instance) {
        const std::filesystem::path settingsFile = FindSettingsFile();
        // If reading throws, Instance remains empty and the next call searches again. For
        // "/lab/Config/Settings.xml" the current directory becomes "/lab".
        defaults.Instance = ReadSettingsFile(settingsFile.string());
        defaults.CurrentDirectory = settingsFile.parent_path().parent_path().string();
    }
    return *defaults.Instance;
}

const PathHelper& PathHelper::CreateFromSettingsFile(std::string_view settingsFileName) {
    auto& defaults = Global<DefaultPaths>();
    if (!defaults.Instance && File::Exists(settingsFileName)) {
        defaults.Instance = ReadSettingsFile(settingsFileName);
    }
    // Returns the instance just made, or searches when the named file was missing. After a
    // successful read here no search takes place, so CurrentDirectory keeps its value.
    return Default();
}

std::string PathHelper::GetCurrentDirectory() {
    return Global<DefaultPaths>().CurrentDirectory;
}

std::string PathHelper::GetSimulationPath(std::string_view relativePath) const {
    return Combine(_simulationPath, relativePath);
}

std::string PathHelper::GetInterfacePath(std::string_view relativePath) const {
    return Combine(_interfacePath, relativePath);
}

std::string PathHelper::GetTemplatesPath(std::string_view relativePath) const {
    return Combine(_templatesPath, relativePath);
}

std::string PathHelper::GetAssetPath(std::string_view relativePath) const {
    return Combine(_assetPath, relativePath);
}

// {"a/", "/b/"} gives "a/b/": inner ends are trimmed, while the last part keeps its final
// separator. The first part loses a leading separator too, so "/a" and "b" give "a/b".
std::string PathHelper::Combine(char separator, std::span<const std::string> paths) {
    const std::string separators(1, separator);
    std::string result;
    for (const std::string& path : paths) {
        std::string part = Text::TrimStart(EnsureDirectorySeparator(path, separator), separators);
        // Comparing addresses, not texts, finds the first and last part even when several parts
        // are equal.
        if (&path != &paths.front()) {
            result += separator;
        }
        if (&path != &paths.back()) {
            part = Text::TrimEnd(part, separators);
        }
        if (Text::Contains(part, ':')) {
            result.clear();
        }
        result += part;
    }
    return result;
}

std::string PathHelper::FindPath(std::string_view source, std::string_view destination, char separator) {
    if (Extensions::StringExtensions::IsAbsolutePath(destination)) {
        return std::string(destination);
    }
    const auto from = Text::Split(source, separator, Text::SplitOptions::RemoveEmpty);
    const auto to = Text::Split(destination, separator, Text::SplitOptions::RemoveEmpty);
    // Skips the folders both paths share, ignoring case. From "Lab/a/x" to "lab/b" two source
    // folders remain, giving "../../b"; equal paths give an empty text.
    const auto [fromRest, toRest] = std::ranges::mismatch(from, to, Text::EqualsIgnoreCase);

    std::vector<std::string> parts(static_cast<std::size_t>(from.end() - fromRest), DoubleDots);
    parts.insert(parts.end(), toRest, to.end());
    return Combine(separator, parts);
}

std::string PathHelper::FindPathFromData(std::string_view dataPath, std::string_view destination) {
    // DataPath is two folders deep, so the middle part is "../..". "/app/Assets" and "x.xml" give
    // "app/Assets/../../x.xml", without the leading "/" that Combine drops.
    return Combine(dataPath, FindPath(DataPath, ""), destination);
}

std::string PathHelper::GetAutomatedTestSettingsFilePathFrom(std::string_view source) {
    return FindPath(source, AutomatedTestSettingsFileName);
}

std::string PathHelper::CheckLocalPathForEmptySpaces(std::string_view url) {
    if ((url.starts_with("file://") || url.starts_with("jar:file://")) && Text::Contains(url, ' ')) {
        if (const std::string path = RemoveDoubleDotsFromPath(url); File::Exists(path)) {
            return "file://" + path;
        }
    }
    return std::string(url);
}

// "/a/../b" splits into "", "a", ".." and "b"; ".." removes "a", and the empty first part restores
// the leading "/" in "/b". A ".." with nothing before it is ignored.
std::string PathHelper::RemoveDoubleDotsFromPath(std::string_view basePath) {
    std::vector<std::string> parts;
    for (std::string& part : Text::Split(Text::Replace(basePath, "file://", ""), DefaultDirectorySeparatorChar)) {
        if (part != DoubleDots) {
            parts.push_back(std::move(part));
        } else if (!parts.empty()) {
            parts.pop_back();
        }
    }
    return Combine(DefaultDirectorySeparatorChar, parts);
}

// A path from the root counts as local only if the root file system is not a network mount.
bool PathHelper::IsLocalPath(std::string_view path) {
    return path.starts_with("file://") || path.starts_with(R"(file:\\)") ||
           (path.starts_with('/') && !IsRootOnNetwork());
}

std::string PathHelper::EnsureDirectorySeparator(std::string_view path, char separator) {
    // "/" is both the primary and the alternative separator here; a backslash is an ordinary character.
    std::string result(path);
    std::ranges::replace(result, DefaultDirectorySeparatorChar, separator);
    return result;
}

} // namespace Zemra::Zarar::Helpers
