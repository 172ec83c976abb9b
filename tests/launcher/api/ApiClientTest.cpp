#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"
#include "net/http/WebRequest.h"
#include "platform/system/Application.h"
#include "support/NetworkTest.h"
#include "support/WebApiStandIn.h"

namespace {

using namespace Quintor::Portix::Menu::Scripts::DataAndAPI;
using Quintor::Portix::LauncherSettings;
using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::Not, testing::SizeIs;

struct Warning {
    WarningType Type;
    std::optional<std::string> Message;
};

/// Asks, in its first update, to cancel the details request, as a button of the menu would.
class CancelInTheNextUpdate : public Kelvo::Component {
    PLAIN_OBJECT(CancelInTheNextUpdate, Kelvo::Component)

protected:
    void OnUpdate() override {
        if (!std::exchange(_isDone, true)) {
            WasInFlight = APIHandler::Instance().IsIssuingGetSimulationDetailRequest;
            APIHandler::Instance().CancelGetSimulationDetails();
        }
    }

public:
    bool WasInFlight = false;

private:
    bool _isDone = false;
};

/// The launcher's client against the stand-in of the web API.
class ApiClientTest : public Testing::NetworkTest {
protected:
    ApiClientTest() {
        LauncherSettings settings;
        settings.DefaultBaseUrl = Api.BaseUrl();
        settings.DefaultAltBaseUrl = Server.UrlOf("/alt");
        settings.RefreshClientCredential = "Y2xpZW50OnNlY3JldA==";
        LauncherSettings::Set(settings);
        Kelvo::Application::SetInternetReachable(true);
        Api.AddAccount(Email, Password);
        Responses.ResponseError +=
            {Testing::Owner(), [this](WarningType type, const std::optional<std::string>& message, bool) {
                 Warnings.push_back({type, message});
             }};
        // A single region is chosen at once, as the region window does.
        Responses.UserRegionDecisionNeeded +=
            {Testing::Owner(), [](APIResponseHandler&, const UserRegionDecisionNeededEventArgs& arguments) {
                 const auto& regions = arguments.ReceivedRegionServers.RegionServerList;
                 arguments.OnUserRegionDecided(regions.back().url, regions.size() == 1);
             }};
    }

    bool SignIn(const std::string& password) {
        Client.IssueEmailLoginRequest(Email, password, false);
        return Testing::AwaitNetwork([&] { return !Store.AccessToken.access_token.empty() || !Warnings.empty(); });
    }

    static constexpr const char* Email = "Learner@Example.org";
    static constexpr const char* Password = "correct horse";

    Testing::WebApiStandIn Api{Server};
    APIHandler& Client = APIHandler::Instance();
    APIResponseHandler& Responses = APIResponseHandler::Instance();
    DataController& Store = DataController::Instance();
    std::vector<Warning> Warnings;
};

TEST_F(ApiClientTest, SignsInThroughTheRegionServerAndSendsTheBearerTokenWithoutLoggingIt) {
    ASSERT_TRUE(SignIn(Password));
    EXPECT_EQ(Store.AccessToken.access_token, Testing::WebApiStandIn::Token);

    // The e-mail is hashed as it was typed: neither trimmed nor lower-cased.
    const std::string regionPath =
        "/api/regions/email/" + Zemra::Zarar::Helpers::Extensions::StringExtensions::GetSha512String(Email) + "/";
    ASSERT_THAT(Server.RequestsTo(regionPath), SizeIs(1));
    EXPECT_EQ(regionPath.size(), std::string("/api/regions/email/").size() + 128 + 1);
    const auto logins = Server.RequestsTo("/api/user/login/");
    ASSERT_THAT(logins, SizeIs(1));
    EXPECT_EQ(logins[0].Method, "POST");
    EXPECT_THAT(logins[0].Body, HasSubstr("email=Learner%40Example.org"));

    Client.IssueGetCoursesRequest();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Store.CourseArr.empty(); }));
    EXPECT_EQ(Server.RequestsTo("/api/user/me/courses/").at(0).Headers.Get("Authorization"),
              std::string("Bearer ") + Testing::WebApiStandIn::Token);
    EXPECT_EQ(Store.CourseArr[0]->name, "Chemistry 101");

    for (const std::string& message : Log.Messages()) {
        EXPECT_THAT(message, Not(HasSubstr(Testing::WebApiStandIn::Token)));
        EXPECT_THAT(message, Not(HasSubstr(Testing::WebApiStandIn::RefreshToken)));
        EXPECT_THAT(message, Not(HasSubstr(Password)));
    }
    EXPECT_THAT(Warnings, IsEmpty());
}

