#include "net/errors/FatalError.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/input/Input.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/system/Screen.h"
#include "platform/widgets/text/ScreenText.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Components {
namespace {

constexpr int InterfaceLayer = 5;

/// The keys that press a chosen button.
constexpr std::array PressingKeys = {Kelvo::KeyCode::Return, Kelvo::KeyCode::KeypadEnter, Kelvo::KeyCode::Space};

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
    // The title, the message and Retry stand one under the other, apart, and the message keeps off the window's
    // sides: a message of many lines, as one that names long paths, grows upwards and then pushes Retry down, where it
    // would run into the title or under Retry.
    const Kelvo::ScreenTextStyle title = Centred(33, {1, 0.4f, 0.4f});
    const Kelvo::ScreenTextStyle message = Centred(20, Color::White);
    const float margin = std::max(24.0f, width * 0.05f);
    const float column = std::max(width - 2 * margin, 1.0f);
    constexpr float Gap = 20;
    constexpr float RetryHeight = 60;
    const float titleHeight = Kelvo::ScreenText::Measure({0, 0, column, height}, ErrorTitle, title).y;
    const float messageHeight =
        ErrorDesc.empty() ? 0 : Kelvo::ScreenText::Measure({0, 0, column, height}, ErrorDesc, message).y;
    // Retry stays where it has always been while what stands above it leaves it room.
    const float textHeight = titleHeight + (messageHeight > 0 ? Gap + messageHeight : 0);
    const float retryTop = std::max(height / 2 + 110, margin + textHeight + 2 * Gap);
    const float textTop = std::max(margin, std::min(height / 2 - 30 - textHeight / 2, retryTop - 2 * Gap - textHeight));
    Kelvo::ScreenText::Label({margin, textTop, column, titleHeight}, ErrorTitle, title);
    if (messageHeight > 0) {
        Kelvo::ScreenText::Label({margin, textTop + titleHeight + Gap, column, messageHeight}, ErrorDesc, message);
    }
    // Retry is the screen's one button, so the keys press it as they press the lab's: a learner who plays from the
    // keyboard has no pointer.
    const bool isPressedByKey = std::ranges::any_of(PressingKeys, Kelvo::Input::GetKeyDown);
    if (Kelvo::ScreenText::Button({width / 2 - 100, retryTop, 200, RetryHeight}, "Retry", Centred(20, Color::White)) ||
        isPressedByKey) {
        OnErrorButtonClicked();
    }
}

} // namespace Zemra::Zarar::Components
