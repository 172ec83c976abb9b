/*
 * Runs the local-disk and server save controllers against a real file and a loopback HTTP server,
 * then checks what arrives on the other side and what the caller gets back. A save object turns
 * its text into a document, the controller hands back a task, and the outcome is read from that
 * task: a value, or a rethrown failure. Nothing finishes by itself: a local save needs the writer
 * to be settled, and a server save needs the coroutine manager stepped until the task completes.
 * The server tests share one path, `/saves`, for uploads and for the list, so they tell requests
 * apart by count, method or form fields. The last test covers how a view model is written to XML.
 */
#include "save/SaveControllers.h"

#include <atomic>

#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "net/errors/FatalError.h"
#include "platform/system/Application.h"
#include "save/SaveWriter.h"
#include "save/SerializationHelper.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "support/FullDisk.h"
#include "support/LoopbackServer.h"
#include "viewmodels/progression/engine/SavingInfo.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Helpers::Serialization;
using testing::AllOf, testing::Each, testing::ElementsAre, testing::FieldsAre, testing::HasSubstr,
    testing::KilledBySignal, testing::Optional, testing::SizeIs;

namespace {

// A save whose document is exactly the text it was given, so that a test can compare the stored or
// uploaded content in full.
class TextSave : public ViewModels::SavingInfo {
public:
    void Init(std::string text, const std::string& missionId = "M2") {
        // This id becomes the folder of the save: the tests find the text under
        // `abc/autosave.xml`, both on the local disk and inside the uploaded archive.
        SavingInfo::Init("abc");
        ServerApi = Model::Enums::Api::SaveGame;
        IsCompressed = true;
        // Travels beside the archive as a form field of its own, which lets the server tests
        // recognise a save without unpacking it.
        AdditionalInfos.Add("missionId", missionId);
        _text = std::move(text);
        // Comes last, because the text that SerializeModel returns has to be in place by then.
        Serialize();
    }

protected:
    std::string SerializeModel() override { return _text; }

private:
    std::string _text;
};

using LocalSaveTest = Testing::EngineFixture;

TEST_F(LocalSaveTest, AFullDiskOrAKillLeavesThePreviousSave) {
    const auto controller = Make<LocalDiskSaveController>(Load(""));
    const std::string path = Kelvo::Application::GetPersistentDataPath() + "/abc/autosave.xml";
    // Settles the writer before the result is read, since the write goes on after Save has
    // returned. GetResult rethrows a failed write, which is how the IOException below reaches the
    // test.
    const auto saved = [](const LocalDiskSaveController::SaveTask& task) {
        SaveWriter::Settle();
        return task.GetResult();
    };
    EXPECT_TRUE(saved(controller->Save(*Make<TextSave>("first"))));
    EXPECT_EQ(File::ReadAllText(path), "first");

    const auto large = Make<TextSave>(std::string(100'000, 'x'));
    {
        // The limit is half of the 100,000 characters to be written, so the write breaks off
        // partway instead of failing at its start. The scope ends before the file is read again.
        const Testing::FullDisk fullDisk(50'000);
        EXPECT_THROW(saved(controller->Save(*large)), IOException);
    }
    EXPECT_EQ(File::ReadAllText(path), "first");

    const auto dieInMidWrite = [&] {
        const Testing::FullDisk fullDisk(50'000);
        // The system raises SIGXFSZ when a write goes past the process's file size limit. Turning
        // it into SIGKILL ends the process at that very moment, with no chance to tidy up a
        // half-written file.
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        controller->Save(*large);
        SaveWriter::Settle();
    };
    // The death test runs the lambda in a child process, so the kill spares the test itself, while
    // the files the child leaves behind can still be examined here.
    EXPECT_EXIT(dieInMidWrite(), KilledBySignal(SIGKILL), "");
    EXPECT_EQ(File::ReadAllText(path), "first");
}

TEST_F(LocalSaveTest, NothingIsSavedOnAStereoDisplay) {
    SettingsAttributes = R"(CameraMode="ZSpace")";
    // A declined save is a result of false, not an exception.
    EXPECT_FALSE(Make<LocalDiskSaveController>(Load(""))->Save(*Make<TextSave>("first")).GetResult());
}

class ServerSaveTest : public Testing::EngineFixture {
protected:
    // The attributes land in the ServerAPI entry, so a derived fixture can change how errors and
    // caching are handled. With CatchError="false" a failure comes back through the task instead
    // of waiting for the learner.
    explicit ServerSaveTest(std::string_view entryAttributes = R"(CatchError="false")") {
        SettingsDocument = Format(R"(<Settings><Server Url="{0}" Token="t">
            <ServerAPI Id="SaveGame" Path="saves" {1}/></Server></Settings>)",
                                  Server.UrlOf(), entryAttributes);
        Controller = Make<ServerSaveController>(Load(""));
    }

    // Steps the coroutines before each look at the condition, because the controller's work
    // advances only with these updates. A wait that fails marks the test as failed but does not
    // end it.
    void Await(const std::function<bool()>& condition) {
        EXPECT_TRUE(Testing::AwaitNetwork([&] {
            GetEngine().GetCoroutineManager()->Update(FixedStep);
            return condition();
        }));
    }

    // Throws what the save failed with, so tests of failures have to wrap the call.
    std::optional<SaveEntry> SaveOnServer() {
        const auto task = Controller->Save(*Make<TextSave>("game"));
        Await([&] { return task.IsCompleted(); });
        return task.GetResult();
    }

    Testing::LoopbackServer Server;
    Ref<ServerSaveController> Controller;
};

TEST_F(ServerSaveTest, UploadsTheArchiveAndReadsTheEntry) {
    Server.Serve("/saves", R"({"date":"2024-03-01T10:00:00","mission_id":"M2","id":17})");
    // The numeric id 17 of the reply is kept as text.
    EXPECT_THAT(SaveOnServer(), Optional(FieldsAre(DateTime(2024, 3, 1, 10), "M2", "17")));
    const auto parts = Server.RequestsTo("/saves").at(0).Parts;
    EXPECT_EQ(ZipReader::FromBytes(parts.at("data").Content).Read("abc/autosave.xml"), "game");
    EXPECT_EQ(parts.at("missionId").Content, "M2");
}

TEST_F(ServerSaveTest, FailsAfterThreeAttemptsOrOnAReplyThatIsNoJson) {
    Testing::ExpectLogged(
        "ServerSaveController: an error occured while saving. FormatException: The text is not valid JSON");
    Testing::ExpectLogged("Cannot save game. Error message: HTTP/1.1 500 Internal Server Error");
    // This single reply answers every request: three attempts of three tries each make the nine
    // counted below.
    Server.On("/saves", {{.Status = 500}});
    EXPECT_THAT(Testing::FailureOf([this] { SaveOnServer(); }),
                HasSubstr("Cannot save game. Error message: HTTP/1.1 500"));
    // Each attempt is a download with three tries of its own.
    EXPECT_THAT(Server.RequestsTo("/saves"), SizeIs(9));

    Server.Serve("/saves", "");
    // A reply that cannot be parsed fails the save even though the server did answer.
    EXPECT_THROW(SaveOnServer(), FormatException);
    // One error for each of the two failed saves, not one for each of the requests behind them.
    EXPECT_THAT(Log.Errors(),
                AllOf(SizeIs(2), Each(HasSubstr("ServerSaveController: an error occured while saving."))));
}

/// The launcher resumes from the last save point that the server lists, so saves made close together reach the server
/// in the order they were made, also where the first one needs another try.
TEST_F(ServerSaveTest, SavesReachTheServerInTheOrderTheyWereMade) {
    std::atomic<int> count = 0;
    Server.Respond("/saves", [&](const Testing::LoopbackServer::Request& request) -> Testing::LoopbackServer::Reply {
        const int number = ++count;
        // Only the first request fails. The ids are request numbers, so M2 succeeds as request 2
        // and M3 follows as request 3; had M3 overtaken the retry, the ids would be swapped.
        if (number == 1) {
            return {.Status = 500};
        }
        return {.Body = R"({"id":")" + std::to_string(number) + R"(","mission_id":")" +
                        request.Parts.at("missionId").Content + R"("})"};
    });
    const auto earlier = Controller->Save(*Make<TextSave>("mission 2", "M2"));
    // Made before any coroutine step, so both saves are pending together.
    const auto later = Controller->Save(*Make<TextSave>("mission 3", "M3"));
    Await([&] { return earlier.IsCompleted() && later.IsCompleted(); });
    EXPECT_THAT(earlier.GetResult(), Optional(FieldsAre(DateTime(), "M2", "2")));
    EXPECT_THAT(later.GetResult(), Optional(FieldsAre(DateTime(), "M3", "3")));
    std::vector<std::string> arrivals;
    for (const auto& request : Server.RequestsTo("/saves")) {
        arrivals.push_back(request.Parts.at("missionId").Content);
    }
    EXPECT_THAT(arrivals, ElementsAre("M2", "M2", "M3"));
}

/// A learner who leaves while a save is on its way is not told that all went well: the log says that the server may
/// not have it.
TEST_F(ServerSaveTest, ASaveStillOnItsWayWhenTheSimulationEndsIsReported) {
    Testing::ExpectLogged("The simulation ended before its save reached the server");
    Server.On("/saves", {{.IsHeld = true}});
    const auto task = Controller->Save(*Make<TextSave>("game"));
    // The request has to have arrived before the stop, or the test would end the simulation with
    // nothing on its way.
    Await([&] { return !Server.RequestsTo("/saves").empty(); });
    Stop();
    EXPECT_FALSE(task.IsCompleted());
    // The reply is let go only after the check, so the task cannot have been completed by an
    // answer.
    Server.Release();
}

/// The save API catches its errors by default: a save that the server refuses waits behind the connection-error screen,
/// and the learner's Retry sends it again, instead of a new attempt or a failed save.
class CaughtServerSaveTest : public ServerSaveTest {
protected:
    // Replaces the CatchError="false" of the base fixture, so the default handling applies.
    CaughtServerSaveTest() : ServerSaveTest("") {}
};

TEST_F(CaughtServerSaveTest, ARefusedSaveWaitsForRetryAndThenReachesTheServer) {
    Testing::ExpectLogged("FATAL ERROR: HTTP/1.1 503 Service Unavailable");
    Testing::ExpectLogged("HTTP/1.1 503 Service Unavailable. Error: Could not access");
    Server.On("/saves", {{.Status = 503}});
    const auto task = Controller->Save(*Make<TextSave>("game"));
    Await([] { return Components::FatalError::HasDefault(); });
    int steps = 0;
    // Lets 30 updates pass, time enough for an unwanted new attempt to show itself. The count
    // below stays at 3, the tries of a single download.
    Await([&] { return ++steps == 30; });
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THAT(Server.RequestsTo("/saves"), SizeIs(3));

    // The new reply must be in place before the click, or the retry could meet the 503 again.
    Server.Serve("/saves", R"({"id":"17"})");
    Components::FatalError::GetDefault()->OnErrorButtonClicked();
    Await([&] { return task.IsCompleted(); });
    EXPECT_THAT(task.GetResult(), Optional(FieldsAre(DateTime(), "", "17")));
    const auto uploads = Server.RequestsTo("/saves");
    ASSERT_THAT(uploads, SizeIs(4));
    // The retry carries the whole archive again.
    EXPECT_EQ(ZipReader::FromBytes(uploads.back().Parts.at("data").Content).Read("abc/autosave.xml"), "game");
    EXPECT_FALSE(Components::FatalError::HasDefault());
}

/// The list of saves may be kept for the run, but each save is news for the server: none of them is answered with what
/// the server said to the list or to an earlier save.
class CachedServerSaveTest : public ServerSaveTest {
protected:
    CachedServerSaveTest() : ServerSaveTest(R"(CatchError="false" AllowCache="true")") {}
};

TEST_F(CachedServerSaveTest, EverySaveReachesTheServer) {
    std::atomic<int> count = 0;
    Server.Respond("/saves", [&](const Testing::LoopbackServer::Request& request) -> Testing::LoopbackServer::Reply {
        if (request.Method == "GET") {
            return {.Body = R"([{"id":"old"}])"};
        }
        // Only uploads are counted, since the GET branch returns earlier; the first save therefore
        // gets id 1 although it is the second request.
        return {.Body = R"({"id":")" + std::to_string(++count) + R"("})"};
    });
    // Stays without a value until the callback runs, which keeps an empty list apart from no
    // answer yet.
    std::optional<std::size_t> listed;
    Controller->GetSaveGameList({Testing::Owner(), [&](const auto& entries) { listed = entries.size(); }});
    Await([&] { return listed.has_value(); });

    EXPECT_THAT(SaveOnServer(), Optional(FieldsAre(DateTime(), "", "1")));
    EXPECT_THAT(SaveOnServer(), Optional(FieldsAre(DateTime(), "", "2")));
    std::vector<std::string> methods;
    for (const auto& request : Server.RequestsTo("/saves")) {
        methods.push_back(request.Method);
    }
    EXPECT_THAT(methods, ElementsAre("GET", "POST", "POST"));

    std::optional<std::size_t> listedAgain;
    Controller->GetSaveGameList({Testing::Owner(), [&](const auto& entries) { listedAgain = entries.size(); }});
    Await([&] { return listedAgain.has_value(); });
    EXPECT_EQ(listedAgain, 1);
    // One GET and two POSTs make three requests, so the second list was answered from the cache,
    // still with its one old entry.
    EXPECT_THAT(Server.RequestsTo("/saves"), SizeIs(3));
}

TEST_F(ServerSaveTest, AListThatCannotBeHadIsEmpty) {
    Testing::ExpectLogged("Cannot get savegame list: HTTP/1.1 404 Not Found");
    Testing::ExpectLogged("Savegame list is not in JSON format");
    // The replies are used in turn: two entries, then a body that is no JSON, then a 404. The
    // callback has to run in each case, with an empty list for the failures, or the wait would
    // fail.
    Server.On("/saves", {{.Body = R"([{"id":"a"},{"id":"b"}])"}, {.Body = "<html/>"}, {.Status = 404}});
    for (const std::size_t expected : {2, 0, 0}) {
        std::optional<std::size_t> count;
        Controller->GetSaveGameList({Testing::Owner(), [&](const auto& entries) { count = entries.size(); }});
        Await([&] { return count.has_value(); });
        EXPECT_EQ(count, expected);
    }
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("Savegame list is not in JSON format"),
                                          HasSubstr("Cannot get savegame list: HTTP/1.1 404")));
}

} // namespace

using SerializationHelperTest = Testing::EngineFixture;

TEST_F(SerializationHelperTest, WritesThePersistentPropertiesOfAViewModel) {
    Load(R"(<Images><Image Id="Photo" Title="Cell" IsUnlocked="true"/></Images>)");
    const XmlElementPtr image = Helpers::SerializationHelper::Serialize(Find<IViewModel>("Photo"));

    EXPECT_EQ(image->GetName(), "Image");
    EXPECT_EQ(image->GetAttribute("Title"), "Cell");
    // The boolean is written as `True`, although the scene spelled it `true`.
    EXPECT_EQ(image->GetAttribute("IsUnlocked"), "True");
    EXPECT_FALSE(image->HasAttribute("URL"));
    EXPECT_FALSE(image->HasAttribute("IsActive"));
}
