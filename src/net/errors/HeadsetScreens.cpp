/*
 * Runs the error dialog and the loading canvas used in the headset, and lets other code find the
 * current one of each. Each component enters itself in a shared global record when it is created,
 * and checks at its start that its scene references are filled. Show fills in the texts, opens the
 * dialog and then binds the two buttons anew for this one error.
 */
#include "net/errors/HeadsetScreens.h"

#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"

namespace Zemra::Zarar::Components {
namespace {

// The references are weak, so this record does not keep a screen alive after its scene has gone.
struct HeadsetScreens {
    Weak<FatalErrorVrDialog> ErrorDialog;
    Weak<LoadingSceneCanvas> LoadingCanvas;
};

} // namespace

void FatalErrorVrDialog::Describe(TypeBuilder<FatalErrorVrDialog>& type) {
    type.Field("Dialog", &Self::Dialog)
        .Field("VrPlayer", &Self::VrPlayer)
        .Field("ErrorTitle", &Self::ErrorTitle)
        .Field("ErrorDescription", &Self::ErrorDescription)
        .Field("RetryButton", &Self::RetryButton)
        .Field("BackButton", &Self::BackButton);
}

Ptr<FatalErrorVrDialog> FatalErrorVrDialog::GetDefault() {
    return Global<HeadsetScreens>().ErrorDialog;
}

void FatalErrorVrDialog::OnCreate() {
    // A dialog created later takes the place of the earlier one, so GetDefault gives the newest.
    Global<HeadsetScreens>().ErrorDialog = this;
}

void FatalErrorVrDialog::OnStart() {
    // VrPlayer is not checked, because the dialog works without it and ShowDialog tests for it.
    if (!Dialog || !ErrorTitle || !ErrorDescription || !RetryButton || !BackButton) {
        throw Exception("All FatalErrorVrDialog Properties needs to be filled.");
    }
}

// Uses the texts, the buttons and Dialog without testing them, and so relies on the check in
// OnStart.
void FatalErrorVrDialog::Show(std::string title, std::string description, const Callback& onRetryButtonClicked,
                              const Callback& onBackButtonClicked) {
    ErrorTitle->SetText(std::move(title));
    ErrorDescription->SetText(std::move(description));
    ShowDialog(ShowMode::Show);
    BindButton(*RetryButton, onRetryButtonClicked, ShowMode::Hide);
    BindButton(*BackButton, onBackButtonClicked, ShowMode::HideAndBack);
}

void FatalErrorVrDialog::BindButton(Kelvo::UIButton& button, const Callback& action, ShowMode afterwards) {
    // Clears the handlers of the previous Show; without this a second error's Retry would run the
    // first error's action as well.
    button.Clicked.Clear();
    button.Clicked += action;
    // Closing is bound apart from the action, so callers need not hide the dialog in their
    // callbacks.
    button.Clicked += {this, [this, afterwards] { ShowDialog(afterwards); }};
}

void FatalErrorVrDialog::ShowDialog(ShowMode mode) {
    // Any mode other than Show switches the dialog off, and VrPlayer, where there is one, follows
    // it.
    Dialog->SetActive(mode == ShowMode::Show);
    if (VrPlayer) {
        VrPlayer->SetActive(mode == ShowMode::Show);
    }
}

void LoadingSceneCanvas::Describe(TypeBuilder<LoadingSceneCanvas>& type) {
    type.Field("Canvas", &Self::Canvas).Method("Show", &Self::Show).Method("Hide", &Self::Hide);
}

Ptr<LoadingSceneCanvas> LoadingSceneCanvas::GetDefault() {
    return Global<HeadsetScreens>().LoadingCanvas;
}

void LoadingSceneCanvas::OnCreate() {
    Global<HeadsetScreens>().LoadingCanvas = this;
}

void LoadingSceneCanvas::OnStart() {
    // Fails at the start of the scene rather than at the first use of the canvas.
    if (!Canvas) {
        throw Exception("The Canvas of a LoadingSceneCanvas needs to be filled.");
    }
}

} // namespace Zemra::Zarar::Components
