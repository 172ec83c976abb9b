#include "save/SaveWriter.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/managers/MessageDialog.h"
#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/placeholders/Player.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Helpers::Serialization;
using testing::ElementsAre, testing::HasSubstr;

namespace {

/// Whether the lab's field holds `value` in the saved document, where its actions name values that it does not hold.
bool HoldsNote(const std::string& document, std::string_view value) {
    for (std::size_t field = document.find("<Field "); field != std::string::npos;
         field = document.find("<Field ", field + 1)) {
        const std::string_view tag = std::string_view(document).substr(field, document.find('>', field) - field);
        if (tag.find(Format(R"(Value="{0}")", value)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

/// A disk that takes each write as soon as the writer comes with it, and ends it only once the test lets it, so
/// that the test decides what the lab has done by then. It has no room for a save whose note is "DiskIsFull".
struct GatedDisk {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::string> Begun;
    std::vector<std::string> Ended;
    std::map<std::string, std::string> Files;
    std::size_t Permits = 0;

    static void Write(const std::string& path, const std::string& contents) {
        GatedDisk& disk = *Current;
        std::unique_lock lock{disk.Lock};
        disk.Begun.push_back(contents);
        disk.Changed.notify_all();
        const std::size_t number = disk.Begun.size();
        disk.Changed.wait(lock, [&] { return disk.Permits >= number; });
        disk.Ended.push_back(contents);
        disk.Changed.notify_all();
        if (HoldsNote(contents, "DiskIsFull")) {
            throw IOException("Could not write '{0}': No space left on device.", path);
        }
        disk.Files[path] = contents;
    }

    void Permit(std::size_t count) {
        const std::scoped_lock lock{Lock};
        Permits = std::max(Permits, count);
        Changed.notify_all();
    }

    /// Waits until the writer has done with the `given` saves all that the permits let it: one write at a time, each
    /// as soon as the one before has ended.
    bool WaitUntilIdle(std::size_t given) {
        std::unique_lock lock{Lock};
        return Changed.wait_for(lock, std::chrono::seconds(10), [&] {
            const std::size_t ended = std::min(given, Permits);
            return Ended.size() == ended && Begun.size() == std::min(given, ended + 1);
        });
    }

    static inline GatedDisk* Current = nullptr;
};

/// The lab saves three times, a fifth of a second apart: the middle save finds the disk full, and the last keeps
/// all that it would have kept.
constexpr std::string_view SavingThrice = R"(
  <Element Id="Box" IsScope="true"><Fields><Field Id="Note" Type="string" Value=""/></Fields>
    <Triggers><Trigger><Actions><Wait Duration="0.06"/>
      <SetField FieldId="Note" Value="first"/><Save/><Wait Duration="0.1"/>
      <SetField FieldId="Note" Value="DiskIsFull"/><Save/><Wait Duration="0.1"/>
      <SetField FieldId="Note" Value="kept"/><Save/>
    </Actions></Trigger></Triggers></Element>)";

/// When the disk lets each of the three saves end: once that many saves have been given (0 to 3), or only at the
/// end of the run (4). A save that the disk holds holds the ones after it in line.
struct Releases {
    std::size_t First;
    std::size_t Full;
    std::size_t Last;
};

std::vector<Releases> EveryOrderOfReleases() {
    std::vector<Releases> orders;
    for (std::size_t first = 0; first <= 4; ++first) {
        for (std::size_t full = first; full <= 4; ++full) {
            for (std::size_t last = full; last <= 4; ++last) {
                orders.push_back({first, full, last});
            }
        }
    }
    return orders;
}

void PrintTo(const Releases& releases, std::ostream* stream) {
    *stream << "releases at " << releases.First << ", " << releases.Full << ", " << releases.Last;
}

/// Lets the saves of the lab reach a gated disk in their own time.
class SavesInFlight : public Testing::EngineFixture {
protected:
    SavesInFlight() {
        IsKelvoAvailable = true;
        AreSavesSettledEachStep = false;
        GatedDisk::Current = &Disk;
        _previous = SaveWriter::UseWrite(&GatedDisk::Write);
    }
    ~SavesInFlight() override {
        Disk.Permit(1'000);
        SaveWriter::Settle();
        SaveWriter::UseWrite(_previous);
        GatedDisk::Current = nullptr;
    }

    std::size_t Given() const {
        return static_cast<std::size_t>(std::ranges::count_if(Log.Messages(), [](const std::string& message) {
            return message.find("SaveAsync In Progress...") != std::string::npos;
        }));
    }

    GatedDisk Disk;

private:
    SaveWriter::WriteFunction _previous = nullptr;
};

class SaveOutcomeTest : public SavesInFlight, public testing::WithParamInterface<Releases> {};

/// However late the disk takes in the saves, and whichever waits behind which, the run comes to the same: every save
/// is written, the one that found the disk full is logged and told to the learner, and the run ends with its progress
/// kept, by the save after it.
TEST_P(SaveOutcomeTest, ASaveThatFailsAndOneThatMendsItComeToTheSameWhateverTheDiskIsLateIn) {
    const Releases releases = GetParam();
    Testing::ExpectLogged("An exception occured during SaveGame");
    StartScene(SavingThrice);
    const auto permit = [&](std::size_t given) {
        std::size_t permits = 0;
        for (const std::size_t at : {releases.First, releases.Full, releases.Last}) {
            permits += at <= given ? 1 : 0;
        }
        Disk.Permit(permits);
    };
    for (int step = 0; step < 30; ++step) {
        permit(Given());
        ASSERT_TRUE(Disk.WaitUntilIdle(Given())) << "the writer left a save out, at step " << step;
        Step();
    }
    ASSERT_EQ(Given(), 3u) << Kit::Text::Join("\n", Log.Messages());
    Disk.Permit(3);
    SaveWriter::Settle();
    Step(2);

    ASSERT_EQ(Disk.Ended.size(), 3u) << "the saves that reached the disk";
    EXPECT_TRUE(HoldsNote(Disk.Ended[0], "first"));
    EXPECT_TRUE(HoldsNote(Disk.Ended[1], "DiskIsFull"));
    ASSERT_EQ(Disk.Files.size(), 1u);
    EXPECT_TRUE(HoldsNote(Disk.Files.begin()->second, "kept"));
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("An exception occured during SaveGame")));
    EXPECT_EQ(ViewModels::Engine::GetFailedSave(), std::nullopt) << "a later save kept the progress";
    const auto& dialog = *GetEngine().GetMessageDialog();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetTitle(), "Your progress was not saved");
}

INSTANTIATE_TEST_SUITE_P(Releases, SaveOutcomeTest, testing::ValuesIn(EveryOrderOfReleases()),
                         [](const testing::TestParamInfo<Releases>& info) {
                             return Format("First{0}Full{1}Last{2}", info.param.First, info.param.Full,
                                           info.param.Last);
                         });

using ClosingTest = SavesInFlight;

/// A lab closed while its last save is still on its way, a save that then fails, hears of the failure while it is
/// whole: its notice goes up on the lab's own dialog, before the lab is taken down, and the run counts the progress as
/// lost.
TEST_F(ClosingTest, ASaveThatFailsWhileTheLabClosesIsToldBeforeTheLabIsTakenDown) {
    Testing::ExpectLogged("An exception occured during SaveGame");
    StartScene(R"(<Element Id="Box" IsScope="true"><Fields><Field Id="Note" Type="string" Value="DiskIsFull"/>
        </Fields></Element>)");
    const Ref<ViewModels::Player> player = GetEngine().GetPlayer();
    const Ref<Interfaces::IMessageDialog> dialog = GetEngine().GetMessageDialog();
    // What the dialog says, and whether the lab is still there to be seen behind it.
    std::vector<std::string> told;
    dialog->AddHandler(Core::MessageDialog::TextProperty,
                       {Testing::Owner(), [&] {
                            told.push_back(dialog->GetTitle() + ": " + dialog->GetText() +
                                           (player->IsDestroyed() ? ", after the lab went" : ", with the lab whole"));
                        }});
    GetEngine().SaveGame();
    Disk.Permit(1);
    ASSERT_TRUE(Disk.WaitUntilIdle(1));
    EXPECT_THAT(told, testing::IsEmpty()) << "told before the lab's next step";

    Stop();
    EXPECT_THAT(told, ElementsAre(testing::AllOf(HasSubstr("Your progress was not saved: The lab goes on, but if you "
                                                           "close it now, it cannot start again from here."),
                                                 HasSubstr("No space left on device"),
                                                 testing::EndsWith(", with the lab whole"))));
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("An exception occured during SaveGame")));
    EXPECT_THAT(ViewModels::Engine::GetFailedSave(), testing::Optional(HasSubstr("No space left on device")));
}

} // namespace
