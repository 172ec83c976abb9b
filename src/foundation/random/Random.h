#pragma once

namespace Zemra::Zarar::Helpers {

/// The generator behind every random decision that a replay must repeat. Its sequence depends on the
/// seed alone, and recorded histories depend on that sequence.
class Random {
public:
    Random() = default;
    explicit Random(int seed) : _value(seed) {}

    int Next();

    /// From `min` up to but not including `max`. An empty range throws `DivideByZeroException`.
    int Range(int min, int max);

    /// From 0 up to but not including 1, in steps of one millionth.
    double NextDouble();

private:
    int _value = 0;
};

} // namespace Zemra::Zarar::Helpers
