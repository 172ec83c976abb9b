/*
 * Checks how a slot takes, shows and gives back what a learner holds. Each test makes the scene
 * objects, starts a document that names them and then acts on the view models: TransferElement
 * moves an element between hand and slot, and SetCurrentElement(nullptr) empties one. The view
 * hangs the element under its "Container" anchor, while a "Hologram" child shows the shape of what
 * the hand holds and offers a drop box. What depends on the hand is read after two or three steps.
 */
#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/window/Window.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/placeholders/PlaceholderHologram.h"
#include "views/scene/placeholders/PlaceholderView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::IsNear;
using ViewModels::Placeholder;
using Views::PlaceholderView;

class PlaceholderViewTest : public Testing::SceneViewFixture {
protected:
    PlaceholderViewTest() {
        GetRegistry().RegisterFor<Placeholder>().TypeOf<Views::IView>().To<PlaceholderView>();
        // Needed for the bottle of the closure pivot test, which is a Container.
        GetRegistry().RegisterFor<ViewModels::Container>().TypeOf<Views::IView>().To<Views::ContainerView>();
    }

    PlaceholderView& PlaceholderViewOf(const std::string& id) const {
        return CastOrThrow<PlaceholderView>(Find<Placeholder>(id).GetView());
    }

    /// A tube that can be held: a collider around a mesh of the given size, which stands on the tube's origin.
    static GameObject& MakeTube(const std::string& name, Vector3 size, Ptr<GameObject> parent = nullptr) {
        GameObject& tube = MakeBox(name, size, parent);
        GameObject& mesh = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cube);
        mesh.SetName("Glass");
        mesh.GetTransform().SetParent(tube.GetTransform(), false);
        mesh.GetTransform().SetLocalScale(size);
        // The cube is centred on its own origin, so raising it by half its height puts its bottom
        // on the tube's origin: a height of 0.3 gives 0.15.
        mesh.GetTransform().SetLocalPosition({0, size.y / 2, 0});
        return tube;
    }

    /// A learner whose right hand holds `held`.
    static std::string PlayerHolding(const std::string& held) {
        // `held` is the XML of a CurrentElement. The hand is itself a placeholder, so tests reach
        // it as Find<Placeholder>("RightHand").
        return R"(<Player><Hands><Hand Id="RightHand" HandType="Primary">)" + held +
               R"(</Hand><Hand Id="LeftHand" HandType="Secondary"/></Hands></Player>)";
    }

    Ptr<GameObject> HologramOf(const std::string& id) const {
        // Searches by name at each call. Null means that the slot has no hologram at all, not that
        // one is switched off.
        const Ptr<Kelvo::Transform> hologram = PlaceholderViewOf(id).GetGameObject()->GetTransform().Find("Hologram");
        return hologram ? Ptr<GameObject>(hologram->GetGameObject()) : nullptr;
    }
};

TEST_F(PlaceholderViewTest, HangsWhatItTakesUnderItsAnchor) {
    MakeBox("Rack", {0.3f, 0.1f, 0.1f});
    GameObject& tube = MakeTube("Tube", {0.02f, 0.1f, 0.02f});
    // Position and scale start away from the defaults, so that the zero offset and unit scale
    // below can only come from the transfer.
    tube.GetTransform().SetPosition({3, 2, 1});
    tube.GetTransform().SetLocalScale({2, 2, 2});
    StartScene(R"(<Placeholder Id="Slot" GameObjectId="Rack"/><Element Id="Tube" GameObjectId="Tube"/>)");
    int changes = 0;
    // Subscribed after the start, so that only the transfer is counted.
    PlaceholderViewOf("Slot").CurrentElementChanged += {Testing::Owner(), [&] { ++changes; }};
    Placeholder::TransferElement(nullptr, &Find<Placeholder>("Slot"), &Find<ViewModels::Element>("Tube"));
    const Ptr<GameObject> anchor = PlaceholderViewOf("Slot").GetContainerGameObject();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->GetName(), "Container");
    EXPECT_EQ(anchor->GetTransform().GetParent()->GetGameObject().GetName(), "Rack");
    EXPECT_EQ(tube.GetTransform().GetParent(), &anchor->GetTransform());
    EXPECT_THAT(tube.GetTransform().GetLocalPosition(), IsNear({0, 0, 0}));
    EXPECT_THAT(tube.GetTransform().GetLocalScale(), IsNear({1, 1, 1}));
    EXPECT_EQ(changes, 1);
}

