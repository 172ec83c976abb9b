/*
 * Checks what the scene views add to and change on game objects as their view models change:
 * click, drag, visibility, tint and picture bindings, shadows, markers, focus cameras, animations
 * and highlights. A test usually makes its boxes first and then loads scene XML whose GameObjectId
 * attributes tie elements to those boxes by name. It then changes a model fetched with Find, and
 * reads the result from the object or from the view that ViewOf returns. Where an effect may need
 * a frame, the test steps before it looks.
 */
#include "SceneViewFixture.h"

#include "addons/highlights/HighlightableObject.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/events/UICamera.h"
#include "support/LogCapture.h"
#include "support/WidgetTest.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/states/State.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"
#include "views/gui/bindings/media/ExternalTextureBinding.h"
#include "views/gui/bindings/properties/ObjectBindings.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"
#include "views/scene/components/DragDropObject.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/elements/ElementBindings.h"
#include "views/scene/elements/ElementExaminer.h"

namespace {

using namespace Zemra::Zarar;
using Helpers::Ploma::ElementVisibilityBinding;
using Kelvo::GameObject;
using testing::HasSubstr;
using Testing::IsNear;
using ViewModels::Element;

using ElementPartsTest = Testing::SceneViewFixture;

// OnClick is sent straight to the object, so this covers the way from the click binding to the
// model without a pointer or a camera. The click binding is absent while the element is not
// clickable and is added when that changes.
TEST_F(ElementPartsTest, ClicksReachTheElementThroughItsBindingsOnceItIsClickable) {
    GameObject& cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup" IsClickable="false"/>)");
    auto& model = Find<Element>("Cup");
    EXPECT_EQ(cup.GetComponent<Helpers::Ploma::WexaRootContext>()->GetDataContext(), &model);
    EXPECT_FALSE(cup.GetComponent<Helpers::Ploma::WexaOnClickActionBinding>());

    model.SetIsClickable(true);
    ASSERT_TRUE(model.IsClickEnabled());
    ASSERT_TRUE(cup.GetComponent<Helpers::Ploma::WexaOnClickActionBinding>());
    EXPECT_EQ(cup.GetComponent<Components::TooltipVisibilityBinding>()->TooltipScreen, &model.GetTooltipScreen());
    Step();
    cup.SendMessage("OnClick", Model::HandType::Primary);
    EXPECT_EQ(model.GetClickCount(), 1);

    model.Hide();
    model.Show();
    Step();
    // Were a subscription left over from before the hiding, this click would count twice and give
    // 3.
    cup.SendMessage("OnClick", Model::HandType::Primary);
    EXPECT_EQ(model.GetClickCount(), 2) << "one subscription however often it is shown";
    EXPECT_EQ(cup.GetComponents<Helpers::Ploma::WexaOnClickActionBinding>().size(), 1);
}

TEST_F(ElementPartsTest, AVisibilityBindingComesOnlyWithTheFirstHidingOfEachShow) {
    MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    MakeBox("Pot", {0.1f, 0.1f, 0.1f});
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup"/><Element Id="Pot" GameObjectId="Pot"/>)");
    auto& cup = Find<Element>("Cup");
    for (int show = 0; show < 2; ++show) {
        // The first hiding adds a binding and the second finds it there; the change made after
        // Hide adds none. Show opens a new period, so the next pass adds another. The earlier
        // binding stays on the object, which makes 2 after two passes.
        cup.SetIsVisible(false);
        cup.SetIsVisible(true);
        cup.SetIsVisible(false);
        cup.Hide();
        cup.SetIsVisible(true);
        cup.Show();
    }
    EXPECT_EQ(ObjectOf("Cup").GetComponents<ElementVisibilityBinding>().size(), 2);
    EXPECT_TRUE(ObjectOf("Pot").GetComponents<ElementVisibilityBinding>().empty());
}

