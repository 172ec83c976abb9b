#pragma once

namespace Zemra::Zarar::Helpers::Extensions::MathExtensions {

/// 1 for zero and above, otherwise -1.
int ExtractSign(float number);

/// `value` runs from 0 to 1.
float EaseOutQuad(float start, float end, float value);
float EaseInOutQuad(float start, float end, float value);

/// `epsilon` is relative to the larger number, so nothing but zero is close to zero.
bool ApproximatelyEquals(double first, double second, double epsilon);

/// The nearest power of two, the larger one on a tie. Neither function goes beyond 2^30.
int RoundToNextPowerOfTwo(int number);
int CeilToNextPowerOfTwo(int number);

} // namespace Zemra::Zarar::Helpers::Extensions::MathExtensions