TEST_F(ApiClientTest, AWrongPasswordIsReportedByTheRegionsItWasTypedFor) {
    Testing::ExpectLogged("ERROR on Email login request => HTTP/1.1 400 Bad Request.");
    Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
    ASSERT_TRUE(SignIn("wrong"));
    ASSERT_THAT(Warnings, SizeIs(1));
    EXPECT_EQ(Warnings[0].Type, WarningType::LoginError_WrongEmailOrPassword);
    EXPECT_EQ(Warnings[0].Message, "Invalid email or password");

    // After a region was chosen from several, the password is said not to match that region.
    Warnings.clear();
    Client.IssueEmailLoginRequest(Email, "wrong", true);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Warnings.empty(); }));
    EXPECT_EQ(Warnings[0].Type, WarningType::LoginError_BadRegionPassword);
    EXPECT_EQ(Warnings[0].Message, "Invalid region password");
    EXPECT_TRUE(Store.AccessToken.access_token.empty());
}

TEST_F(ApiClientTest, AnEmptyPasswordAsksNothingAndWarnsAFrameLater) {
    Testing::ExpectLogged("ParsingError Invalid email or password");
    Client.IssueEmailLoginRequest(Email, "", false);
    EXPECT_THAT(Warnings, IsEmpty());
    RunFrames(2);
    ASSERT_THAT(Warnings, SizeIs(1));
    EXPECT_EQ(Warnings[0].Type, WarningType::LoginError_WrongEmailOrPassword);
    EXPECT_THAT(Server.RequestsTo("/api/user/login/"), IsEmpty());
}

/// A server that is down is the lost connection of a sign-in, told in its own words rather than the transport's.
TEST_F(ApiClientTest, AServerThatIsDownIsALostConnection) {
    Testing::ExpectLogged("ERROR on Email login request => Couldn't connect to server.");
    LauncherSettings settings = LauncherSettings::Current();
    settings.DefaultBaseUrl = "http://127.0.0.1:9/";
    LauncherSettings::Set(settings);
    APIHandler& fresh = Kelvo::GameObject::Create("Client").AddComponent<APIHandler>();
    fresh.IssueEmailLoginRequest(Email, Password, true);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Warnings.empty(); }));
    EXPECT_EQ(Warnings[0].Type, WarningType::LoginError_NetworkError);
    EXPECT_EQ(Warnings[0].Message, "Couldn't connect to server");
}

/// A server that takes the sign-in and never answers ends it in an error that the learner sees, where it once left
/// the sign-in waiting for good.
TEST_F(ApiClientTest, ASignInThatTheServerNeverAnswersEndsInAnError) {
    Testing::ExpectLogged("ERROR on Email login request => ");
    const Testing::ShortStallLimit shortStallLimit;
    Server.On("/api/user/login/", {{.Body = "{}", .IsHeld = true}});
    ASSERT_TRUE(SignIn(Password));
    ASSERT_THAT(Warnings, SizeIs(1));
    EXPECT_EQ(Warnings[0].Type, WarningType::LoginError_NetworkError);
    EXPECT_TRUE(Store.AccessToken.access_token.empty());
    Server.Release();
}

