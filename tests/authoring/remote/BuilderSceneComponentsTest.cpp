/*
 * Checks components that builder mode adds to scene objects: one that shows hidden elements
 * see-through, one that marks empty slots and one that reports the next conversation on a click.
 * The tests load a lab from XML, create scene objects by hand, attach the components and tie them
 * to the loaded view models. They then change the model, the global switch or the undo history and
 * look at the renderers, colliders, logs or events that follow. The visibility switch is shared by
 * all bindings, so the fixture turns it off after each test.
 */
#include "authoring/commands/BuilderTest.h"
#include "authoring/commands/DeleteCommands.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/BuilderPlaceholderComponent.h"
#include "authoring/remote/ConversationButtonClickListener.h"
#include "authoring/remote/ViewableInput.h"
#include "engine/IEngine.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/LogCapture.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/Surface.h"

using namespace Zemra::Zarar;
using Builder::Components::BuilderElementVisibilityBinding;
using Builder::Components::BuilderPlaceholderComponent;
using Builder::Components::ConversationButtonClickListener;
using Builder::Components::ViewableInput;
using Kelvo::GameObject;

namespace {

class BuilderSceneComponentsTest : public Testing::BuilderTest {
protected:
    void TearDown() override {
        // The switch is static and would stay on for the next test. It is put back before the base
        // class takes down what the test built.
        BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(false);
        Testing::BuilderTest::TearDown();
    }

    /// An element's object as builder mode dresses it: a collider, a renderer, a shadow, the canvas component and
    /// the builder's visibility binding in place of the play-mode one.
    BuilderElementVisibilityBinding& Dress(GameObject& object, ViewModels::Viewable& viewable) {
        // The binding is added last, when the collider, the renderers and the clickable input that
        // it works on are all in place. The play-mode binding is there from the start so that a
        // test can see it removed.
        object.AddComponent<Kelvo::BoxCollider>();
        object.AddComponent<Kelvo::MeshRenderer>().SetSharedMaterials({Make<Kelvo::Material>("Standard")});
        GameObject::Create("Shadow", object.GetTransform()).AddComponent<Kelvo::MeshRenderer>();
        object.AddComponent<Helpers::Ploma::ElementVisibilityBinding>();
        auto& input = object.AddComponent<ViewableInput>();
        input.Initialize(GetBuilder());
        input.SetViewable(&viewable);
        auto& binding = object.AddComponent<BuilderElementVisibilityBinding>();
        Step();
        return binding;
    }