TEST_F(ElementPartsTest, TheShadowFollowsVisibilityAndGoesWhileExamined) {
    GameObject& cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    GameObject& shadow = GameObject::Create("ShaDow", cup.GetTransform());
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup"/>)");
    auto& model = Find<Element>("Cup");
    EXPECT_FALSE(shadow.IsActiveSelf());
    model.SetIsShadowVisible(true);
    EXPECT_TRUE(shadow.IsActiveSelf());
    model.SetIsShadowVisible(false);
    EXPECT_FALSE(shadow.IsActiveSelf());
    model.SetIsShadowVisible(true);
    // The shadow's own flag stays set while the element is invisible, so making the element
    // visible brings the shadow back without setting the flag again.
    model.SetIsVisible(false);
    EXPECT_FALSE(shadow.IsActiveSelf());
    model.SetIsVisible(true);
    EXPECT_TRUE(shadow.IsActiveSelf());

    model.SetIsExaminable(true);
    model.SetIsFocused(true);
    EXPECT_FALSE(shadow.IsActiveSelf());
    model.SetIsFocused(false);
    // The test asks for the update itself once the focus is gone, since the check follows without
    // a frame in between.
    ViewOf("Cup").UpdateShadowActivation();
    EXPECT_TRUE(shadow.IsActiveSelf());
}

TEST_F(ElementPartsTest, ATintSetBeforeTheShowWaitsForItsNextChange) {
    MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    // The tint from the XML is already in the model when the view is shown, and that alone adds no
    // binding; the first change afterwards does.
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup" TintColor="1,0,0,1"/>)");
    EXPECT_FALSE(ObjectOf("Cup").GetComponent<Helpers::Ploma::WexaTintColorBinding>());
    Find<Element>("Cup").SetTintColor({0, 1, 0, 1});
    EXPECT_TRUE(ObjectOf("Cup").GetComponent<Helpers::Ploma::WexaTintColorBinding>());
}

TEST_F(ElementPartsTest, ThePositionMarkerLiesBelowTheFocusCamera) {
    GameObject& bench = MakeBox("Bench", {2, 1, 1});
    // The marker takes x and z from this camera and lies at height 0, so a camera at (0.5, 2, -1)
    // gives a marker at (0.5, 0, -1) in the bench's own space.
    GameObject::Create("SceneCamera", bench.GetTransform()).GetTransform().SetLocalPosition({0.5f, 2, -1});
    StartScene(R"(<Element Id="Bench" GameObjectId="Bench"/>)");
    auto& model = Find<Element>("Bench");
    model.SetIsPositionMarkerVisible(true);
    Step();
    const Ptr<Kelvo::Transform> marker = bench.GetTransform().Find("PositionMarker");
    ASSERT_TRUE(marker);
    EXPECT_THAT(marker->GetLocalPosition(), IsNear({0.5f, 0, -1}));
    EXPECT_TRUE(marker->GetGameObject().GetComponent<Kelvo::Collider>()->IsEnabled());
    marker->GetGameObject().SendMessage("OnClick", Model::HandType::Primary);
    EXPECT_EQ(model.GetClickCount(), 1);

    model.SetIsPositionMarkerVisible(false);
    Step();
    EXPECT_FALSE(bench.GetTransform().Find("PositionMarker"));
}

// The search goes down through plain children, so the tray finds the placement two levels below
// it, under its handle. It stops at objects that belong to another element: the box gets nothing,
// although the lid's placement lies in its hierarchy.
TEST_F(ElementPartsTest, TheHandPlacementOfAChildElementIsNotTheParents) {
    GameObject& box = MakeBox("Box", {1, 1, 1});
    GameObject& lid = MakeBox("Lid", {1, 0.1f, 1}, &box);
    GameObject::Create("HandPlacement", lid.GetTransform());
    GameObject& tray = MakeBox("Tray", {1, 1, 1});
    GameObject& handle = GameObject::Create("Handle", tray.GetTransform());
    GameObject& own = GameObject::Create("HandPlacement", handle.GetTransform());
    StartScene(R"(<Element Id="Box" GameObjectId="Box"><Elements><Element Id="Lid" GameObjectId="Lid"/></Elements>
        </Element><Element Id="Tray" GameObjectId="Tray"/>)");
    EXPECT_FALSE(ViewOf("Box").GetHandPlacement());
    EXPECT_EQ(ViewOf("Lid").GetHandPlacement()->GetTransform().GetParent(), &lid.GetTransform());
    EXPECT_EQ(ViewOf("Tray").GetHandPlacement(), &own);
}

