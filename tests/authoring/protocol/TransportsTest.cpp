#include "authoring/protocol/Transports.h"

#include "authoring/protocol/CommunicationManager.h"
#include "kit/json/Json.h"
#include "platform/scene/GameObject.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Builder::Components;
using namespace Zemra::Zarar::Builder::Managers;
using namespace Zemra::Zarar::Builder::Managers::Communication;
using testing::ElementsAre;

namespace {

class GateCommunicationService : public Object,
                                 public virtual Zemra::Zarar::Builder::Interfaces::ICommunicationService {
    PLAIN_OBJECT(GateCommunicationService, Object)

public:
    void Init() {}

    Task<> Wait() { co_await Gate.GetTask(); }
    void Now() {}

    TaskSource<> Gate;
};

class TransportsTest : public Testing::SceneTest {
protected:
    TransportsTest() {
        RemoteServiceTable::Default()
            .Add<GateCommunicationService>("Gate")
            .Method("Wait", &GateCommunicationService::Wait)
            .Method("Now", &GateCommunicationService::Now);
        CommunicationManager::GetInstance().OutputMessage +=
            {Testing::Owner(),
             [this](std::string text) { Sent.push_back(ParseJson(text)["CallId"].get<std::string>()); }};
    }

    static std::string Call(const std::string& callId, const std::string& method) {
        return R"({"Type":"execute-method","CallId":")" + callId + R"(","ClassName":"Gate","MethodName":")" + method +
               "\"}";
    }

    GateCommunicationService& Gate() {
        return CastOrThrow<GateCommunicationService>(
            CommunicationManager::GetInstance().GetServiceFactory().GetService("Gate", {}));
    }

    std::vector<std::string> Sent;
};

TEST_F(TransportsTest, ATextQueuedBehindAWaitingCallStartsOnTheNextFrame) {
    BuilderJavaScriptDispatcher& page = BuilderJavaScriptDispatcher::Create(&Kelvo::GameObject::Create("Root"));
    page.HandleMessageFromUi(Call("1", "Wait"));
    page.HandleMessageFromUi(Call("2", "Now"));
    RunFrames(1);
    EXPECT_TRUE(Sent.empty());
    RunFrames(1);
    EXPECT_THAT(Sent, ElementsAre("2"));
    Gate().Gate.SetResult();
    EXPECT_THAT(Sent, ElementsAre("2", "1"));
}

TEST_F(TransportsTest, AMalformedTextIsLoggedAndTheTextsBehindItAreStillHandled) {
    Testing::LogCapture log;
    BuilderJavaScriptDispatcher& page = BuilderJavaScriptDispatcher::Create(&Kelvo::GameObject::Create("Root"));
    page.HandleMessageFromUi("{not json");
    page.HandleMessageFromUi(Call("2", "Now"));
    RunFrames(2);
    EXPECT_THAT(Sent, ElementsAre("2"));
    EXPECT_EQ(1u, log.Errors().size());
}

TEST_F(TransportsTest, ADispatcherNeedsAParent) {
    EXPECT_EQ("ArgumentException: BuilderJavaScriptDispatcher.Create: parent should not be null",
              Testing::FailureOf([] { BuilderJavaScriptDispatcher::Create(nullptr); }));
    EXPECT_EQ("ArgumentException: WebSocketJavaScriptDispatcher.Create: parent should not be null",
              Testing::FailureOf([] { WebSocketJavaScriptDispatcher::Create(nullptr); }));
}

} // namespace
