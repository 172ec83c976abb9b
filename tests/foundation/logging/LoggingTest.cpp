/*
 * Checks how a log record travels from DebugHelper to its reader: as lines on standard output, as
 * messages of the platform log, or as JSON handed to a web page. Most tests set the handler up
 * through shared static state (KelvoHelper, the platform, the host channel), then log and compare
 * the captured text. The rest pin down how exception chains are split between developer and
 * learner, which name a view model goes by, and how long waits and batched messages are timed
 * against a clock that the test moves by hand.
 */
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/ConsoleOutput.h"
#include "foundation/logging/LogHandlers.h"
#include "foundation/logging/StringBatchingTimer.h"
#include "foundation/scheduling/SetTimeout.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "platform/system/Application.h"
#include "support/LogCapture.h"

namespace Zemra::Zarar {
namespace {

using testing::_, testing::AllOf, testing::Each, testing::ElementsAre, testing::EndsWith, testing::FieldsAre,
    testing::HasSubstr, testing::IsEmpty, testing::SizeIs, testing::StartsWith;
using namespace Testing;
using namespace Helpers;
using Kelvo::LogType;

// Builds one link of an exception chain as an exception_ptr. Nesting the calls gives the chain
// from the outside in, and leaving out the second argument makes the innermost link, which has no
// cause.
template <class Outer>
std::exception_ptr Wrap(const char* message, std::exception_ptr inner = nullptr) {
    return std::make_exception_ptr(Outer(message, std::move(inner)));
}

class Named : public Object {
    OBJECT(Named, Object)

public:
    std::string Id;
    std::string Comments;
};

class NamedAsset : public Named {
    OBJECT(NamedAsset, Named)

public:
    std::string AssetPath;
};

// The strings are the names under which the members are known to the type system, so they must
// stay as they are even if the C++ members are renamed.
void Named::Describe(TypeBuilder<Named>& type) {
    type.Member("Id", &Named::Id).Member("Comments", &Named::Comments);
}

void NamedAsset::Describe(TypeBuilder<NamedAsset>& type) {
    // The type is registered with the short name Asset, which differs from the class name. The
    // display name test relies on this difference to tell which of the two is shown.
    type.Named("Zemra.Zarar.ViewModels.Asset", "Asset").Member("AssetPath", &NamedAsset::AssetPath);
}

// The order of the steps is what is tested. The first record is written before the platform is
// declared available, and the second still goes to standard output after it. LogSilentError comes
// out with the level Warning, not Error.
TEST(Logging, TheFirstRecordFixesTheHandler) {
    testing::internal::CaptureStdout();
    DebugHelper::Log(LogCategory::ContentOrArt, "early");
    KelvoHelper::SetIsKelvoAvailable(true);
    DebugHelper::LogSilentError(LogCategory::Platform, "late");
    // Lines still held by ConsoleOutput would be missing from the captured text without this
    // flush.
    Logging::ConsoleOutput::Flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LOG : CONTENTORART : Log early\nLOG : PLATFORM : Warning late\n");
}

// Each console line begins with its category in capitals and its level, for every level and category there is and
// for values beyond them, whatever lines came before.
TEST(Logging, AConsoleLineBeginsWithItsCategoryAndLevelForEveryPair) {
    // Both lists are indexed by the numeric value of the enumerators, so their order must follow
    // LogType and LogCategory.
    const std::vector<std::string> levels = {"Error", "Assert", "Warning", "Log", "Exception"};
    const std::vector<std::string> categories = {
        "GENERAL",       "CONTENTORART",        "TRANSLATION",    "PLATFORM",    "PLATFORMBUILDER",
        "KELVOINTERNAL", "PERFORMANCETRACKING", "MEMORYTRACKING", "NOTASSIGNED", "PLAYHISTORY"};
    Logging::ConsoleLogHandler handler;
    std::string expected;
    testing::internal::CaptureStdout();
    // Twice over, so that a line head kept from the first round is read in the second.
    for (int round = 0; round < 2; ++round) {
        // The ranges run past both ends of the 5 levels and 10 categories. That makes 22 * 42 =
        // 924 pairs a round and 1848 lines in all.
        for (int level = -1; level <= 20; ++level) {
            for (int category = -1; category <= 40; ++category) {
                const auto logType = static_cast<LogType>(level);
                const auto logCategory = static_cast<LogCategory>(category);
                // Both values must be in range for the written-out names to apply; if one is
                // outside, the whole head is built from ToText. Level 1 with category 3 is named
                // and gives "LOG : PLATFORM : Assert message 0 1 3" in the first round.
                const bool isNamed =
                    level >= 0 && level < std::ssize(levels) && category >= 0 && category < std::ssize(categories);
                const std::string message = Format("message {0} {1} {2}", round, level, category);
                handler.Log(logType, logCategory, message);
                const std::string head = isNamed ? categories[category] + " : " + levels[level]
                                                 : Text::ToUpper(ToText(logCategory)) + " : " + ToText(logType);
                expected += "LOG : " + head + " " + message + "\n";
            }
        }
    }
    Logging::ConsoleOutput::Flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

TEST(Logging, RecordsReachThePlatformLogWithTheirCategory) {
    KelvoHelper::SetIsKelvoAvailable(true);
    std::string line;
    Kelvo::Debug::LogMessageReceived() +=
        {Owner(), [&](const std::string& text, const std::string&, LogType) { line = text; }};
    // The placeholder is filled in first, and the category is then put before the finished text.
    DebugHelper::LogFormat(LogCategory::Platform, "{0} created", "Dispatcher");
    EXPECT_EQ(line, "Platform : Dispatcher created");
}

TEST(Logging, TheWebBuildHandsJsonToThePageAndSurvivesItsFailure) {
    // Turns the platform console on again however the test is left, so that later tests in the
    // same process find it enabled.
    const Finally restore{[] { Kelvo::Debug::SetConsoleEnabled(true); }};
    KelvoHelper::SetIsKelvoAvailable(true);
    // Must come before the first record below, since the handler is chosen when a record is first
    // written.
    Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::WebGLPlayer);
    std::vector<std::string> page;
    Logging::WebLogHandler::SetHostChannel([&](const std::string& json) { page.push_back(json); });

    DebugHelper::Log(LogCategory::Platform, "a \"b\"");
    ExpectLogged("boom");
    // Goes to the platform directly, not through DebugHelper, and still has to reach the page. No
    // category is known on this way, hence NotAssigned in the JSON.
    Kelvo::Debug::LogException(Exception("boom"));
    EXPECT_THAT(page,
                ElementsAre(R"({"Category":"Platform","Type":"Log","Message":"a \"b\"","IsException":false})",
                            AllOf(StartsWith(R"({"Category":"NotAssigned","Type":"Exception","Message":"Exception : )"),
                                  HasSubstr("boom"), EndsWith(R"("IsException":true})"))));

