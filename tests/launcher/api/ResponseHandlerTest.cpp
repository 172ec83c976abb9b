/*
 * Feeds raw reply texts to the shared APIResponseHandler and checks which events and listener
 * calls come of them. The fixture subscribes to the handler's errors and region lists and gathers
 * them in Warnings and Regions, while tests of other replies add their own listeners. The last
 * test needs no handler: it checks which attempt a Simulation offers for resuming.
 */
#include "launcher/api/APIResponseHandler.h"
#include "platform/system/Application.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

namespace {

using namespace Quintor::Portix::Menu::Scripts::DataAndAPI;
using testing::ElementsAre, testing::Not, testing::HasSubstr, testing::SizeIs;

// One raised ResponseError in a form that can be compared; the event's bool is left out. A Message
// of nullopt is not equal to an empty text.
struct Warning {
    WarningType Type;
    std::optional<std::string> Message;

    bool operator==(const Warning&) const = default;
};

class ResponseHandlerTest : public Testing::SceneTest {
protected:
    ResponseHandlerTest() {
        // The offline test turns this off, so it is set anew for each test before a reply is
        // handled.
        Kelvo::Application::SetInternetReachable(true);
        Handler.ResponseError += {Testing::Owner(), [this](WarningType type, const std::optional<std::string>& message,
                                                           bool) { Warnings.push_back({type, message}); }};
        // The list is replaced, not added to, so Regions shows the latest reply alone.
        Handler.UserRegionDecisionNeeded +=
            {Testing::Owner(), [this](APIResponseHandler&, const UserRegionDecisionNeededEventArgs& arguments) {
                 Regions = arguments.ReceivedRegionServers.RegionServerList;
             }};
    }
    ~ResponseHandlerTest() override { TakeErrors(); }