// The vial qualifies by its size. Table and desk are equally large, so only the pitch of their
// cameras separates them: 30 degrees is too flat, 60 is steep enough.
TEST_F(ElementPartsTest, OnlySmallOrSteeplyViewedElementsAreExaminedAndOnlyInFreeLook) {
    MakeBox("Vial", {0.05f, 0.1f, 0.05f});
    GameObject& table = MakeBox("Table", {2, 1, 1});
    GameObject::Create("SceneCamera", table.GetTransform()).GetTransform().SetLocalEulerAngles({30, 0, 0});
    GameObject& desk = MakeBox("Desk", {2, 1, 1});
    GameObject::Create("SceneCamera", desk.GetTransform()).GetTransform().SetLocalEulerAngles({60, 0, 0});
    GameObject& forced = MakeBox("Poster", {2, 2, 0.1f});
    // This option overrides the other conditions: the poster is large, has no camera child and is
    // not marked focusable, yet it is examinable even outside free look.
    forced.AddComponent<QuintorElement>().ExaminableOption = QuintorElement::ExaminableOptions::ForceExamine;
    StartScene(R"(<Element Id="Vial" GameObjectId="Vial" IsFocusable="true"/>
        <Element Id="Table" GameObjectId="Table" IsFocusable="true"/>
        <Element Id="Desk" GameObjectId="Desk" IsFocusable="true"/>
        <Element Id="Poster" GameObjectId="Poster"/>)");
    // The refresh recomputes the flag from the player's current free look before it is read;
    // without it the answer could date from before the switch.
    const auto examinable = [&](const char* id) {
        ViewOf(id).GetExaminer().RefreshIsExaminable();
        return Find<Element>(id).IsExaminable();
    };
    GetEngine().GetPlayer()->SetIsFreeLook(false);
    EXPECT_FALSE(examinable("Vial"));
    EXPECT_FALSE(examinable("Desk"));
    EXPECT_TRUE(examinable("Poster"));

    GetEngine().GetPlayer()->SetIsFreeLook(true);
    EXPECT_TRUE(examinable("Vial"));
    EXPECT_FALSE(examinable("Table"));
    EXPECT_TRUE(examinable("Desk"));
}

TEST_F(ElementPartsTest, AStateRestartsItsFinishedClipAndANewClipIdTakesItsOwnClip) {
    GameObject& box = MakeBox("Box", {1, 1, 1});
    auto& animation = box.AddComponent<Kelvo::Animation>();
    for (const auto& [name, height] : {std::pair{"Open", 1.0f}, {"Fly", 3.0f}}) {
        const auto clip = Make<Kelvo::AnimationClip>();
        // Two keys of three values each move the child Mesh from the origin to the given height
        // within one second, so the height reached tells which clip has played.
        clip->AddTrack({.Path = "Mesh", .Times = {0, 1}, .Values = {0, 0, 0, 0, height, 0}});
        animation.AddClip(*clip, name);
    }
    StartScene(R"(<Element Id="Box" GameObjectId="Box"><StateGroups><StateGroup Id="Lid"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Open" AnimationId="Open"/></States></StateGroup>
        </StateGroups></Element>)");
    auto& model = Find<Element>("Box");
    const Kelvo::Transform& mesh = *box.GetTransform().Find("Mesh");
    model.GotoState("Open");
    RunFor(1.2);
    EXPECT_NEAR(mesh.GetLocalPosition().y, 1, 1e-3);

    // The finished clip has left the mesh at height 1. If the clip kept its end time, the mesh
    // would stay there; restarted, it is still near 0 after one step.
    model.GotoState("Closed");
    model.GotoState("Open");
    Step();
    EXPECT_LT(mesh.GetLocalPosition().y, 0.2f) << "a finished clip starts again from its beginning";

    // The state is already current, so the new id has to start its clip without another GotoState.
    // Height 3 can only come from Fly, as Open ends at 1.
    model.GetState("Open")->SetAnimationId("Fly");
    RunFor(1.2);
    EXPECT_NEAR(mesh.GetLocalPosition().y, 3, 1e-3);
}

