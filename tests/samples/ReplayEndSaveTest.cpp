#include "app/RunOutcome.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "kit/io/File.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "save/SaveWriter.h"
#include "support/DrawingTest.h"
#include "support/LogRule.h"
#include "support/SampleLabRun.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/quests/Assignment.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A replay cut before a step ends the run with the lab's last save on its way to the disk, in any order that the disk
// allows between the save, the replay's verdict and the run's end, and with further saves waiting behind it: the run
// ends with the last of them whole at its name, or, where the disk is full, with the last that it took.

namespace {

using namespace Zemra::Zarar;
namespace SaveWriter = Helpers::Serialization::SaveWriter;

/// A disk that takes each save at once until it is told to hold them, and then holds each until it is let go. Told to
/// refuse, it is full from the moment it lets them go: it refuses each held save, and every save given after them. Told
/// to be slow, it takes its time to begin each save that comes while it holds, as a busy disk under a loaded machine
/// does, so that the replay's verdict comes before the writing thread has begun the save on its way. Told to be behind,
/// it takes its time over each save before its first hold, so that the writing thread still has saves to write as the
/// hold begins, as it has under a loaded machine. A hold that nobody lets go of within the time given is let go, and
/// says so: the lab waits for room behind a held disk once enough saves wait, and nobody else would let it go.
struct HeldDisk {
    static inline std::mutex Lock;
    static inline std::condition_variable Changed;
    static inline bool IsHolding = false;
    /// Whether the disk is full once it lets the held saves go.
    static inline bool IsRefusing = false;
    static inline bool IsFull = false;
    static inline int Held = 0;
    static inline int Begun = 0;
    static inline int Written = 0;
    static inline std::string Last;
    static inline std::chrono::milliseconds SlowToBegin{0};
    static inline std::chrono::milliseconds BehindBeforeTheHold{0};
    static inline bool HasHeld = false;
    static inline bool IsLetGoUnasked = false;
    static constexpr std::chrono::seconds LongestHold{100};

    static void Write(const std::string& path, const std::string& contents) {
        std::unique_lock lock(Lock);
        if (const auto slow = IsHolding ? SlowToBegin
                              : HasHeld ? std::chrono::milliseconds(0)
                                        : BehindBeforeTheHold;
            slow.count() > 0) {
            lock.unlock();
            std::this_thread::sleep_for(slow);
            lock.lock();
        }
        ++Begun;
        if (IsHolding) {
            ++Held;
            Changed.notify_all();
            if (!Changed.wait_for(lock, LongestHold, [] { return !IsHolding; })) {
                IsLetGoUnasked = true;
                IsHolding = false;
            }
        }
        if (IsFull) {
            ++Written;
            throw IOException("Could not write '{0}': No space left on device.", path);
        }
        lock.unlock();
        File::WriteAtomically(path, contents);
        lock.lock();
        Last = contents;
        ++Written;
    }
    static void Hold(bool isHolding) {
        const std::scoped_lock lock(Lock);
        IsHolding = isHolding;
        HasHeld = HasHeld || isHolding;
        IsFull = IsFull || (!isHolding && IsRefusing && Held > 0);
        Changed.notify_all();
    }
    template <class Use>
    static auto Read(Use&& read) {
        const std::scoped_lock lock(Lock);
        return read();
    }
    /// Whether the writing thread has come to hold a save within the time given: it takes up the saves given as the
    /// replay ends in its own time, which may be after the verdict.
    static bool IsAnyHeldWithin(std::chrono::seconds time) {
        std::unique_lock lock(Lock);
        return Changed.wait_for(lock, time, [] { return Held > 0; });
    }
};

/// When the held save is let go: before the run begins to end, so that it lands between the verdict and the end, or
/// by another thread as the run begins to end, whose end must wait for it, however late it lands; or let go into a
/// full disk as the run ends, which the run's outcome must tell.
enum class Release { BeforeTheEnd, AsTheRunEnds, IntoAFullDisk };

/// The step from whose start the disk holds the saves: the replay's last, which gives the save that its verdict finds
/// on its way, or the one before, so that further saves wait behind the one held as the run ends.
struct Case {
    Release When;
    const char* HeldFrom;
    const char* Name;
    bool IsSlowToBegin = false;
    bool IsBehind = false;
};

class ReplayEndSaveTest : public Testing::DrawingTest, public testing::WithParamInterface<Case> {
protected:
    ReplayEndSaveTest() : DrawingTest(1280, 720) {}

    void SetUp() override {
        HeldDisk::Hold(false);
        HeldDisk::Read([] {
            HeldDisk::IsRefusing = GetParam().When == Release::IntoAFullDisk;
            HeldDisk::IsFull = false;
            HeldDisk::SlowToBegin = std::chrono::milliseconds(GetParam().IsSlowToBegin ? 400 : 0);
            HeldDisk::BehindBeforeTheHold = std::chrono::milliseconds(GetParam().IsBehind ? 400 : 0);
            HeldDisk::HasHeld = HeldDisk::IsLetGoUnasked = false;
            return HeldDisk::Held = HeldDisk::Begun = HeldDisk::Written = 0;
        });
        _previous = SaveWriter::UseWrite(&HeldDisk::Write);
    }
    void TearDown() override {
        HeldDisk::Hold(false);
        Kelvo::SceneManager::DestroyAll();
        SaveWriter::UseWrite(_previous);
    }

