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

/// What an editor shows to explain the annotated member.
struct DescriptionAttribute {
    std::string_view Text;
};

} // namespace Zemra::Zarar::Model
