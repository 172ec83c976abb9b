/*
 * Checks the math types against values worked out by hand: the order and handedness of turns,
 * interpolation, rounding, matrices, number texts, the shared random generator and the outermost
 * points of a cloud. The tests build their inputs on the spot and need no scene. Two of them draw
 * random numbers, and each draw moves its generator on. One seeds the shared generator anew before
 * each run, while the other feeds all its clouds from one local generator, so the order of the
 * draws decides the points.
 */
#include "platform/math/Geometry.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "support/SceneTest.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;

namespace {

TEST(Rotations, AreLeftHandedAndTurnAboutZThenXThenY) {
    EXPECT_THAT(Quaternion::Euler(0, 90, 0) * Vector3::Forward, IsNear(Vector3::Right));
    EXPECT_THAT(Quaternion::Euler(90, 0, 0) * Vector3::Forward, IsNear(Vector3::Down));
    // This line alone fixes the order. The turn about z takes right to up, the one about x takes
    // up to forward, and the one about y takes forward to right; each of the other five orders
    // ends in another direction.
    EXPECT_THAT(Quaternion::Euler(90, 90, 90) * Vector3::Right, IsNear(Vector3::Right));
    EXPECT_THAT(Quaternion::LookRotation({1, -1, 0}).EulerAngles(), IsNear({45, 90, 0}));
    // Straight down is parallel to the usual up, and the next line joins two opposite vectors.
    // Neither case has a single natural axis to turn about, so only the place where the vector
    // ends is checked.
    EXPECT_THAT(Quaternion::LookRotation(Vector3::Down) * Vector3::Forward, IsNear(Vector3::Down));
    EXPECT_THAT(Quaternion::FromToRotation(Vector3::Up, Vector3::Down) * Vector3::Up, IsNear(Vector3::Down));
}

TEST(Rotations, SurviveTheTripThroughEulerAngles) {
    // At 90 and 270 about x the turns about y and z fall together, and 89.9 lies just beside such
    // a pole. The values -10 and 720 lie outside the range that is read back.
    const float angles[] = {0, 0.001f, 30, 89.9f, 90, 135, 180, 270, -10, 359.9f, 720};
    for (const float x : angles) {
        for (const float y : angles) {
            for (const float z : angles) {
                const Quaternion rotation = Quaternion::Euler(x, y, z);
                const Vector3 read = rotation.EulerAngles();
                // Several triples of angles can name one rotation, so the rotations are compared
                // and not the numbers.
                ASSERT_LT(Quaternion::Angle(rotation, Quaternion::Euler(read)), 0.01f) << x << " " << y << " " << z;
                ASSERT_GE(std::min({read.x, read.y, read.z}), 0);
                // The bound is strict because a tiny negative angle plus 360 rounds to 360 itself
                // in a float.
                ASSERT_LT(std::max({read.x, read.y, read.z}), 360);
            }
        }
    }
    // Half a turn about x equals half a turn about z followed by half a turn about y, and the
    // reading gives that second form.
    EXPECT_THAT(Quaternion::Euler(180, 0, 0).EulerAngles(), IsNear({0, 180, 180}));
    EXPECT_THAT(Quaternion::Euler(-10, 35, 0).EulerAngles(), IsNear({350, 35, 0}));
}

TEST(Rotations, TheAllZeroQuaternionIsHarmlessAndUnlikeAnyRotation) {
    const Quaternion zero{0, 0, 0, 0};
    EXPECT_EQ((zero * Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
    // The squared length of this quaternion is 0, so an inverse that divided by it would yield NaN
    // instead of the vector.
    EXPECT_EQ((zero.Inverse() * Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_GT(Quaternion::Angle(zero, Quaternion::Identity), 0.1f);
}

TEST(Interpolation, ClampsAndTakesTheShortWay) {
    // Direction and length are blended apart: halfway between lengths 1 and 3 is 2, and at 45
    // degrees that gives 2 * 0.7071 = 1.4142 on both axes.
    EXPECT_THAT(Vector3::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f), IsNear({std::sqrt(2.0f), std::sqrt(2.0f), 0}));
    EXPECT_THAT(Vector3::Slerp({1, 0, 0}, {-2, 0, 0}, 7), IsNear({-2, 0, 0}));
    // A negative step leads away from the target, here from 0 to -1.
    EXPECT_THAT(Vector3::MoveTowards({}, {2, 0, 0}, -1), IsNear({-1, 0, 0}));
    EXPECT_EQ(Quaternion::Lerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f), Quaternion::Identity);
    EXPECT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // The value runs up to 3 and then 2 back down, which leaves 1.
    EXPECT_EQ(Mathf::PingPong(5, 3), 1);

    float angle = 350;
    float velocity = 0;
    for (int step = 0; step < 100; ++step) {
        // The short way from 350 to 10 leads up to 370, and the angle is not wrapped on the way.
        // The velocity is carried from step to step, and 100 steps of 0.02 make 2 seconds, ten
        // times the smoothing time.
        angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 0.02f);
        ASSERT_LE(angle, 370.001f);
    }
    EXPECT_NEAR(angle, 370, 0.01f);
}

TEST(Rounding, IsHalfToEvenAndSaturates) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    // Converting infinity or NaN to int with a plain cast is undefined in C++, so the results here
    // are rules of their own: the largest int and 0.
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(std::nanf("")), 0);
}

TEST(Matrices, ComeApartIntoWhatTheyWereMadeOf) {
    const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {-2, 3, 4});
    // Flipping another axis and turning differently would give the same matrix, so the test
    // settles that the flip is read back on x.
    EXPECT_THAT(matrix.GetScale(), IsNear({-2, 3, 4}));
    EXPECT_EQ(matrix.GetRotation(), Quaternion::Euler(10, 20, 30));
    EXPECT_THAT(matrix.Inverse().MultiplyPoint(matrix.MultiplyPoint({4, 5, 6})), IsNear({4, 5, 6}));
}

