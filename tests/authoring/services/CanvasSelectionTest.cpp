/*
 * Builds a small scene of boxes, binds elements, placeholders and a screen to them, and checks how
 * the builder makes them clickable and frames the selected one. StartTable creates the objects and
 * starts the builder. The input tests then read the ViewableInput components on those objects or
 * ask the BuilderFocusService directly, while the highlight test drives a HighlightManager of its
 * own. Changes of focus and visibility are followed by a Step before their effect is read.
 */
#include "authoring/services/HighlightManager.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/ViewableInput.h"
#include "authoring/services/SelectionServices.h"
#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/screens/ScreenView.h"

using namespace Zemra::Zarar;
using Builder::Components::ViewableInput;
using Builder::Managers::HighlightManager;
using Kelvo::GameObject;
using ViewModels::Element;

namespace {

/// Elements get their real views on objects that the test builds in the active scene.
class CanvasSelectionTest : public Testing::BuilderTest {
protected:
    // The mappings are registered in the constructor so that they are in place before StartTable
    // creates the view models. Screens get their view type in a separate registration.
    CanvasSelectionTest() {
        Views::RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Screen>().TypeOf<Views::IView>().To<Views::ScreenView>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
    }

    // The size goes to the collider alone and the transform's scale is left as it is. The
    // highlight checks rely on this, since they compare the frame's local scale with these sizes.
    static GameObject& MakeBox(std::string name, Kelvo::Vector3 size, Ptr<GameObject> parent = nullptr) {
        GameObject& box =
            parent ? GameObject::Create(std::move(name), parent->GetTransform()) : GameObject::Create(std::move(name));
        box.AddComponent<Kelvo::BoxCollider>().SetSize(size);
        return box;
    }

    // The objects come first because the XML refers to them by name through GameObjectId. Tests
    // look them up by the same names, so a renamed box must be renamed in the XML and in the tests
    // too.
    void StartTable() {
        GameObject& table = MakeBox("Table", {2, 1, 1});
        GameObject& top = MakeBox("Top", {2, 0.05f, 1}, &table);
        MakeBox("Cup", {0.1f, 0.2f, 0.1f}, &top);
        // Rack gets no collider of its own, only its two legs have one. This makes the highlight
        // work out a size from the children.
        GameObject& rack = GameObject::Create("Rack");
        MakeBox("LeftLeg", {0.3f, 0.1f, 0.2f}, &rack);
        MakeBox("RightLeg", {0.1f, 0.4f, 0.2f}, &rack);
        MakeBox("Slot", {0.2f, 0.2f, 0.2f});
        GameObject& holder = MakeBox("Holder", {0.2f, 0.2f, 0.2f});
        MakeBox("Flask", {0.1f, 0.3f, 0.1f}, &holder);
        GameObject& monitor = MakeBox("Monitor", {0.5f, 0.5f, 0.1f});
        GameObject& display = GameObject::Create("Display", monitor.GetTransform());
        // A screen's own collider gives the height that its widgets are scaled to.
        display.AddComponent<Kelvo::BoxCollider>().SetSize({1.6f, 0.01f, 0.9f});
        MakeBox("ScreenScaling", {1.6f, 0.9f, 0.01f}, &display);

        StartBuilder(R"(
            <Element Id="Table" GameObjectId="Table" IsFocusable="true"><Elements>
                <Surface Id="Top" GameObjectId="Top"><Elements>
                    <Element Id="Cup" GameObjectId="Cup" IsFocusable="true"/></Elements></Surface></Elements></Element>
            <Element Id="Rack" GameObjectId="Rack"/>
            <Placeholder Id="Slot" GameObjectId="Slot"/>
            <Placeholder Id="Holder" GameObjectId="Holder"><CurrentElement xsi:type="ElementModel" Id="Flask"
                GameObjectId="Flask"/></Placeholder>
            <Element Id="Monitor" GameObjectId="Monitor"><Screens>
                <Screen Id="Panel" GameObjectId="Display" GUIScreenItem="Home"/></Screens></Element>)",
                     R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems>)");
    }

    // Null means either that there is no such object or that it carries no input. That suits
    // checks for presence, but FocusVote dereferences the result and needs an object that has its
    // input.
    static Ptr<ViewableInput> InputOn(const std::string& objectName) {
        const Ptr<GameObject> object = GameObject::Find(objectName);
        return object ? object->GetComponent<ViewableInput>() : nullptr;
    }
    // The optional keeps "voted no" apart from "no vote": an empty result equals neither true nor
    // false, so comparing with false also proves that a vote was cast.
    static std::optional<bool> FocusVote(const std::string& objectName) {
        return InputOn(objectName)->GetVote(ViewableInput::VoteSourceBuilderFocusService);
    }
    Ptr<IViewModel> ViewModel(const std::string& id) const { return Cast<IViewModel>(FindOrNull(id)); }
    static bool BuilderFocusServiceIsTransparent(const ViewModels::Viewable& viewable) {
        return Builder::Services::BuilderFocusService::IsTransparent(viewable);
    }
};

TEST_F(CanvasSelectionTest, EverySelectableObjectGetsItsInputAndLosesItWhenTheBuilderStops) {
    StartTable();
    // Top, Rack and Flask are not marked focusable, and Flask enters the scene as the current
    // element of a placeholder. They get an input all the same.
    for (const char* name : {"Table", "Top", "Cup", "Rack", "Flask"}) {
        EXPECT_TRUE(InputOn(name)) << name;
    }
    EXPECT_EQ(InputOn("Cup")->GetViewable(), FindOrNull("Cup"));

    GetBuilder().Destroy();
    Step();
    for (const char* name : {"Table", "Cup", "Flask"}) {
        EXPECT_FALSE(InputOn(name)) << name;
    }
}

