#include "launcher/menu/Snackbar.h"

#include "foundation/text/StringExtensions.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UIBasicSprite.h"
#include "platform/widgets/graphics/UILabel.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

constexpr std::string_view FadeName = "SnackbarFade";

} // namespace

void Snackbar::Describe(TypeBuilder<Snackbar>& type) {
    type.Field("progressBar", &Snackbar::progressBar)
        .Field("label", &Snackbar::label)
        .Field("goToButton", &Snackbar::goToButton)
        .Field("canvasGroup", &Snackbar::canvasGroup)
        .Field("easeType", &Snackbar::easeType)
        .Field("animInSpeed", &Snackbar::animInSpeed)
        .Field("animOutSpeed", &Snackbar::animOutSpeed)
        .Field("timeToStayVisibleAfterAlert", &Snackbar::timeToStayVisibleAfterAlert);
}

Kelvo::GameObject& Snackbar::GetBar() const {
    return canvasGroup ? canvasGroup->GetGameObject() : GetGameObject();
}

void Snackbar::FadeTo(float alpha, float seconds, Callback onComplete) {
    Kelvo::GameObject& bar = GetBar();
    Kelvo::Tween::StopByName(bar, FadeName);
    const float from = canvasGroup ? canvasGroup->GetAlpha() : 1;
    Kelvo::Tween::ValueTo(
        bar, from, alpha,
        {*this,
         [this](float value) {
             if (canvasGroup) {
                 canvasGroup->SetAlpha(value);
             }
         }},
        {.Name = std::string(FadeName), .Time = seconds, .Ease = easeType, .OnComplete = std::move(onComplete)});
}

void Snackbar::SetCurrentDisplayState(DisplayState state) {
    // The finished message of an earlier download must not fade out the bar of the one that follows it.
    _stay.Stop();
    switch (state) {
    case DisplayState::DownloadingVisible:
        if (canvasGroup) {
            canvasGroup->SetAlpha(0);
        }
        GetBar().SetActive(true);
        if (label) {
            label->SetText(Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize(IN_PROGRESS_TEXT));
        }
        FadeTo(1, animInSpeed, {*this, [this] {
                                    if (goToButton && !std::exchange(_isGoToLive, true)) {
                                        goToButton->Clicked += {*this, &Snackbar::OnGoTo};
                                    }
                                }});
        break;
    case DisplayState::Downloaded:
        if (label) {
            label->SetText(Zemra::Zarar::Helpers::Extensions::StringExtensions::Localize(DOWNLOADED_TEXT));
        }
        if (GetBar().IsActiveInHierarchy()) {
            _stay = StartRoutine(StayThenFadeOut());
        }
        break;
    case DisplayState::NotActive:
        FadeTo(0, animOutSpeed, {*this, &Snackbar::OnFadedOut});
        if (goToButton && std::exchange(_isGoToLive, false)) {
            goToButton->Clicked -= {*this, &Snackbar::OnGoTo};
        }
        break;
    }
    _state = state;
}

Routine Snackbar::StayThenFadeOut() {
    if (!GetBar().IsActiveInHierarchy()) {
        co_return;
    }
    co_yield WaitForSeconds{timeToStayVisibleAfterAlert};
    FadeTo(0, animOutSpeed, {*this, &Snackbar::OnFadedOut});
}

void Snackbar::OnFadedOut() {
    Zemra::Zarar::Helpers::Logging::DebugHelper::Log(Zemra::Zarar::LogCategory::Platform, "NotActiveHandler");
    GetBar().SetActive(false);
}

void Snackbar::OnGoTo() {
    GoToButtonClicked();
}

void Snackbar::ActivateSnackbarWhileDownloading() {
    if (_state != DisplayState::DownloadingVisible) {
        SetCurrentDisplayState(DisplayState::DownloadingVisible);
    }
}

void Snackbar::OnDownloadCompleted() {
    if (_state != DisplayState::Downloaded) {
        SetCurrentDisplayState(DisplayState::Downloaded);
    }
}

void Snackbar::DeactivateSnackbar() {
    if (_state != DisplayState::NotActive) {
        SetCurrentDisplayState(DisplayState::NotActive);
    }
}

void Snackbar::SetProgressBarValue(const std::string& /*xmlName*/, float value) {
    if (progressBar) {
        progressBar->SetFillAmount(value);
    }
}

} // namespace Quintor::Portix::Menu::Scripts
