/*
 * Runs the server client against a loopback HTTP server and checks the requests it sends, the
 * results it hands back, its error screens and its log. A test scripts the replies for the paths
 * it needs, then builds a settings document whose ServerAPI entries tie an Id to a path, and calls
 * the server object that comes out of it. Waiting on a request drives it to its end, after which
 * the requests that the loopback server recorded can be counted and read. The last test has no
 * address at all and works with files in the persistent data folder instead.
 */
#include "kit/io/File.h"
#include "platform/system/Application.h"
#include "platform/system/CredentialStore.h"
#include "settings/server/IServer.h"
#include "support/NetworkTest.h"

using namespace Zemra::Zarar;
using Model::Enums::Api;
using testing::AllOf, testing::ElementsAre, testing::EndsWith, testing::FieldsAre, testing::HasSubstr, testing::IsEmpty,
    testing::Not, testing::Pair, testing::SizeIs, testing::StartsWith;

namespace {

// Fixed answers that come back in the expected requests: "ABC_Title", the middle of the XML name,
// as the lab's name and in the quiz file's name, and 80 as SimulationMaxScore.
struct ServedEngine : Object, Interfaces::IServerEngine {
    std::string GetOriginalXMLName() const override { return ""; }
    std::string GetEngineXmlName() const override { return "Engine_ABC_Title.xml"; }
    int GetMaxScore() const override { return 80; }
    // An eighth is exact in binary, so this is 12.5 percent with no error of its own; the help
    // request is expected to carry it as 12, which a rounding up to 13 would break.
    std::optional<double> GetActiveQuestProgress() const override { return 0.125; }
};

class ServerTest : public Testing::NetworkTest {
protected:
    // The attributes and entries go in as arguments, not as part of the format string, so entries
    // may hold placeholders of their own, such as {TOKEN} or {0}. Attribute values stand in single
    // quotes and must not contain one.
    IServer& Connect(std::string_view attributes, std::string_view entries) {
        const std::string document = Format(
            "<Settings EngineXML='Engine_ABC_Title.xml'><Server {0}>{1}</Server></Settings>", attributes, entries);
        IServer& server = *Testing::LoadSetupDocument(document).GetServer();
        server.SetEngine(Engine);
        return server;
    }

    // The tokens argument replaces the default as a whole: a test that passes only an AccessToken
    // has no Token in its settings. Tests that pass none rely on "tok" in the headers and bodies
    // they expect.
    IServer& Online(std::string_view entries, std::string_view tokens = "Token='tok'") {
        return Connect(Format("Url='{0}' {1}", Server.UrlOf(), tokens), entries);
    }

