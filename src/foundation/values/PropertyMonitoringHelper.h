#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"
#include "model/Interfaces.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::ViewModels::Conditions {

/// A test of one component of a vector, written "X>0.5".
struct SpecialComparison {
    Model::Enums::Comparison Comparison = Model::Enums::Comparison::Equals;
    std::string PropertyId;
    double Value = 0;
};

} // namespace Zemra::Zarar::ViewModels::Conditions

/// Decides whether the value of a property meets the comparison of a data condition. A comparison that
/// makes no sense for the value throws an `ElementException` that names the condition's model.
namespace Zemra::Zarar::Helpers::PropertyMonitoringHelper {

/// The operand that stands for no value.
inline constexpr std::string_view NullString = "{null}";

/// The operand counts by its text.
bool CompareProperty(const Model::Interfaces::IBaseModel& model, const Value& leftSide,
                     Model::Enums::Comparison comparison, const Value& rightSide);

/// For a vector, which must pass all of the tests.
bool CompareProperty(const Model::Interfaces::IBaseModel& model, const Value& leftSide,
                     Model::Enums::Comparison comparison,
                     const std::vector<ViewModels::Conditions::SpecialComparison>& rightSide);

/// The pieces of an operand between ";". Each text is split only once.
const std::vector<std::string>& Split(std::string_view text);

} // namespace Zemra::Zarar::Helpers::PropertyMonitoringHelper