TEST_F(PlaceholderViewTest, WithoutAnObjectOfItsOwnOnASurfaceItMakesOneToPickUpFrom) {
    MakeBox("Bench", {2, 1, 1});
    StartScene(R"(<Surface Id="Bench" GameObjectId="Bench"><Elements><Placeholder Id="Spot"/></Elements></Surface>)");
    // The document gives the spot no GameObjectId, so the view has to make this object, as a child
    // of the surface that lists the spot.
    const GameObject& spot = *PlaceholderViewOf("Spot").GetGameObject();
    EXPECT_TRUE(spot.GetName().starts_with("Placeholder")) << spot.GetName();
    EXPECT_EQ(spot.GetTransform().GetParent()->GetGameObject().GetName(), "Bench");
    const Ptr<QuintorElement> marker = spot.GetComponent<QuintorElement>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->Type, QuintorElement::ElementTypes::Placeholder);
    EXPECT_TRUE(marker->IsPickUpFromTop);
}

TEST_F(PlaceholderViewTest, KeepsAHologramOnlyWhileItBehavesNormally) {
    MakeBox("Rack", {0.3f, 0.1f, 0.1f});
    StartScene(R"(<Placeholder Id="Slot" GameObjectId="Rack" IsUsingHologram="true"/>)");
    auto& slot = Find<Placeholder>("Slot");
    // Kept as a pointer, to tell later that the old hologram was destroyed and not merely
    // detached.
    const Ptr<GameObject> first = HologramOf("Slot");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GetComponent<Components::PlaceholderHologram>());
    slot.SetPlaceholderBehaviour(Model::Enums::Behaviour::Trash);
    EXPECT_FALSE(HologramOf("Slot"));
    EXPECT_TRUE(first->IsDestroyed());
    // IsUsingHologram has stayed true, so the change of behaviour alone brings the hologram back.
    // It takes both the flag and Normal to have one.
    slot.SetPlaceholderBehaviour(Model::Enums::Behaviour::Normal);
    EXPECT_TRUE(HologramOf("Slot"));
    slot.SetIsUsingHologram(false);
    EXPECT_FALSE(HologramOf("Slot"));
}

