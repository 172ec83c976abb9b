/*
 * Checks how an ElementView comes by its GameObject, moves it and gives it up, either by taking
 * one that stands in the scene or by copying a template. Objects that the markup names are made
 * before the scene starts, since the start is what binds elements to them. After that the tests
 * change the Element view model and read the effect from the object's transform, name or collider.
 * Errors that a test provokes are announced with ExpectLogged ahead of the start that logs them.
 */
#include "SceneViewFixture.h"

#include "kit/text/Text.h"
#include "model/scene/ElementModel.h"
#include "platform/physics/Collider.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using testing::Contains;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using Testing::IsNear;
using ViewModels::Element;
using Views::ElementView;

using ElementViewTest = Testing::SceneViewFixture;

TEST_F(ElementViewTest, TakesItsObjectFromTheSceneAndMovesItOnlyWhenThePlacementChanges) {
    GameObject& bench = MakeBox("Bench", {2, 1, 1});
    GameObject& cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f}, &bench);
    // This pose differs on purpose from the Position and Rotation in the markup, so that the
    // checks can tell which of the two the object follows.
    cup.GetTransform().SetLocalPosition({0.3f, 1, 0});
    cup.GetTransform().SetLocalEulerAngles({0, 20, 0});
    StartScene(R"(<Element Id="Bench" GameObjectId="Bench"><Elements>
        <Element Id="Cup" GameObjectId="Cup" Position="1,2" Rotation="90"/></Elements></Element>)");

    EXPECT_EQ(&ObjectOf("Cup"), &cup);
    EXPECT_EQ(ViewOf("Cup").GetParent<ElementView>(), &ViewOf("Bench"));
    EXPECT_EQ(ViewOf("Bench").GetParent<ElementView>(), nullptr);
    // The markup asks for "1,2", yet the object stays where it was built: loading alone does not
    // apply the placement to an object taken from the scene.
    EXPECT_THAT(cup.GetTransform().GetLocalPosition(), IsNear({0.3f, 1, 0}));

    auto& model = Find<Element>("Cup");
    // The two numbers go to local x and z. The height of 1 is kept, which gives (1.5, 1, 2).
    model.SetPosition({1.5f, 2});
    EXPECT_THAT(cup.GetTransform().GetLocalPosition(), IsNear({1.5f, 1, 2}));
    // The surface offset replaces the local y and leaves x and z alone.
    model.SetSurfaceOffset(0.25f);
    EXPECT_THAT(cup.GetTransform().GetLocalPosition(), IsNear({1.5f, 0.25f, 2}));
    // Still the 20 degrees it was built with, so neither change of position brought the 90 of the
    // markup along.
    EXPECT_NEAR(cup.GetTransform().GetLocalEulerAngles().y, 20, 1e-3);
    model.SetRotation(45);
    EXPECT_NEAR(cup.GetTransform().GetLocalEulerAngles().y, 45, 1e-3);
}

TEST_F(ElementViewTest, ASiblingWithTheSameObjectIdTakesTheObjectNamedByItsOwnId) {
    GameObject& rack = MakeBox("Rack", {1, 1, 1});
    GameObject& first = MakeBox("Tube", {0.1f, 0.1f, 0.1f}, &rack);
    GameObject& second = MakeBox("Tube2", {0.1f, 0.1f, 0.1f}, &rack);
    // Both elements ask for "Tube". The first one gets it, and the second falls back on the object
    // that bears its element Id, "Tube2".
    StartScene(R"(<Element Id="Rack" GameObjectId="Rack"><Elements>
        <Element Id="Tube1" GameObjectId="Tube"/><Element Id="Tube2" GameObjectId="Tube"/></Elements></Element>)");
    EXPECT_EQ(&ObjectOf("Tube1"), &first);
    EXPECT_EQ(&ObjectOf("Tube2"), &second);
}

TEST_F(ElementViewTest, FindsAPathUnderItsParentAndElseAnyObjectOfThatName) {
    GameObject& shelf = MakeBox("Shelf", {1, 1, 1});
    GameObject& box = MakeBox("Box", {0.2f, 0.2f, 0.2f}, &shelf);
    MakeBox("Lid", {0.2f, 0.02f, 0.2f}, &box);
    GameObject& spare = MakeBox("Spare", {0.2f, 0.2f, 0.2f});
    // Being inactive and outside the shelf, the spare can be found neither among the children of
    // the parent nor by a search limited to active objects.
    spare.SetActive(false);
    // The wider search succeeds, but the miss under the parent is logged as an error all the same.
    Testing::ExpectLogged("Could not find the GameObject Id 'Spare' as a child of GameObject with Id 'Shelf'");
    StartScene(R"(<Element Id="Shelf" GameObjectId="Shelf"><Elements><Element Id="Lid" GameObjectId="Box/Lid"/>
        <Element Id="Spare" GameObjectId="Spare"/></Elements></Element>)");
    // "Box/Lid" is followed from the parent element's object, and the lid remains a child of the
    // box instead of moving up to the shelf.
    EXPECT_EQ(ObjectOf("Lid").GetTransform().GetParent(), &box.GetTransform());
    EXPECT_EQ(&ObjectOf("Spare"), &spare);
    // Taking the object for an element also switches it on.
    EXPECT_TRUE(spare.IsActiveSelf());
    // ElementsAre allows exactly one error, which also proves that the path to the lid was
    // resolved without complaint.
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("Could not find the GameObject Id 'Spare' as a child of "
                                                    "GameObject with Id 'Shelf'")));
}

