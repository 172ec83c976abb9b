/*
 * Reads, writes and compares vectors of three components. Its AreValuesEqual also decides equality
 * for Vector2, so a change to the tolerance affects both types.
 */
#include "model/values/Vector3.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/values/ModelParsingHelper.h"

#include <algorithm>
#include <cmath>

namespace Zemra::Zarar::Model {

using namespace Helpers::ModelParsingHelper;

void Vector3::Describe(TypeBuilder<Vector3>& type) {
    type.Member("X", &Vector3::X).Member("Y", &Vector3::Y).Member("Z", &Vector3::Z);
    // Backed by a getter, not a field of its own.
    type.Member("Vector2", &Vector3::GetVector2);
}

Vector3 Vector3::Parse(std::string_view text) {
    if (text.empty()) {
        return Zero();
    }
    const std::vector<std::string> parts = Text::Split(text, ',');
    if (parts.size() != 3) {
        throw Exception("Could not parse Vector3 from string '{0}'", text);
    }
    // Trimming lets "1, 2, 3" be read, and is needed for the exact match of the infinity word
    // after a space.
    const auto read = [](std::string_view part) { return ParseFloatWithInfinity(Text::TrimView(part)); };
    return {read(parts[0]), read(parts[1]), read(parts[2])};
}

bool Vector3::TryParse(std::string_view text, Vector3& result) {
    try {
        result = Parse(text);
        return true;
    } catch (const Exception&) {
        result = Zero();
        return false;
    }
}

std::string Vector3::ToString() const {
    return FloatWithInfinityToString(X) + "," + FloatWithInfinityToString(Y) + "," + FloatWithInfinityToString(Z);
}

std::string Vector3::ToString(std::string_view format) const {
    return Number::ToString(X, format) + "," + Number::ToString(Y, format) + "," + Number::ToString(Z, format);
}

bool Vector3::AreValuesEqual(float a, float b) {
    // Infinities need an exact test: the formula below would find infinity equal to any finite
    // number, and unequal to itself because the difference is NaN.
    if (std::isinf(a) || std::isinf(b)) {
        return a == b;
    }
    // The tolerance grows with the larger magnitude: about 0.0001 near 1000. Zero therefore equals
    // nothing but zero.
    return std::max(std::abs(a), std::abs(b)) * 1e-7 >= std::abs(a - b);
}

bool Vector3::Equals(Vector3 other) const {
    return AreValuesEqual(X, other.X) && AreValuesEqual(Y, other.Y) && AreValuesEqual(Z, other.Z);
}

} // namespace Zemra::Zarar::Model