TEST(NumberTexts, AreReadStrictly) {
    EXPECT_EQ(Vector3::Parse(Vector3{1, -2.5f, 0}.ToString()), (Vector3{1, -2.5f, 0}));
    EXPECT_EQ(Color::Parse("1, 0,0"), Color::Red);
    // In turn: nothing, too few numbers, too many, one that is no number, and a comma with nothing
    // after it.
    for (const char* text : {"", "1,2", "1,2,3,4", "1,2,x", "1,2,3,"}) {
        EXPECT_THROW(Vector3::Parse(text), FormatException) << text;
    }
}

TEST(SharedRandom, RepeatsForASeedAndExcludesTheTop) {
    const auto draw = [] {
        Kelvo::Random::InitState(7);
        std::vector<int> numbers(50);
        std::ranges::generate(numbers, [] { return Kelvo::Random::Range(-1, 2); });
        return numbers;
    };
    const std::vector<int> numbers = draw();
    EXPECT_EQ(draw(), numbers);
    // The set sorts the draws and drops repeats, so this shows that both -1 and 1 turn up and that
    // 2 does not.
    EXPECT_THAT(std::set(numbers.begin(), numbers.end()), ElementsAre(-1, 0, 1));
    EXPECT_EQ(Kelvo::Random::Range(4, 4), 4);
}

/// The hull grown one point at a time keeps the points that the planes through every three of the extremes keep, for
/// clouds of every kind: filled and hollow, with flat sides and rims of many points, with points many times over, flat,
/// almost flat, on a line, on a grid, far from the origin, and tiny or huge.
TEST(OutermostPoints, AreTheSameWhetherTheHullIsGrownOrFoundThroughEveryThree) {
    std::mt19937 random(80);
    std::uniform_real_distribution<float> unit(-1, 1);
    const auto around = [&] { return Vector3{unit(random), unit(random), unit(random)}; };
    using Shape = std::function<Vector3(int)>;
    const std::vector<std::pair<std::string, Shape>> shapes = {
        {"filled box", [&](int) { return around(); }},
        {"ball's skin", [&](int) { return around().Normalized(); }},
        {"box's sides",
         [&](int each) {
             Vector3 point = around();
             // Axis and side change together: 0 gives x = -1, 1 gives y = 1, 2 gives z = -1, 3
             // gives x = 1, and after six points each face has had one.
             point[each % 3] = each % 2 ? 1.0f : -1.0f;
             return point;
         }},
        {"vessel",
         [&](int each) {
             const float turn = static_cast<float>(each % 48) * (2 * std::numbers::pi_v<float> / 48);
             // Every fifth point lies on the bottom, the one after it on the rim at height 2, and
             // the rest between. Every seventh is also pulled inwards, so point 35 lies within the
             // bottom's disc.
             const float height = each % 5 == 0 ? 0.0f : each % 5 == 1 ? 2.0f : unit(random) + 1;
             const float radius = each % 7 == 0 ? 0.9f * std::abs(unit(random)) : 1.0f;
             return Vector3{radius * std::cos(turn), height, radius * std::sin(turn)};
         }},
        {"grid", [&](int each) { return Vector3{float(each % 5), float(each / 5 % 5), float(each / 25 % 5)}; }},
        {"points many times over",
         [&](int each) {
             return std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}[each % 5];
         }},
        {"two points", [&](int each) { return each % 2 ? Vector3{1, 2, 3} : Vector3{-1, 0, 2}; }},
        {"flat", [&](int) { return Vector3{unit(random), unit(random), 0.5f}; }},
        {"tilted flat",
         [&](int) {
             const float x = unit(random);
             const float y = unit(random);
             return Vector3{x, y, 0.25f * x - 0.5f * y};
         }},
        {"almost flat", [&](int) { return Vector3{unit(random), unit(random), 1e-7f * unit(random)}; }},
        {"thin", [&](int) { return Vector3{unit(random), unit(random), 1e-4f * unit(random)}; }},
        {"line", [&](int) { return Vector3{1, 2, 3} * unit(random); }},
        {"far away", [&](int) { return Vector3{1000, -2000, 500} + around() * 0.01f; }},
        {"tiny", [&](int) { return around().Normalized() * 1e-6f; }},
        {"huge", [&](int each) { return around() * (each % 3 ? 1e6f : 1e5f); }},
        {"needle", [&](int) { return Vector3{unit(random) * 100, unit(random) * 0.01f, unit(random) * 0.01f}; }},
    };
    size_t leftOut = 0;
    for (const auto& [name, shape] : shapes) {
        for (const int count : {65, 100, 400, 3000}) {
            for (int round = 0; round < 4; ++round) {
                std::vector<Vector3> points;
                for (int each = 0; each < count; ++each) {
                    points.push_back(shape(each));
                }
                const std::vector<uint32_t> grown = OutermostPoints(points);
                const std::vector<uint32_t> everyThree = OutermostPointsThroughEveryThree(points);
                // The indices are compared one by one, so both ways must also agree on their order
                // and on which of several equal points is kept.
                ASSERT_EQ(grown, everyThree) << name << ", " << count << " points, round " << round;
                leftOut += points.size() - grown.size();
            }
        }
    }
    // Had both ways kept everything, the comparison above would pass and show nothing. The clouds
    // hold 228,160 points altogether.
    EXPECT_GT(leftOut, 10000u) << "the clouds have insides to leave out";
}

} // namespace
