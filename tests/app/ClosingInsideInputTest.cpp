#include "engine/managers/MessageDialog.h"
#include "foundation/scheduling/DeferredCall.h"
#include "net/http/WebRequest.h"
#include "platform/system/Application.h"
#include "save/SaveWriter.h"
#include "support/LoopbackServer.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views::GUI {
namespace {

namespace SaveWriter = Helpers::Serialization::SaveWriter;
using ::testing::ElementsAre;

/// How a call from outside reaches the content of the lab.
enum class Way {
    /// The learner presses and lets go of the pointer on a button.
    Click,
    /// A click sent to the button's object, as the keyboard navigation sends one for a key.
    KeyMessage,
    /// A call that the platform's timer makes.
    Timer,
    /// The reply to a request.
    Reply,
    /// The window loses the focus.
    Focus,
};

/// Where, in what the content runs, whoever hears it asks the lab to close.
enum class Point { Before, Middle, End, Twice, SaveUnderWay };

struct CloseInside {
    Way Way;
    Point Point;
};

std::string NameOf(const CloseInside& order) {
    constexpr std::array ways{"Click", "KeyMessage", "Timer", "Reply", "Focus"};
    constexpr std::array points{"Before", "InTheMiddle", "AtTheEnd", "Twice", "WithASaveUnderWay"};
    return Format("{0}{1}", ways.at(static_cast<std::size_t>(order.Way)),
                  points.at(static_cast<std::size_t>(order.Point)));
}

void PrintTo(const CloseInside& order, std::ostream* stream) {
    *stream << NameOf(order);
}

std::vector<CloseInside> EveryWayAndPoint() {
    std::vector<CloseInside> orders;
    for (const Way way : {Way::Click, Way::KeyMessage, Way::Timer, Way::Reply, Way::Focus}) {
        for (const Point point : {Point::Before, Point::Middle, Point::End, Point::Twice, Point::SaveUnderWay}) {
            orders.push_back({way, point});
        }
    }
    return orders;
}

/// A button whose click runs a list that writes 1, 2 and 3 (before, in the middle, at the end) into
/// the field "Step", with a save after the first where the lab saves.
class ClosingInsideInputTest : public GUIViewFixture, public testing::WithParamInterface<CloseInside> {
protected:
    ClosingInsideInputTest() { AreSavesSettledEachStep = false; }

    void StartButton(bool isSaving) {
        const std::string steps = Format(R"(<Setter Target="{{Binding Value, ElementId=Step}}" Value="1"/>{0}
            <Setter Target="{{Binding Value, ElementId=Step}}" Value="2"/>
            <Setter Target="{{Binding Value, ElementId=Step}}" Value="3"/>)",
                                         isSaving ? "<Save/>" : "");
        StartGUI(Format(R"(<GUIPanel><GUIButton Id="Go" Size="200,60" Text="Go"><Triggers>
            <EventTrigger Event="Click"><Actions>{0}</Actions></EventTrigger></Triggers></GUIButton></GUIPanel>)",
                        steps),
                 R"(<Fields><Field Id="Step" Type="double" Value="0"/></Fields>)");
    }

    /// What a view does with the click it was told of: it hands it on, and then goes on with the button.
    void ClickTheButton() {
        auto& button = Find<ViewModels::GUI::GUIButton>("Go");
        button.OnGameObjectClick(Model::HandType::Primary, false);
        Tail.push_back(button.IsDestroyed() || GetEngine().IsDestroyed() ? "gone" : "whole");
        static_cast<void>(button.GetClickMode());
    }

    /// Whether the lab was whole at the end of the call that ran its content.
    std::vector<std::string> Tail;
};

