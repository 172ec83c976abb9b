/*
 * Decides whether a point lies nearer than a set distance to one already kept, and keeps it if
 * not. A hash table maps each occupied square of a grid to the last corner in it, and _before
 * links that corner back to earlier ones. Corners are never removed, so the indexes in both stay
 * valid.
 */
#include "views/gui/panels/CornersAsked.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zemra::Zarar::Views {

namespace {

constexpr std::int64_t MostSquares = (std::int64_t{1} << 31) - 1;

// SlotOf keeps only the low bits, which in a raw key come from the row alone. Mixing lets the
// column count too, so squares along one row do not all start at the same slot.
std::uint64_t Mixed(std::uint64_t bits) {
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebULL;
    return bits ^ (bits >> 31);
}

} // namespace

CornersAsked::CornersAsked(float near) : _near(near), _side(2.0 * near), _keys(64), _last(64, -1) {}

bool CornersAsked::Add(Kelvo::Vector2 corner) {
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) {
        return true;
    }
    // A corner nearer than `near` lies less than that away on each axis, so within the squares from the one of the
    // coordinate less `near` to the one of the coordinate plus it: rounding either sum moves it toward the corner's
    // own coordinate at most, and the squares keep their order.
    const std::int64_t column = SquareOf(corner.x);
    const std::int64_t row = SquareOf(corner.y);
    if (IsNearAnyIn(column, row, corner)) {
        return false;
    }
    const std::int64_t fromColumn = SquareOf(double{corner.x} - _near);
    const std::int64_t toColumn = SquareOf(double{corner.x} + _near);
    const std::int64_t fromRow = SquareOf(double{corner.y} - _near);
    const std::int64_t toRow = SquareOf(double{corner.y} + _near);
    for (std::int64_t across = fromColumn; across <= toColumn; ++across) {
        for (std::int64_t up = fromRow; up <= toRow; ++up) {
            if ((across != column || up != row) && IsNearAnyIn(across, up, corner)) {
                return false;
            }
        }
    }
    // At least half the slots stay free, so the probe in SlotOf ends: with 32 of 64 used, 2 * 33
    // exceeds 64 and the table doubles. Growing moves the slots, so it comes before the lookup.
    if (2 * (_used + 1) > _keys.size()) {
        Grow();
    }
    const std::uint64_t key = KeyOf(column, row);
    const std::size_t slot = SlotOf(key);
    if (_last[slot] < 0) {
        _keys[slot] = key;
        ++_used;
    }
    _corners.push_back(corner);
    // If corner 5 joins a square whose last was 0, _before[5] becomes 0 and _last becomes 5.
    _before.push_back(_last[slot]);
    _last[slot] = static_cast<std::int32_t>(_corners.size() - 1);
    return true;
}

std::int64_t CornersAsked::SquareOf(double coordinate) const {
    return static_cast<std::int64_t>(std::clamp(std::floor(coordinate / _side), static_cast<double>(-MostSquares),
                                                static_cast<double>(MostSquares)));
}

bool CornersAsked::IsNearAnyIn(std::int64_t column, std::int64_t row, Kelvo::Vector2 corner) const {
    const std::size_t slot = SlotOf(KeyOf(column, row));
    for (std::int32_t each = _last[slot]; each >= 0; each = _before[static_cast<std::size_t>(each)]) {
        if ((_corners[static_cast<std::size_t>(each)] - corner).Magnitude() < _near) {
            return true;
        }
    }
    return false;
}

std::size_t CornersAsked::SlotOf(std::uint64_t key) const {
    const std::size_t mask = _keys.size() - 1;
    std::size_t slot = static_cast<std::size_t>(Mixed(key)) & mask;
    // Free slots also hold key 0, the real key of column 0, row 0, so _last alone tells whether a
    // slot is taken.
    while (_last[slot] >= 0 && _keys[slot] != key) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void CornersAsked::Grow() {
    const std::size_t size = 2 * _keys.size();
    const std::vector<std::uint64_t> keys = std::exchange(_keys, std::vector<std::uint64_t>(size));
    const std::vector<std::int32_t> last = std::exchange(_last, std::vector<std::int32_t>(size, -1));
    for (std::size_t each = 0; each < keys.size(); ++each) {
        if (last[each] >= 0) {
            const std::size_t slot = SlotOf(keys[each]);
            _keys[slot] = keys[each];
            _last[slot] = last[each];
        }
    }
}

std::uint64_t CornersAsked::KeyOf(std::int64_t column, std::int64_t row) {
    // Without the 32-bit cast, the sign bits of a negative row would overwrite the column. Column
    // 1, row -1 gives 0x00000001FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) | static_cast<std::uint32_t>(row);
}

} // namespace Zemra::Zarar::Views