TEST_F(ElementViewTest, RefusesBrokenObjectIds) {
    // The three cases are a forbidden prefix, a name that no object has, and no id at all.
    for (const auto& [element, message] :
         {std::pair{R"(<Element Id="Cup" GameObjectId="./Cup"/>)", "You cannot use './' in the GameObjectId anymore"},
          {R"(<Element Id="Cup" GameObjectId="Nowhere"/>)", "Could not find the GameObject Id 'Nowhere'."},
          {R"(<Element Id="Cup"/>)", "GameObject has not yet been found or instantiated. GameObject Id: ''"}}) {
        // Without this, an error left by the previous case could satisfy the search below.
        Log.Clear();
        Testing::ExpectLogged(message);
        StartScene(element);
        EXPECT_THAT(Log.Errors(), Contains(HasSubstr(message))) << element;
        // The view exists even so. It merely holds no object, so callers have to expect null here.
        EXPECT_FALSE(ViewOf("Cup").GetGameObject());
        Testing::VerifyLogged();
    }
}

TEST_F(ElementViewTest, KeepsItsObjectAcrossHideAndShowAndDestroysItWithTheElement) {
    // Held, so that the test may still ask it once it is destroyed.
    const Ref<GameObject> cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup"/>)");
    auto& model = Find<Element>("Cup");
    ElementView& view = ViewOf("Cup");
    model.Hide();
    model.Show();
    EXPECT_EQ(view.GetGameObject(), cup.Get());
    EXPECT_TRUE(view.GetCollider()->IsTrigger());
    model.Discard();
    // Discard is followed by one frame before the object is asked whether it is gone.
    Step();
    EXPECT_TRUE(cup->IsDestroyed());
}

} // namespace

namespace {

TEST_F(ElementViewTest, CopiesTemplatesUnderUniqueNamesAndRestsTheirMeshOnTheSurface) {
    MakeBox("Bench", {2, 1, 2});
    StartSceneWithTemplates(
        R"(<Element Id="Bench" GameObjectId="Bench"><Elements>
            <Element Id="Left" SourceId="Flask" Position="1,2" SurfaceOffset="0.5"/>
            <Element Id="Right" SourceId="Flask" Position="-1,0"/></Elements></Element>)",
        {{"Flask", ElementTemplate("Flask", {0.1f, 0.2f, 0.1f}, 0.1f)}});
    GameObject& left = ObjectOf("Left");
    GameObject& right = ObjectOf("Right");
    // Copies are numbered from 1 by template name, in the order of their elements.
    EXPECT_EQ(left.GetName(), "Flask1");
    EXPECT_EQ(right.GetName(), "Flask2");
    EXPECT_EQ(left.GetLayer(), Kelvo::Layers::Dynamics);
    EXPECT_EQ(left.GetTransform().GetParent(), &ObjectOf("Bench").GetTransform());
    EXPECT_TRUE(ViewOf("Left").IsLoadingFromSourceId());

    // The mesh takes the pointer only while examined, and a collider that is off has no extent.
    const auto meshBottom = [&](const std::string& id) {
        // Switched on before each measurement, because the bounds are read from this collider. The
        // result is a height above the bench's own origin.
        ViewOf(id).EnableMeshCollider(true);
        return ViewOf(id).GetMeshCollider()->GetBounds().Min().y - ObjectOf("Bench").GetTransform().GetPosition().y;
    };
    // Every round ends with a hide and a show, so the second and third rounds measure a copy that
    // was shown again. A lift added at each show would add up and fail there.
    for (int show = 0; show < 3; ++show) {
        EXPECT_NEAR(left.GetTransform().GetLocalPosition().x, 1, 1e-4);
        EXPECT_NEAR(left.GetTransform().GetLocalPosition().z, 2, 1e-4);
        EXPECT_NEAR(meshBottom("Left"), 0.5f, 1e-4) << "show " << show;
        // Without a surface offset the template's own height counts, lifted once however often it is shown.
        EXPECT_NEAR(meshBottom("Right"), 0, 1e-4) << "show " << show;
        for (const char* id : {"Left", "Right"}) {
            Find<Element>(id).Hide();
            Find<Element>(id).Show();
        }
    }
}

} // namespace

