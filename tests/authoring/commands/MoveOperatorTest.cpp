/*
 * Plays drags of elements across surfaces and of a GUI panel across the screen, and checks the
 * parent, child order, position and history they leave. A gesture has a fixed order: place the
 * pointer, make the operator, start it, send updates, then finish or abort. World points become
 * screen points through the main camera, so a bench or a panel has to be started before any drag.
 * The command service holds the running operator, so updates, finish and abort go through it and
 * not through the gesture.
 */
#include "authoring/commands/MoveOperators.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/commands/Command.h"
#include "authoring/remote/ViewableInput.h"
#include "kit/text/Text.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "support/LogCapture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/QuintorElement.h"

using namespace Zemra::Zarar;
using Builder::Commands::Operators::CustomMousePositionProvider;
using Builder::Commands::Operators::ElementMoveOperator;
using Builder::Commands::Operators::GUIMoveOperator;
using Kelvo::GameObject;
using Kelvo::Vector3;
using ViewModels::Element;

namespace {

/// Surfaces side by side under a camera that looks straight down, each with the collider, the author component
/// and the canvas component that builder mode gives their scene objects.
class MoveOperatorTest : public Testing::BuilderTest {
protected:
    // The surfaces stand at x -4, 0, 4 and 8 and are 3 wide, so Left covers -5.5 to -2.5 and
    // Middle -1.5 to 1.5. The gaps of 1 keep each test point over a single surface. StandTop is
    // nested inside Tray in the document, yet its scene object stands apart at x 8, where a drag
    // can reach it.
    void StartBench() {
        StartBuilder(R"(<Surface Id="Left"><Elements><Element Id="Cup" SourceId="cup" Position="0,0" Rotation="20"/>
                          <Element Id="Tray" SourceId="tray"><Elements><Element Id="Stand" SourceId="stand"><Elements>
                            <Surface Id="StandTop"/></Elements></Element></Elements></Element></Elements></Surface>
                        <Surface Id="Middle"/><Surface Id="Right"/>)");
        GameObject& camera = GameObject::Create("Camera");
        camera.AddComponent<Kelvo::Camera>();
        // ScreenOf and the tests ask for the main camera, so this one has to carry the main tag.
        camera.SetTag(std::string(Kelvo::Camera::MainTag));
        camera.GetTransform().SetPosition({0, 20, 0});
        camera.GetTransform().SetEulerAngles({90, 0, 0});
        AddSurface("Left", -4);
        AddSurface("Middle", 0);
        AddSurface("Right", 4);
        AddSurface("StandTop", 8);
    }

    GameObject& AddSurface(const std::string& id, float x) {
        GameObject& object = GameObject::Create(id);
        object.GetTransform().SetPosition({x, 0, 0});
        object.AddComponent<Kelvo::BoxCollider>().SetSize({3, 0.2f, 3});
        object.AddComponent<QuintorElement>().Type = QuintorElement::ElementTypes::Surface;
        auto& input = object.AddComponent<Builder::Components::ViewableInput>();
        // Ties the scene object to the view model with the same id, so the id passed in must be
        // that of a surface in the document.
        input.SetViewable(&Find<ViewModels::Surface>(id));
        _objects[id] = &object;
        return object;
    }

    // Knows only the surfaces added through AddSurface; at() throws for any other id.
    GameObject& ObjectOf(const std::string& id) { return *_objects.at(id); }

    /// Where a world point shows on the screen.
    static Vector3 ScreenOf(Vector3 world) {
        const Vector3 point = Kelvo::Camera::GetMain()->WorldToScreenPoint(world);
        // The depth is replaced by 0, so two world points on one line of sight give the same
        // result.
        return {point.x, point.y, 0};
    }

    void PointAt(Vector3 world) {
        const Vector3 screen = ScreenOf(world);
        Kelvo::InputFeed::MoveMouse({screen.x, screen.y});
        // The frame is stepped after the mouse has moved, so that whatever reads the input next
        // sees the new place.
        Step();
    }

