#include "SceneViewFixture.h"

#include "platform/physics/Collider.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Testing::FailureOf;
using Testing::IsNear;
using testing::HasSubstr;
using ViewModels::Element;
using Views::ElementView;

using ElementViewTest = Testing::SceneViewFixture;

TEST_F(ElementViewTest, TakesItsObjectFromTheSceneAndMovesItOnlyWhenThePlacementChanges) {
    GameObject& bench = MakeBox("Bench", {2, 1, 1});
    GameObject& cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f}, &bench);
    cup.GetTransform().SetLocalPosition({0.3f, 1, 0});
    cup.GetTransform().SetLocalEulerAngles({0, 20, 0});
    StartScene(R"(<Element Id="Bench" GameObjectId="Bench"><Elements>
        <Element Id="Cup" GameObjectId="Cup" Position="1,2" Rotation="90"/></Elements></Element>)");

    EXPECT_EQ(&ObjectOf("Cup"), &cup);
    EXPECT_EQ(ViewOf("Cup").GetParent<ElementView>(), &ViewOf("Bench"));
    EXPECT_EQ(ViewOf("Bench").GetParent<ElementView>(), nullptr);
    EXPECT_THAT(cup.GetTransform().GetLocalPosition(), IsNear({0.3f, 1, 0}));

    auto& model = Find<Element>("Cup");
    model.SetPosition({1.5f, 2});
    EXPECT_THAT(cup.GetTransform().GetLocalPosition(), IsNear({1.5f, 1, 2}));
    model.SetSurfaceOffset(0.25f);
    EXPECT_THAT(cup.GetTransform().GetLocalPosition(), IsNear({1.5f, 0.25f, 2}));
    EXPECT_NEAR(cup.GetTransform().GetLocalEulerAngles().y, 20, 1e-3);
    model.SetRotation(45);
    EXPECT_NEAR(cup.GetTransform().GetLocalEulerAngles().y, 45, 1e-3);
}

TEST_F(ElementViewTest, ASiblingWithTheSameObjectIdTakesTheObjectNamedByItsOwnId) {
    GameObject& rack = MakeBox("Rack", {1, 1, 1});
    GameObject& first = MakeBox("Tube", {0.1f, 0.1f, 0.1f}, &rack);
    GameObject& second = MakeBox("Tube2", {0.1f, 0.1f, 0.1f}, &rack);
    StartScene(R"(<Element Id="Rack" GameObjectId="Rack"><Elements>
        <Element Id="Tube1" GameObjectId="Tube"/><Element Id="Tube2" GameObjectId="Tube"/></Elements></Element>)");
    EXPECT_EQ(&ObjectOf("Tube1"), &first);
    EXPECT_EQ(&ObjectOf("Tube2"), &second);
}

TEST_F(ElementViewTest, FindsByPathGloballyAndActivatesAnInactiveObject) {
    GameObject& shelf = MakeBox("Shelf", {1, 1, 1});
    GameObject& box = MakeBox("Box", {0.2f, 0.2f, 0.2f}, &shelf);
    MakeBox("Lid", {0.2f, 0.02f, 0.2f}, &box);
    GameObject& hidden = MakeBox("Spare", {0.2f, 0.2f, 0.2f});
    hidden.SetActive(false);
    StartScene(R"(<Element Id="Shelf" GameObjectId="Shelf"><Elements><Element Id="Lid" GameObjectId="Box/Lid"/>
        </Elements></Element><Element Id="Spare" GameObjectId="Spare"/>)");
    EXPECT_EQ(ObjectOf("Lid").GetTransform().GetParent(), &box.GetTransform());
    EXPECT_EQ(&ObjectOf("Spare"), &hidden);
    EXPECT_TRUE(hidden.IsActiveSelf());
}

TEST_F(ElementViewTest, RefusesBrokenObjectIds) {
    MakeBox("Bench", {1, 1, 1});
    for (const auto& [element, message] :
         {std::pair{R"(<Element Id="Cup" GameObjectId="./Cup"/>)", "You cannot use './' in the GameObjectId anymore"},
          {R"(<Element Id="Cup" GameObjectId="Nowhere"/>)", "Could not find the GameObject Id 'Nowhere'."},
          {R"(<Element Id="Cup"/>)", "GameObject has not yet been found or instantiated. GameObject Id: ''"}}) {
        EXPECT_THAT(FailureOf([&] { StartScene(element); }), HasSubstr(message)) << element;
    }
}

TEST_F(ElementViewTest, KeepsItsObjectAcrossHideAndShowAndDestroysItWithTheElement) {
    GameObject& cup = MakeBox("Cup", {0.1f, 0.1f, 0.1f});
    StartScene(R"(<Element Id="Cup" GameObjectId="Cup"/>)");
    auto& model = Find<Element>("Cup");
    ElementView& view = ViewOf("Cup");
    model.Hide();
    model.Show();
    EXPECT_EQ(view.GetGameObject(), &cup);
    EXPECT_TRUE(view.GetCollider()->IsTrigger());
    model.Discard();
    Step();
    EXPECT_TRUE(cup.IsDestroyed());
}

} // namespace
