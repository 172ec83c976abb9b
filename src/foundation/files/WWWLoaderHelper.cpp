/*
 * Turns the paths that content uses into addresses for the current platform, and refuses local
 * files outside the readable folders. GeneratePath and GenerateAssetPath choose a prefix;
 * GeneratePathWithDefaultUrlPrefix joins it through Join, places the result under the platform's
 * root and checks it for links that lead out. Accepted local files are noted with their real path,
 * so that a later reader can compare. The settings source and the files the user may open beyond
 * those folders live in LoaderState, shared by the whole process.
 */
#include "foundation/files/WWWLoaderHelper.h"

#include "foundation/files/PathHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/CheckedFiles.h"
#include "kit/io/Path.h"
#include "kit/io/Url.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "platform/system/Application.h"

#include <filesystem>

namespace Zemra::Zarar::Helpers {
namespace {

using Extensions::StringExtensions::IsAbsolutePath;
using Extensions::StringExtensions::IsFileProtocol;
namespace Application = Kelvo::Application;
using Kelvo::RuntimePlatform;

// ChosenFiles holds real paths with their links followed; entries are added and never removed.
struct LoaderState {
    Ref<WWWLoaderHelper> Default;
    WWWLoaderHelper::SettingsSource Settings;
    std::vector<std::string> ChosenFiles;
};

// The source is asked on every call, so changed settings take effect at once. Without a source,
// default settings stand in.
ContentLocationSettings GetSettings() {
    const auto& source = Global<LoaderState>().Settings;
    return source ? source() : ContentLocationSettings();
}

/// Appends a relative path to a folder that may lack its final "/".
std::string Inside(std::string_view folder, std::string_view relativePath) {
    return std::string(folder).append(folder.ends_with('/') ? "" : "/").append(relativePath);
}

/// The path that a local address names, as the file reader will open it.
std::string_view NamedPathOf(std::string_view address) {
    const std::string_view path = Text::StartsWithIgnoreCase(address, "jar:") ? address.substr(4) : address;
    return path.substr(std::min(path.size(), std::string_view("file://").size()));
}

/// The path of a local address with its links followed.
std::filesystem::path LocalPathOf(std::string_view address) {
    std::error_code ignored;
    // The weak form also accepts a file that does not exist: the part of the path that exists has
    // its links followed, and the rest is appended and normalised.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(NamedPathOf(address)), ignored);
}

// Compares whole path components, so "/lab2/x" is not within "/lab", while the folder itself is. A
// folder written "/lab/" ends in an empty component; the second condition accepts a mismatch
// there.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [mismatch, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return mismatch == folder.end() || (std::next(mismatch) == folder.end() && mismatch->empty());
}

/// Whether a relative path, once its "." and ".." are taken, still lies below the folder it is joined to.
bool StaysBelow(std::string_view relativePath) {
    const std::filesystem::path normal = std::filesystem::path(relativePath).lexically_normal();
    return normal.is_relative() && (normal.empty() || *normal.begin() != "..");
}

// Being noreturn, it lets the platform switches end without a return value.
[[noreturn]] void RefusePlatform() {
    throw Exception("Platform {0} is currently not yet supported to run Quintor.", Application::GetPlatform());
}

} // namespace

// The application's paths are copied once here; the address methods use these copies.
void WWWLoaderHelper::Init() {
    Super::Init();
    _dataPath = Application::GetDataPath();
    _streamingAssetsPath = Application::GetStreamingAssetsPath();
    _persistentDataPath = Application::GetPersistentDataPath();
    _absoluteUrl = Application::GetAbsoluteUrl();
}

WWWLoaderHelper& WWWLoaderHelper::Default() {
    auto& instance = Global<LoaderState>().Default;
    if (!instance) {
        instance = Make<WWWLoaderHelper>();
    }
    return *instance;
}

void WWWLoaderHelper::SetSettingsSource(SettingsSource source) {
    Global<LoaderState>().Settings = std::move(source);
}

std::string WWWLoaderHelper::GenerateRootPath(std::string_view relativeRootUrl) {
    if (IsAbsolutePath(relativeRootUrl)) {
        return std::string(relativeRootUrl);
    }
    // The editor is tested before the platform, so its data folder is used whichever platform is
    // reported.
    if (Application::IsEditor()) {
        return PathHelper::Combine(GeneratePortixDataPath(), relativeRootUrl);
    }
    switch (Application::GetPlatform()) {
    case RuntimePlatform::WebGLPlayer:
        return GenerateBrowserRootPath(relativeRootUrl);
    case RuntimePlatform::IPhonePlayer:
        return "file://" + Inside(_streamingAssetsPath, relativeRootUrl);
    case RuntimePlatform::OSXPlayer:
        // FindPathFromData drops the leading "/" of the data path; the third slash puts it back.
        return "file:///" + PathHelper::FindPathFromData(_dataPath, relativeRootUrl);
    case RuntimePlatform::Android:
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::WindowsPlayer:
        return "file://" + Inside(_persistentDataPath, relativeRootUrl);
    default:
        RefusePlatform();
    }
}

