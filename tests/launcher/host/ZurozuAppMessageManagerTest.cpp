/*
 * Checks the JSON bridge between the launcher and the app that hosts it, in both directions.
 * Outgoing messages end up as text in a recording plug-in; incoming text is either a bare message
 * or an envelope behind a fixed prefix, and is raised as an event or handed to the callback of the
 * request it answers. The platform, the host plug-in and the external caller are static state, so
 * the fixture sets the first two again for each of its tests and destroys the bridge afterwards. A
 * separate test covers a run in which no bridge exists.
 */
#include "kit/json/Json.h"
#include "launcher/host/ZurozuAppMessageManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "support/Testing.h"

namespace {

using namespace Quintor::Portix::Zurozu;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::IsEmpty;
using Testing::Owner;

class HostPlugin : public IHostPlugin {
public:
    void OnKelvoMessage(const std::string& message) override { Sent.push_back(message); }
    std::vector<std::string> Sent;
};

/// A bridge in an Android build, with the host's plug-in noting what reaches it.
class ZurozuAppMessageManagerTest : public ::testing::Test {
protected:
    // The platform has to be set for every test, because one of them switches it to LinuxPlayer
    // and nothing switches it back.
    void SetUp() override {
        Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::Android);
        ZurozuAppMessageManager::SetHostPlugin(Plugin);
        Bridge = Kelvo::GameObject::Create("Bridge").AddComponent<ZurozuAppMessageManager>();
        // Messages are kept as re-serialised text, so comparing them with the original JSON checks
        // the parsed type and parameters together.
        Bridge->OnZurozuAppMessageReceived +=
            {Owner(), [this](const CommunicationMessage& message) { Received.push_back(ToJson(message)); }};
    }
    // Destroying all objects also removes the bridge, on which the test that expects GetInstance
    // to be empty depends.
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    std::shared_ptr<HostPlugin> Plugin = std::make_shared<HostPlugin>();
    Ptr<ZurozuAppMessageManager> Bridge;
    std::vector<std::string> Received;
};

TEST_F(ZurozuAppMessageManagerTest, CarriesEveryHostCallAsCompactJson) {
    // The static External functions are not given the bridge; this caller is what carries their
    // calls to it.
    Zemra::Zarar::Helpers::External::SetCaller(Make<Zemra::Zarar::Helpers::External::ExternalCaller>());
    Zemra::Zarar::Helpers::External::Loading::Ready();
    Zemra::Zarar::Helpers::External::Simulation::Zurozu::HasAutosave(true);
    EXPECT_THAT(Plugin->Sent, ElementsAre(R"({"type":"Zarar.Loading.Ready","parameters":[]})",
                                          R"({"type":"Zarar.Simulation.HasAutosave","parameters":[true]})"));

    // Elsewhere nothing reaches a host, and the bridge still reports the message as sent.
    Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::LinuxPlayer);
    int sent = 0;
    Bridge->OnZurozuAppMessageSent += {Owner(), [&] { ++sent; }};
    Bridge->SendMessageToFlutter(CommunicationMessage{.type = "Zarar.Loading.Completed", .parameters = {}});
    // Still the two messages from the Android part: the third raised the sent event without
    // reaching the plug-in.
    EXPECT_EQ(Plugin->Sent.size(), 2u);
    EXPECT_EQ(sent, 1);
}

TEST_F(ZurozuAppMessageManagerTest, DeliversTheHostsMessagesInBothForms) {
    const std::string start = R"({"type":"Zarar.Simulation.Start","parameters":["Engine_ABC_Title.xml",false]})";
    Bridge->ZurozuAppMessage(start);
    // None of these marks is "end", the one that makes an envelope a reply, so all three are
    // delivered as messages. With the bare message before the loop that makes four.
    for (const char* seq : {"start", "", "other"}) {
        // The message travels as a string inside the envelope, so its quotes are escaped by dump
        // and it has to be parsed a second time on arrival.
        Json envelope{{"id", 7}, {"seq", seq}, {"name", "x"}, {"data", start}};
        Bridge->onFlutterMessage("@KelvoMessage@" + envelope.dump());
    }
    EXPECT_EQ(Received, std::vector<std::string>(4, start));

    Received.clear();
    // Without the prefix this entry point ignores the text, although ZurozuAppMessage accepts the
    // same text. The reply after it is dropped too, since no request with id 99 is waiting.
    Bridge->onFlutterMessage(start);
    Bridge->onFlutterMessage(R"(@KelvoMessage@{"id":99,"seq":"end","name":"x","data":1})");
    EXPECT_THAT(Received, IsEmpty());
    EXPECT_FALSE(FailureOf([&] { Bridge->ZurozuAppMessage("not json"); }).empty());
    EXPECT_FALSE(
        FailureOf([&] { Bridge->onFlutterMessage(R"(@KelvoMessage@{"id":"one","seq":"","name":""})"); }).empty());
}

