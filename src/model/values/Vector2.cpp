/*
 * Reads, writes and compares plane vectors and measures their distances to points, circles and
 * segments. Parse does the reading; TryParse turns its exceptions into false, and TryParseRange
 * applies TryParse to each bound. The segment distances rest on NearestOnSegment.
 */
#include "model/values/Vector2.h"

#include "kit/text/Text.h"
#include "model/values/ModelParsingHelper.h"
#include "model/values/Vector3.h"

#include <cmath>

namespace Zemra::Zarar::Model {

using namespace Helpers::ModelParsingHelper;

namespace {

double SquaredDistance(Vector2 a, Vector2 b) {
    const double dx = double{a.X} - b.X;
    const double dy = double{a.Y} - b.Y;
    return dx * dx + dy * dy;
}

Vector2 NearestOnSegment(Vector2 point, Vector2 start, Vector2 end) {
    const float lengthSquared = Vector2::Distance(start, end);
    // A segment this short counts as a point, which keeps the division below from dividing by
    // zero.
    if (lengthSquared < 8 * std::numeric_limits<float>::denorm_min()) {
        return start;
    }
    const Vector2 along = end - start;
    const Vector2 toPoint = point - start;
    // The position of the point's projection along the segment, 0 at start and 1 at end. For the
    // point (1,3) and a segment from (0,0) to (4,0) it is 4 / 16 = 0.25, which gives (1,0).
    const float t = (toPoint.X * along.X + toPoint.Y * along.Y) / lengthSquared;
    if (t < 0) {
        return start;
    }
    return t > 1 ? end : start + along * t;
}

} // namespace

void Vector2::Describe(TypeBuilder<Vector2>& type) {
    type.Member("X", &Vector2::X).Member("Y", &Vector2::Y);
}

Vector2 Vector2::Parse(std::string_view text) {
    if (text.empty()) {
        return Zero();
    }
    const std::vector<std::string> parts = Text::Split(text, ',');
    if (parts.size() != 2) {
        throw Exception("Could not parse Vector2 from string '{0}'", text);
    }
    return {ParseFloatWithInfinity(parts[0]), ParseFloatWithInfinity(parts[1])};
}

bool Vector2::TryParse(std::string_view text, Vector2& result) {
    try {
        result = Parse(text);
        return true;
    } catch (const Exception&) {
        result = Zero();
        return false;
    }
}

bool Vector2::TryParseRange(std::string_view text, Vector2& lower, Vector2& upper) {
    lower = upper = Zero();
    // Split takes a single character, so ".." becomes "|" first: "1,2..3,4" gives "1,2" and "3,4".
    // The test below looks at the original text, so "1,2|3,4" is refused.
    const std::vector<std::string> bounds = Text::Split(Text::Replace(text, "..", "|"), '|');
    if (!Text::Contains(text, "..") || bounds.size() != 2) {
        return false;
    }
    // Both bounds are read before the results are combined, so upper is filled in even when lower
    // fails.
    const bool hasLower = TryParse(bounds[0], lower);
    const bool hasUpper = TryParse(bounds[1], upper);
    return hasLower && hasUpper;
}

std::string Vector2::ToString() const {
    return FloatWithInfinityToString(X) + "," + FloatWithInfinityToString(Y);
}

bool Vector2::Equals(Vector2 other) const {
    return Vector3::AreValuesEqual(X, other.X) && Vector3::AreValuesEqual(Y, other.Y);
}

Vector2 Vector2::Rotate(double radians, Vector2 center) const {
    const auto sine = static_cast<float>(std::sin(radians));
    const auto cosine = static_cast<float>(std::cos(radians));
    const Vector2 offset = *this - center;
    // Turns the offset from the center and moves it back. A quarter turn of pi/2 about zero takes
    // (1,0) to about (0,1).
    return Vector2{offset.X * cosine - offset.Y * sine, offset.X * sine + offset.Y * cosine} + center;
}

Vector3 Vector2::ToVector3() const {
    return {X, 0, Y};
}

double Vector2::DistanceTo(Vector2 other) const {
    return std::sqrt(SquaredDistance(*this, other));
}

bool Vector2::IsWithinCircle(Vector2 center, double radius, double pointRadius) const {
    const double reach = radius + pointRadius;
    // Comparing squares avoids the root. Circles that just touch count as within.
    return SquaredDistance(*this, center) <= reach * reach;
}

double Vector2::DistanceToSegment(Vector2 start, Vector2 end) const {
    return std::sqrt(DistanceToSegmentSquared(start, end));
}

double Vector2::DistanceToSegmentSquared(Vector2 start, Vector2 end) const {
    // Distance is already squared, so DistanceToSegment takes the root: 9 becomes 3 for the
    // example above.
    return Distance(*this, NearestOnSegment(*this, start, end));
}

} // namespace Zemra::Zarar::Model