TEST_F(ApiClientTest, DetailsCarryTheNormalisedVersionAndACancellationEndsOnlyARequestInFlight) {
    ASSERT_TRUE(SignIn(Password));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Kelvo::Application::SetVersion("2.14");
    std::vector<std::string> descriptions;
    Responses.LongDescriptionObtained +=
        {Testing::Owner(), [&](const std::string& description, const std::string&, const std::string&) {
             descriptions.push_back(description);
         }};

    // Asked for while nothing runs, a cancellation must not end the next request.
    Client.CancelGetSimulationDetails();
    Client.IssueGetSimulationDetailsRequest("sim-abc");
    EXPECT_TRUE(Client.IsIssuingGetSimulationDetailRequest);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Client.IsIssuingGetSimulationDetailRequest; }));
    EXPECT_THAT(descriptions, ElementsAre("Everything about ABC."));
    const auto asked = Server.RequestsTo("/api/vr/simulations/sim-abc/");
    ASSERT_THAT(asked, SizeIs(1));
    EXPECT_EQ(asked[0].Target, "/api/vr/simulations/sim-abc/?platform=&version=2.14.0&attempt_limit=5");

    Server.On("/api/vr/simulations/sim-abc/", {{.Body = "{}", .IsHeld = true}});
    Client.IssueGetSimulationDetailsRequest("sim-abc");
    RunFrames(2);
    Client.CancelGetSimulationDetails();
    RunFrames(2);
    EXPECT_FALSE(Client.IsIssuingGetSimulationDetailRequest);
    Server.Release();
    RunFrames(5);
    EXPECT_THAT(descriptions, SizeIs(1));
}

/// Details that are there before the call that asks for them returns, as a server on this machine can give them, are
/// handled in a later frame: until then the caller sees them in flight, as the page that waits on them and a
/// cancellation both expect. A local file gives that order every time.
TEST_F(ApiClientTest, DetailsThatAreThereAtOnceAreHandledInALaterFrameNotInsideTheCallThatAskedForThem) {
    const std::string served = Kelvo::Application::GetPersistentDataPath() + "/served/";
    File::Write(served + "api/vr/simulations/sim-abc/?platform=&version=2.14.0&attempt_limit=5",
                R"({"id":"sim-abc","name":"ABC","description":"Everything about ABC."})");
    LauncherSettings settings = LauncherSettings::Current();
    settings.DefaultBaseUrl = "file://" + served;
    LauncherSettings::Set(settings);
    Kelvo::Application::SetVersion("2.14");
    int descriptions = 0;
    Responses.LongDescriptionObtained +=
        {Testing::Owner(), [&](const std::string&, const std::string&, const std::string&) { ++descriptions; }};
    APIHandler& fresh = Kelvo::GameObject::Create("Client").AddComponent<APIHandler>();

    for (int request = 1; request <= 2; ++request) {
        fresh.IssueGetSimulationDetailsRequest("sim-abc");
        EXPECT_TRUE(fresh.IsIssuingGetSimulationDetailRequest) << "request " << request;
        EXPECT_EQ(descriptions, request - 1) << "request " << request;
        RunFrames(1);
        EXPECT_FALSE(fresh.IsIssuingGetSimulationDetailRequest) << "request " << request;
        EXPECT_EQ(descriptions, request) << "request " << request;
    }
}

TEST_F(ApiClientTest, ACancellationAskedInTheFrameInWhichTheDetailsArriveLeavesTheNextRequestAlone) {
    ASSERT_TRUE(SignIn(Password));
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    int descriptions = 0;
    Responses.LongDescriptionObtained +=
        {Testing::Owner(), [&](const std::string&, const std::string&, const std::string&) { ++descriptions; }};
    const std::string details = R"({"id":"sim-abc","name":"ABC","description":"Everything about ABC."})";
    Server.On("/api/vr/simulations/sim-abc/", {{.Body = details, .IsHeld = true}, {.Body = details}});
    Client.IssueGetSimulationDetailsRequest("sim-abc");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/api/vr/simulations/sim-abc/").empty(); }));
    // The reply has come before the frame in which the menu asks to cancel: the transfer ends outside any frame.
    Server.Release();
    int waits = 0;
    while (Kelvo::WebRequest::WaitForActivity(Kit::TimeSpan::FromMilliseconds(20))) {
        ASSERT_LT(++waits, 250) << "the reply never came";
    }
    auto& button = Kelvo::GameObject::Create("CancelButton").AddComponent<CancelInTheNextUpdate>();
    RunFrames(1);
    EXPECT_TRUE(button.WasInFlight);
    EXPECT_FALSE(Client.IsIssuingGetSimulationDetailRequest);
    EXPECT_EQ(descriptions, 1);

    Client.IssueGetSimulationDetailsRequest("sim-abc");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Client.IsIssuingGetSimulationDetailRequest; }));
    EXPECT_EQ(descriptions, 2);
}

