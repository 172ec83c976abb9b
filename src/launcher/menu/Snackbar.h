#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"

namespace Kelvo {
class UIBasicSprite;
class UIButton;
class UILabel;
class UIPanel;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

/// The small bar that tells that a download runs or has finished, with a button that leads to the downloading
/// simulation.
class Snackbar : public Kelvo::Component {
    OBJECT(Snackbar, Kelvo::Component)

public:
    NESTED_ENUM(DisplayState, NotActive, DownloadingVisible, Downloaded);

    static constexpr std::string_view IN_PROGRESS_TEXT = "Download in progress...";
    static constexpr std::string_view DOWNLOADED_TEXT = "Download complete!";

    Weak<Kelvo::UIBasicSprite> progressBar;
    Weak<Kelvo::UILabel> label;
    Weak<Kelvo::UIButton> goToButton;
    /// Fades the whole bar; its object is the bar's.
    Weak<Kelvo::UIPanel> canvasGroup;
    Kelvo::EaseType easeType = Kelvo::EaseType::OutCubic;
    float animInSpeed = 0.3f;
    float animOutSpeed = 0.3f;
    float timeToStayVisibleAfterAlert = 3;

    Event<> GoToButtonClicked;

    DisplayState GetCurrentDisplayState() const { return _state; }
    void SetCurrentDisplayState(DisplayState state);

    void ActivateSnackbarWhileDownloading();
    void OnDownloadCompleted();
    void DeactivateSnackbar();
    void SetProgressBarValue(const std::string& xmlName, float value);
    void EnableSnackbar() {}

private:
    Kelvo::GameObject& GetBar() const;
    void FadeTo(float alpha, float seconds, Callback onComplete);
    void OnFadedOut();
    void OnGoTo();
    Routine StayThenFadeOut();

    DisplayState _state = DisplayState::NotActive;
    bool _isGoToLive = false;
    Routine _stay;
};

} // namespace Quintor::Portix::Menu::Scripts