TEST_F(ElementPartsTest, AStateWithoutItsClipIsReportedAndTheRestPlays) {
    MakeBox("Box", {1, 1, 1});
    StartScene(R"(<Element Id="Box" GameObjectId="Box"><StateGroups><StateGroup Id="Lid"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Open"/></States></StateGroup></StateGroups></Element>)");
    Find<Element>("Box").GetState("Open")->SetAnimationId("{Reset}");
    Testing::ExpectLogged("GameObject 'Box' doesn't have an animation component, which contains an animation called "
                          "'{Reset}'");
    Find<Element>("Box").GotoState("Open");
    Find<Element>("Box").GetState("Open")->SetAnimationSpeed(2);
    // ElementsAre wants exactly one entry, so the switch and the speed change together may report
    // the missing clip only once.
    EXPECT_THAT(Log.Errors(), testing::ElementsAre(HasSubstr("GameObject 'Box' doesn't have an animation component, "
                                                             "which contains an animation called '{Reset}'")));
}

} // namespace

namespace {

TEST_F(ElementPartsTest, OnlyDecalsWithAViewModelShowAndTheyLoadTheirPicture) {
    GameObject& flask = MakeBox("Flask", {0.1f, 0.2f, 0.1f});
    // Both children are marked as decals on the object, but the XML gives only Label a view model,
    // so Warning is switched off.
    for (const char* name : {"Label", "Warning"}) {
        GameObject::Create(name, flask.GetTransform()).AddComponent<QuintorElement>().Type =
            QuintorElement::ElementTypes::Decal;
    }
    StartScene(R"(<Element Id="Flask" GameObjectId="Flask"><Decals>
        <Decal Id="Sticker" GameObjectId="Label"/></Decals></Element>)");
    const Kelvo::Transform& label = *flask.GetTransform().Find("Label");
    EXPECT_TRUE(label.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(flask.GetTransform().Find("Warning")->GetGameObject().IsActiveSelf());
    const auto picture = label.GetGameObject().GetComponent<Helpers::Ploma::CachedExternalTextureBinding>();
    ASSERT_TRUE(picture);
    // The binding names the owning element and the part, while the data context on the same object
    // is the decal, so its id is Sticker and not Flask.
    EXPECT_EQ(picture->ElementId, "Flask");
    EXPECT_EQ(picture->GameObjectId, "Label");
    EXPECT_EQ(picture->Path, "ImageUrl");
    EXPECT_EQ(label.GetGameObject().GetComponent<Helpers::Ploma::WexaRootContext>()->GetDataContext()->GetId(),
              "Sticker");
}

/// A decal that names no part of its element gives only the words that describe the element: it takes no part of the
/// element's object for a picture, not even one without a name, and nothing is wrong with it.
TEST_F(ElementPartsTest, ADecalOfWordsAloneTakesNoPartOfItsElement) {
    const Testing::LogCapture log;
    GameObject& flask = MakeBox("Flask", {0.1f, 0.2f, 0.1f});
    GameObject& unnamed = GameObject::Create("", flask.GetTransform());
    StartScene(R"(<Element Id="Flask" GameObjectId="Flask"><Decals>
        <Decal Id="Words" AltText="A flask of water."/></Decals></Element>)");
    for (const GameObject* object : {&flask, &unnamed}) {
        const auto context = object->GetComponent<Helpers::Ploma::WexaRootContext>();
        EXPECT_FALSE(object->GetComponent<Helpers::Ploma::CachedExternalTextureBinding>()) << object->GetName();
        // The flask may have a context for its own element, so finding one is no failure; what
        // must not happen is that it leads to the decal Words.
        EXPECT_FALSE(context && context->GetDataContext() && context->GetDataContext()->GetId() == "Words")
            << object->GetName();
    }
    EXPECT_THAT(log.Warnings(), testing::IsEmpty());
}

} // namespace

namespace {

// Unlike a message sent by hand, this click has to find the cup through the camera and the cup's
// collider, so it covers the whole way from the pointer to the model.
TEST_F(ElementPartsTest, APointerClickOnTheObjectClicksTheElement) {
    Kelvo::RegisterWidgetTypes();
    GameObject& eye = GameObject::Create("Eye");
    eye.GetTransform().SetPosition({0, 0.5f, -2});
    eye.AddComponent<Kelvo::Camera>();
    eye.AddComponent<Kelvo::UICamera>().EventType = Kelvo::CameraEventType::World;
    MakeBox("Cup", {0.3f, 0.3f, 0.3f}).GetTransform().SetPosition({0, 0.5f, 0});
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup"/>)");
    Step();
    const Kelvo::Vector3 middle = eye.GetComponent<Kelvo::Camera>()->WorldToScreenPoint({0, 0.5f, 0});
    Testing::Pointer::Click({middle.x, middle.y});
    EXPECT_EQ(Find<Element>("Cup").GetClickCount(), 1);
    // The cup covers only the area around the middle of the screen, so a point near the corner
    // misses it.
    Testing::Pointer::Click({10, 10});
    EXPECT_EQ(Find<Element>("Cup").GetClickCount(), 1) << "a click beside it reaches nothing";
}

} // namespace

