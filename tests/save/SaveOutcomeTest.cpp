#include "save/SaveWriter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/managers/MessageDialog.h"
#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/Collection.h"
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

/// What has become of the lab's saves when it is first asked to close.
enum class Heard {
    /// Written and told at a step before.
    AtAStep,
    /// Written, and not yet told.
    NotYet,
    /// Still on their way: the disk takes them in only once the close has been asked for.
    DiskIsLate,
};

/// Who asks first for the lab to close.
enum class Closer {
    /// Whoever holds the lab, as the leave's reload and the authoring link do.
    Holder,
    /// Whoever hears the notice of the failed save, told at the lab's next step.
    NoticeAtAStep,
    /// Whoever hears a message that the lab itself shows in a step.
    MessageAtAStep,
    /// The program that ends, which cleans the lab up for its exit and then closes it.
    Exit,
    /// Whoever hears the notice of the failed save come back once the learner has answered a message of the lab.
    NoticeShownAgain,
    /// Whoever holds the lab, as the learner answers a message of the lab that the notice waits behind.
    HolderAsTheNoticeComesBack,
    /// Whoever hears the message that the lab shows as the learner answers its message.
    NextMessage,
};

/// Who asks again while the lab closes, or after.
enum class Asker {
    Nobody,
    /// Whoever hears a notice of a failed save.
    Notice,
    /// Whoever hears how a save of its own went, written before the lab's.
    Outcome,
    /// Whoever hears the lab's player leave, in the middle of the teardown.
    Teardown,
    /// Whoever hears a notice of a failed save and saves once more, on a disk that has room again.
    Resaver,
};

struct CloseOrder {
    /// The notes of the lab's saves, in their order: one of "DiskIsFull" finds no room.
    std::vector<std::string_view> Notes;
    Heard Heard;
    Closer Closer;
    Asker Asker;
};

std::string NameOf(const CloseOrder& order) {
    constexpr std::array heard{"HeardAtAStep", "NotYetHeard", "DiskIsLate"};
    constexpr std::array closer{"ClosedByItsHolder",       "ClosedFromTheNotice",     "ClosedFromAMessage",
                                "ClosedForTheExit",        "ClosedFromTheNoticeBack", "ClosedAsTheNoticeComesBack",
                                "ClosedFromTheNextMessage"};
    constexpr std::array asker{"", "AndFromEachNotice", "AndFromAnOutcome", "AndFromItsTeardown", "AndSavedAgain"};
    std::string saves;
    for (const std::string_view note : order.Notes) {
        saves += note == "DiskIsFull" ? "Lost" : "Kept";
    }
    return Format("{0}{1}{2}{3}", saves, heard.at(static_cast<std::size_t>(order.Heard)),
                  closer.at(static_cast<std::size_t>(order.Closer)), asker.at(static_cast<std::size_t>(order.Asker)));
}

void PrintTo(const CloseOrder& order, std::ostream* stream) {
    *stream << NameOf(order);
}

/// Every order of asking the lab to close, with one save that fails, or one that fails behind one that is kept, or
/// one that fails and is mended by the next, heard at any moment of the close.
std::vector<CloseOrder> EveryOrderOfClosing() {
    const std::vector<std::vector<std::string_view>> saves{
        {"DiskIsFull"}, {"first", "DiskIsFull"}, {"DiskIsFull", "kept"}};
    std::vector<CloseOrder> orders;
    for (const auto& notes : saves) {
        for (const Heard heard : {Heard::AtAStep, Heard::NotYet, Heard::DiskIsLate}) {
            for (const Closer closer :
                 {Closer::Holder, Closer::NoticeAtAStep, Closer::MessageAtAStep, Closer::Exit, Closer::NoticeShownAgain,
                  Closer::HolderAsTheNoticeComesBack, Closer::NextMessage}) {
                // The notice of a save told before, or whose disk has not answered, is not there to be heard at a step.
                if (closer == Closer::NoticeAtAStep && heard != Heard::NotYet) {
                    continue;
                }
                for (const Asker asker :
                     {Asker::Nobody, Asker::Notice, Asker::Outcome, Asker::Teardown, Asker::Resaver}) {
                    // A notice that a later save took back does not come back, nor one in a lab that closed before.
                    if ((closer == Closer::NoticeShownAgain || closer == Closer::HolderAsTheNoticeComesBack) &&
                        (notes.back() != "DiskIsFull" || asker == Asker::Notice || asker == Asker::Resaver ||
                         asker == Asker::Outcome)) {
                        continue;
                    }
                    // Nor is there a message to answer in a lab that closed before.
                    if (closer == Closer::NextMessage && (asker == Asker::Notice || asker == Asker::Outcome)) {
                        continue;
                    }
                    orders.push_back({notes, heard, closer, asker});
                }
            }
        }
    }
    return orders;
}