TEST_F(ApiClientTest, TheLastRequestIsRepeatedAndAContextActivationFetchesTheCatalogue) {
    EXPECT_FALSE(Client.ReissueLastRequest());
    Server.Serve("/api/user/me/context/activate/",
                 R"({"access_token":"context-token","token_type":"Bearer","expires_in":60,"refresh_token":"r2"})");
    Api.AddSimulation(Testing::WebApiStandIn::SmallLab("ABC"));
    Client.IssuePostContextActivationRequest("7");
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !Store.AllSimulationsArr.empty(); }));
    EXPECT_EQ(Store.AccessToken.access_token, "context-token");
    EXPECT_FALSE(Log.Contains("context-token"));
    EXPECT_THAT(Server.RequestsTo("/api/user/me/context/activate/").at(0).Body, HasSubstr("context_id=7"));
    EXPECT_EQ(Server.RequestsTo("/api/vr/simulations/").at(0).Target, "/api/vr/simulations/?platform=");

    EXPECT_TRUE(Client.ReissueLastRequest());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Server.RequestsTo("/api/vr/simulations/").size() == 2; }));
    EXPECT_THAT(Server.RequestsTo("/api/user/me/context/activate/"), SizeIs(1));
}

TEST_F(ApiClientTest, TheRefreshUsesTheClientCredentialAndLogsNoReply) {
    Server.Serve(
        "/auth-server/api/token/",
        R"({"access_token":"fresh-access","token_type":"Bearer","expires_in":60,"refresh_token":"fresh-refresh"})");
    Store.AccessToken.refresh_token = "old-refresh";
    Client.IssuePostRefreshTokenRequest();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return Store.AccessToken.access_token == "fresh-access"; }));
    const auto refresh = Server.RequestsTo("/auth-server/api/token/").at(0);
    EXPECT_EQ(refresh.Headers.Get("Authorization"), "Basic Y2xpZW50OnNlY3JldA==");
    EXPECT_THAT(refresh.Body, HasSubstr("grant_type=refresh_token"));
    EXPECT_THAT(refresh.Body, HasSubstr("refresh_token=old-refresh"));
    EXPECT_TRUE(Log.Contains("Form upload complete!"));
    EXPECT_FALSE(Log.Contains("fresh-access"));
    EXPECT_FALSE(Log.Contains("fresh-refresh"));
}

TEST_F(ApiClientTest, TheBaseFileOverridesOnlyWhatItFills) {
    File::Write(Kelvo::Application::GetPersistentDataPath() + "/baseurl.xml",
                "<APISettings><BaseURL></BaseURL><AltBaseURL>http://alt.example.org/api</AltBaseURL></APISettings>");
    APIHandler& fresh = Kelvo::GameObject::Create("Client").AddComponent<APIHandler>();
    EXPECT_EQ(fresh.GetBaseUrl(), Api.BaseUrl());
    EXPECT_EQ(fresh.GetRequestUrl("api/user/me/courses/", false), Api.BaseUrl() + "api/user/me/courses/");
    EXPECT_TRUE(fresh.IsUsingDefaultProduction());
    EXPECT_EQ(APIHandler::NormalizeVersion("1.2.3.4"), "1.2.3");
    EXPECT_EQ(APIHandler::NormalizeVersion(""), "0.0.0");
    EXPECT_EQ(APIHandler::NormalizeVersion("v7-beta"), "7.0.0");
}

} // namespace