    static Kelvo::Renderer& RendererOf(GameObject& object) { return *object.GetComponent<Kelvo::Renderer>(); }
    // Takes the first child for the shadow, which holds because Dress gives the object no other.
    // Both helpers need a renderer to be there, as they dereference it unchecked.
    static Kelvo::Renderer& ShadowOf(GameObject& object) {
        return *object.GetTransform().GetChildren().front()->GetComponent<Kelvo::Renderer>();
    }
};

TEST_F(BuilderSceneComponentsTest, TheGlobalSwitchDrawsAHiddenElementSeeThroughAndClickableButNotItsShadow) {
    StartBuilder(R"(<Element Id="Flask" SourceId="flask"/>)");
    GameObject& flask = GameObject::Create("Flask");
    BuilderElementVisibilityBinding& binding = Dress(flask, Find<ViewModels::Element>("Flask"));
    // Keeps the object's own material so that the end of the test can tell whether that very one
    // came back, and not just one like it.
    const Ref<Kelvo::Material> own = RendererOf(flask).GetSharedMaterials().front();
    binding.ApplyNewValue(false);
    EXPECT_FALSE(flask.GetComponent<Helpers::Ploma::ElementVisibilityBinding>()) << "the play-mode binding goes";
    EXPECT_FALSE(RendererOf(flask).IsEnabled());
    EXPECT_FALSE(flask.GetComponent<ViewableInput>()->IsClickable());

    // The element is still hidden in the model; the switch changes only how that is drawn. The
    // renderer comes back with another material and the input takes clicks, while the shadow stays
    // off.
    BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(true);
    EXPECT_TRUE(binding.IsInTransparentState());
    EXPECT_TRUE(RendererOf(flask).IsEnabled());
    // Holding a reference lets the test ask at the end whether the material was destroyed, after
    // the renderer has dropped it.
    const Ref<Kelvo::Material> seeThrough = RendererOf(flask).GetSharedMaterials().front();
    EXPECT_EQ(seeThrough->GetName(), "BuilderTransparentMaterial");
    EXPECT_EQ(seeThrough->GetShader().GetName(), "Oculus/Unlit Transparent Color");
    EXPECT_FLOAT_EQ(seeThrough->GetColor("_Color").a, 0.5f);
    EXPECT_EQ(seeThrough->GetRenderQueue(), 3000);
    EXPECT_FALSE(ShadowOf(flask).IsEnabled());
    EXPECT_TRUE(flask.GetComponent<ViewableInput>()->IsClickable());

    // The same material after a repeated call shows that no second see-through one was made, which
    // could otherwise have been taken for the object's own.
    BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(true);
    EXPECT_EQ(RendererOf(flask).GetSharedMaterials().front(), seeThrough) << "setting the same value does nothing";

    BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(false);
    EXPECT_FALSE(RendererOf(flask).IsEnabled());
    EXPECT_EQ(RendererOf(flask).GetSharedMaterials().front(), own);
    // The see-through material was made for this state, so turning the switch off must destroy it
    // as well as put the old one back.
    EXPECT_TRUE(seeThrough->IsDestroyed());
    EXPECT_FALSE(flask.GetComponent<ViewableInput>()->IsClickable());
}

TEST_F(BuilderSceneComponentsTest, AHiddenSurfaceStaysOffWithTheGlobalSwitchOn) {
    StartBuilder(R"(<Surface Id="Bench"/>)");
    GameObject& bench = GameObject::Create("Bench");
    BuilderElementVisibilityBinding& binding = Dress(bench, Find<ViewModels::Surface>("Bench"));
    // The same steps as for an element, so the different outcome comes from the viewable being a
    // surface.
    binding.ApplyNewValue(false);
    BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(true);
    EXPECT_FALSE(binding.IsInTransparentState());
    EXPECT_FALSE(RendererOf(bench).IsEnabled());
    EXPECT_FALSE(bench.GetComponent<ViewableInput>()->IsClickable());
}

TEST_F(BuilderSceneComponentsTest, AnEmptySlotOnASurfaceShowsItsMarkerAndAFullOneOrAHandNone) {
    // Jar starts in Spot, so the slot is full when its marker component is initialised and no
    // marker is made yet.
    StartBuilder(R"(<Surface Id="Bench"><Elements><Placeholder Id="Spot"><CurrentElement Id="Jar" SourceId="jar"/>
                    </Placeholder></Elements></Surface>)",
                 R"(<Player><Hands><Hand Id="RightHand" HandType="Primary"/></Hands></Player>)");
    GameObject& spot = GameObject::Create("Spot");
    spot.AddComponent<Kelvo::BoxCollider>();
    auto& marker = spot.AddComponent<BuilderPlaceholderComponent>();
    marker.Initialize(Find<ViewModels::Placeholder>("Spot"));
    EXPECT_FALSE(marker.GetVisualization());

    // Deleting through the command stack empties the slot in a way that Undo can reverse further
    // down. The marker appears through the change in the model, with no second Initialize.
    Commands().Execute(*Builder::Commands::DeleteCommandCreator::Create(&Find<ViewModels::Element>("Jar")));
    ASSERT_TRUE(marker.GetVisualization());
    EXPECT_TRUE(marker.GetVisualization()->IsActiveSelf());
    const auto markerCollider = marker.GetVisualization()->GetComponent<Kelvo::BoxCollider>();
    ASSERT_TRUE(markerCollider);
    // The slot's collider ends up one percent larger than the marker's: a marker 2 wide gives a
    // slot 2.02 wide.
    EXPECT_FLOAT_EQ(spot.GetComponent<Kelvo::BoxCollider>()->GetSize().x, markerCollider->GetSize().x * 1.01f);

    Commands().Undo();
    // Once made, the marker is kept and only switched off when the slot fills again, so the check
    // is on its active state and not on null.
    EXPECT_FALSE(marker.GetVisualization()->IsActiveSelf());

    // The hand holds nothing either, so it is its being a hand, and not its content, that keeps
    // the marker away.
    GameObject& hand = GameObject::Create("Hand");
    auto& handMarker = hand.AddComponent<BuilderPlaceholderComponent>();
    handMarker.Initialize(Find<ViewModels::Placeholder>("RightHand"));
    EXPECT_FALSE(handMarker.GetVisualization());
}

