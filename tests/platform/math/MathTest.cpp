#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "support/SceneTest.h"

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;

namespace {

TEST(Rotations, AreLeftHandedAndTurnAboutZThenXThenY) {
    EXPECT_THAT(Quaternion::Euler(0, 90, 0) * Vector3::Forward, IsNear(Vector3::Right));
    EXPECT_THAT(Quaternion::Euler(90, 0, 0) * Vector3::Forward, IsNear(Vector3::Down));
    EXPECT_THAT(Quaternion::Euler(90, 90, 90) * Vector3::Right, IsNear(Vector3::Right));
    EXPECT_THAT(Quaternion::LookRotation({1, -1, 0}).EulerAngles(), IsNear({45, 90, 0}));
    EXPECT_THAT(Quaternion::LookRotation(Vector3::Down) * Vector3::Forward, IsNear(Vector3::Down));
    EXPECT_THAT(Quaternion::FromToRotation(Vector3::Up, Vector3::Down) * Vector3::Up, IsNear(Vector3::Down));
}

TEST(Rotations, SurviveTheTripThroughEulerAngles) {
    const float angles[] = {0, 0.001f, 30, 89.9f, 90, 135, 180, 270, -10, 359.9f, 720};
    for (const float x : angles) {
        for (const float y : angles) {
            for (const float z : angles) {
                const Quaternion rotation = Quaternion::Euler(x, y, z);
                const Vector3 read = rotation.EulerAngles();
                ASSERT_LT(Quaternion::Angle(rotation, Quaternion::Euler(read)), 0.01f) << x << " " << y << " " << z;
                ASSERT_GE(std::min({read.x, read.y, read.z}), 0);
                ASSERT_LT(std::max({read.x, read.y, read.z}), 360);
            }
        }
    }
    EXPECT_THAT(Quaternion::Euler(180, 0, 0).EulerAngles(), IsNear({0, 180, 180}));
    EXPECT_THAT(Quaternion::Euler(-10, 35, 0).EulerAngles(), IsNear({350, 35, 0}));
}

TEST(Rotations, TheAllZeroQuaternionIsHarmlessAndUnlikeAnyRotation) {
    const Quaternion zero{0, 0, 0, 0};
    EXPECT_EQ((zero * Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_EQ((zero.Inverse() * Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_GT(Quaternion::Angle(zero, Quaternion::Identity), 0.1f);
}

TEST(Interpolation, ClampsAndTakesTheShortWay) {
    EXPECT_THAT(Vector3::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f), IsNear({std::sqrt(2.0f), std::sqrt(2.0f), 0}));
    EXPECT_THAT(Vector3::Slerp({1, 0, 0}, {-2, 0, 0}, 7), IsNear({-2, 0, 0}));
    EXPECT_THAT(Vector3::MoveTowards({}, {2, 0, 0}, -1), IsNear({-1, 0, 0}));
    EXPECT_EQ(Quaternion::Lerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f), Quaternion::Identity);
    EXPECT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_EQ(Mathf::PingPong(5, 3), 1);

    float angle = 350;
    float velocity = 0;
    for (int step = 0; step < 100; ++step) {
        angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 0.02f);
        ASSERT_LE(angle, 370.001f);
    }
    EXPECT_NEAR(angle, 370, 0.01f);
}

TEST(Rounding, IsHalfToEvenAndSaturates) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(std::nanf("")), 0);
}

TEST(Matrices, ComeApartIntoWhatTheyWereMadeOf) {
    const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {-2, 3, 4});
    EXPECT_THAT(matrix.GetScale(), IsNear({-2, 3, 4}));
    EXPECT_EQ(matrix.GetRotation(), Quaternion::Euler(10, 20, 30));
    EXPECT_THAT(matrix.Inverse().MultiplyPoint(matrix.MultiplyPoint({4, 5, 6})), IsNear({4, 5, 6}));
}

TEST(NumberTexts, AreReadStrictly) {
    EXPECT_EQ(Vector3::Parse(Vector3{1, -2.5f, 0}.ToString()), (Vector3{1, -2.5f, 0}));
    EXPECT_EQ(Color::Parse("1, 0,0"), Color::Red);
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
    EXPECT_THAT(std::set(numbers.begin(), numbers.end()), ElementsAre(-1, 0, 1));
    EXPECT_EQ(Kelvo::Random::Range(4, 4), 4);
}

} // namespace