TEST_F(PlaceholderViewTest, AHologramShowsWhatTheHandHoldsAndOffersADropBox) {
    MakeBox("Rack", {0.3f, 0.1f, 0.1f});
    GameObject& tube = MakeTube("Tube", {0.1f, 0.3f, 0.1f});
    // None of the position, turn and scale set here may enter the measurement: taken as it stands,
    // the tube would be 0.6 high instead of 0.3, and the turn would widen its bounds.
    tube.GetTransform().SetPosition({5, 5, 5});
    tube.GetTransform().SetEulerAngles({0, 30, 0});
    tube.GetTransform().SetLocalScale({2, 2, 2});
    StartScene(R"(<Placeholder Id="Slot" GameObjectId="Rack" IsUsingHologram="true"/>)",
               PlayerHolding(R"(<CurrentElement xsi:type="ElementModel" Id="Tube" GameObjectId="Tube"/>)"));
    Step(2);
    ASSERT_TRUE(Find<Placeholder>("Slot").IsHologramVisible());
    const GameObject& hologram = *HologramOf("Slot");
    const Ptr<Kelvo::MeshFilter> filter = hologram.GetComponent<Kelvo::MeshFilter>();
    ASSERT_TRUE(filter && filter->GetSharedMesh());
    // The halo has the tube's own size, as the tube has in the slot, whatever its size where it is now.
    EXPECT_THAT(filter->GetSharedMesh()->GetBounds().Size, IsNear({0.1f, 0.3f, 0.1f}));
    EXPECT_TRUE(hologram.GetComponent<Kelvo::MeshRenderer>()->IsEnabled());
    const Ptr<Kelvo::BoxCollider> dropBox = hologram.GetComponent<Kelvo::BoxCollider>();
    ASSERT_TRUE(dropBox);
    // The drop box is 0.7 of the halo each way: 0.7 * 0.1 = 0.07 and 0.7 * 0.3 = 0.21. Its centre
    // stays at half the halo's height, 0.15.
    EXPECT_THAT(dropBox->GetSize(), IsNear({0.07f, 0.21f, 0.07f}));
    EXPECT_THAT(dropBox->GetCenter(), IsNear({0, 0.15f, 0}));
    EXPECT_TRUE(dropBox->IsEnabled());
    EXPECT_THAT(tube.GetTransform().GetPosition(), IsNear({5, 5, 5})) << "the tube is put back after measuring";
    EXPECT_NEAR(tube.GetTransform().GetEulerAngles().y, 30, 1e-3);
    EXPECT_THAT(tube.GetTransform().GetLocalScale(), IsNear({2, 2, 2}));

    // An empty hand leaves the hologram object in place and only switches off its renderer and
    // drop box, so the references taken above still hold.
    Find<Placeholder>("RightHand").SetCurrentElement(nullptr);
    Step(2);
    EXPECT_FALSE(hologram.GetComponent<Kelvo::MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(dropBox->IsEnabled());
}

/// What the learner sees of an empty slot while holding what would fit.
TEST_F(PlaceholderViewTest, TheHologramIsAPaleGhostOfWhatWouldGoThere) {
    // Held in a local, so that the offscreen window lives until the picture is taken.
    const Ref<Kelvo::Window> window =
        Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 192, .Height = 192, .IsOffscreen = true});
    GameObject& eye = GameObject::Create("Eye");
    eye.SetTag(std::string(Kelvo::Camera::MainTag));
    eye.GetTransform().SetPosition({0, 0.25f, -0.6f});
    eye.GetTransform().LookAt({0, 0.15f, 0});
    auto& camera = eye.AddComponent<Kelvo::Camera>();
    camera.BackgroundColor = {0.25f, 0.25f, 0.28f, 1};
    camera.NearClipPlane = 0.01f;
    MakeBox("Rack", {0.3f, 0.1f, 0.1f});
    GameObject& tube = MakeTube("Tube", {0.1f, 0.3f, 0.1f});
    // The held tube is far from the slot, so the pixel read below shows the halo and not the tube.
    tube.GetTransform().SetPosition({5, 5, 5});
    StartScene(R"(<Placeholder Id="Slot" GameObjectId="Rack" IsUsingHologram="true"/>)",
               PlayerHolding(R"(<CurrentElement xsi:type="ElementModel" Id="Tube" GameObjectId="Tube"/>)"));
    Step(3);
    const Kelvo::Image picture = Kelvo::Graphics::CaptureScreen().value();
    // With QUINTOR_PICTURES set to a folder, the picture is also saved there to be looked at; the
    // checks do not depend on it.
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        Kelvo::Graphics::SaveScreenshot(std::string(folder) + "/Hologram.png");
    }
    // The middle of the halo's side that faces the camera: half of its height of 0.3, and half of
    // its depth of 0.1 towards the eye.
    const Vector3 middle = camera.WorldToScreenPoint({0, 0.15f, -0.05f});
    const Kelvo::Color ghost = picture.At(static_cast<int>(middle.x), static_cast<int>(middle.y)).ToColor();
    EXPECT_GT(ghost.b, camera.BackgroundColor.b + 0.03f) << "a faint blue glow";
    EXPECT_GT(ghost.b, ghost.r);
}

/// An empty slot stands in the pointer's way only while it offers its hologram: once it holds the tube, a click
/// there reaches the tube, so that the tube can be taken again.
TEST_F(PlaceholderViewTest, TheSlotCatchesThePointerOnlyWhileItsHologramShows) {
    GameObject& rack = MakeBox("Rack", {0.3f, 0.1f, 0.1f});
    GameObject& tube = MakeTube("Tube", {0.1f, 0.3f, 0.1f});
    tube.GetTransform().SetPosition({5, 5, 5});
    StartScene(R"(<Placeholder Id="Slot" GameObjectId="Rack" IsUsingHologram="true"/>)",
               PlayerHolding(R"(<CurrentElement xsi:type="ElementModel" Id="Tube" GameObjectId="Tube"/>)"));
    Step(2);
    const auto pointedAt = [] {
        // Looks straight down from 1 above the origin, where the slot is, and gives the object
        // that is struck, or null.
        const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast({{0, 1, 0}, Vector3::Down});
        return hit ? Ptr<Kelvo::Transform>(&hit->Collider->GetTransform()) : nullptr;
    };
    // One reference serves the whole test, because the collider is switched on and off, not
    // replaced.
    const Kelvo::BoxCollider& slotBox = *rack.GetComponent<Kelvo::BoxCollider>();
    ASSERT_TRUE(Find<Placeholder>("Slot").IsHologramVisible());
    EXPECT_TRUE(slotBox.IsEnabled());
    EXPECT_EQ(pointedAt(), &rack.GetTransform()) << "the hologram's slot takes the click";

    auto& element = Find<ViewModels::Element>("Tube");
    Placeholder::TransferElement(&Find<Placeholder>("RightHand"), &Find<Placeholder>("Slot"), &element);
    Step(2);
    // The tube hangs under the slot's anchor and the anchor under the rack, hence two parents up.
    ASSERT_EQ(tube.GetTransform().GetParent()->GetParent(), &rack.GetTransform());
    EXPECT_FALSE(slotBox.IsEnabled());
    const Ptr<Kelvo::Transform> hit = pointedAt();
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->IsChildOf(tube.GetTransform())) << hit->GetGameObject().GetName() << " takes the click";

    // The slot is empty and the hand holds the tube again, as at the start, so the box must be
    // back on.
    Placeholder::TransferElement(&Find<Placeholder>("Slot"), &Find<Placeholder>("RightHand"), &element);
    Step(2);
    EXPECT_TRUE(slotBox.IsEnabled()) << "empty again, it offers the tube a place";
}