namespace {

TEST_F(ElementViewTest, ACopyTakesTheFirstNumberThatNoObjectUses) {
    MakeBox("Bench", {2, 1, 2});
    StartSceneWithTemplates(R"(<Element Id="Bench" GameObjectId="Bench"><Elements>
            <Element Id="A" SourceId="Flask"/><Element Id="B" SourceId="Flask"/></Elements></Element>)",
                            {{"Flask", ElementTemplate("Flask", {0.1f, 0.2f, 0.1f})}});
    // Held before the element is discarded, because the later copies are made from this model.
    const Ref<Model::ElementModel> model = &Find<Element>("A").GetModel<Model::ElementModel>();
    Find<Element>("A").Discard();
    // Lets the discarded copy go, so that its name "Flask1" is free again while B still has
    // "Flask2".
    Step();
    auto& bench = Find<Element>("Bench");
    const auto make = [&](const std::string& id) {
        const Ref<Element> copy = Element::InstantiateViewModel(model, bench, id, false, true);
        if (!copy->IsShown()) {
            copy->Show();
        }
        return copy;
    };
    const Ref<Element> again = make("C");
    EXPECT_EQ(CastOrThrow<ElementView>(again->GetView()).GetGameObject()->GetName(), "Flask1");
    // With 1 taken again by C and 2 by B, the next free number is 3.
    const Ref<Element> more = make("D");
    EXPECT_EQ(CastOrThrow<ElementView>(more->GetView()).GetGameObject()->GetName(), "Flask3");
}

} // namespace

namespace {

// Each glTF file of a bundle is a template named after it, also where the bundle holds more than one.
TEST_F(ElementViewTest, TwoTemplatesOfOneBundleAreFoundEachByItsName) {
    MakeBox("Bench", {2, 1, 2});
    StartSceneWithTemplates(R"(<Element Id="Bench" GameObjectId="Bench"><Elements>
            <Element Id="Jug" SourceId="Jug"/><Element Id="Beaker" SourceId="Beaker"/></Elements></Element>)",
                            {{"Jug", ElementTemplate("Jug", {0.1f, 0.2f, 0.1f})},
                             {"Beaker", ElementTemplate("Beaker", {0.05f, 0.1f, 0.05f})}});
    // Each template counts for itself: the second element gets "Beaker1" and not "Beaker2".
    EXPECT_EQ(ObjectOf("Jug").GetName(), "Jug1");
    EXPECT_EQ(ObjectOf("Beaker").GetName(), "Beaker1");
    EXPECT_EQ(ObjectOf("Jug").GetTransform().GetParent(), &ObjectOf("Bench").GetTransform());
}

} // namespace

namespace {

// An element's copy of a template is named after the element, which the author's model file never names: a part that
// the exporter renamed is told by the file that holds it.
TEST_F(ElementViewTest, APartThatTheExporterRenamedIsToldByTheFileOfTheTemplate) {
    MakeBox("Bench", {2, 1, 2});
    const std::string renamed =
        Text::Replace(ElementTemplate("Beaker", {0.05f, 0.1f, 0.05f}), R"("name":"Mesh")", R"("name":"Mesh.001")");
    // Guards the test itself: if the template text no longer held that exact name, Replace would
    // change nothing and there would be no renamed part to report.
    ASSERT_NE(renamed, ElementTemplate("Beaker", {0.05f, 0.1f, 0.05f}));
    const std::string told = "'Beaker1', made from Beaker.gltf of the bundle templates, has no 'Mesh', but has "
                             "'Mesh.001'. An exporter adds such a suffix when a name is taken: rename it 'Mesh'.";
    // Two errors are due: this one explains the near miss and names the file, the next one states
    // that the element is left without a mesh.
    Testing::ExpectLogged(told);
    Testing::ExpectLogged("No Mesh GameObject with a Collider found on Element 'Beaker' with GameObjectId '' and "
                          "SourceId 'Beaker'.");
    StartSceneWithTemplates(R"(<Element Id="Bench" GameObjectId="Bench"><Elements>
            <Element Id="Beaker" SourceId="Beaker"/></Elements></Element>)",
                            {{"Beaker", renamed}});
    // The similar name is only reported, never accepted as the mesh.
    EXPECT_FALSE(ViewOf("Beaker").GetMeshGameObject());
}

} // namespace