    /// Starts a gesture on an element lying on the left surface, as the canvas does.
    Ref<ElementMoveOperator> Grab(const std::string& id, Vector3 at) {
        GameObject& object = GameObject::Create(id + "Object", ObjectOf("Left").GetTransform());
        object.GetTransform().SetPosition(at);
        // The pointer is at the grab point before the operator is made and started, so both steps
        // can take the start of the drag from it.
        PointAt(at);
        const auto gesture = Make<ElementMoveOperator>(Find<Element>(id), object, ObjectOf("Left"));
        Commands().StartOperator(*gesture);
        return gesture;
    }

    void DragTo(Vector3 world) {
        // The mouse and the update arguments are given the same point, so it makes no difference
        // which of the two the operator reads.
        PointAt(world);
        Builder::Core::DragOperatorUpdateArguments arguments;
        const Vector3 screen = ScreenOf(world);
        arguments.TargetPosition = {screen.x, screen.y, 0};
        Commands().UpdateCurrentOperator(arguments);
    }

    /// A builder with one GUI panel written at `position`, and a camera 10 units before the plane where widgets lie.
    void StartPanel(const std::string& position) {
        StartBuilder({}, R"(<GUI><GUIPanel Id="Panel" Position=")" + position + R"("/></GUI>)");
        GameObject& camera = GameObject::Create("Camera");
        camera.AddComponent<Kelvo::Camera>();
        camera.SetTag(std::string(Kelvo::Camera::MainTag));
        camera.GetTransform().SetPosition({0, 0, -10});
    }

    /// Drags the panel by the widget's object from one world point to another, as the canvas does; gives the
    /// position written into the panel, as numbers.
    std::vector<float> DragPanel(GameObject& widget, Vector3 from, Vector3 to) {
        PointAt(from);
        const auto gesture = Make<GUIMoveOperator>(Find<ViewModels::GUIBase>("Panel"), widget);
        Commands().StartOperator(*gesture);
        // Both callers put a box collider on the widget beforehand, and the operator is expected
        // to report it as the widget's own.
        EXPECT_TRUE(gesture->IsOwnCollider());
        Builder::Core::DragOperatorUpdateArguments arguments;
        const Vector3 target = ScreenOf(to);
        arguments.TargetPosition = {target.x, target.y, 0};
        Commands().UpdateCurrentOperator(arguments);
        Commands().FinishCurrentOperator();
        std::vector<float> written;
        // The position is stored as text such as "1,-2", so it is split at the comma and compared
        // as numbers with a tolerance. The callers check that there are two parts before they
        // index them.
        for (const std::string& part : Kit::Text::Split(Find<ViewModels::GUIBase>("Panel").GetPosition(), ',')) {
            written.push_back(std::stof(part));
        }
        return written;
    }

