#include "launcher/host/UpdateViewController.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/UwrCoroutines.h"
#include "platform/system/Application.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/controls/UIButton.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
using Zemra::Zarar::Helpers::Logging::LogCategory;

struct PluginState {
    Weak<Object> Holder;
    IVrTransitionPlugin* Plugin = nullptr;
};

bool IsLenovoDevice() {
    const std::string& model = Kelvo::SystemInfo::Current().DeviceModel;
    return model.substr(0, model.find(' ')) == "Lenovo";
}

} // namespace

Ptr<IVrTransitionPlugin> IVrTransitionPlugin::GetDefault() {
    const PluginState& state = Global<PluginState>();
    return state.Holder ? state.Plugin : nullptr;
}

void IVrTransitionPlugin::SetDefault(Ptr<IVrTransitionPlugin> plugin) {
    PluginState& state = Global<PluginState>();
    state.Plugin = plugin.Get();
    state.Holder = plugin ? dynamic_cast<Object*>(plugin.Get()) : nullptr;
}

void UpdateCanvasVrTransitionHandler::Describe(TypeBuilder<UpdateCanvasVrTransitionHandler>& type) {
    type.Field("url", &UpdateCanvasVrTransitionHandler::url)
        .Method("OnGoToThePlayStore", &UpdateCanvasVrTransitionHandler::OnGoToThePlayStore);
}

void UpdateCanvasVrTransitionHandler::OnGoToThePlayStore() {
    if (IsLenovoDevice()) {
        Kelvo::Application::OpenUrl(url);
        return;
    }
    const Ptr<IVrTransitionPlugin> plugin = IVrTransitionPlugin::GetDefault();
    if (!plugin) {
        DebugHelper::LogWarning(LogCategory::Platform, "There is no plug-in to leave VR mode for the store page.");
        return;
    }
    plugin->RunOnUiThread([self = Weak<UpdateCanvasVrTransitionHandler>(*this)] {
        if (self) {
            self->RunFromUIThread();
        }
    });
}

void UpdateCanvasVrTransitionHandler::RunFromUIThread() {
    if (const Ptr<IVrTransitionPlugin> plugin = IVrTransitionPlugin::GetDefault()) {
        plugin->ExitFromVrUpdate();
    }
}

void UpdateViewController::Describe(TypeBuilder<UpdateViewController>& type) {
    type.Field("drone", &UpdateViewController::drone)
        .Field("clickableSphere", &UpdateViewController::clickableSphere)
        .Field("updateCanvas", &UpdateViewController::updateCanvas)
        .Field("updateButton", &UpdateViewController::updateButton)
        .Field("transitionHandler", &UpdateViewController::transitionHandler)
        .Field("APP_VERSION_URL", &UpdateViewController::APP_VERSION_URL)
        .Field("APPLICATION_URL", &UpdateViewController::APPLICATION_URL)
        .Method("VrTransitionCompleted", &UpdateViewController::VrTransitionCompleted);
}

void UpdateViewController::OnCreate() {
    if (updateButton && transitionHandler) {
        updateButton->Clicked += {*transitionHandler, &UpdateCanvasVrTransitionHandler::OnGoToThePlayStore};
    }
    if (transitionHandler) {
        transitionHandler->url = APPLICATION_URL;
    }
    for (const Weak<Kelvo::GameObject>& object : {drone, clickableSphere}) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void UpdateViewController::OnStart() {
    (void)StartRoutine(CheckLatestVersion(APP_VERSION_URL, std::string(VersionNodeKey)));
}

std::string UpdateViewController::ReadLatestVersion(std::string_view document, std::string_view nodeKey) {
    const XmlDocument parsed = XmlDocument::Parse(document);
    if (parsed.GetRoot().GetName() != "Version") {
        return "";
    }
    for (const XmlElementPtr& latest : parsed.GetRoot().GetElements("Latest")) {
        if (const XmlElement* version = latest->FindElement(nodeKey)) {
            if (std::string text = version->GetText(); !text.empty()) {
                return text;
            }
        }
    }
    return "";
}

bool UpdateViewController::IsNewer(const std::string& latest) const {
    try {
        return Zemra::Zarar::Helpers::Extensions::StringExtensions::CompareVersion(Kelvo::Application::GetVersion(),
                                                                                   latest) > 0;
    } catch (const std::exception& failure) {
        // A version that is no row of numbers cannot ask for an update; the launcher goes on.
        DebugHelper::LogError(LogCategory::Platform, "The versions cannot be compared.", failure);
        return false;
    }
}

Routine UpdateViewController::CheckLatestVersion(std::string uri, std::string nodeKey) {
    const auto request = Make<Kelvo::WebRequest>(uri);
    // A server that falls silent counts as no network: the launcher goes on.
    request->StallTimeout = Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines::GetStallTimeout();
    request->Send();
    co_yield request;
    if (!request->GetError().empty() && request->GetResponseCode() == 0) {
        DebugHelper::Log(LogCategory::Platform, "Error Calling: " + request->GetError());
        GoOnWithLauncher();
        co_return;
    }
    std::string latest;
    try {
        latest = ReadLatestVersion(request->GetText(), nodeKey);
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                std::string("The version document cannot be read: ") + failure.what());
    }
    DebugHelper::Log(LogCategory::Platform, "Current Version: " + Kelvo::Application::GetVersion());
    DebugHelper::Log(LogCategory::Platform, "Latest Version: " + latest);
    if (!latest.empty() && IsNewer(latest)) {
        (void)StartRoutine(FakeApiCall());
        co_return;
    }
    GoOnWithLauncher();
}

Routine UpdateViewController::FakeApiCall() {
    co_yield WaitForSeconds{0};
    if (updateCanvas) {
        updateCanvas->SetActive(true);
    }
}

void UpdateViewController::GoOnWithLauncher() {
    for (const Weak<Kelvo::GameObject>& object : {drone, clickableSphere}) {
        if (object) {
            object->SetActive(true);
        }
    }
    GetGameObject().SetActive(false);
}

void UpdateViewController::VrTransitionCompleted(const std::string& message) {
    if (message == TransitionSucceeded) {
        Kelvo::Application::OpenUrl(APPLICATION_URL);
    }
}

} // namespace Quintor::Portix::Menu::Scripts