TEST_F(PlaceholderViewTest, AHeldObjectWithoutAMeshHasNoHalo) {
    MakeBox("Rack", {0.3f, 0.1f, 0.1f});
    // MakeBox without MakeTube adds no "Glass" mesh, so there is no shape to build a halo from.
    MakeBox("Ghost", {0.1f, 0.1f, 0.1f});
    // Announced before StartScene, because the hand holds the object from the start.
    Testing::ExpectLogged("Holding an object without any MeshFilter, so cannot show Halo effect.");
    StartScene(R"(<Placeholder Id="Slot" GameObjectId="Rack" IsUsingHologram="true"/>)",
               PlayerHolding(R"(<CurrentElement xsi:type="ElementModel" Id="Ghost" GameObjectId="Ghost"/>)"));
    Step(2);
    EXPECT_THAT(Log.Errors(), testing::Contains(testing::HasSubstr("Holding an object without any MeshFilter")));
}

TEST_F(PlaceholderViewTest, WithAClosurePivotAContainerHangsByItsOpening) {
    GameObject& stand = MakeBox("Stand", {0.1f, 0.1f, 0.1f});
    // The flag sits on the scene object and not in the document, so it is set before the scene
    // starts.
    stand.AddComponent<UIPlaceholderConfiguration>().UseClosurePivot = true;
    GameObject& bottle = MakeTube("Bottle", {0.05f, 0.2f, 0.05f});
    GameObject& closure = GameObject::Create("Closure", bottle.GetTransform());
    // The opening is 0.2 above the bottle's origin. To bring it to the slot's origin the anchor
    // goes down by 0.2, and the hologram and the centre of the stand's box go down with it.
    closure.GetTransform().SetLocalPosition({0, 0.2f, 0});
    closure.AddComponent<Kelvo::BoxCollider>().SetSize({0.02f, 0.01f, 0.02f});
    Testing::MakeContent(bottle, {0.05f, 0.2f, 0.05f});
    StartScene(R"(<Placeholder Id="Stand" GameObjectId="Stand" IsUsingHologram="true"/>
        <Container Id="Bottle" GameObjectId="Bottle"/>)");
    // Read before the first transfer, as the starting value for both checks of the box.
    const Vector3 centre = stand.GetComponent<Kelvo::BoxCollider>()->GetCenter();
    Placeholder::TransferElement(nullptr, &Find<Placeholder>("Stand"), &Find<ViewModels::Element>("Bottle"));
    EXPECT_THAT(PlaceholderViewOf("Stand").GetContainerGameObject()->GetTransform().GetLocalPosition(),
                IsNear({0, -0.2f, 0}));
    EXPECT_THAT(HologramOf("Stand")->GetTransform().GetLocalPosition(), IsNear({0, -0.2f, 0}));
    EXPECT_THAT(stand.GetComponent<Kelvo::BoxCollider>()->GetCenter(), IsNear(centre - Vector3{0, 0.2f, 0}));
    // Emptying the stand does not move its box back, so the second transfer takes it from 0.2 to
    // 0.4 below the start.
    Find<Placeholder>("Stand").SetCurrentElement(nullptr);
    Placeholder::TransferElement(nullptr, &Find<Placeholder>("Stand"), &Find<ViewModels::Element>("Bottle"));
    EXPECT_THAT(stand.GetComponent<Kelvo::BoxCollider>()->GetCenter(), IsNear(centre - Vector3{0, 0.4f, 0}))
        << "each application moves the box again";
}

} // namespace