TEST_F(BuilderSceneComponentsTest, AMarkerThatCannotAlignTheColliderSaysWhichOneIsMissing) {
    StartBuilder(R"(<Surface Id="Bench"><Elements><Placeholder Id="Spot"/><Placeholder Id="Other"/></Elements>
                    </Surface>)");
    Testing::LogCapture log;
    // This object gets no collider, so the marker has nothing to align and must say that it is the
    // parent's that is missing.
    GameObject& bare = GameObject::Create("Spot");
    auto& marker = bare.AddComponent<BuilderPlaceholderComponent>();
    marker.Initialize(Find<ViewModels::Placeholder>("Spot"));
    ASSERT_TRUE(marker.GetVisualization()) << "the marker shows all the same";
    EXPECT_FALSE(bare.GetComponent<Kelvo::BoxCollider>()) << "no collider is made up";
    EXPECT_TRUE(log.Contains("Cannot AlignCollider: parent collider is not found."));
    EXPECT_FALSE(log.Contains("Cannot AlignCollider: child collider is not found."));

    // A marker template without a collider leaves the slot's own collider as it was.
    const auto source = Kelvo::Resources::Load<GameObject>(BuilderPlaceholderComponent::EmptyPlaceholderLocation);
    ASSERT_TRUE(source);
    // Takes the collider off the loaded template, so that the marker made for Other has none. It
    // must come after the first half of the test, which expects the child's collider to be found.
    source->GetComponent<Kelvo::BoxCollider>()->DestroyImmediate();
    // Drops the messages of the first half, since the next check compares the whole list.
    log.Clear();
    GameObject& other = GameObject::Create("Other");
    auto& collider = other.AddComponent<Kelvo::BoxCollider>();
    // Three different sizes, so that a change along one axis or a swap of axes would show.
    collider.SetSize({2, 3, 4});
    other.AddComponent<BuilderPlaceholderComponent>().Initialize(Find<ViewModels::Placeholder>("Other"));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Cannot AlignCollider: child collider is not found."});
    EXPECT_EQ(collider.GetSize(), (Kelvo::Vector3{2, 3, 4}));
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].Category, LogCategory::PlatformBuilder);
    // The missing collider is reported as a plain log entry and not as a warning or an error.
    EXPECT_EQ(records[0].Level, Kelvo::LogType::Log);
}

TEST_F(BuilderSceneComponentsTest, OnlyTheButtonThatLeadsOnReportsTheNextConversation) {
    // Last stands between First and Second, so a listener that took the next conversation in
    // document order would report the wrong one. First names Second by id, and Last names none.
    StartBuilder({}, R"(<GUI><GUIDialogue Id="Dialogue" IsNotificationPopup="false">
                          <GUIButton Id="Next" Command="NextConversationCommand"/><GUIButton Id="Close" Command="Nope"/>
                        </GUIDialogue></GUI>
                        <Conversations><Conversation Id="First" Sentence="Hello" NextConvId="Second"/>
                          <Conversation Id="Last" Sentence="Bye"/><Conversation Id="Second" Sentence="Then"/>
                        </Conversations>)");
    auto& dialogue = Find<ViewModels::GUI::GUIDialogue>("Dialogue");
    std::vector<std::string> selected;
    // Gives a new object a listener for the named button and conversation, subscribes to its event
    // and clicks once. The ids gather in one list over the three calls, so a report too many would
    // show.
    const auto listen = [&](const std::string& buttonId, const std::string& conversationId) {
        auto& button = Find<ViewModels::GUI::GUIButton>(buttonId);
        button.SetDataContext(&dialogue);
        GameObject& object = GameObject::Create(buttonId);
        auto& listener = object.AddComponent<ConversationButtonClickListener>();
        listener.ViewModel = &button;
        listener.CurrentConversation = &Find<ViewModels::GUI::Dialogue::Conversation>(conversationId);
        listener.SelectConversationById += {Testing::Owner(), [&](std::string id) { selected.push_back(id); }};
        listener.OnClick(Model::HandType::Primary);
    };
    // Only the first click has both the command that leads on and a conversation with a successor.
    // The second lacks the successor and the third has another command, which leaves a single
    // "Second" in the list.
    listen("Next", "First");
    listen("Next", "Last");
    listen("Close", "First");
    EXPECT_EQ(selected, std::vector<std::string>{"Second"});
}

} // namespace