namespace {

TEST_F(ElementPartsTest, TheChildrenSwitchIsFixedAtItsFirstUse) {
    GameObject& root = GameObject::Create("Loader");
    GameObject& shown = GameObject::Create("Spinner", root.GetTransform());
    GameObject& asleep = GameObject::Create("Hint", root.GetTransform());
    asleep.SetActive(false);
    auto& binding = root.AddComponent<Components::GameObjectActiveBinding>();
    // The first call fixes the list of children that the binding switches: Spinner is active and
    // gets in, Hint is inactive and stays out. Late is made afterwards, so the later calls leave
    // it alone.
    binding.SetEnableEverything(false);
    EXPECT_FALSE(shown.IsActiveSelf());
    GameObject& later = GameObject::Create("Late", root.GetTransform());
    binding.SetEnableEverything(true);
    EXPECT_TRUE(shown.IsActiveSelf());
    EXPECT_FALSE(asleep.IsActiveSelf()) << "it was inactive at the first use";
    binding.SetEnableEverything(false);
    EXPECT_TRUE(later.IsActiveSelf()) << "it came after the first use";
}

} // namespace

namespace {

TEST_F(ElementPartsTest, TheFocusCameraIsTheVrOneInFreeLookAndIsMadeWhereNoneIsGiven) {
    for (const char* name : {"Both", "Plain"}) {
        GameObject& object = MakeBox(name, {1, 1, 1});
        GameObject::Create("SceneCamera", object.GetTransform());
        // Both gets the two cameras and Plain only the ordinary one, so in free look Both uses the
        // VR camera and Plain falls back to SceneCamera.
        if (std::string_view(name) == "Both") {
            GameObject::Create("SceneCameraVR", object.GetTransform());
        }
    }
    MakeBox("Bare", {1, 1, 1});
    MakeBox("Still", {1, 1, 1});
    Load(R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Both" GameObjectId="Both" IsFocusable="true"/>
        <Element Id="Plain" GameObjectId="Plain" IsFocusable="true"/>
        <Element Id="Bare" GameObjectId="Bare" IsFocusable="true"/>
        <Element Id="Still" GameObjectId="Still"/></Elements></Scene></Scenes>)");
    // Free look is set between loading and initializing, so that it already holds when the views
    // choose their cameras.
    GetEngine().GetPlayer()->SetIsFreeLook(true);
    Initialize();
    EXPECT_EQ(ViewOf("Both").GetCamera()->GetName(), "SceneCameraVR");
    EXPECT_EQ(ViewOf("Plain").GetCamera()->GetName(), "SceneCamera");

    // Bare has no camera child, so the view makes one under the object, above and behind it and
    // tilted 30 degrees down. Its Camera component is disabled, so it marks a viewpoint and does
    // not render.
    const Ptr<GameObject> made = ViewOf("Bare").GetCamera();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "SceneCameraVR");
    EXPECT_EQ(made->GetTransform().GetParent(), &ObjectOf("Bare").GetTransform());
    EXPECT_THAT(made->GetTransform().GetLocalPosition(), IsNear({0, 2.05f, -2.2f}));
    EXPECT_NEAR(made->GetTransform().GetLocalEulerAngles().x, 30, 1e-3);
    EXPECT_FALSE(made->GetComponent<Kelvo::Camera>()->IsEnabled());
    EXPECT_EQ(ViewOf("Bare").GetCamera(), made) << "made once";
    EXPECT_FALSE(ViewOf("Still").GetCamera()) << "an element that is never focused gets none";
}

} // namespace

