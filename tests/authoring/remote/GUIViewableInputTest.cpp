/*
 * Starts a small GUI, initializes a builder over it and checks what the builder adds to the
 * widgets. The first test looks for an input component and an enabled collider on each named
 * widget, and sees that the input component goes away with the builder. The second compares the
 * highlight frame of a selected button with the bounds of that button's collider. In both, the GUI
 * is started before the builder is initialized, and the builder is destroyed at the end.
 */
#include "authoring/protocol/Builder.h"
#include "authoring/remote/ViewableInput.h"
#include "authoring/services/HighlightManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Transform.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"

using namespace Zemra::Zarar;
using Builder::Components::ViewableInput;

namespace {

using GUIViewableInputTest = Views::GUI::GUIViewFixture;

// A widget is clicked in the canvas through a collider that follows its widgets, whether or not it took clicks in
// play.
TEST_F(GUIViewableInputTest, EveryWidgetGetsAnEnabledColliderThatFollowsItsWidgets) {
    StartGUI(R"(<GUIPanel Id="Panel"><GUIButton Id="Go" Position="10,20" Size="200,60" Text="Go"/>
                  <GUILabel Id="Caption" Text="Caption"/></GUIPanel>)");
    const Ptr<Kelvo::Collider> goCollider = ObjectOf("Go").GetComponent<Kelvo::Collider>();
    // The button may come with a collider of its own. It is switched off here so that the later
    // check for an enabled collider shows that the builder switched it on.
    if (goCollider) {
        goCollider->SetEnabled(false);
    }
    const Ref<Builder::Core::Builder> builder = Make<Builder::Core::Builder>(GetEngine());
    builder->Initialize();

    for (const char* id : {"Go", "Caption"}) {
        Kelvo::GameObject& object = ObjectOf(id);
        ASSERT_TRUE(object.GetComponent<ViewableInput>()) << id;
        ASSERT_TRUE(object.GetComponent<Kelvo::Collider>()) << id;
        EXPECT_TRUE(object.GetComponent<Kelvo::Collider>()->IsEnabled()) << id;
    }
    if (goCollider) {
        EXPECT_EQ(goCollider, ObjectOf("Go").GetComponent<Kelvo::Collider>()) << "an existing collider is kept";
    }
    EXPECT_TRUE(ObjectOf("Caption").GetComponent<Components::WexaAutoResizeCollider>());
    builder->Destroy();
    EXPECT_FALSE(IsAlive(ObjectOf("Caption").GetComponent<ViewableInput>()));
}

// A widget's object stands at its corner, where its widgets begin: the frame of a selected widget surrounds the
// widget, not that corner.
TEST_F(GUIViewableInputTest, TheFrameOfASelectedWidgetSurroundsIt) {
    StartGUI(R"(<GUIPanel Id="Panel"><GUIButton Id="Go" Position="10,20" Size="200,60" Text="Go"/></GUIPanel>)");
    const Ref<Builder::Core::Builder> builder = Make<Builder::Core::Builder>(GetEngine());
    builder->Initialize();
    const auto highlights = Make<Builder::Managers::HighlightManager>();
    highlights->HighlightFor(Cast<IViewModel>(FindOrNull("Go")));
    const Ptr<Kelvo::GameObject> frame = highlights->GetHighlight();
    ASSERT_TRUE(frame);
    const Kelvo::Bounds widget = ObjectOf("Go").GetComponent<Kelvo::Collider>()->GetBounds();
    const Kelvo::Bounds drawn =
        frame->GetTransform().Find("GUI")->GetGameObject().GetComponent<Kelvo::Renderer>()->GetBounds();
    // The tolerances are shares of the widget's size. A frame centred on the widget's corner would
    // be off by half a width, ten times the 5 percent allowed here, while the 20 percent for the
    // size leaves room for a border.
    EXPECT_NEAR(drawn.Center.x, widget.Center.x, widget.Size.x * 0.05f);
    EXPECT_NEAR(drawn.Center.y, widget.Center.y, widget.Size.y * 0.05f);
    EXPECT_NEAR(drawn.Size.x, widget.Size.x, widget.Size.x * 0.2f);
    EXPECT_NEAR(drawn.Size.y, widget.Size.y, widget.Size.y * 0.2f);
    builder->Destroy();
}

} // namespace
