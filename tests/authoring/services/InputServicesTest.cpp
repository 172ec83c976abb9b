/*
 * Feeds simulated keys and mouse moves to a builder, one frame at a time, and checks whether they
 * become messages to the tool, movement of the player or a turn of the look angle. Every message
 * the communication manager puts out is collected in Sent, in order. Input has to be fed before a
 * frame begins and the builder updated after that, which both Press and the mouse test's own
 * helper do. The remaining checks cover what holds the camera still: a modifier key, input or free
 * movement switched off, and an element being dragged.
 */
#include "authoring/services/InputServices.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/MoveOperators.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Screen.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"

using namespace Zemra::Zarar;
using Kelvo::KeyCode;
namespace InputFeed = Kelvo::InputFeed;

namespace {

class InputServicesTest : public Testing::EngineFixture {
protected:
    void StartBuilder() {
        StartScene(R"(<Element Id="Cup"/>)");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        // Subscribed after Initialize, so nothing sent during it is collected and the tests can
        // count messages from zero.
        Builder::Managers::CommunicationManager::GetInstance().OutputMessage +=
            {Testing::Owner(), [this](std::string text) { Sent.push_back(text); }};
    }

    void TearDown() override {
        // The builder may be missing if a test never started it. It is destroyed before the
        // fixture takes down the engine it was built on.
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    /// Holds the keys for one frame of the builder, then lets go of them.
    void Press(std::initializer_list<KeyCode> keys) {
        for (const KeyCode key : keys) {
            InputFeed::SetKey(key, true);
        }
        InputFeed::BeginFrame();
        _builder->OnUpdate();
        InputFeed::ReleaseAll();
        // Two frames pass without updating the builder, so neither the keys nor their release are
        // left over for the next call.
        InputFeed::BeginFrame();
        InputFeed::BeginFrame();
    }

    Ref<Builder::Core::Builder> _builder;
    std::vector<std::string> Sent;
};

TEST_F(InputServicesTest, ModifiedArrowsAskTheToolToMoveOrRotateAndDoNotFlyTheCamera) {
    StartBuilder();
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    ASSERT_TRUE(player);
    const Model::Vector3 start = player->GetCurrentPosition();

    Press({KeyCode::LeftControl, KeyCode::RightArrow});
    Press({KeyCode::RightControl, KeyCode::RightArrow, KeyCode::LeftArrow});
    Press({KeyCode::LeftShift, KeyCode::LeftArrow});
    Press({KeyCode::LeftControl, KeyCode::Delete});
    // Asserted, because the lines below index Sent. Four presses give four messages, so each index
    // matches the press at that place.
    ASSERT_EQ(Sent.size(), 4u);
    EXPECT_NE(Sent[0].find(R"("SceneActivityType":"Move","SceneActivityParams":[{"X":1.0,"Y":0.0}])"),
              std::string::npos)
        << Sent[0];
    EXPECT_EQ(Sent[1], Sent[0]) << "right wins over left";
    EXPECT_NE(Sent[2].find(R"("SceneActivityType":"Rotate","SceneActivityParams":[-1.0])"), std::string::npos)
        << Sent[2];
    EXPECT_NE(Sent[3].find(R"("SceneActivityType":"Delete")"), std::string::npos) << Sent[3];
    EXPECT_EQ(player->GetCurrentPosition(), start) << "a held modifier keeps the camera still";

    // Without a modifier the same arrow moves the player and sends nothing, so the count stays at
    // four.
    Press({KeyCode::RightArrow});
    EXPECT_NE(player->GetCurrentPosition(), start) << "a plain arrow flies the camera";
    EXPECT_EQ(Sent.size(), 4u);
}

TEST_F(InputServicesTest, DoesNothingWhileInputIsOffOrFreeMovementIsSwitchedOff) {
    StartBuilder();
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    ASSERT_TRUE(player);
    const Model::Vector3 start = player->GetCurrentPosition();

    // This switch stops messages and movement alike; the one for free movement below is tried with
    // a plain W only. That key moves the player again at the end, so the stillness came from the
    // switches.
    _builder->SetIsInputEnabled(false);
    Press({KeyCode::LeftControl, KeyCode::RightArrow});
    Press({KeyCode::W});
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(player->GetCurrentPosition(), start);

    _builder->SetIsInputEnabled(true);
    _builder->GetInputService()->SetIsFreeMovementEnabled(false);
    Press({KeyCode::W});
    EXPECT_EQ(player->GetCurrentPosition(), start);
    _builder->GetInputService()->SetIsFreeMovementEnabled(true);
    Press({KeyCode::W});
    EXPECT_NE(player->GetCurrentPosition(), start);
}

TEST_F(InputServicesTest, DraggingWithTheLeftButtonTurnsTheCameraWithinItsPitchLimits) {
    StartBuilder();
    ViewModels::Player& player = *GetEngine().GetPlayer();
    player.SetCurrentLookAngle({10, 30});
    // The mouse moves are fractions of the screen's height, so the expected angles hold at any
    // resolution.
    const float height = static_cast<float>(Kelvo::Screen::GetHeight());
    // Unlike Press, this leaves the button as it is, so a drag can last over several frames.
    const auto frame = [&](Kelvo::Vector2 mouse) {
        InputFeed::MoveMouse(mouse);
        InputFeed::BeginFrame();
        _builder->OnUpdate();
    };
    // Gives the mouse a known position before the button goes down, so the first turn is measured
    // from there.
    frame({100, 100});
    InputFeed::SetMouseButton(0, true);
    frame({100, 100});
    EXPECT_EQ(player.GetCurrentLookAngle(), (Model::Vector2{10, 30})) << "the frame of the press does not turn";

    // Pitch turns 100 degrees for a full height and yaw 65. A twentieth up takes pitch from 10 to
    // 15, and a tenth to the right takes yaw from 30 down to 23.5.
    frame({100 + height / 10, 100 + height / 20});
    const Model::Vector2 turned = player.GetCurrentLookAngle();
    EXPECT_NEAR(turned.X, 10 + 5.0f, 1e-3f) << "a twentieth of the screen's height up is five degrees of pitch";
    EXPECT_NEAR(turned.Y, 30 - 6.5f, 1e-3f) << "a tenth across is 6.5 degrees of yaw";

    // Half the height is worth 50 degrees, which would take pitch from 15 to 65; it stops at 50.
    frame({100 + height / 10, 100 + height / 20 + height / 2});
    EXPECT_NEAR(player.GetCurrentLookAngle().X, 50, 1e-3f) << "fifty degrees more would pass the limit";
    InputFeed::SetMouseButton(0, false);
    frame({100, 100});
    EXPECT_NEAR(player.GetCurrentLookAngle().X, 50, 1e-3f) << "without the button the mouse turns nothing";
}

TEST_F(InputServicesTest, TheCameraStaysStillWhileAnElementIsDragged) {
    StartBuilder();
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    ASSERT_TRUE(player);
    const Model::Vector3 start = player->GetCurrentPosition();
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    Kelvo::GameObject& surface = Kelvo::GameObject::Create("Bench");
    // The operator is started and left running, which is the state of a drag in progress.
    commands.StartOperator(*Make<Builder::Commands::Operators::ElementMoveOperator>(
        Find<ViewModels::Element>("Cup"), Kelvo::GameObject::Create("CupObject", surface.GetTransform()), surface));
    Press({KeyCode::W});
    EXPECT_EQ(player->GetCurrentPosition(), start);

    // The same key moves the player once the operator is gone, so it was the operator that held
    // the camera.
    commands.AbortCurrentOperator();
    Press({KeyCode::W});
    EXPECT_NE(player->GetCurrentPosition(), start);
}

} // namespace