    Testing::LogCapture Log;
    APIResponseHandler& Handler = APIResponseHandler::Instance();
    std::vector<Warning> Warnings;
    std::vector<RegionServerInfo> Regions;
};

TEST_F(ResponseHandlerTest, ErrorRepliesBecomeTheWarningsOfTheirKind) {
    // Neither of these replies has a "detail", and both are expected in the log with their text;
    // the second is still read for its warning.
    Testing::ExpectLogged("ParsingError <html>Bad gateway</html>");
    Testing::ExpectLogged("ParsingError {\"non_field_errors\":[\"Invalid email or password\"]}");
    struct Case {
        std::string Reply;
        std::string TransportError;
        bool IsMultipleRegion;
        Warning Expected;
    };
    // The status alone does not settle the kind: two replies with 401 differ by their detail, and
    // one and the same 400 reply becomes WrongEmailOrPassword or, with IsMultipleRegion,
    // BadRegionPassword with a message of its own. A page that is no JSON falls back to the
    // transport error as its message.
    const std::vector<Case> cases = {
        {R"({"detail":"Access token has expired"})",
         "401",
         false,
         {WarningType::AuthError_AccessTokenExpired, "Access token has expired"}},
        {R"({"detail":"Invalid access token"})",
         "401",
         false,
         {WarningType::AuthError_InvalidAccessToken, "Invalid access token"}},
        {R"({"detail":"Not found."})", "404", false, {WarningType::LoginError_UnknownEmailLoginError, "Not found."}},
        {R"({"non_field_errors":["Invalid email or password"]})",
         "400",
         false,
         {WarningType::LoginError_WrongEmailOrPassword, "Invalid email or password"}},
        {R"({"non_field_errors":["Invalid email or password"]})",
         "400",
         true,
         {WarningType::LoginError_BadRegionPassword, "Invalid region password"}},
        {"<html>Bad gateway</html>",
         "HTTP/1.1 502 Bad Gateway",
         false,
         {WarningType::LoginError_UnknownEmailLoginError, "HTTP/1.1 502 Bad Gateway"}},
    };
    for (const Case& test : cases) {
        // Without this the second case would find two warnings, and ElementsAre with one expected
        // entry would fail.
        Warnings.clear();
        Handler.HandleRequestError(test.Reply, test.TransportError, test.IsMultipleRegion);
        EXPECT_THAT(Warnings, ElementsAre(test.Expected)) << test.Reply;
    }
}

TEST_F(ResponseHandlerTest, RegionRepliesAreReadAsTheyCame) {
    Handler.HandleReceivedUserRegions(R"(["https://eu.example.org/", "https://us.example.org/"])", {});
    // Asserted rather than expected, since the indexing below would run past a shorter list.
    ASSERT_THAT(Regions, SizeIs(2));
    EXPECT_EQ(Regions[0].name, "eu");
    EXPECT_EQ(Regions[1].url, "https://us.example.org/");

    // Names keep their blanks.
    Handler.HandleReceivedUserRegions(
        R"({"RegionServerList":[{"name":"North America","url":"https://na.example.org/"}]})", {});
    ASSERT_THAT(Regions, SizeIs(1));
    EXPECT_EQ(Regions[0].name, "North America");

    // An empty list, an object without the list and a text that is no JSON all end in the same
    // warning.
    for (const std::string reply : {"[]", "{}", "not json"}) {
        Warnings.clear();
        Handler.HandleReceivedUserRegions(reply, {});
        EXPECT_THAT(Warnings,
                    ElementsAre(Warning{WarningType::LoginError_UnknownEmailLoginError, "Invalid server response"}))
            << reply;
    }
}

TEST_F(ResponseHandlerTest, OfflineEveryReplyOnlyWarnsOfTheNetwork) {
    Testing::ExpectLogged("Request network error");
    Kelvo::Application::SetInternetReachable(false);
    int tokens = 0;
    Handler.AddListenerForAccessTokenResponseData({Testing::Owner(), [&] { ++tokens; }});
    // A good token reply, yet offline it must not reach the listener, so the count stays 0.
    Handler.HandleAuthRequest(R"({"access_token":"a"})");
    // Online this text gives AuthError_InvalidAccessToken; offline it gives the network warning
    // without a message, one for each of the two calls.
    Handler.HandleRequestError(R"({"detail":"Invalid access token"})", "401", false);
    EXPECT_EQ(tokens, 0);
    EXPECT_THAT(Warnings, ElementsAre(Warning{WarningType::RequestError_NetworkError, std::nullopt},
                                      Warning{WarningType::RequestError_NetworkError, std::nullopt}));
}

/// Whoever waits for the token hears that none comes, without the reply, which may hold tokens, in the log.
TEST_F(ResponseHandlerTest, ATokenReplyThatCannotBeReadIsToldButNotLogged) {
    Testing::ExpectLogged("ParsingError");
    int tokens = 0;
    Handler.AddListenerForAccessTokenResponseData({Testing::Owner(), [&] { ++tokens; }});
    // The closing brace is missing, so the whole reply fails to parse although the token at its
    // start could be made out.
    Handler.HandleAuthRequest(R"({"access_token":"secret-token-1","expires_in":"soon")");
    EXPECT_EQ(tokens, 0);
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("ParsingError")));
    EXPECT_FALSE(Log.Contains("secret-token-1"));
    EXPECT_THAT(Warnings,
                ElementsAre(Warning{WarningType::LoginError_UnknownEmailLoginError, "Invalid server response"}));
}

TEST_F(ResponseHandlerTest, ListenersHearListsInTheirOrderAndAreRemovedOnce) {
    std::vector<std::string> heard;
    // Kept in a variable so that the same callback can be added twice and removed once: 2 - 1
    // leaves one call, where a removal of all equal ones would leave none.
    const APIResponseHandler::SimulationsCallback first = {
        Testing::Owner(),
        [&](const SimulationsRequestResponseData& data) { heard.push_back("first " + data.Simulations.at(0)->name); }};
    Handler.AddListenerForSimulationsResponseData(first);
    Handler.AddListenerForSimulationsResponseData(first);
    Handler.RemoveListenerForSimulationsResponseData(first);
    Handler.HandleSimulationsRequest(R"([{"id":"1","name":"Osmosis","category":"Biology","attempts":[]}])");
    EXPECT_THAT(heard, ElementsAre("first Osmosis"));
}

TEST_F(ResponseHandlerTest, DetailsRaiseAttemptsOnlyWhenTheyCame) {
    std::vector<std::string> raised;
    Handler.AttemptsObtained += {Testing::Owner(), [&](const std::vector<Attempt>& attempts, const std::string& name) {
                                     raised.push_back(name + " attempts " + std::to_string(attempts.size()));
                                 }};
    Handler.LongDescriptionObtained +=
        {Testing::Owner(), [&](const std::string& description, const std::string& name, const std::string& settings) {
             raised.push_back(name + " " + description + " " + settings);
         }};
    // No attempts here, so only the description event comes. Its description is empty, which
    // leaves two blanks in a row in the text expected below.
    Handler.HandleSimulationDetailsRequest(R"({"name":"Osmosis","settings_xml":"https://x/S.xml"})");
    // One reply raises two events, the attempts before the description; the missing settings
    // address leaves the blank at the end.
    Handler.HandleSimulationDetailsRequest(R"({"name":"Osmosis","description":"Long.","attempts":[{"id":3}]})");
    EXPECT_THAT(raised, ElementsAre("Osmosis  https://x/S.xml", "Osmosis attempts 1", "Osmosis Long. "));
}

TEST_F(ResponseHandlerTest, APasswordResetErrorUnwrapsItsOneMessage) {
    // Only the list's brackets and the quotes inside them go; the braces and the key stay, so the
    // message is no longer JSON.
    Handler.HandleForgotPasswordRequestError(R"({"email":["Enter a valid email address."]})");
    EXPECT_THAT(Warnings,
                ElementsAre(Warning{WarningType::ForgotPassword_Failed, R"({"email":Enter a valid email address.})"}));
}

TEST(SimulationRecordTest, OnlyTheNewestUnfinishedAttemptWithASavePointIsResumed) {
    const Ref<Simulation> record = Make<Simulation>();
    Simulation& simulation = *record;
    // Attempt 7 is unfinished and has a save point, but the later attempt 9 is completed, so
    // nothing is offered: the search does not go back to older attempts.
    simulation.attempts =
        std::vector<Attempt>{{.id = 7, .completion = 40, .is_savepoint = true}, {.id = 9, .is_completed = true}};
    EXPECT_EQ(simulation.GetLastAttemptId(), 9);
    EXPECT_FALSE(simulation.GetLastAttemptWithSavePoint());
    // Now the last attempt is itself unfinished, at 99, and has a save point, so it is the one to
    // resume.
    simulation.attempts->push_back({.id = 11, .completion = 99, .is_savepoint = true});
    EXPECT_EQ(simulation.GetLastAttemptWithSavePoint()->id, 11);
    // A list that is there but empty counts as no attempts and gives no last id.
    simulation.attempts = std::vector<Attempt>{};
    EXPECT_FALSE(simulation.HasAttempts());
    EXPECT_FALSE(simulation.GetLastAttemptId());
}

} // namespace