    static bool IsOpen(const std::string& task) {
        if (!ViewModels::Engine::HasDefault() || !ViewModels::Engine::GetDefault().IsInitialized()) {
            return false;
        }
        const auto found = Cast<ViewModels::Assignment>(ViewModels::Engine::GetDefault().GetLookup()->Find(task));
        return found && found->IsAvailable();
    }

private:
    SaveWriter::WriteFunction _previous = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Releases, ReplayEndSaveTest,
                         testing::Values(Case{Release::BeforeTheEnd, "PourOil", "BeforeTheEnd"},
                                         Case{Release::AsTheRunEnds, "PourOil", "AsTheRunEnds"},
                                         Case{Release::IntoAFullDisk, "PourOil", "IntoAFullDisk"},
                                         Case{Release::BeforeTheEnd, "TakeOil", "BeforeTheEndWithMoreBehind"},
                                         Case{Release::AsTheRunEnds, "TakeOil", "AsTheRunEndsWithMoreBehind"},
                                         Case{Release::IntoAFullDisk, "TakeOil", "IntoAFullDiskWithMoreBehind"},
                                         Case{Release::BeforeTheEnd, "PourOil", "BeforeTheEndSlowToBegin", true},
                                         Case{Release::AsTheRunEnds, "PourOil", "AsTheRunEndsSlowToBegin", true},
                                         Case{Release::IntoAFullDisk, "PourOil", "IntoAFullDiskSlowToBegin", true},
                                         Case{Release::AsTheRunEnds, "TakeOil", "AsTheRunEndsBehind", false, true}),
                         [](const auto& each) { return std::string(each.param.Name); });

TEST_P(ReplayEndSaveTest, TheSaveHeldOnItsWayAsTheReplayGivesItsVerdictIsOnDiskWhenTheRunEnds) {
    const std::filesystem::path lab = Testing::CopySampleLab();
    std::string history = File::ReadAllText(QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml");
    history =
        history.substr(0, history.find(R"(    <Replay Task="ReturnOil">)")) + "  </Replays>\n</PlayHistoryModel>\n";
    const std::string played = (Testing::TempFolder() / "played.xml").string();
    File::Write(played, history);
    Testing::PrepareToPlayInTheWindow(lab, false, false, played);
    GetWindow().SetDrawsOnlyWhenCaptured(true);
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");

    // The pour of the oil is the replay's last step: the saves from the start of the step held are held, and the
    // replay gives its verdict with them on their way.
    const Case& each = GetParam();
    ASSERT_TRUE(RunUntil([&] { return IsOpen(each.HeldFrom); }, 300));
    if (each.IsBehind) {
        ASSERT_GE(SaveWriter::GetPendingCount(), 2u) << "the writing thread had caught up as the step began";
    }
    // Every save before the step is on disk first: the saves that the writing thread had still to write would count
    // among those that wait as the disk holds, and the lab, which waits for room once enough of them wait, would wait
    // behind a disk that only the test lets go.
    SaveWriter::Settle();
    HeldDisk::Hold(true);
    ASSERT_TRUE(RunUntil([] { return Kelvo::Application::IsQuitRequested(); }, 120));
    ASSERT_FALSE(HeldDisk::Read([] { return HeldDisk::IsLetGoUnasked; }))
        << "the lab waited for room behind the held disk";
    ASSERT_GE(SaveWriter::GetPendingCount(), 1u) << "the verdict came after the last save was on disk";
    if (std::string(each.HeldFrom) != "PourOil") {
        ASSERT_GE(SaveWriter::GetPendingCount(), 2u) << "no save waited behind the one held as the run ended";
    }
    // The writing thread writes one save at a time: once it holds one, every save before it is on disk.
    ASSERT_TRUE(HeldDisk::IsAnyHeldWithin(std::chrono::seconds(60))) << "no save on its way came to the disk";

    // What the disk holds of the lab before the held save, which a full disk leaves there.
    const std::string before = HeldDisk::Read([] { return HeldDisk::Last; });
    if (each.When == Release::IntoAFullDisk) {
        Testing::ExpectLogged("An exception occured during SaveGame");
    }
    std::thread releaser;
    if (each.When == Release::BeforeTheEnd) {
        HeldDisk::Hold(false);
    } else {
        releaser = std::thread([] { HeldDisk::Hold(false); });
    }
    const int code = Program::RunOutcome().Finish();
    if (releaser.joinable()) {
        releaser.join();
    }
    EXPECT_EQ(code, 1) << "the replay stopped with tasks left undone";
    EXPECT_EQ(ViewModels::Engine::GetFailedSave().has_value(), each.When == Release::IntoAFullDisk)
        << "the run's outcome does not tell how its last saves went";
    const auto [begun, written, last] =
        HeldDisk::Read([] { return std::tuple(HeldDisk::Begun, HeldDisk::Written, HeldDisk::Last); });
    EXPECT_EQ(written, begun) << "the run ended with a save still on its way";
    EXPECT_EQ(SaveWriter::GetPendingCount(), 0u);
    ASSERT_TRUE(std::filesystem::exists(lab / "autosave.xml"));
    EXPECT_EQ(File::ReadAllText((lab / "autosave.xml").string()), last);
    if (each.When == Release::IntoAFullDisk) {
        EXPECT_EQ(last, before) << "a save given after the disk was full is the one on disk";
        EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("No space left on device")));
    } else {
        EXPECT_NE(last, before) << "the held save never reached the disk";
    }
}

} // namespace
