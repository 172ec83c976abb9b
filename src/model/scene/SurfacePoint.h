#pragma once

#include "model/values/Color.h"
#include "model/values/Vector2.h"

#include <unordered_map>

namespace Zemra::Zarar::Model {

/// One dot of a flat container's surface. Points compare by identity, and only the coordinate is saved.
class SurfacePoint : public Object {
    OBJECT(SurfacePoint, Object)

public:
    static constexpr bool IsCopyable = true;

    /// Within the unit disc.
    Vector2 Coordinate;
    bool HasNonTransparentContent = false;
    Model::Color Color = Model::Color::Clear();

    void Init(Vector2 coordinate = {}) { Coordinate = coordinate; }

    static Ref<SurfacePoint> Parse(std::string_view text);
    std::string ToString() const override;
};

/// The amount of one content at each point of a surface, in the order in which the points were first stored.
class PointAmountMap : public Object {
    OBJECT(PointAmountMap, Object)

public:
    static constexpr bool IsCopyable = true;

    struct Entry {
        Ref<SurfacePoint> Point;
        double Amount = 0;
    };

    int GetCount() const { return static_cast<int>(_entries.size()); }
    bool Contains(const SurfacePoint& point) const { return _positions.contains(&point); }
    std::optional<double> Find(const SurfacePoint& point) const;
    /// A snapshot, for loops that change the map.
    std::vector<Ptr<SurfacePoint>> GetKeys() const;

    void Set(SurfacePoint& point, double amount);
    /// Gives the amount and the place of a point that is in the map to one that is not.
    void ReplaceKey(const SurfacePoint& point, SurfacePoint& replacement);
    bool Remove(const SurfacePoint& point);
    void Clear();

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    void ReplaceAllKeys(const std::vector<Ptr<SurfacePoint>>& points);
    void Reindex();

    std::vector<Entry> _entries;
    std::unordered_map<const SurfacePoint*, size_t> _positions;
};

} // namespace Zemra::Zarar::Model
