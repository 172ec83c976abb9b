#include "viewmodels/gui/text/MultipleTextBindingHelper.h"

#include "core/bindings/BindingHelper.h"
#include "core/expressions/ConditionalSelector.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/markup/MarkupExtension.h"
#include "engine/IEngine.h"
#include "engine/managers/TextPreparer.h"
#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::Helpers {

void MultipleTextBindingHelper::Init(IEngine& engine) {
    _engine = engine;
}

void MultipleTextBindingHelper::Setup(const std::string& value, IViewModel& source) {
    Clear();
    if (!Ploma::BindingHelper::TryGetBindingPath(value)) {
        ChangeText(
            Extensions::StringExtensions::ReplaceLinebreaks(_engine->GetTextPreparer()->PrepareForDisplay(value)));
        return;
    }
    _markupExtension = _engine->GetMarkupExtensionFactory()->Create(Value(source), value);
    _markupExtension->Changed += {this, &MultipleTextBindingHelper::MarkupExtensionChangedHandler};
    MarkupExtensionChangedHandler();
}

void MultipleTextBindingHelper::Clear() {
    if (const auto extension = std::exchange(_markupExtension, nullptr)) {
        extension->Changed.RemoveAllOf(*this);
        extension->TearDown();
    }
}

// A choice between texts gives one that the author wrote, as a label's plain text is, and is shown translated as that
// is; a binding gives what its source shows, which is translated where it is made.
void MultipleTextBindingHelper::MarkupExtensionChangedHandler() {
    if (!_markupExtension) {
        return;
    }
    const std::string text = ToText(_markupExtension->GetValue());
    ChangeText(
        Is<Core::MarkupExtensions::ConditionalSelector>(*_markupExtension)
            ? Extensions::StringExtensions::ReplaceLinebreaks(_engine->GetTextPreparer()->PrepareForDisplay(text))
            : text);
}

} // namespace Zemra::Zarar::Helpers