std::string WWWLoaderHelper::GenerateBrowserRootPath(std::string_view relativeRootUrl) const {
    if (const ContentLocationSettings settings = GetSettings(); settings.IsLoaded) {
        // No separator is inserted, so the prefix must bring its own final "/".
        return settings.URLPrefix + std::string(relativeRootUrl);
    }
    // Inside adds a final "/", so a page without a prefix yields exactly "/". That value marks the
    // case in which the data folder has to serve instead.
    const std::string pagePrefix = Inside(Extensions::StringExtensions::GetUrlPrefix(_absoluteUrl), "");
    if (pagePrefix != "/") {
        return Inside(pagePrefix, relativeRootUrl);
    }
    return "file://" + PathHelper::FindPathFromData(_dataPath, relativeRootUrl);
}

std::string WWWLoaderHelper::GeneratePath(std::string_view relativeGameUrl) {
    static const Regex interfaceFolder("interface/", RegexOptions::IgnoreCase);
    const ContentLocationSettings settings = GetSettings();
    // With the interface prefix "UI/", "Interface/icons/a.png" becomes "icons/a.png" below "UI/".
    // If that prefix is empty, the path stays whole and goes under the simulation prefix.
    if (!IsAbsolutePath(relativeGameUrl) && !settings.InterfaceUrlPrefix.empty() &&
        interfaceFolder.IsMatch(relativeGameUrl)) {
        return GeneratePathWithDefaultUrlPrefix(interfaceFolder.Replace(relativeGameUrl, ""),
                                                settings.InterfaceUrlPrefix);
    }
    return GeneratePathWithDefaultUrlPrefix(relativeGameUrl, settings.SimulationUrlPrefix);
}

std::string WWWLoaderHelper::GenerateAssetPath(std::string_view relativeAssetPath) {
    // A bare extension is what remains when the asset's name was empty, so it is refused like a
    // blank path.
    if (Text::IsBlank(relativeAssetPath) || Text::ToLower(relativeAssetPath) == ".kelvo3d") {
        throw Exception("No relative path was provided for asset. Please check that a valid asset file name/path has "
                        "been provided for this asset");
    }
    return GeneratePathWithDefaultUrlPrefix(relativeAssetPath,
                                            Inside(GetSettings().AssetUrlPrefix, GetSpecificAssetType()));
}

std::string WWWLoaderHelper::GeneratePathWithDefaultUrlPrefix(std::string_view relativeUrl,
                                                              std::string_view defaultUrlPrefix) {
    // Join checks the path first. An absolute one is then complete, and must not be placed under
    // the root.
    std::string joined = Join(defaultUrlPrefix, relativeUrl);
    if (IsAbsolutePath(relativeUrl)) {
        return joined;
    }
    std::string address = GenerateRootPath(joined);
    // With a relative prefix, Join saw no local address yet and could not follow links. Only the
    // rooted address can be checked on disk.
    RefuseLinkOut(address, relativeUrl);
    return address;
}

// An absolute path ignores `folder` and has to lie in a readable folder if it is local; web
// addresses pass. A relative one is checked twice: as text for "..", then on disk for links.
std::string WWWLoaderHelper::Join(std::string_view folder, std::string_view path) const {
    if (IsAbsolutePath(path)) {
        RefuseOutsideFile(path);
        return std::string(path);
    }
    if (!StaysBelow(path)) {
        throw Exception("The address \"{0}\" leads out of the simulation's folder, so it is not read.", path);
    }
    std::string address = Inside(folder, path);
    RefuseLinkOut(address, path);
    return address;
}

void WWWLoaderHelper::AllowChosenFile(std::string_view path) {
    // The scheme is added because LocalPathOf strips it. Storing the resolved path lets
    // RefuseOutsideFile compare it with another resolved path.
    Global<LoaderState>().ChosenFiles.push_back(LocalPathOf(Format("file://{0}", path)).string());
}

std::vector<std::string> WWWLoaderHelper::GetReadableFolders() const {
    const ContentLocationSettings settings = GetSettings();
    std::vector<std::string> folders = {Format("file://{0}", _dataPath),
                                        Format("file://{0}/Cache", _persistentDataPath), GenerateSaveGamePath("saves")};
    for (const std::string& prefix :
         {settings.URLPrefix, settings.SimulationUrlPrefix, settings.InterfaceUrlPrefix, settings.AssetUrlPrefix}) {
        if (IsFileProtocol(prefix)) {
            // A prefix ends in "/" or in the start of a file name: its folder is what it names.
            folders.push_back(prefix.substr(0, prefix.rfind('/') + 1));
        }
    }
    return folders;
}

