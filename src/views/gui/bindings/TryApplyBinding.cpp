/*
 * Puts text that is not a binding path into an object's label; an object without one only gets an
 * error logged with the text and its name, so the caller carries on.
 */
#include "views/gui/bindings/TryApplyBinding.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/widgets/graphics/UILabel.h"

namespace Zemra::Zarar::Helpers::Ploma::BindingHelper {

void SetPlainText(const std::string& text, Kelvo::GameObject& object) {
    if (const Ptr<Kelvo::UILabel> label = object.GetComponent<Kelvo::UILabel>()) {
        label->SetText(text);
        return;
    }
    DebugHelper::LogError(LogCategory::ContentOrArt, "Trying to set Text to '" + text + "' on gameobject with name '" +
                                                         object.GetName() +
                                                         "', which doesn't have a UILabel component.");
}

} // namespace Zemra::Zarar::Helpers::Ploma::BindingHelper
