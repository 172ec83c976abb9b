#include "foundation/values/MathHelper.h"

#include <cmath>

namespace Zemra::Zarar::Helpers::MathHelper {

double GetRelativeDifference(double d1, double d2) {
    return d1 == 0 && d2 == 0 ? 0 : std::abs(d2 - d1) / ((d1 + d2) * 0.5);
}

} // namespace Zemra::Zarar::Helpers::MathHelper
