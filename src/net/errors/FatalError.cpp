#include "net/errors/FatalError.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/system/Screen.h"
#include "platform/widgets/text/ScreenText.h"

namespace Zemra::Zarar::Components {
namespace {

constexpr int InterfaceLayer = 5;

struct ErrorScreenState {
    Weak<FatalError> Default;
    Weak<FatalError::ISimulationHost> SimulationHost;
    Event<> RetryAction;
};

Kelvo::ScreenTextStyle Centred(int fontSize, Kelvo::Color color) {
    return {.TextFont = nullptr, .FontSize = fontSize, .TextColor = color, .Anchor = Kelvo::Pivot::Center};
}

} // namespace

void FatalError::Describe(TypeBuilder<FatalError>& type) {
    type.Field("ErrorTitle", &FatalError::ErrorTitle)
        .Field("ErrorDesc", &FatalError::ErrorDesc)
        .Field("IsVrMode", &FatalError::_isVrMode)
        .Method("OnErrorButtonClicked", &FatalError::OnErrorButtonClicked);
}

void FatalError::SetSimulationHost(Ptr<ISimulationHost> host) {
    Global<ErrorScreenState>().SimulationHost = host;
}

Ptr<FatalError> FatalError::GetDefault() {
    return Global<ErrorScreenState>().Default;
}

void FatalError::SetDefault(Ptr<FatalError> screen) {
    Global<ErrorScreenState>().Default = screen;
}

Event<>& FatalError::RetryAction() {
    return Global<ErrorScreenState>().RetryAction;
}

void FatalError::Raise(const std::string& title, const std::string& desc, const Callback& retryAction) {
    const Ptr<ISimulationHost> host = Global<ErrorScreenState>().SimulationHost;
    if (host && host->IsReturningToLauncher()) {
        return;
    }
    if (host && host->IsRunningAutomatedTest()) {
        throw Exception(desc);
    }
    DebugHelper::LogError(LogCategory::Platform, "FATAL ERROR: " + title + '\n' + desc);

    if (!HasDefault()) {
        Kelvo::GameObject& object = Kelvo::GameObject::Create("FatalError");
        object.SetLayer(InterfaceLayer);
        object.KeepAcrossSceneLoads();
        FatalError& screen = object.AddComponent<FatalError>();
        screen.ErrorTitle = title;
        screen.ErrorDesc = desc;
        SetDefault(screen);
    }
    // Kept also while a screen is shown: downloads fail side by side, and each must start again on Retry.
    if (retryAction) {
        RetryAction() += retryAction;
    }
}

void FatalError::OnErrorButtonClicked() {
    // The screen goes first, so that a retry which fails at once gets a screen of its own.
    SetDefault(nullptr);
    SetEnabled(false);
    GetGameObject().Destroy();
    if (RetryAction().HasHandlers()) {
        RetryAction().RaiseAndClear();
    } else if (const Ptr<ISimulationHost> host = Global<ErrorScreenState>().SimulationHost) {
        host->OnRetryWithoutAction();
    }
}

void FatalError::OnOverlay() {
    if (_isVrMode) {
        return;
    }
    using Kelvo::Color;
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    Kelvo::Overlay::Fill({0, 0, width, height}, Color::Black);
    Kelvo::ScreenText::Label({0, height / 2 - 130, width, 100}, ErrorTitle, Centred(33, {1, 0.4f, 0.4f}));
    Kelvo::ScreenText::Label({0, height / 2 - 100, width, 200}, ErrorDesc, Centred(20, Color::White));
    if (Kelvo::ScreenText::Button({width / 2 - 100, height / 2 + 110, 200, 60}, "Retry", Centred(20, Color::White))) {
        OnErrorButtonClicked();
    }
}

} // namespace Zemra::Zarar::Components
