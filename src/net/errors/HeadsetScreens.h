#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class UIButton;
class UILabel;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

enum class HeadsetShowMode { Show, Hide, HideAndBack };

/// The error dialog of a headset, with Retry and Back. The scene's author places it and assigns its parts.
class FatalErrorVrDialog : public Kelvo::Component {
    OBJECT(FatalErrorVrDialog, Kelvo::Component)

public:
    using ShowMode = HeadsetShowMode;

    /// The one created last.
    static Ptr<FatalErrorVrDialog> GetDefault();
    static bool HasDefault() { return static_cast<bool>(GetDefault()); }

    void Show(std::string title, std::string description, const Callback& onRetryButtonClicked,
              const Callback& onBackButtonClicked);
    void ShowDialog(ShowMode mode);

    Weak<Kelvo::GameObject> Dialog;
    /// Optional.
    Weak<Kelvo::GameObject> VrPlayer;
    Weak<Kelvo::UILabel> ErrorTitle;
    Weak<Kelvo::UILabel> ErrorDescription;
    Weak<Kelvo::UIButton> RetryButton;
    Weak<Kelvo::UIButton> BackButton;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void BindButton(Kelvo::UIButton& button, const Callback& action, ShowMode afterwards);
};

/// The canvas that a headset shows while a scene loads.
class LoadingSceneCanvas : public Kelvo::Component {
    OBJECT(LoadingSceneCanvas, Kelvo::Component)

public:
    using ShowMode = HeadsetShowMode;

    /// The one created last.
    static Ptr<LoadingSceneCanvas> GetDefault();
    static bool HasDefault() { return static_cast<bool>(GetDefault()); }

    void Show() { ShowDialog(ShowMode::Show); }
    void Hide() { ShowDialog(ShowMode::Hide); }
    void ShowDialog(ShowMode mode) { Canvas->SetActive(mode == ShowMode::Show); }

    Weak<Kelvo::GameObject> Canvas;

protected:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace Zemra::Zarar::Components
