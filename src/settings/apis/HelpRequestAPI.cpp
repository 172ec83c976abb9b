/*
 * Posts a learner's question as one form, together with what support needs to place it. The lab
 * name is cut from the name of the engine document, the device facts are packed into a single JSON
 * text, and the progress comes from the engine if there is one.
 */
#include "settings/apis/HelpRequestAPI.h"

#include "kit/json/Json.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/system/Application.h"
#include "platform/system/SystemInfo.h"
#include "settings/Setup.h"

namespace Zemra::Zarar::Settings::APIs {
namespace {

// Turns "Engine_Pump.v2.xml" into "Pump.v2": the prefix goes, whatever its case, and then the last
// extension.
std::string GetLabName(std::string_view documentName) {
    constexpr std::string_view prefix = "Engine_";
    if (Text::StartsWithIgnoreCase(documentName, prefix)) {
        documentName.remove_prefix(prefix.size());
    }
    // With no dot, rfind gives npos and substr keeps the whole name. A dot in first place is kept
    // too, as cutting there would leave an empty name.
    const std::size_t dot = documentName.rfind('.');
    return std::string(dot == 0 ? documentName : documentName.substr(0, dot));
}

// The result is JSON text rather than nested fields, because a form value travels as text.
std::string GetDeviceInfo() {
    const Kelvo::SystemInfo& system = Kelvo::SystemInfo::Current();
    return WriteJson({{"ZemraLearnKelvoType", ToText(Kelvo::Application::GetPlatform())},
                      {"ZemraLearnKelvoVersion", Kelvo::Application::GetVersion()},
                      {"DeviceModel", system.DeviceModel},
                      {"DeviceType", ToText(system.Type)},
                      {"DeviceUniqueIdentifier", system.DeviceUniqueIdentifier},
                      {"GraphicsDeviceID", ToText(system.GraphicsDeviceID)},
                      {"GraphicsDeviceName", system.GraphicsDeviceName},
                      {"GraphicsDeviceType", system.GraphicsDeviceType},
                      {"GraphicsDeviceVendor", system.GraphicsDeviceVendor},
                      {"GraphicsDeviceVersion", system.GraphicsDeviceVersion},
                      {"GraphicsMemorySize", ToText(system.GraphicsMemorySize)},
                      {"GraphicsShaderLevel", ToText(system.GraphicsShaderLevel)},
                      {"OperatingSystem", system.OperatingSystem},
                      {"ProcessorCount", ToText(system.ProcessorCount)},
                      {"ProcessorFrequency", ToText(system.ProcessorFrequency)},
                      {"ProcessorType", system.ProcessorType},
                      {"SystemMemorySize", ToText(system.SystemMemorySize)}});
}

} // namespace

Ref<ILoadRequest> HelpRequestAPI::SendHelpRequest(const std::string& email, const std::string& question) {
    // No engine and no known progress both end as an empty field, which keeps them apart from a
    // true 0. A progress of 0.256 is sent as 26.
    const std::optional<double> progress = GetEngine() ? GetEngine()->GetActiveQuestProgress() : std::nullopt;
    return Post(Api::Help, {{"labName", GetLabName(Setup::Default().GetEngineXML())},
                            {"email", email},
                            {"question", question},
                            {"deviceInfo", GetDeviceInfo()},
                            {"progressPercentage", progress ? ToText(Number::RoundToInt(*progress * 100)) : ""}});
}

} // namespace Zemra::Zarar::Settings::APIs