    // Keeps the order of the children, so a comparison also shows where an element was put among
    // its siblings.
    static std::vector<std::string> IdsOf(const Element& surface) {
        std::vector<std::string> ids;
        for (const Ptr<Element>& child : *surface.GetElements()) {
            ids.push_back(child->GetId());
        }
        return ids;
    }

private:
    std::map<std::string, GameObject*> _objects;
};

TEST_F(MoveOperatorTest, ADragOverTwoSurfacesIsOneUndoStepThatRestoresParentRotationAndPosition) {
    StartBench();
    auto& cup = Find<Element>("Cup");
    const auto gesture = Grab("Cup", {-4, 0, 0});
    EXPECT_EQ(Commands().GetUndoCount(), 1) << "the empty first step";
    DragTo({0, 0, 0.5f});
    EXPECT_EQ(cup.GetParent(), &Find<Element>("Middle"));
    DragTo({4, 0, 0.5f});
    // The cup is already on Right, so this step changes its place there and not its parent.
    DragTo({4.5f, 0, 1});
    Commands().FinishCurrentOperator();

    EXPECT_EQ(cup.GetParent(), &Find<Element>("Right"));
    EXPECT_EQ(IdsOf(Find<Element>("Middle")), std::vector<std::string>{});
    // The count was 1 right after the start and is still 1 after three updates, so the updates
    // replace the entry instead of adding to it.
    EXPECT_EQ(Commands().GetUndoCount(), 1);
    EXPECT_EQ(Commands().GetRedoCount(), 0);
    EXPECT_NE(cup.GetPosition(), (Model::Vector2{0, 0}));

    Commands().Undo();
    EXPECT_EQ(cup.GetParent(), &Find<Element>("Left"));
    // Cup was written before Tray. The undo appends it to its old parent, so it comes back last.
    EXPECT_EQ(IdsOf(Find<Element>("Left")), (std::vector<std::string>{"Tray", "Cup"}));
    EXPECT_FLOAT_EQ(cup.GetRotation(), 20);
    EXPECT_EQ(cup.GetPosition(), (Model::Vector2{0, 0}));
    EXPECT_EQ(IdsOf(Find<Element>("Right")), std::vector<std::string>{});
}

TEST_F(MoveOperatorTest, BackOnTheFirstSurfaceTheElementIsItsLastChildAndTheEntryHoldsThatReparent) {
    StartBench();
    auto& cup = Find<Element>("Cup");
    Grab("Cup", {-4, 0, 0});
    DragTo({0, 0, 0});
    // Going back to Left is a reparent like any other, so the cup is appended after Tray although
    // it never left for good.
    DragTo({-4, 0, 1});
    Commands().FinishCurrentOperator();
    EXPECT_EQ(cup.GetParent(), &Find<Element>("Left"));
    EXPECT_EQ(IdsOf(Find<Element>("Left")), (std::vector<std::string>{"Tray", "Cup"}));
    // Grabbed at z 0 with position 0,0 and dropped at z 1 on the same surface, so Y becomes 1.
    EXPECT_NEAR(cup.GetPosition().Y, 1, 1e-3);
    Commands().Undo();
    EXPECT_EQ(cup.GetParent(), &Find<Element>("Left"));
    EXPECT_EQ(cup.GetPosition(), (Model::Vector2{0, 0}));
}

TEST_F(MoveOperatorTest, AReparentUndoneBeforeARefusedSurfaceNeverEntersTheHistory) {
    StartBench();
    auto& tray = Find<Element>("Tray");
    Testing::LogCapture log;
    Grab("Tray", {-4, 0, 0});
    DragTo({0, 0, 0});
    ASSERT_EQ(tray.GetParent(), &Find<Element>("Middle"));
    DragTo({8, 0, 0}); // the tray's own stand
    // StandTop lies below Tray in the tree, so the tray can't become its child. The step to Middle
    // had been taken back before the refusal, which leaves the tray on Left and not on Middle.
    EXPECT_EQ(tray.GetParent(), &Find<Element>("Left"));
    EXPECT_TRUE(log.Contains("An attempt to reparent Element"));
    Commands().FinishCurrentOperator();

    // Neither Undo nor Redo may bring the tray to Middle, which would happen if the step taken
    // back were still in the history.
    Commands().Undo();
    EXPECT_EQ(tray.GetParent(), &Find<Element>("Left"));
    // Tray was the last child from the start, so being appended again leaves the written order
    // unchanged.
    EXPECT_EQ(IdsOf(Find<Element>("Left")), (std::vector<std::string>{"Cup", "Tray"}));
    EXPECT_EQ(IdsOf(Find<Element>("Middle")), std::vector<std::string>{});
    Commands().Redo();
    EXPECT_EQ(tray.GetParent(), &Find<Element>("Left"));
}

TEST_F(MoveOperatorTest, AbortingADragLeavesTheHistoryAndTheElementAsBefore) {
    StartBench();
    auto& cup = Find<Element>("Cup");
    Grab("Cup", {-4, 0, 0});
    DragTo({0, 0, 0});
    Commands().AbortCurrentOperator();
    EXPECT_EQ(cup.GetParent(), &Find<Element>("Left"));
    EXPECT_EQ(cup.GetPosition(), (Model::Vector2{0, 0}));
    // The empty entry that starting the gesture adds is gone too, so the count is 0 and not 1.
    EXPECT_EQ(Commands().GetUndoCount(), 0);
}

TEST_F(MoveOperatorTest, ARayAlongThePlaneOnlyWarnsAndTheElementStepHoldsNoPosition) {
    StartBench();
    auto& cup = Find<Element>("Cup");
    const auto gesture = Grab("Cup", {-4, 0, 0});
    DragTo({-3.5f, 0, 0});
    const Model::Vector2 moved = cup.GetPosition();
    // The camera now stands at height 0 and looks level along the x axis. The ray through the
    // middle of the screen runs parallel to the surfaces and never crosses their plane.
    Kelvo::Camera::GetMain()->GetTransform().SetPositionAndRotation({-20, 0, 0}, Kelvo::Quaternion::Euler(0, 90, 0));
    Testing::LogCapture log;
    Builder::Core::DragOperatorUpdateArguments arguments;
    arguments.TargetPosition = {static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                                static_cast<float>(Kelvo::Screen::GetHeight()) / 2, 0};
    Commands().UpdateCurrentOperator(arguments);
    EXPECT_TRUE(log.Contains("Can't find intersection with plane"));
    EXPECT_TRUE(Is<Builder::Commands::CompositeCommand>(gesture->GetCommand()));
    EXPECT_EQ(cup.GetPosition(), (Model::Vector2{0, 0})) << "the last step was taken back, none replaced it";
    // Shows that the first drag did move the cup; without that, the check for 0,0 above would hold
    // even if nothing had been taken back.
    EXPECT_NE(moved, cup.GetPosition());
}

TEST_F(MoveOperatorTest, AWidgetIsWrittenAsTextWithTheVerticalAxisFlipped) {
    StartPanel("0,0");
    GameObject& widget = GameObject::Create("Widget");
    widget.AddComponent<Kelvo::BoxCollider>().SetSize({4, 4, 0});
    auto& panel = Find<ViewModels::GUIBase>("Panel");
    const std::vector<float> written = DragPanel(widget, {0, 0, 0}, {1, 2, 0});
    ASSERT_EQ(written.size(), 2u) << panel.GetPosition();
    EXPECT_NEAR(written[0], 1, 1e-4);
    // The pointer went up by 2 in the world, and the written vertical axis points down, so the
    // value is -2.
    EXPECT_NEAR(written[1], -2, 1e-4);
    Commands().Undo();
    EXPECT_EQ(panel.GetPosition(), "0,0");
}

// A widget lies flat on its screen, so the ray that grabs it meets the screen at the same distance: the widget keeps
// the place under the pointer where it was taken, rather than its corner jumping there.
TEST_F(MoveOperatorTest, AWidgetTakenAtItsMiddleStaysUnderThePointerThere) {
    StartPanel("-1,-1");
    GameObject& screen = GameObject::Create("Screen");
    screen.AddComponent<Kelvo::BoxCollider>().SetSize({8, 8, 0});
    GameObject& widget = GameObject::Create("Widget", screen.GetTransform());
    widget.GetTransform().SetLocalPosition({-1, 1, 0});
    auto& box = widget.AddComponent<Kelvo::BoxCollider>();
    box.SetSize({2, 2, 0});
    // The box is centred 1 right of and 1 below the widget's origin, so the origin is its top left
    // corner. With the origin at -1,1 the box covers -1 to 1 on both axes, and the grab at 0.5,0
    // falls inside it.
    box.SetCenter({1, -1, 0});
    const std::vector<float> written = DragPanel(widget, {0.5f, 0, 0}, {1.5f, 0, 0});
    ASSERT_EQ(written.size(), 2u);
    // The pointer moved 1 to the right, so -1 becomes 0. A corner that jumped to the pointer would
    // give 1.5.
    EXPECT_NEAR(written[0], 0, 1e-4);
    EXPECT_NEAR(written[1], -1, 1e-4);
}

TEST(MousePositionProviderTest, ACustomPositionIsMeasuredFromTheTopLeft) {
    const auto provider = Make<CustomMousePositionProvider>();
    // Before a position is set the result is plain zero, not zero flipped to the screen height.
    EXPECT_EQ(provider->GetPosition(), (Vector3{0, 0, 0}));
    provider->SetPosition({10, 30, 5});
    // The y is counted from the other edge, so on a screen 600 high 30 would give 570. The z of 5
    // is dropped.
    EXPECT_EQ(provider->GetPosition(), (Vector3{10, static_cast<float>(Kelvo::Screen::GetHeight()) - 30, 0}));
}

} // namespace
