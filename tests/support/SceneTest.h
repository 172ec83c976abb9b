#pragma once

#include "platform/scene/Transform.h"
#include "support/Testing.h"

namespace Testing {

/// A fixture that steps the loop by a manual clock, one fixed step to a frame. It keeps the platform's log,
/// and fails a test that logs an error or exception which it has not taken with `TakeErrors`.
class SceneTest : public testing::Test {
public:
    static constexpr double FrameLength = 0.02;

    static void RunFrames(int count = 1);
    static void RunSeconds(double seconds);
    /// Runs frames until the condition holds, and tells whether it did in time.
    static bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10);

    std::vector<std::string> TakeErrors() { return std::exchange(_errors, {}); }
    std::vector<std::string> TakeWarnings() { return std::exchange(_warnings, {}); }

protected:
    SceneTest();
    /// Destroys every object, so that their hooks run while the process-wide state still stands.
    ~SceneTest() override;

private:
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
};

/// `EXPECT_THAT(position, IsNear({1, 0, 2}));`
testing::Matcher<Kelvo::Vector3> IsNear(Kelvo::Vector3 expected, float tolerance = 1e-3f);

} // namespace Testing

namespace Kelvo {

void PrintTo(const Vector2& vector, std::ostream* stream);
void PrintTo(const Vector3& vector, std::ostream* stream);
void PrintTo(const Quaternion& rotation, std::ostream* stream);
void PrintTo(const Color& color, std::ostream* stream);

} // namespace Kelvo