/// Only the leading prefix is the envelope's: the same text in the payload belongs to the host.
TEST_F(ZurozuAppMessageManagerTest, KeepsThePrefixInsideThePayload) {
    const std::string message = R"({"type":"Zarar.Note","parameters":["@KelvoMessage@ in a note"]})";
    Bridge->onFlutterMessage("@KelvoMessage@" +
                             Json{{"id", 1}, {"seq", "start"}, {"name", "n"}, {"data", message}}.dump());
    EXPECT_THAT(Received, ElementsAre(message));
}

TEST_F(ZurozuAppMessageManagerTest, RepliesReachTheRequestThatWaitsForThem) {
    std::vector<std::string> replies;
    // A callback makes the message a request: it is sent with "start" and counted as waiting. The
    // message after it has none, so it goes out with an empty seq and leaves the count at one.
    Bridge->SendMessageToFlutter(KelvoMessage{
        .name = "Ask", .data = Json::object(), .callBack = [&](const Json& data) { replies.push_back(data.dump()); }});
    Bridge->SendMessageToFlutter(KelvoMessage{.name = "Tell", .data = Json{{"a", 1}}, .callBack = nullptr});
    ASSERT_EQ(Plugin->Sent.size(), 2u);
    EXPECT_EQ(Plugin->Sent[0],
              "@KelvoMessage@{\n  \"id\": 1,\n  \"seq\": \"start\",\n  \"name\": \"Ask\",\n  \"data\": {}\n}");
    // The prefix "@KelvoMessage@" is 14 characters long, so the JSON starts at index 14.
    EXPECT_EQ(Json::parse(Plugin->Sent[1].substr(14))["seq"], "");
    EXPECT_EQ(Bridge->GetWaitingRequestCount(), 1u);

    Bridge->onFlutterMessage(R"(@KelvoMessage@{"id":2,"seq":"end","name":"Tell","data":5})");
    // An id that is no whole number of the request counter's range answers no request, not the one it rounds or
    // wraps to.
    for (const char* id : {"1.5", "4294967297", "-4294967295", "true"}) {
        const std::string reply =
            std::string(R"(@KelvoMessage@{"id":)") + id + R"(,"seq":"end","name":"Ask","data":0})";
        EXPECT_FALSE(FailureOf([&] { Bridge->onFlutterMessage(reply); }).empty()) << id;
    }
    EXPECT_THAT(replies, IsEmpty());
    EXPECT_EQ(Bridge->GetWaitingRequestCount(), 1u);
    Bridge->onFlutterMessage(R"(@KelvoMessage@{"id":1,"seq":"end","name":"Ask","data":{"ok":true}})");
    // The first reply has already used up the request, so a second one with the same id finds
    // nothing to call and replies keeps a single entry.
    Bridge->onFlutterMessage(R"(@KelvoMessage@{"id":1,"seq":"end","name":"Ask","data":{"ok":false}})");
    EXPECT_THAT(replies, ElementsAre(R"({"ok":true})"));
    EXPECT_EQ(Bridge->GetWaitingRequestCount(), 0u);
}

} // namespace

namespace {

/// A run without a host has no bridge: its host calls go nowhere.
TEST(ZurozuAppMessageManagerAbsentTest, HostCallsWithoutABridgeAreDropped) {
    namespace External = Zemra::Zarar::Helpers::External;
    External::SetCaller(Make<External::ExternalCaller>());
    EXPECT_FALSE(ZurozuAppMessageManager::GetInstance());
    // FailureOf returns this text when the action throws nothing.
    EXPECT_EQ(Testing::FailureOf([] { External::Loading::Completed(); }), "no exception");
}

} // namespace