namespace {

TEST_F(ElementPartsTest, ADraggableElementFollowsTheDragsOfItsComponentWhileShown) {
    GameObject& cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    cup.GetTransform().SetPosition({0.5f, 0, 0});
    MakeBox("Jar", {0.1f, 0.1f, 0.1f});
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup" IsDraggable="true" DragSpeed="1,0,1" DragModeThreshold="0.05"/>
        <Element Id="Jar" GameObjectId="Jar"/>)");
    EXPECT_FALSE(ObjectOf("Jar").GetComponent<Components::DragDropObject>());
    const Ptr<Components::DragDropObject> drag = cup.GetComponent<Components::DragDropObject>();
    ASSERT_TRUE(drag);
    // The target is the cup's own transform, and DragSpeed becomes the scale: with 0 for y, a drag
    // moves the cup sideways and leaves its height alone.
    EXPECT_EQ(drag->Target, &cup.GetTransform());
    EXPECT_THAT(drag->Scale, IsNear({1, 0, 1}));
    EXPECT_FLOAT_EQ(drag->DragThreshold, 0.05f);
    auto& model = Find<Element>("Cup");
    EXPECT_EQ(drag->IsEnabled(), model.IsDragEnabled());

    // The handlers are called by hand, so no pointer is needed; the model learns of the drag only
    // through what the view has subscribed.
    drag->OnDragEventHandler(*drag);
    EXPECT_TRUE(model.IsOnDragging());
    cup.GetTransform().SetPosition({2, 0, 0});
    drag->OnDragEndEventHandler(*drag);
    EXPECT_FALSE(model.IsOnDragging());

    model.Hide();
    // Hiding must cut the link: the component still raises its event, but the model's drag state
    // stays false.
    drag->OnDragEventHandler(*drag);
    EXPECT_FALSE(model.IsOnDragging()) << "a hidden element does not follow its drags";
}

} // namespace

namespace {

TEST_F(ElementPartsTest, AHoveredElementGlowsUnlessSomethingIsDraggedAndAnEmphasizedOneFlashes) {
    MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    MakeBox("Pen", {0.1f, 0.1f, 0.1f});
    StartScene(
        R"(<Element Id="Cup" GameObjectId="Cup" IsHighlightable="true"/><Element Id="Pen" GameObjectId="Pen"/>)");
    auto& model = Find<Element>("Cup");
    const Ptr<BaseHighlightableObject> highlight = ViewOf("Cup").GetBindings().GetHighlightableObject();
    ASSERT_TRUE(highlight);
    model.OnGameObjectHover(true);
    ASSERT_TRUE(model.IsMouseOver());
    EXPECT_TRUE(highlight->IsConstant());
    model.OnGameObjectHover(false);
    EXPECT_FALSE(highlight->IsConstant());

    // It is the pen that is dragged, not the cup, and that is enough to keep the hovered cup from
    // glowing.
    GetEngine().GetPlayer()->SetDraggingItem(&Find<Element>("Pen"));
    model.OnGameObjectHover(true);
    EXPECT_FALSE(highlight->IsConstant());
    model.OnGameObjectHover(false);
    // The hover has ended and the dragged item is cleared before the emphasis is tested, so
    // neither can influence the flashing.
    GetEngine().GetPlayer()->SetDraggingItem(nullptr);

    // Outside free look and headsets the emphasis is the flashing alone; there the arrow comes with it.
    GetEngine().GetPlayer()->SetIsFreeLook(false);
    model.SetIsEmphasized(true);
    EXPECT_TRUE(highlight->IsFlashing());
    model.SetIsEmphasized(false);
    EXPECT_FALSE(highlight->IsFlashing());
}

} // namespace
