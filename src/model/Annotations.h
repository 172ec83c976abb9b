#pragma once

#include "kit/Kit.h"

/// Hints for authoring tools. The player itself acts on none of them.
namespace Zemra::Zarar::Model {

/// Objects of the annotated class, and of its subclasses, must carry an id.
struct RequireIdAttribute {
    bool Required = true;
};

ENUM(PunctuationRule, None, NoPeriod, EndWithPeriodOrOtherMark);

/// How the annotated text, which the learner sees, must end.
struct PunctuationRuleAttribute {
    PunctuationRule Rule = PunctuationRule::None;
};

/// What an editor shows to explain the annotated member, and a value that it may take, where the sample labs give
/// it none.
struct DescriptionAttribute {
    std::string_view Text;
    std::string_view Example = {};
};

void SetElementDescription(const Kit::Type& type, std::string_view text);
/// Empty where the class's `Describe` gives none.
std::string_view GetElementDescription(const Kit::Type& type);

/// Gives, in the class's `Describe`, the one line that tells an author what an element of the class is for.
template <class T>
void DescribeElement(Kit::TypeBuilder<T>& /*type*/, std::string_view text) {
    SetElementDescription(Kit::TypeOf<T>(), text);
}

} // namespace Zemra::Zarar::Model
