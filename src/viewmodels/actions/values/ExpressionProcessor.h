#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Decides whether an authored text is a formula, and builds it.
class ExpressionProcessor {
public:
    static constexpr std::string_view ToggleToken = "{Toggle}";

    ExpressionProcessor(Base& parent, std::string value, std::string adjustment = {})
        : _parent(parent), _value(std::move(value)), _adjustment(std::move(adjustment)) {}

    /// Null for a text that is no formula, or a faulty one.
    Ref<Helpers::BindingExpression> Process() const;

private:
    Base& _parent;
    std::string _value;
    std::string _adjustment;
};

} // namespace Zemra::Zarar::ViewModels::Actions
