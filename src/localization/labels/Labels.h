#pragma once

#include <string>

#include "model/Enums.h"

// The English texts that the player itself shows. Each is a translation key, and is passed through `Localize` where
// it is shown. A new one must also be listed in PlatformStringExtractor, or the translation service never sees it.
namespace Zemra::Zarar::Helpers {

namespace MessageDialogButtonLabel {
inline constexpr const char* Cancel = "Cancel";
inline constexpr const char* No = "No";
inline constexpr const char* Yes = "Yes";
inline constexpr const char* Ok = "Ok";

/// Translated; empty for anything but a single button.
std::string Get(Model::Enums::MessageDialogButtons button);
} // namespace MessageDialogButtonLabel

namespace MoviePlayerLabel {
inline constexpr const char* DefaultIdleText = "CLICK TO PLAY";
inline constexpr const char* DefaultPausedText = "PAUSED";
} // namespace MoviePlayerLabel

namespace MarkdownLabel {
inline constexpr const char* LoadingText = "Loading...";
}

namespace CreateItemLabel {
inline constexpr const char* DropItemFirstMessage = "Please drop the current item you are holding first.";
}

namespace GUIHelpPanelLabel {
inline constexpr const char* ProcessingMessage = "Your request is being processed.";
inline constexpr const char* SuccessMessage = "Your question is emailed to us here at Quintor, and we will do our best "
                                              "to help answer your questions within 1 - 2 days.";
inline constexpr const char* ServerErrorMessage =
    "Failed to submit your question. Please check your Internet connection or try again later.";
} // namespace GUIHelpPanelLabel

namespace SimpleLoadingScreenLabel {
inline constexpr const char* Loading = "Teleporting...";
}

namespace TheoryMessageLabel {
inline constexpr const char* AccessTokenExpired =
    "Theory page's Access Token has expired.\nPlease refresh this page to request new Access Token.";
}

namespace InstructionMessage {
inline constexpr const char* KivtabGuideAlertMessage = "Click on the Kivtab for more information.";
inline constexpr const char* KivtabGuideAlertMessageVR =
    "Click the app button to raise your Kivtab for more information.";
} // namespace InstructionMessage

namespace ContainerLabel {
inline constexpr const char* PouringTooltip = "Transferred:";
inline constexpr const char* ContentsTooltip = "Contains:";
inline constexpr const char* ContentsTotal = "Total:";
inline constexpr const char* Kilogram = "kg";
inline constexpr const char* Gram = "g";
inline constexpr const char* Litre = "L";
inline constexpr const char* Millilitre = "mL";
inline constexpr const char* Phase = "Phase";
/// Spoken between 10 and its power, where the text shows the power raised.
inline constexpr const char* PowerOfTen = "to the power of";
} // namespace ContainerLabel

} // namespace Zemra::Zarar::Helpers