class ClosingOrderTest : public SavesInFlight, public testing::WithParamInterface<CloseOrder> {
protected:
    /// Steps the lab until `condition` holds, for as long as the writing thread may take to come to the outcomes it
    /// has written; tells whether it came to hold.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

/// However often the lab is asked to close, by whom and at which moment of its saves, it closes once: no ask throws or
/// waits for ever, every save is told while the lab is whole, what was lost is counted as lost, and the next lab
/// starts and is left alone by a late ask to close the one before.
TEST_P(ClosingOrderTest, ALabAskedToCloseInAnyOrderClosesOnceAndTellsEverySaveFirst) {
    const CloseOrder& order = GetParam();
    Testing::ExpectLogged("An exception occured during SaveGame");
    // Lists of the lab run on before and after the one that shows the message, in the step in which the lab closes.
    // Its answer shows the next message.
    const std::string answered = order.Closer == Closer::NextMessage ? R"(<Triggers><DialogTrigger Button="Ok">
        <Actions><ShowMessageDialog><MessageDialog Title="Goodbye" Text="Bye"/></ShowMessageDialog></Actions>
        </DialogTrigger></Triggers>)"
                                                                     : "";
    const std::string leaving = Format(R"(
        <Triggers><Trigger><Actions><Wait Duration="30"/></Actions></Trigger>
          <Trigger><Actions><Wait Duration="0.1"/>
            <ShowMessageDialog><MessageDialog Title="Leave" Text="Leave now">{0}</MessageDialog></ShowMessageDialog>
          </Actions></Trigger>
          <Trigger><Actions><Wait Duration="0.1"/><Wait Duration="30"/></Actions></Trigger></Triggers>)",
                                       answered);
    StartScene(
        Format(R"(<Element Id="Box"><Fields><Field Id="Note" Type="string" Value=""/></Fields>{0}</Element>)",
               order.Closer == Closer::Holder || order.Closer == Closer::NoticeAtAStep || order.Closer == Closer::Exit
                   ? ""
                   : leaving));
    const Ref<Engine> engine = &GetEngine();
    const Ref<ViewModels::Player> player = engine->GetPlayer();
    const Ref<Interfaces::IMessageDialog> dialog = engine->GetMessageDialog();
    const std::string failedNotice = "Your progress was not saved";
    const auto close = [&] { EXPECT_NO_THROW(engine->Destroy()) << "asked while it closes"; };

    std::vector<std::string> told;
    std::size_t given = 0;
    bool hasSavedAgain = false;
    bool isMessageAnswered = false;
    int deactivations = 0;
    std::size_t untoldAsTheLabWent = 0;
    dialog->AddHandler(Core::MessageDialog::TextProperty,
                       {Testing::Owner(), [&] {
                            told.push_back(dialog->GetTitle() + (player->IsDestroyed() ? ", after the lab went" : ""));
                            const bool isNotice = dialog->GetTitle() == failedNotice;
                            if (isNotice && order.Asker == Asker::Resaver && !std::exchange(hasSavedAgain, true)) {
                                Find<ViewModels::Field>("Note").SetValue(Value(std::string("kept")));
                                engine->SaveGame();
                                Disk.Permit(given + 1);
                            }
                            if ((isNotice && (order.Closer == Closer::NoticeAtAStep || order.Asker == Asker::Notice ||
                                              (order.Closer == Closer::NoticeShownAgain && isMessageAnswered))) ||
                                (!isNotice && order.Closer == Closer::MessageAtAStep) ||
                                (dialog->GetTitle() == "Goodbye" && order.Closer == Closer::NextMessage)) {
                                close();
                            }
                        }});
    player->Deactivated += {Testing::Owner(), [&] {
                                ++deactivations;
                                untoldAsTheLabWent = SaveWriter::GetPendingCount();
                                if (order.Asker == Asker::Teardown) {
                                    close();
                                }
                            }};
    std::vector<std::string> outcomes;
    if (order.Asker == Asker::Outcome) {
        SaveWriter::Write((Testing::TempFolder() / "own.xml").string(), "<Own/>", [&](std::exception_ptr failure) {
            outcomes.push_back(player->IsDestroyed() ? "after the lab went" : failure ? "failed" : "written");
            close();
        });
    }
    for (const std::string_view note : order.Notes) {
        Find<ViewModels::Field>("Note").SetValue(Value(std::string(note)));
        engine->SaveGame();
    }
    given = SaveWriter::GetPendingCount();
    std::jthread lateDisk;
    if (order.Heard == Heard::DiskIsLate) {
        lateDisk = std::jthread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Disk.Permit(given);
        });
    } else {
        Disk.Permit(given);
        ASSERT_TRUE(Disk.WaitUntilIdle(given));
        if (order.Heard == Heard::AtAStep) {
            ASSERT_TRUE(StepUntil([&] { return SaveWriter::GetPendingCount() == 0; }));
        }
    }

    switch (order.Closer) {
    case Closer::Holder:
        close();
        break;
    case Closer::NoticeAtAStep:
    case Closer::MessageAtAStep:
        EXPECT_NO_THROW(EXPECT_TRUE(StepUntil([&] { return engine->IsDestroyed(); })))
            << "the step in which the lab was closed";
        break;
    case Closer::Exit:
        EXPECT_NO_THROW(engine->OnExitCleanUp());
        close();
        break;
    case Closer::NoticeShownAgain:
    case Closer::HolderAsTheNoticeComesBack:
    case Closer::NextMessage: {
        ASSERT_TRUE(StepUntil([&] {
            return SaveWriter::GetPendingCount() == 0 && dialog->IsVisible() && dialog->GetTitle() == "Leave";
        })) << "the lab's message over the notice";
        const auto buttons = CastOrThrow<Core::MessageDialog>(dialog.Get()).GetButtons()->ToVector();
        ASSERT_EQ(buttons.size(), 1u);
        isMessageAnswered = true;
        buttons.front()->Click();
        if (order.Closer == Closer::HolderAsTheNoticeComesBack) {
            close();
            EXPECT_NO_THROW(Step(3)) << "the steps in which the notice would have come back";
        }
        EXPECT_NO_THROW(EXPECT_TRUE(StepUntil([&] { return engine->IsDestroyed(); })))
            << "the step in which the notice or the next message came";
        break;
    }
    }
    lateDisk = {};
    EXPECT_TRUE(engine->IsDestroyed());
    EXPECT_FALSE(Engine::HasDefault());
    EXPECT_EQ(deactivations, 1) << "the lab was taken down once";
    EXPECT_EQ(untoldAsTheLabWent, 0u) << "saves still untold as the lab went";
    EXPECT_EQ(SaveWriter::GetPendingCount(), 0u);
    EXPECT_THAT(told, testing::Each(testing::Not(testing::EndsWith("after the lab went"))));
    if (order.Asker == Asker::Outcome) {
        EXPECT_THAT(outcomes, ElementsAre("written"));
    }
    const auto lost = std::ranges::count(order.Notes, std::string_view("DiskIsFull"));
    EXPECT_EQ(std::ranges::count_if(Log.Errors(),
                                    [](const std::string& error) {
                                        return error.find("An exception occured during SaveGame") != std::string::npos;
                                    }),
              lost);
    EXPECT_EQ(Log.Errors().size(), static_cast<std::size_t>(lost)) << Kit::Text::Join("\n", Log.Errors());
    if (order.Notes.back() == "DiskIsFull" && !hasSavedAgain) {
        EXPECT_THAT(Engine::GetFailedSave(), testing::Optional(HasSubstr("No space left on device")));
    } else {
        EXPECT_EQ(Engine::GetFailedSave(), std::nullopt) << "a later save kept the progress";
    }
    close();

    Stop();
    const Ref<Engine> next = &StartScene("<Element Id=\"Cup\"/>");
    EXPECT_NO_THROW(engine->Destroy()) << "the lab before closed again";
    ASSERT_TRUE(Engine::HasDefault());
    EXPECT_EQ(&Engine::GetDefault(), next.Get());
    EXPECT_FALSE(next->IsDestroyed());
    EXPECT_NO_THROW(Step());
}

INSTANTIATE_TEST_SUITE_P(Orders, ClosingOrderTest, testing::ValuesIn(EveryOrderOfClosing()),
                         [](const testing::TestParamInfo<CloseOrder>& info) { return NameOf(info.param); });

} // namespace
