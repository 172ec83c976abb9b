#pragma once

namespace Zemra::Zarar::Helpers::MathHelper {

/// The difference relative to the mean of the two.
double GetRelativeDifference(double d1, double d2);

} // namespace Zemra::Zarar::Helpers::MathHelper