void WWWLoaderHelper::RefuseOutsideFile(std::string_view address) const {
    if (!IsFileProtocol(address)) {
        return;
    }
    const std::filesystem::path path = LocalPathOf(address);
    const auto& chosen = Global<LoaderState>().ChosenFiles;
    const std::vector<std::string> folders = GetReadableFolders();
    // A chosen file must match exactly, which opens neither its folder nor its neighbours. Both
    // sides have their links followed, so a readable folder that is itself reached through a link
    // still matches.
    if (std::ranges::find(chosen, path.string()) == chosen.end() &&
        std::ranges::none_of(folders, [&](const auto& folder) { return IsWithin(path, LocalPathOf(folder)); })) {
        throw Exception("The address \"{0}\" lies outside the simulation's folder, so it is not read.", address);
    }
    // Noted only after the check has passed, under the name without its scheme.
    Kit::CheckedFiles::Note(NamedPathOf(address), path);
}

void WWWLoaderHelper::RefuseLinkOut(std::string_view address, std::string_view named) const {
    if (!IsFileProtocol(address)) {
        return;
    }
    // The relative path stays below its folder as written, so only a link on the way can lead it elsewhere: the
    // folder and what the address names are compared with their links followed.
    const std::filesystem::path path = LocalPathOf(address);
    std::vector<std::string> folders = GetReadableFolders();
    if (address.ends_with(named)) {
        folders.emplace_back(address.substr(0, address.size() - named.size()));
    }
    if (std::ranges::none_of(folders, [&](const auto& folder) { return IsWithin(path, LocalPathOf(folder)); })) {
        throw Exception("The address \"{0}\" leads through a link to \"{1}\", outside the simulation's folder, so "
                        "it is not read.",
                        named, path.string());
    }
    Kit::CheckedFiles::Note(NamedPathOf(address), path);
}

std::string WWWLoaderHelper::GenerateSaveGamePath(std::string_view relativeRootUrl) const {
    if (IsAbsolutePath(relativeRootUrl)) {
        return std::string(relativeRootUrl);
    }
    if (Application::IsEditor()) {
        // The data path ends in "/", so plain appending is enough.
        return GeneratePortixDataPath().append(relativeRootUrl);
    }
    switch (Application::GetPlatform()) {
    case RuntimePlatform::WebGLPlayer:
        return GetSettings().URLPrefix.append(relativeRootUrl);
    case RuntimePlatform::WindowsPlayer:
        return "file:///" + Inside(Path::GetDirectoryName(_dataPath), relativeRootUrl);
    case RuntimePlatform::OSXPlayer:
        return "file:///" + PathHelper::FindPathFromData(_dataPath, relativeRootUrl);
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::LinuxPlayer:
        return "file://" + Inside(_persistentDataPath, relativeRootUrl);
    default:
        RefusePlatform();
    }
}

std::string WWWLoaderHelper::GeneratePortixDataPath() const {
    return "file://" + Inside(_dataPath, "../Data/");
}

std::string WWWLoaderHelper::GetSaveGamePath() {
    return Default().GenerateSaveGamePath("saves");
}

std::string WWWLoaderHelper::GetSaveGameFilename() {
    const ContentLocationSettings settings = GetSettings();
    // The identifier comes from a server, so it must not be able to name another folder.
    return Format("save_{0}_{1}.xml", Url::Escape(settings.UserIdentifier), settings.LabId);
}

std::string WWWLoaderHelper::GetSaveGamePathAndFilename() {
    // The folder address ends in "saves" without a separator, so one is added here.
    return GetSaveGamePath() + '/' + GetSaveGameFilename();
}

// The same folder name serves on every platform. GenerateAssetPath and GetAssetPath both take it
// from here, which keeps their addresses in step.
std::string WWWLoaderHelper::GetSpecificAssetType() {
    return "Android";
}

std::string WWWLoaderHelper::GetAssetPath() {
    return "Assets/" + GetSpecificAssetType();
}

// "{RelativeAssetPath}/a" becomes "Assets/Android/a"; a text without the placeholder stays as it
// is.
std::string WWWLoaderHelper::ReplaceAssetPath(std::string_view relativeAssetPath) {
    return Text::Replace(relativeAssetPath, "{RelativeAssetPath}", GetAssetPath());
}

std::string WWWLoaderHelper::GetPortixDataPath() {
    return Default().GeneratePortixDataPath();
}

} // namespace Zemra::Zarar::Helpers
