#include "content/portix/Context.h"

#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;

std::string WithSlash(std::string_view folder) {
    return StringExtensions::EnsureEndsWith(folder, "/");
}

} // namespace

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

} // namespace Zemra::Zarar::Components::Portix
