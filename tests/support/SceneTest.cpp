/*
 * Gives a test a headless scene with a fixed random seed, advanced in frames of one set length so
 * that runs repeat. The constructor changes process-wide state and starts to gather warnings and
 * errors; the destructor empties the scene, restores the console and fails the test if errors were
 * logged. Matchers and printers for gtest follow.
 */
#include "support/SceneTest.h"

#include "platform/math/NumberList.h"
#include "platform/math/Random.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTypes.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"

using namespace Kelvo;

namespace Testing {
namespace {

MATCHER_P2(IsWithin, tolerance, expected, "") {
    return Vector3::Distance(arg, expected) <= tolerance;
}

int FramesIn(double seconds) {
    // Rounds to the nearest frame, so a quotient of 2.9999 gives 3 frames, not 2.
    return static_cast<int>(std::lround(seconds / SceneTest::FrameLength));
}

} // namespace

SceneTest::SceneTest() {
    RegisterSceneTypes();
    Application::SetHeadless(true);
    Kelvo::Random::InitState(1);
    Debug::SetConsoleEnabled(false);
    Debug::LogMessageReceived() += {Owner(), [this](const std::string& message, const std::string&, LogType type) {
                                        if (type != LogType::Log) {
                                            (type == LogType::Warning ? _warnings : _errors).push_back(message);
                                        }
                                    }};
}

SceneTest::~SceneTest() {
    // Destroyed while the handler still listens, so errors logged on the way count too. The
    // handler captures `this` and must go before the fixture does.
    SceneManager::DestroyAll();
    Debug::LogMessageReceived().Clear();
    Debug::SetConsoleEnabled(true);
    EXPECT_THAT(_errors, testing::IsEmpty()) << "The test logged errors.";
}

void SceneTest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        Loop::RunFrame(FrameLength);
    }
}

void SceneTest::RunSeconds(double seconds) {
    RunFrames(FramesIn(seconds));
}

bool SceneTest::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    // The condition is also tested after the last frame: a limit of 3 frames allows 4 tests.
    for (int remaining = FramesIn(maxSeconds); !condition(); --remaining) {
        if (remaining == 0) {
            return false;
        }
        RunFrames();
    }
    return true;
}

testing::Matcher<Vector3> IsNear(Vector3 expected, float tolerance) {
    return IsWithin(tolerance, expected);
}

} // namespace Testing

// Defined in the vector's own namespace, where gtest finds it by argument-dependent lookup.
void Kelvo::PrintTo(const Vector2& vector, std::ostream* stream) {
    *stream << NumberList::Write({vector.x, vector.y}, 4);
}

void Kelvo::PrintTo(const Vector3& vector, std::ostream* stream) {
    *stream << NumberList::Write({vector.x, vector.y, vector.z}, 4);
}

void Kelvo::PrintTo(const Quaternion& rotation, std::ostream* stream) {
    PrintTo(rotation.EulerAngles(), stream);
}

void Kelvo::PrintTo(const Color& color, std::ostream* stream) {
    *stream << color.ToString();
}
