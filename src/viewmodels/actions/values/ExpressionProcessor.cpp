/*
 * Turns an adjustment, or failing that a value, into a binding expression, and gives null when the
 * text has to be taken literally.
 */
#include "viewmodels/actions/values/ExpressionProcessor.h"

#include "foundation/extensions/XExtension.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::ViewModels::Actions {

Ref<Helpers::BindingExpression> ExpressionProcessor::Process() const {
    // The toggle token is left for the setter to act on; beside an adjustment the value is not
    // looked at.
    if (_adjustment.empty() && Text::Contains(_value, ToggleToken)) {
        return nullptr;
    }
    const std::string& candidate = _adjustment.empty() ? _value : _adjustment;
    if (!Helpers::Extensions::XExtension::IsFormulaExpression(candidate)) {
        return nullptr;
    }
    const auto expression = Make<Helpers::BindingExpression>(candidate, _parent);
    return expression->HasErrors() ? nullptr : expression;
}

} // namespace Zemra::Zarar::ViewModels::Actions
