/*
 * Derives the local paths of one simulation from its engine document name and the data folder, and
 * converts them to paths relative to that folder. The constructor checks the name before it builds
 * any path from it. StagedIn then gives a copy whose simulation folder and settings files lie in
 * the staging area, while OpenDataFolder and InDataFolder together give callers a held folder and
 * the relative paths to use with it.
 */
#include "content/portix/Context.h"

#include "foundation/text/StringExtensions.h"

#include <filesystem>

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;

std::string WithSlash(std::string_view folder) {
    return StringExtensions::EnsureEndsWith(folder, "/");
}

} // namespace

// Lower case makes names that differ only in case share one folder. A code of "simulations" is
// refused because, with "/" added, it equals the lower-cased LocalSimulationFolder.
std::string Context::CheckedSimulationCode(std::string_view engineXmlName) {
    const std::string code = Text::ToLower(StringExtensions::GetSimulationCode(engineXmlName));
    // The folder is written and deleted recursively, so it must be one of its own inside the data folder.
    if (code.empty() || code == "." || code == ".." || code.find_first_of("/\\") != std::string::npos ||
        code + "/" == Text::ToLower(LocalSimulationFolder)) {
        throw ArgumentException("The engine document name \"{0}\" names no simulation folder.", engineXmlName);
    }
    return code;
}

Context::Context(std::string engineXmlName, std::string baseDestinationFolder)
    : EngineXmlName(std::move(engineXmlName)),
      SimulationCode(CheckedSimulationCode(EngineXmlName)),
      BaseDestinationFolder(std::move(baseDestinationFolder)),
      BaseSimulationFolder(WithSlash(BaseDestinationFolder) + SimulationCode + "/"),
      SavedSettingsPath(BaseSimulationFolder + SavedSettingsFileName),
      TemporarySettingsPath(BaseSimulationFolder + TemporarySettingsFileName),
      LocalSettingsPath(BaseSimulationFolder + SettingsFileName),
      LocalAssetPath(WithSlash(BaseDestinationFolder) + LocalAssetFolder) {}

HeldFolder Context::OpenDataFolder() const {
    const std::string folder = StringExtensions::TrimStart(BaseDestinationFolder, "file://");
    // A failure to create the folder is not reported here; control goes on to HeldFolder::Open
    // either way.
    std::error_code ignored;
    // The data folder itself is the learner's own, wherever it lies; only what lies in it is taken without links.
    std::filesystem::create_directories(folder, ignored);
    return HeldFolder::Open(folder);
}

std::string Context::InDataFolder(std::string_view path) const {
    // The closing slash keeps a sibling out: with base "/data/", the path "/data2/x" does not
    // match, while "/data/abc/Settings.xml" gives "abc/Settings.xml".
    const std::string base = WithSlash(StringExtensions::TrimStart(BaseDestinationFolder, "file://"));
    const std::string plain = StringExtensions::TrimStart(path, "file://");
    if (!plain.starts_with(base)) {
        throw IOException("The path '{0}' does not lie in the data folder '{1}'.", path, base);
    }
    return plain.substr(base.size());
}

// A staged copy keeps the data folder and code, so it returns the same root as its original;
// DataDownloader relies on that when it counts tries by this string.
std::string Context::StagingRoot() const {
    return WithSlash(BaseDestinationFolder) + StagingFolder + SimulationCode + "/";
}

Context Context::StagedIn(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos) {
        throw ArgumentException("\"{0}\" names no staged folder.", name);
    }
    // LocalAssetPath is left as copied, so staged and original contexts share one asset folder.
    Context staged = *this;
    staged.BaseSimulationFolder = StagingRoot() + std::string(name) + "/";
    // The settings paths are finished strings, so each must be rebuilt after the folder changes or
    // it would still point into the original folder.
    staged.SavedSettingsPath = staged.BaseSimulationFolder + SavedSettingsFileName;
    staged.TemporarySettingsPath = staged.BaseSimulationFolder + TemporarySettingsFileName;
    staged.LocalSettingsPath = staged.BaseSimulationFolder + SettingsFileName;
    return staged;
}

} // namespace Zemra::Zarar::Components::Portix
