#pragma once

#include "kit/text/Text.h"
#include "support/LogCapture.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Kit {
class ManualClock;
}

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Testing {

class LoopbackServer;

/// A real engine over a few lines of document, on the headless platform and a manual clock.
///
///     using LampTest = Testing::EngineFixture;
///     TEST_F(LampTest, Lights) {
///         StartScene(R"(<Element Id="Lamp"/>)");
///         Step();
///         EXPECT_TRUE(Find<Element>("Lamp").IsShowing());
///     }
///
/// Without views, scenes load at once, hands finish their moves at once, and sounds and media are only noted.
class EngineFixture : public ::testing::Test {
protected:
    using Engine = Zemra::Zarar::ViewModels::Engine;

    static constexpr double FixedStep = 0.02;

    EngineFixture();
    ~EngineFixture() override;

    /// Takes the children of the "Engine" element, or a whole document, and returns once the learner is in the lab.
    /// A document without scenes gets an empty one, "Lab". Throws when the engine does not get there.
    Engine& Start(std::string_view document);
    /// The same with `elements` in the scene "Lab"; `rest` holds further children of "Engine".
    Engine& StartScene(std::string_view elements, std::string_view rest = {});
    /// Stops short of the activation: the view models exist.
    Engine& Construct(std::string_view document);
    /// Stops short of the initialization: the engine is active, and no scene is shown.
    Engine& Load(std::string_view document);
    /// What `Start` does after `Load`.
    void Initialize();
    /// Destroys the engine, as the end of the test does.
    void Stop();

    /// The document that a checkpoint would hold now.
    std::string Save();
    /// Saves, stops, and starts a new engine from the save. What was found in the old one is gone.
    Engine& Resume();
    Engine& Resume(std::string_view savedDocument);
    /// Makes the next start a resume, for a fixture that serves its content between the load and the initialization.
    void ResumeNextStart() { _isResume = true; }
    /// Resumes from `saved` one fixed step at a time, as long as the opening lasts and at most 100 steps, telling
    /// `afterEachStep` after each how many have been taken; gives that number.
    int ResumeStepByStep(const std::string& saved, const std::function<void(int steps)>& afterEachStep = {});

    /// Each is one fixed step and one frame of the same length. What the engine throws in them is thrown here.
    void Step(int count = 1);
    void RunFor(double seconds);
    /// Tells whether the condition came to hold.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60);

    Engine& GetEngine() const { return *_engine; }
    Zemra::Zarar::Core::IoCContainer& GetRegistry();
    Kit::ManualClock& GetClock() const { return *_clock; }

    /// The view model with that id in the engine's scope, or null.
    Ptr<Object> FindOrNull(const std::string& id) const;
    template <class T>
    T& Find(const std::string& id) const {
        const Ptr<Object> found = FindOrNull(id);
        if (!found) {
            throw KeyNotFoundException("The engine has no \"{0}\".", id);
        }
        return CastOrThrow<T>(found);
    }
    /// The value of a binding path from the view model with that id, or from "Engine": `Read("Cup", "Parent.Id")`.
    Value Read(const std::string& id, const std::string& path) const;

    // Set these before the start.
    /// Attributes of the settings document.
    std::string SettingsAttributes;
    /// A whole settings document in place of the offline one, for a server.
    std::string SettingsDocument;
    /// Makes the settings document one whose server is this one, with the token "t", and lets it take game progress
    /// at "/progress" and device reports at "/device".
    void UseServerForDeviceReports(LoopbackServer& server);
    /// Whether the engine uses the platform: for checkpoints, host events, assets, fragments and quiz blocks.
    /// Their files lie in `TempFolder()`.
    bool IsKelvoAvailable = false;
    /// The real views and services; implies `IsKelvoAvailable`.
    bool HasViews = false;
    /// Switch it off to answer the player's hand events yourself.
    bool AreHandsInstant = true;
    /// Whether each step waits for the saves made before it; switch it off to let them reach the disk in their own
    /// time, as in a real run.
    bool AreSavesSettledEachStep = true;
    /// The history to replay.
    Ref<Zemra::Zarar::Model::IPlayHistoryModel> ReplayedHistory;
    bool IsLegacyPhMode = false;

    LogCapture Log;
    /// What the audio and the media manager were asked to do, such as "PlaySound Click".
    std::vector<std::string> Playback;

    /// Compares what a lab showed when played two ways, entry by entry; traces of different lengths are shown whole.
    static void ExpectSameTrace(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
        ASSERT_EQ(expected.size(), actual.size()) << Text::Join("\n", expected) << "\n\n" << Text::Join("\n", actual);
        for (std::size_t at = 0; at < expected.size(); ++at) {
            EXPECT_EQ(expected[at], actual[at]) << "entry " << at;
        }
    }

    /// The history that the running lab recorded, written, with the times of its records left out.
    std::string RecordedHistoryWithoutTimes();

    /// A written history with the times of its records left out, for a run that starts where the clock of the last
    /// one ended.
    static std::string WithoutRecordTimes(std::string history) {
        for (std::size_t at = history.find(" Time=\""); at != std::string::npos; at = history.find(" Time=\"", at)) {
            history.erase(at, history.find('"', at + 7) + 1 - at);
        }
        return history;
    }

private:
    void PrepareProcess();
    void Await(std::string_view what, const std::function<bool()>& condition);

    std::unique_ptr<Kit::ManualClock> _clock;
    Ref<Zemra::Zarar::Core::IoCContainer> _registry;
    Ref<Object> _driver;
    Ref<Engine> _engine;
    std::exception_ptr _stepFailure;
    bool _isResume = false;
    /// The document of the last start that was no resume, which a resume began with.
    std::string _authoredDocument;
};

} // namespace Testing
