#include "views/gui/panels/CornersAsked.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace Zemra::Zarar::Views {

namespace {

using Kelvo::Vector2;

/// Every corner kept so far compared with the new one: what the squares must answer, corner by corner.
class EveryCornerKept {
public:
    explicit EveryCornerKept(float near) : _near(near) {}

    bool Add(Vector2 corner) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) {
            return true;
        }
        for (const Vector2 kept : _kept) {
            if ((kept - corner).Magnitude() < _near) {
                return false;
            }
        }
        _kept.push_back(corner);
        return true;
    }

private:
    float _near;
    std::vector<Vector2> _kept;
};

/// A coordinate of one of the kinds that corners take: on a lattice of the placement's steps, repeated to the bit, at
/// and a bit off the edges of the squares and of the distance, far out and off every finite place.
float Coordinate(std::mt19937& random, float near, float origin) {
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const float step = std::array{near, 2 * near, near / 2, 0.3f, 1.7f, 7.0f}[static_cast<size_t>(pick(6))];
    const float lattice = origin + step * static_cast<float>(pick(40) - 20);
    switch (pick(9)) {
    case 0:
        return std::uniform_real_distribution<float>(origin - 10, origin + 10)(random);
    case 1:
        return std::nextafter(lattice, pick(2) == 0 ? -INFINITY : INFINITY);
    case 2:
        // The edge of a square of twice the distance, and a hair either side of it.
        return std::nextafter(std::floor(lattice / (2 * near)) * 2 * near + (pick(2) == 0 ? 0.0f : near),
                              std::array{-INFINITY, 0.0f, INFINITY}[static_cast<size_t>(pick(3))]);
    case 3:
        return std::array{2.1e9f,
                          -2.2e9f,
                          1e30f,
                          -3e38f,
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          8388607.5f,
                          16777216.0f,
                          -0.0f}[static_cast<size_t>(pick(9))] +
               step * static_cast<float>(pick(3));
    case 4:
        return pick(4) == 0 ? std::numeric_limits<float>::quiet_NaN() : (pick(2) == 0 ? INFINITY : -INFINITY);
    default:
        return lattice;
    }
}

TEST(CornersAskedTest, EachCornerIsKeptExactlyWhenNoCornerKeptBeforeLiesNearerThanTheDistance) {
    std::mt19937 random(20270103);
    int kept = 0;
    int refused = 0;
    for (int stream = 0; stream < 400; ++stream) {
        const float near = std::array{0.5f, 0.5f, 1.5f, 0.01f, 3.0f}[static_cast<size_t>(stream % 5)];
        const float origin = std::array{0.0f, 640.5f, -37.25f, 1e6f, 1.5e9f}[static_cast<size_t>(stream / 5 % 5)];
        CornersAsked squares(near);
        EveryCornerKept every(near);
        std::vector<Vector2> asked;
        const int count = 50 + stream * 3;
        for (int each = 0; each < count; ++each) {
            // Often the very corner asked before, or one a step from it, as the wishes of one side ask.
            Vector2 corner{Coordinate(random, near, origin), Coordinate(random, near, origin)};
            if (!asked.empty() && random() % 3 == 0) {
                const Vector2 before = asked[random() % asked.size()];
                corner = random() % 2 == 0 ? before : Vector2{before.x, corner.y};
            }
            asked.push_back(corner);
            const bool isNew = every.Add(corner);
            ASSERT_EQ(squares.Add(corner), isNew) << "stream " << stream << ", corner " << each << " at (" << corner.x
                                                  << ", " << corner.y << "), nearer than " << near;
            (isNew ? kept : refused) += 1;
        }
    }
    // Both answers were given often, or the streams tried nothing.
    EXPECT_GT(kept, 20000);
    EXPECT_GT(refused, 20000);
}

} // namespace

} // namespace Zemra::Zarar::Views
