/*
 * Turns surface points to and from text and keeps an amount for each point in insertion order. The
 * map pairs a vector of entries with an index from point address to vector position, and a method
 * that changes one must leave the other in step.
 */
#include "model/scene/SurfacePoint.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Model {

void SurfacePoint::Describe(TypeBuilder<SurfacePoint>& type) {
    type.Field("Coordinate", &SurfacePoint::Coordinate);
    type.Field("HasNonTransparentContent", &SurfacePoint::HasNonTransparentContent);
    type.Field("Color", &SurfacePoint::Color);
}

// Reads "0.5,-0.25" as X and Y; parts after the second are ignored, and fewer than two throw.
Ref<SurfacePoint> SurfacePoint::Parse(std::string_view text) {
    const std::vector<std::string> parts = Text::Split(text, ',');
    if (parts.size() < 2) {
        throw FormatException("The surface point '{0}' needs two coordinates.", text);
    }
    return Make<SurfacePoint>(Vector2{Number::ParseFloat(parts[0]), Number::ParseFloat(parts[1])});
}

std::string SurfacePoint::ToString() const {
    return Number::ToString(Coordinate.X) + "," + Number::ToString(Coordinate.Y);
}

void PointAmountMap::Describe(TypeBuilder<PointAmountMap>& type) {
    type.Member("Count", &PointAmountMap::GetCount);
    // As a field, so that a deep copy is keyed by the copies of the points.
    type.Field("Keys", &PointAmountMap::GetKeys, &PointAmountMap::ReplaceAllKeys);
}

// Looks up by address, so another point with the same coordinate gives nullopt.
std::optional<double> PointAmountMap::Find(const SurfacePoint& point) const {
    const auto found = _positions.find(&point);
    return found == _positions.end() ? std::nullopt : std::optional(_entries[found->second].Amount);
}

std::vector<Ptr<SurfacePoint>> PointAmountMap::GetKeys() const {
    std::vector<Ptr<SurfacePoint>> points;
    points.reserve(_entries.size());
    for (const Entry& entry : _entries) {
        points.emplace_back(entry.Point);
    }
    return points;
}

void PointAmountMap::Set(SurfacePoint& point, double amount) {
    // The size before the insertion is the index that a new entry will get; for a known point
    // try_emplace changes nothing and found keeps the old position.
    const auto [found, isNew] = _positions.try_emplace(&point, _entries.size());
    if (isNew) {
        _entries.push_back({point});
    }
    _entries[found->second].Amount = amount;
}

void PointAmountMap::ReplaceKey(const SurfacePoint& point, SurfacePoint& replacement) {
    if (!Contains(point) || Contains(replacement)) {
        throw ArgumentException("A point that has an amount can only be replaced by one that has none.");
    }
    const size_t position = _positions.extract(&point).mapped();
    _positions[&replacement] = position;
    _entries[position].Point = replacement;
}

bool PointAmountMap::Remove(const SurfacePoint& point) {
    if (!Contains(point)) {
        return false;
    }
    std::erase_if(_entries, [&](const Entry& entry) { return entry.Point.Get() == &point; });
    // After the first of three entries is removed, the others move from 1 and 2 to 0 and 1, so the
    // stored positions must be rebuilt.
    Reindex();
    return true;
}

void PointAmountMap::Clear() {
    _entries.clear();
    _positions.clear();
}

void PointAmountMap::ReplaceAllKeys(const std::vector<Ptr<SurfacePoint>>& points) {
    if (points.size() != _entries.size()) {
        throw ArgumentException("There must be one point for each amount.");
    }
    // Points are matched by index, so they must come in the order of GetKeys; the amounts stay
    // where they are.
    for (size_t i = 0; i < points.size(); ++i) {
        _entries[i].Point = points[i];
    }
    Reindex();
}

void PointAmountMap::Reindex() {
    _positions.clear();
    for (size_t i = 0; i < _entries.size(); ++i) {
        _positions[_entries[i].Point.Get()] = i;
    }
}

} // namespace Zemra::Zarar::Model