    // A throwing channel must not let its exception out of the logging call. The record itself is
    // lost, and standard error tells why.
    Logging::WebLogHandler::SetHostChannel([](const std::string&) { throw Exception("no page"); });
    testing::internal::CaptureStderr();
    DebugHelper::Log(LogCategory::Platform, "lost");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not dispatch platform event to Android app. Message: no page\n");
}

TEST(Logging, AnErrorShowsTheLearnerOnlyWhatIsMeantForThem) {
    // These are parts of the errors logged below: the handler error, for one, goes on with the
    // text of its exception.
    for (const char* error : {"Sorry.", "Handler error detected in [Click].", "Plain"}) {
        ExpectLogged(error);
    }
    LogCapture log;
    // A technical failure sits between two messages meant for the learner: "Sorry." is caused by
    // "disk", which is caused by "Retry.".
    const auto failure =
        Wrap<UserFriendlyException>("Sorry.", Wrap<IOException>("disk", Wrap<UserFriendlyException>("Retry.")));
    DebugHelper::LogError(LogCategory::General, "Saving", failure);
    // One call gives two records. The plain Log record keeps the context and the whole chain with
    // "disk", while the Error record joins the two user-friendly messages by a line break and
    // leaves "disk" out.
    EXPECT_THAT(log.Records(), ElementsAre(FieldsAre(LogType::Log, _, AllOf(StartsWith("Saving "), HasSubstr("disk"))),
                                           FieldsAre(LogType::Error, _, "Sorry.\nRetry.")));
    log.Clear();
    DebugHelper::LogHandlerError(LogCategory::General, "Click", IOException("disk"));
    DebugHelper::LogError(LogCategory::General, "Plain");
    // Without an exception the separator after the message remains, hence the space at the end of
    // "Plain ".
    EXPECT_THAT(log.Messages(), ElementsAre("Handler error detected in [Click]. IOException: disk", "Plain "));
}