    Ref<ServedEngine> Engine = Make<ServedEngine>();
};

// Every credential here contains the word "secret", whether it comes from the settings or from the
// refresh, so one search of a text finds a leak of any of them.
TEST_F(ServerTest, AnExpiredTokenIsRefreshedOnceAndShownNowhere) {
    Testing::ExpectLogged("FATAL ERROR: HTTP/1.1 401 Unauthorized");
    Testing::ExpectLogged("HTTP/1.1 401 Unauthorized. Error: Could not access");
    Server.Respond("/wiki/t-secret/acids", [](const auto& request) {
        const bool isFresh = request.Headers.Get("Authorization") == "Bearer new-secret";
        return isFresh ? Reply{.Body = "Acids"} : Testing::LoopbackServer::ExpiredToken();
    });
    // Held back so that the error screen is seen while the refresh is still unanswered.
    Server.On("/token", {{.Body = R"({"access_token":"new-secret","refresh_token":"r-secret"})", .IsHeld = true}});
    IServer& server = Online("<ServerAPI Id='Wiki' Path='wiki/{TOKEN}/'/><ServerAPI Id='RefreshToken' Path='token'/>",
                             "Token='t-secret' AccessToken='old-secret'");
    const Ref<ILoadRequest> request = server.GetWiki().GetWikiArticle("acids");
    EXPECT_THAT(AwaitErrorScreen().ErrorDesc, AllOf(HasSubstr("/wiki/"), Not(HasSubstr("secret"))));

    Server.Release();
    // The new token must have arrived before the button is pressed, since the page is given only
    // to a request that carries it.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return server.GetAuthentication().GetAccessToken() == "new-secret"; }));
    AwaitErrorScreen().OnErrorButtonClicked();
    EXPECT_EQ(Await(request).GetResultAsText(), "Acids");

    const auto refreshes = Server.RequestsTo("/token");
    ASSERT_THAT(refreshes, SizeIs(1));
    EXPECT_EQ(refreshes[0].Target, "/token?client_id=VCPOIDC_KT_EBVESQBJWO&grant_type=refresh_token&refresh_token=&");
    EXPECT_FALSE(refreshes[0].Headers.Contains("Authorization"));
    // This refresh token comes from the body of the refresh's reply, not from the settings.
    EXPECT_EQ(Kelvo::CredentialStore::Get("data2"), "r-secret");
    EXPECT_FALSE(Log.Contains("secret"));
}

/// Requests that meet the expired token while its refresh is on its way wait for that refresh, and those that meet it
/// after the refresh take the token it brought: against a platform that refuses every refresh after the first, all of
/// them get the new token, and the calls after them carry it.
TEST_F(ServerTest, RequestsThatMeetAnExpiredTokenTogetherShareOneRefresh) {
    // The old token's refusals go out slowly, so that the refresh answers while a request's next try is on its way.
    const auto page = [](std::string text, int refusalBytesPerSecond) {
        // The text and the pace are captured by value because the returned function runs long
        // after this call's parameters are gone. It decides by the token alone, so the number of
        // tries before the new token does not matter.
        return [text, refusalBytesPerSecond](const auto& request) {
            if (request.Headers.Get("Authorization") == "Bearer new-secret") {
                return Reply{.Body = text};
            }
            Reply expired = Testing::LoopbackServer::ExpiredToken();
            expired.BytesPerSecond = refusalBytesPerSecond;
            return expired;
        };
    };
    const struct {
        const char* Case;
        bool IsRefreshHeld;
        // At 13 bytes a second the same refusal takes about three times as long as at 40, which
        // leaves time for the refresh that the first request sets off to be answered before the
        // second has read its refusal.
        int SecondRefusalBytesPerSecond;
    } cases[] = {
        {"both meet it before the refresh answers", true, 40},
        {"the second meets it after the refresh has answered", false, 13},
    };
    for (const auto& [what, isRefreshHeld, secondPace] : cases) {
        SCOPED_TRACE(what);
        Server.Respond("/w/a", page("A", 40));
        Server.Respond("/w/b", page("B", secondPace));
        Server.Respond("/w/c", page("C", 40));
        // Scripted anew for each case, so that each has one refresh that succeeds and a refusal
        // for any further one.
        Server.On("/token",
                  {{.Body = R"({"access_token":"new-secret","refresh_token":"r-secret"})", .IsHeld = isRefreshHeld},
                   {.Status = 400, .Body = R"({"error":"invalid_grant"})"}});
        IServer& server = Online("<ServerAPI Id='Wiki' Path='w/' CatchError='false'/><ServerAPI Id='RefreshToken' "
                                 "Path='token' CatchError='false'/>",
                                 "Token='t' AccessToken='old-secret'");
        // Counted from here, so that the refresh of the case before is not taken for one of this
        // case.
        const std::size_t refreshesBefore = Server.RequestsTo("/token").size();
        const Ref<ILoadRequest> a = server.GetWiki().GetWikiArticle("a");
        const Ref<ILoadRequest> b = server.GetWiki().GetWikiArticle("b");
        if (isRefreshHeld) {
            // A second request for each page shows that both were refused once and came back with
            // the refresh still held; only then may it answer.
            ASSERT_TRUE(Testing::AwaitNetwork(
                [&] { return Server.RequestsTo("/w/a").size() >= 2 && Server.RequestsTo("/w/b").size() >= 2; }));
            Server.Release();
        }
        EXPECT_EQ(Await(a).GetResultAsText(), "A");
        EXPECT_EQ(Await(b).GetResultAsText(), "B");
        EXPECT_EQ(Server.RequestsTo("/token").size() - refreshesBefore, 1);
        EXPECT_EQ(server.GetAuthentication().GetAccessToken(), "new-secret");
        EXPECT_EQ(Await(server.GetWiki().GetWikiArticle("c")).GetResultAsText(), "C");
    }
}

TEST_F(ServerTest, WithoutARefreshEntryTheRequestEndsByItsOwnTries) {
    Testing::ExpectLogged("Trying to call API with Id 'RefreshToken' which is null");
    Testing::ExpectLogged("FATAL ERROR: Unknown server error");
    Server.On("/w/a", {Testing::LoopbackServer::ExpiredToken()});
    Server.On("/w/b", {{.Status = 403, .Body = R"({"detail":"Not yours"})"}});
    IServer& server = Online("<ServerAPI Id='Wiki' Path='w/' CatchError='false'/>", "AccessToken='a'");
    EXPECT_TRUE(Await(server.GetWiki().GetWikiArticle("a")).HasError());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Trying to call API with Id 'RefreshToken' which is null")));

    // The returned request is dropped, so the outcome is read from the error screen. Its title is
    // the general one, not the "Not yours" of the reply's body.
    server.GetWiki().GetWikiArticle("b");
    EXPECT_EQ(AwaitErrorScreen().ErrorTitle, "Unknown server error");
}

TEST_F(ServerTest, QueryValuesAreEscapedAndCredentialsAmongThemMasked) {
    IServer& server =
        Online("<ServerAPI Id='Authentication' Path='auth' CatchError='false'/>", "Token='t' ClientId='c'");
    // Unescaped, the "&" would end the value and the "#" would begin a fragment, which is not sent
    // to a server. Escaped, "&x=#+" becomes "%26x%3D%23%2B".
    Await(server.GetAuthentication().Authenticate("secret&x=#+"));
    RunFrames();
    ASSERT_THAT(Server.RequestsTo("/auth"), SizeIs(1));
    EXPECT_EQ(Server.RequestsTo("/auth")[0].Target,
              "/auth?client_id=c&grant_type=authorization_code&code=secret%26x%3D%23%2B&");
    // The failure must have been logged first, or the absence of the code from the log would prove
    // nothing.
    EXPECT_TRUE(Log.Contains("loadRequest.Error \""));
    EXPECT_FALSE(Log.Contains("secret"));
}

TEST_F(ServerTest, RecordsAreSentAsFormsAndTheEndOfTheGameOnlyOnce) {
    Server.Serve("/progress/5", "");
    Server.Serve("/help", "");
    IServer& server =
        Online("<ServerAPI Id='GameProgress' Path='progress/{MISSION_ID}'/><ServerAPI Id='Help' Path='help'/>");
    // The id fills {MISSION_ID} in the path, giving /progress/5, and is sent as MissionId as well.
    server.SetLabId(5);
    Await(server.GetAnalytics().SendEndGame());
    // The second call gives back no request, so there is nothing to wait for.
    EXPECT_FALSE(server.GetAnalytics().SendEndGame());
    const auto record = Server.RequestsTo("/progress/5").at(0);
    EXPECT_EQ(record.Body, "Ids=0&Value=%2B1&GameComponent=FinishGame&GameComponentTitle=Total%20Game%20Finished&"
                           "GameComponentDescription=Total%20Game%20Finished&GameComponentType=int&UserId=tok&"
                           "MissionId=5&SimulationMaxScore=80");
    // With a Token and no AccessToken the scheme is "Token"; the tests with an access token expect
    // "Bearer".
    EXPECT_EQ(record.Headers.Get("Authorization"), "Token tok");
    EXPECT_EQ(record.Headers.Get("User-Agent"), "android");

    Await(server.GetHelpRequest().SendHelpRequest("a@b", "Why"));
    // Only the two ends are compared, which leaves the device details between them open.
    EXPECT_THAT(Server.RequestsTo("/help").at(0).Body,
                AllOf(StartsWith("labName=ABC_Title&email=a%40b&question=Why&deviceInfo=%7B%22ZemraLearnKelvoType"),
                      EndsWith("&progressPercentage=12")));
}

TEST_F(ServerTest, ASaveIsAMultipartFormWithoutItsEmptyFields) {
    Server.Serve("/history", "");
    IServer& server = Online("<ServerAPI Id='PlayHistorySave' Path='history' Token='fixed'/>");
    // The length is given because the zero byte would end a plain C string after "a". The line
    // break and dashes resemble the start of a multipart boundary, and all seven bytes must arrive
    // unchanged.
    const Bytes data("a\0\r\n--b", 7);
    Await(server.GetSaveGame().SendSaveFile(Api::PlayHistorySave, data, {{"creator", "me"}, {"empty", ""}}, "h.xml"));
    const auto upload = Server.RequestsTo("/history").at(0);
    EXPECT_THAT(upload.Parts,
                ElementsAre(Pair("creator", FieldsAre("me", "")), Pair("path", FieldsAre(data, "h.xml"))));
    // The entry's own token is sent as it stands, without a scheme, in place of the server's
    // "tok".
    EXPECT_EQ(upload.Headers.Get("Authorization"), "fixed");
}

TEST_F(ServerTest, ACachedEntryIsAskedOnceForEachUrl) {
    Server.Serve("/w/acids.json", "Acids");
    Server.Serve("/goal/1/pH", "pH");
    // Only the wiki entry allows caching, and only its requests are counted. No lab id is set, and
    // {MISSION_ID} is expected to become 1.
    IServer& server = Online("<ServerAPI Id='Wiki' Path='w/' SuffixFormat='{0}.json' AllowCache='true'/>"
                             "<ServerAPI Id='LearningGoalQuizBlock' Path='goal/{MISSION_ID}/{0}'/>");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Await(server.GetWiki().GetWikiArticle("acids")).GetResultAsText(), "Acids");
        EXPECT_EQ(Await(server.GetQuizBlock().GetLearningGoalQuizBlock("pH")).GetResultAsText(), "pH");
    }
    ASSERT_THAT(Server.RequestsTo("/w/acids.json"), SizeIs(1));
    EXPECT_EQ(Server.RequestsTo("/w/acids.json")[0].Headers.Get("X-Forwarded-Host"), "127.0.0.1");
}

