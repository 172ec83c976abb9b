/*
 * Turns a single dialog button into its translated caption by searching a small table; a value
 * that is not in it, such as a combination of buttons, gives an empty text and is not passed to
 * `Localize`.
 */
#include "localization/labels/Labels.h"

#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::Helpers::MessageDialogButtonLabel {

std::string Get(Model::Enums::MessageDialogButtons button) {
    using Buttons = Model::Enums::MessageDialogButtons;
    static constexpr std::pair<Buttons, const char*> Labels[] = {
        {Buttons::Cancel, Cancel}, {Buttons::No, No}, {Buttons::Yes, Yes}, {Buttons::Ok, Ok}};
    for (const auto& [kind, label] : Labels) {
        if (kind == button) {
            return Extensions::StringExtensions::Localize(label);
        }
    }
    return {};
}

} // namespace Zemra::Zarar::Helpers::MessageDialogButtonLabel
