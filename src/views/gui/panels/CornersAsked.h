#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace Zemra::Zarar::Views {

/// The corners asked for so far, each a place of its own: a corner nearer than `near` to one asked before asks for
/// that place again. A crowded bench asks for many thousands of corners at a placement, many of them the very corner
/// of another, so each is looked up in squares of twice that side, where every corner that near lies in the square of
/// its own or in one beside it, and its own square first.
class CornersAsked {
public:
    explicit CornersAsked(float near);

    /// Whether the corner asks for a place that none before asked for; if so, it is kept. One off every finite place
    /// is near none, as none is near it, and is not kept.
    bool Add(Kelvo::Vector2 corner);

private:
    /// A square's column or row, for a coordinate in pixels; coordinates beyond two thousand million pixels share the
    /// squares at the ends, which leaves them compared one with another as ever, only more of them.
    std::int64_t SquareOf(double coordinate) const;
    bool IsNearAnyIn(std::int64_t column, std::int64_t row, Kelvo::Vector2 corner) const;
    /// Where in the table the square lies, or the free slot where it would.
    std::size_t SlotOf(std::uint64_t key) const;
    void Grow();

    static std::uint64_t KeyOf(std::int64_t column, std::int64_t row);

    float _near;
    double _side;
    /// The corners kept, and for each the one kept before it in its square, or -1.
    std::vector<Kelvo::Vector2> _corners;
    std::vector<std::int32_t> _before;
    /// An open table of the squares: each slot's key, and its last corner, or -1 for a free slot.
    std::vector<std::uint64_t> _keys;
    std::vector<std::int32_t> _last;
    std::size_t _used = 0;
};

} // namespace Zemra::Zarar::Views