/// A page that could not be had while the server was away is asked for again once it is back; only an answer is kept.
TEST_F(ServerTest, ACachedEntryThatFailedIsAskedAgain) {
    Server.On("/w/acids", {{.Status = 503}});
    IServer& server = Online("<ServerAPI Id='Wiki' Path='w/' AllowCache='true' CatchError='false'/>");
    EXPECT_TRUE(Await(server.GetWiki().GetWikiArticle("acids")).HasError());
    // One call that keeps failing makes three tries.
    EXPECT_THAT(Server.RequestsTo("/w/acids"), SizeIs(3));

    Server.Serve("/w/acids", "Acids");
    for (int i = 0; i < 2; ++i) {
        const Ref<ILoadRequest> request = server.GetWiki().GetWikiArticle("acids");
        EXPECT_FALSE(Await(request).HasError());
        EXPECT_EQ(request->GetResultAsText(), "Acids");
    }
    // The three failed tries and one that succeeded: the second pass of the loop is answered
    // without a request.
    EXPECT_THAT(Server.RequestsTo("/w/acids"), SizeIs(4));
}

TEST_F(ServerTest, OfflineQuizzesComeFromFilesAndTheirAnswersGoToOne) {
    const std::string data = Kelvo::Application::GetPersistentDataPath();
    File::Write(data + "/QuizBlocks/QuizBlocks_ABC_Title.xml", "<QuizBlocks/>");
    IServer& server = Connect("IsOffline='true'", "<ServerAPI Id='QuizBlock' Path='QuizBlocks/'/>");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Await(server.GetQuizBlock().GetVuZQuizBlock()).GetResultAsText(), "<QuizBlocks/>");
        // The last argument, 6, is the play count that opens the record, and 1.5 is written with
        // two decimals as 1.50.
        server.GetQuizBlock().SendQuizStatisticData("Q", "G", "A", 1, true, 2, "T", 1.5f, 3, 4, 5, false, 6);
    }
    const std::string record = "PlayCount: 6\nQuizId: Q\nLearningGoal: G\nChosenAnswer: A\nAnswerIndex: 1\n"
                               "IsCorrect: True\nAttemptCount: 2\nStartTime: T\nCompletionTime: 1.50\nScore: 3\n"
                               "MaxScore: 4\nSimulationMaxScore: 5\nisViewTheoryClicked: False\n\n";
    // Both calls must append to the same file: had the second begun another, the first would hold
    // a single record.
    EXPECT_EQ(File::ReadAllText(Directory::GetFiles(data, "QuizAnswer_*.txt").at(0)), record + record);

    // Offline, a page without an entry gives no request, and the checks below require that this
    // raises and logs no error.
    EXPECT_FALSE(server.GetWiki().GetWikiArticle("acids"));
    EXPECT_FALSE(server.AddCustomHeaders(Api::Wiki).Contains("X-Forwarded-Host"));
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

} // namespace