TEST_F(CanvasSelectionTest, TheFocusedObjectCannotBeClickedButWhatLiesInItCan) {
    StartTable();
    // Cup lies two levels down, in Top, which lies in Table. The vote against Table must not
    // spread to it.
    Find<Element>("Table").Focus(true);
    Step();
    EXPECT_EQ(FocusVote("Table"), false);
    EXPECT_FALSE(InputOn("Table")->IsClickable());
    EXPECT_TRUE(InputOn("Cup")->IsClickable());

    Find<Element>("Cup").Focus(true);
    Step();
    EXPECT_EQ(FocusVote("Table"), true) << "focusing another object makes the table clickable again";
    EXPECT_EQ(FocusVote("Cup"), false);

    auto& service = *GetBuilder().GetService<Builder::Services::BuilderFocusService>();
    // Holder has Flask as its current element from the start, while Slot is empty. That is the
    // only difference that matters between the two placeholders here.
    EXPECT_FALSE(service.IsClickable(Find<ViewModels::Placeholder>("Holder")))
        << "a placeholder that holds an element is not clickable";
    EXPECT_TRUE(service.IsClickable(Find<ViewModels::Placeholder>("Slot")));
}

TEST_F(CanvasSelectionTest, AHiddenElementIsClickableOnlyWhileHiddenElementsAreDrawnSeeThrough) {
    StartTable();
    auto& service = *GetBuilder().GetService<Builder::Services::BuilderFocusService>();
    Element& rack = Find<Element>("Rack");
    rack.SetIsVisible(false);
    Step();
    EXPECT_FALSE(service.IsClickable(rack));
    // This switch is static, so it outlives the test and its builder. It is set back to false
    // below, which is part of the check and also keeps later tests from starting with it on. The
    // checks in between are EXPECTs, so a failing one does not skip the reset.
    Builder::Components::BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(true);
    EXPECT_TRUE(BuilderFocusServiceIsTransparent(rack));
    EXPECT_TRUE(service.IsClickable(rack));
    Builder::Components::BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(false);
    EXPECT_FALSE(service.IsClickable(rack));
}

TEST_F(CanvasSelectionTest, TheHighlightSurroundsTheSelectionAndOnlyOneAtATime) {
    StartTable();
    auto highlights = Make<HighlightManager>();
    highlights->HighlightFor(ViewModel("Cup"));
    const Ptr<GameObject> frame = highlights->GetHighlight();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTransform().GetParent(), &GameObject::Find("Cup")->GetTransform());
    // The frame is a child of Cup and takes the size of Cup's collider as its local scale.
    EXPECT_THAT(frame->GetTransform().GetLocalScale(), Testing::IsNear({0.1f, 0.2f, 0.1f}));
    // The lambda looks into this first frame only. Each later HighlightFor replaces the frame, so
    // the checks further down fetch the highlight again.
    const auto isActive = [&](std::string_view part) {
        return frame->GetTransform().Find(part)->GetGameObject().IsActiveInHierarchy();
    };
    EXPECT_TRUE(isActive("Bottom"));
    EXPECT_TRUE(isActive("Area"));
    EXPECT_FALSE(isActive("GUI"));

    highlights->HighlightFor(ViewModel("Rack"));
    Step();
    EXPECT_FALSE(GameObject::Find("Cup")->GetTransform().Find("Highlight(Clone)")) << "the old frame is gone";
    // LeftLeg is 0.3 by 0.1 by 0.2 and RightLeg 0.1 by 0.4 by 0.2. The largest value in each axis
    // gives 0.3, 0.4, 0.2, a size that neither leg has.
    EXPECT_THAT(highlights->GetHighlight()->GetTransform().GetLocalScale(), Testing::IsNear({0.3f, 0.4f, 0.2f}))
        << "without a collider of its own, the largest of its children's in each axis";

    // HighlightFor replaces an existing frame, whereas Highlight refuses while there is one, and
    // Rack is still framed here. The inner catch checks the message and throws again so that
    // EXPECT_THROW can check the type.
    EXPECT_THROW(
        try { highlights->Highlight(&Find<Element>("Cup")); } catch (const Exception& failure) {
            EXPECT_STREQ(failure.what(),
                         "One element is already highlighted. Highlighting of multiple elements is not supported yet.");
            throw;
        },
        NotSupportedException);
    highlights->HighlightFor(ViewModel("Panel"));
    ASSERT_TRUE(highlights->GetHighlight());
    // The Panel screen is bound to Display, yet the frame hangs on Display's child ScreenScaling.
    // For a screen the GUI part is shown and the Area part is not, the reverse of the frame around
    // Cup.
    EXPECT_EQ(highlights->GetHighlight()->GetTransform().GetParent()->GetName(), "ScreenScaling");
    EXPECT_TRUE(highlights->GetHighlight()->GetTransform().Find("GUI")->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(highlights->GetHighlight()->GetTransform().Find("Area")->GetGameObject().IsActiveInHierarchy());

    highlights->HighlightFor(ViewModel("Slot"));
    EXPECT_FALSE(highlights->GetHighlight()) << "a view model without a view gets no frame, and loses the old one";
    // Null is a valid way to clear the selection for HighlightFor, but an error for Highlight.
    highlights->HighlightFor(nullptr);
    EXPECT_FALSE(highlights->GetHighlight());
    EXPECT_THROW(
        try { highlights->Highlight(nullptr); } catch (const Exception& failure) {
            EXPECT_STREQ(failure.what(), "Element to highlight cannot be null.");
            throw;
        },
        ArgumentException);
}

} // namespace
