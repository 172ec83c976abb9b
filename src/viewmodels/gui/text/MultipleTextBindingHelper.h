#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core::MarkupExtensions {
class MarkupExtension;
}

namespace Zemra::Zarar::Helpers {

/// Turns a label's text into a live one: an expression is followed, and anything else is prepared for display.
class MultipleTextBindingHelper : public Object {
    PLAIN_OBJECT(MultipleTextBindingHelper, Object)

public:
    void Init(IEngine& engine);

    /// Reports the text at once, and after each change until `Clear`.
    void Setup(const std::string& value, IViewModel& source);
    void Clear();

    Event<std::string> ChangeText;

private:
    void MarkupExtensionChangedHandler();

    Weak<IEngine> _engine;
    Ref<Core::MarkupExtensions::MarkupExtension> _markupExtension;
};

} // namespace Zemra::Zarar::Helpers