TEST(Logging, WrappingKeepsTheCauseAndSummarizesEngineMessages) {
    const auto plain = Wrap<IOException>("disk");
    // With nothing to summarize, the very same exception object comes back, not a copy or a
    // wrapper; comparing two exception_ptr values compares identity.
    EXPECT_EQ(DebugHelper::WrapWithUserFriendlySummary(plain), plain);
    // The summary takes the messages of the outer and inner exceptions and passes over the
    // IOException between them.
    const auto chain = Wrap<PlatformException>("outer", Wrap<IOException>("disk", Wrap<BindingException>("inner")));
    EXPECT_STREQ(ExceptionOf(DebugHelper::WrapWithUserFriendlySummary(chain)).what(), "outer\ninner");

    LogCapture log;
    ExpectLogged("There is an issue with activation of [<null>]: [disk]");
    // Logs one error and returns the exception for the caller to throw. A null object is written
    // as <null> and does no harm.
    const PlatformException wrapped = DebugHelper::LogAndWrapActivationIssue(LogCategory::General, nullptr, plain);
    EXPECT_EQ(wrapped.GetMessage(), "There is an issue with activation of [<null>]: [disk]");
    EXPECT_EQ(wrapped.GetInnerException(), plain);
    EXPECT_THAT(log.Errors(), SizeIs(1));
}

TEST(Logging, AViewModelGoesByTheNameItsAuthorKnows) {
    const Ref<Named> element = Make<Named>();
    // An Id in the form of a GUID tells an author nothing, so the name of the type is shown. A
    // readable Id is preferred to the type, and Comments are preferred to both.
    element->Id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    EXPECT_EQ(DebugHelper::GetDisplayName(element), "Named");
    element->Id = "Beaker";
    EXPECT_EQ(DebugHelper::GetDisplayName(element), "Beaker");
    element->Comments = "The big one";
    EXPECT_EQ(DebugHelper::GetDisplayName(element), "The big one");

    const Ref<NamedAsset> asset = Make<NamedAsset>();
    // For an asset, Comments do not count: the registered type name is used until there is a path.
    asset->Comments = "ignored";
    EXPECT_EQ(DebugHelper::GetDisplayName(asset), "Asset");
    asset->AssetPath = "lab/room";
    EXPECT_EQ(DebugHelper::GetDisplayName(asset), "lab/room");
}

TEST(Logging, ALongWaitReportsEachSecondAndRunsOut) {
    ManualClock clock(DateTime(2026, 1, 1));
    LogCapture log;
    bool isLoading = true;
    // True() answers whether to go on waiting. It reads the time from the manual clock, so the
    // test takes no real seconds.
    auto wait = DebugHelper::WaitForCondition([&] { return isLoading; }, "Load", TimeSpan::FromSeconds(4));
    for (int step = 0; step < 35; ++step) {
        clock.Advance(TimeSpan::FromMilliseconds(100));
        ASSERT_TRUE(wait.True());
    }
    // 35 steps of 100 ms make 3.5 seconds, so there were three reports and the limit of 4 seconds
    // is not yet reached.
    EXPECT_THAT(log.Messages(), AllOf(SizeIs(3), Each("WaitYield [Load]")));
    clock.Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(FailureOf([&] { wait.True(); }),
              "PlatformException: WaitYield [Load] exceeded time limit for operation.");
    // 4.5 seconds have gone, past the limit, yet a condition that has ended gives false instead of
    // the exception.
    isLoading = false;
    EXPECT_FALSE(wait.True());
}

TEST(Logging, BatchesFlushWhenFullAndOnceInEachPeriod) {
    LogCapture log;
    // Flushes after 5 seconds or when a message would take the batch beyond 10 characters.
    const auto timer = Make<StringBatchingTimer>(DebugHelper::LogWarning, 5.0f, 10);
    timer->QueueMessage("123456");
    timer->QueueMessage("7890");
    // 6 + 4 characters fill the batch exactly, and that alone does not flush it.
    EXPECT_THAT(log.Records(), IsEmpty());
    // The line break counts too: "x\n" would make 12 characters, so the ten already held go out
    // first and "x\n" begins a new batch.
    timer->QueueMessageLine("x");
    // The first period sends "x\n"; the second finds the batch empty and must log nothing.
    for (int period = 0; period < 2; ++period) {
        Builder::Components::SetTimeoutReal::AdvanceBySeconds(5);
    }
    // Shows that the timer still works after a period in which it had nothing to send.
    timer->QueueMessage("later");
    Builder::Components::SetTimeoutReal::AdvanceBySeconds(5);
    EXPECT_THAT(log.Warnings(), ElementsAre("1234567890", "x\n", "later"));
    EXPECT_EQ(log.Records()[0].Category, LogCategory::Translation);
}

} // namespace
} // namespace Zemra::Zarar