/// However a call from outside reaches the lab's content, and wherever in that content a hearer asks the lab to close,
/// the rest of the call runs on a whole lab: the lab closes once, as the call is over, and every save is told first.
TEST_P(ClosingInsideInputTest, ALabAskedToCloseInsideACallFromOutsideClosesOnceAsTheCallIsOver) {
    const CloseInside order = GetParam();
    const bool isSaving = order.Point == Point::SaveUnderWay;
    StartButton(isSaving);
    const Ref<Engine> engine = &GetEngine();
    const Ref<ViewModels::Player> player = engine->GetPlayer();
    auto& field = Find<ViewModels::Field>("Step");

    std::vector<std::string> seen;
    int deactivations = 0;
    std::size_t untoldAsTheLabWent = 0;
    field.AddHandler(
        ViewModels::Field::ValueProperty,
        {Testing::Owner(), [&] {
             constexpr std::array steps{"", "before", "middle", "end"};
             const std::string step = steps.at(static_cast<std::size_t>(std::lround(field.GetValue().GetNumber())));
             seen.push_back(step + (engine->IsDestroyed() ? " after the lab went" : ""));
             const bool isAsked = (step == "before" && (order.Point == Point::Before || order.Point == Point::Twice)) ||
                                  (step == "middle" && order.Point == Point::SaveUnderWay) ||
                                  (step == "middle" && order.Point == Point::Middle) ||
                                  (step == "end" && (order.Point == Point::End || order.Point == Point::Twice));
             if (isAsked) {
                 EXPECT_NO_THROW(engine->Destroy());
             }
         }});
    player->Deactivated += {Testing::Owner(), [&] {
                                ++deactivations;
                                untoldAsTheLabWent = SaveWriter::GetPendingCount();
                            }};

    Testing::LoopbackServer server;
    server.Serve("/reply", "ok");
    Ref<Kelvo::WebRequest> request;
    switch (order.Way) {
    case Way::Click:
        Testing::Pointer::Click(PixelOf(100, 30));
        break;
    case Way::KeyMessage:
        ObjectOf("Go").SendMessage("OnClick", Model::HandType::Primary);
        break;
    case Way::Timer:
        Core::DeferredCallManagement::DeferredCall::InvokeLater(0, {Testing::Owner(), [&] { ClickTheButton(); }});
        ASSERT_TRUE(RunUntil([&] { return !Tail.empty(); }, 5));
        break;
    case Way::Reply:
        request = Make<Kelvo::WebRequest>(server.UrlOf("/reply"));
        request->Completed += {Testing::Owner(), [&](Kelvo::WebRequest&) { ClickTheButton(); }};
        request->Send();
        ASSERT_TRUE(RunUntil([&] { return !Tail.empty(); }, 5));
        break;
    case Way::Focus:
        Kelvo::Application::FocusChanged() += {Testing::Owner(), [&](bool hasFocus) {
                                                   if (hasFocus) {
                                                       ClickTheButton();
                                                   }
                                               }};
        Kelvo::Application::NotifyFocus(false);
        Kelvo::Application::NotifyFocus(true);
        break;
    }

    EXPECT_THAT(seen, ElementsAre("before", "middle", "end")) << "the content ran to its end on a whole lab";
    if (order.Way == Way::Timer || order.Way == Way::Reply || order.Way == Way::Focus) {
        EXPECT_THAT(Tail, ElementsAre("whole")) << "the rest of the call";
    }
    EXPECT_TRUE(engine->IsDestroyed()) << "closed as the call was over";
    EXPECT_FALSE(Engine::HasDefault());
    EXPECT_EQ(deactivations, 1) << "the lab was taken down once";
    EXPECT_EQ(untoldAsTheLabWent, 0u) << "saves still untold as the lab went";
    EXPECT_NO_THROW(engine->Destroy()) << "asked again after it closed";
    EXPECT_EQ(deactivations, 1);
    EXPECT_NO_THROW(Step(2)) << "the frames after the close";
}

INSTANTIATE_TEST_SUITE_P(Orders, ClosingInsideInputTest, testing::ValuesIn(EveryWayAndPoint()),
                         [](const testing::TestParamInfo<CloseInside>& info) { return NameOf(info.param); });

} // namespace
} // namespace Zemra::Zarar::Views::GUI
