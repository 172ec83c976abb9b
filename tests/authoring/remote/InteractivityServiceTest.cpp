/*
 * Checks how builder mode moves, rotates and selects objects through one service that works on a
 * running builder. A test loads a scene, initializes the builder and then makes the service from
 * it; the scene has to come first, since objects are then found by their ids. Moves and rotations
 * answer with a result object, and the command service's undo count shows whether a step was
 * recorded. Selection takes the clicked object and the current selection, and returns the object
 * to select next.
 */
#include "authoring/remote/InteractivityCommunicationService.h"

#include "authoring/commands/CommandService.h"
#include "authoring/protocol/Builder.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/GUIBase.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::InteractivityCommunicationService;
using Model::Vector2;

namespace {

class InteractivityServiceTest : public Testing::EngineFixture {
protected:
    void StartBuilder() {
        // The cup lies in a bench turned by 90 degrees and has 20 degrees of its own, while the
        // stool has no turned parent. Top is the bench's sole surface, which matters for
        // selection.
        StartScene(R"(<Surface Id="Floor"><Elements><Element Id="Bench" Rotation="90"><Elements>
                        <Element Id="Cup" Position="2,3" Rotation="20"/><Surface Id="Top"/></Elements></Element>
                      </Elements></Surface><Element Id="Stool" Position="1,1"/>)");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        _service = Make<InteractivityCommunicationService>(_builder);
    }

    void TearDown() override {
        // Stays null when a test fails before it makes a builder. The builder is destroyed while
        // its engine still exists, so this comes before the base class's TearDown.
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    Ptr<DependencyObject> Get(const std::string& id) const { return Cast<DependencyObject>(FindOrNull(id)); }
    int UndoCount() const { return _builder->GetCommandService()->GetUndoCount(); }

    Ref<Builder::Core::Builder> _builder;
    Ref<InteractivityCommunicationService> _service;
};

TEST(InteractivityTurnTest, TurnsAStepByTheCameraHeadingAndThenByTheParentsRotation) {
    struct Case {
        float Heading;
        float Parents;
        Vector2 Expected;
    };
    // A heading turns the step one way and the parents' rotation turns it the other way, so 90 and
    // 90 cancel out. Each angle counts as its nearest quarter turn before they are combined: 44
    // becomes 0 and 316 becomes 360, which leaves the step as it was. Combining them first would
    // give 272, a quarter turn.
    for (const Case& test : {Case{90, 0, {0, -1}}, Case{0, 90, {0, 1}}, Case{-90, 0, {0, 1}}, Case{180, 0, {-1, 0}},
                             Case{44, 316, {1, 0}}, Case{90, 90, {1, 0}}}) {
        const Vector2 turned = InteractivityCommunicationService::TurnMovement({1, 0}, test.Heading, test.Parents);
        EXPECT_EQ(turned.X, test.Expected.X) << test.Heading << " / " << test.Parents;
        EXPECT_EQ(turned.Y, test.Expected.Y) << test.Heading << " / " << test.Parents;
    }
}

TEST_F(InteractivityServiceTest, MovesAndRotatesAnElementByOneUndoableStep) {
    StartBuilder();
    auto& stool = Find<ViewModels::Element>("Stool");
    const Vector2 before = stool.GetPosition();

    ASSERT_TRUE(_service->Move(Get("Stool"), {1, 0}).IsSuccess);
    // A step of 1 is a tenth of a unit in the scene, so the stool goes from 1,1 to 1.1,1.
    EXPECT_NEAR(stool.GetPosition().X, before.X + 0.1f, 1e-5);
    EXPECT_NEAR(stool.GetPosition().Y, before.Y, 1e-5);
    EXPECT_EQ(UndoCount(), 1);
    _builder->GetCommandService()->Undo();
    EXPECT_EQ(stool.GetPosition(), before);

    ASSERT_TRUE(_service->Move(Get("Stool"), {0, 0}).IsSuccess);
    EXPECT_EQ(UndoCount(), 0) << "a move that changes nothing adds no step";

    // One unit of rotation is ten degrees: the cup's own 20 plus 15 gives 35. The bench's 90
    // degrees play no part in the value.
    ASSERT_TRUE(_service->Rotate(Get("Cup"), 1.5).IsSuccess);
    EXPECT_NEAR(Find<ViewModels::Element>("Cup").GetRotation(), 35, 1e-3);
}

TEST_F(InteractivityServiceTest, RefusesWhatCannotMoveAsAnAnswer) {
    StartBuilder();
    // Refusals come back as a failed result with a message, not as an exception, and a null target
    // is answered the same way. None of them may leave an undo step.
    const auto surface = _service->Move(Get("Top"), {1, 0});
    EXPECT_FALSE(surface.IsSuccess);
    EXPECT_EQ(surface.ErrorMessage, "This element is not Movable.");
    EXPECT_EQ(_service->Rotate(Get("Top"), 1).ErrorMessage, "This element is not Rotatable.");
    EXPECT_EQ(_service->Move(nullptr, {1, 0}).ErrorMessage, "There is nothing to Move.");
    EXPECT_EQ(_service->Rotate(nullptr, 1).ErrorMessage, "There is nothing to Rotate.");
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(InteractivityServiceTest, AClickSelectsTheOutermostObjectAndThenOneLevelDeeper) {
    StartBuilder();
    const Ptr<DependencyObject> bench = Get("Bench");
    const Ptr<DependencyObject> cup = Get("Cup");
    const Ptr<DependencyObject> top = Get("Top");
    // The bench itself stands on the surface Floor, yet the first click selects the bench and not
    // that surface. With the bench selected, the next click on the cup goes one level down.
    EXPECT_EQ(_service->GetViewableToSelect(cup, nullptr), bench);
    EXPECT_EQ(_service->GetViewableToSelect(cup, bench), cup);
    EXPECT_EQ(_service->GetViewableToSelect(cup, cup), bench) << "a click on the selection starts again";
    EXPECT_EQ(_service->GetViewableToSelect(top, nullptr), bench) << "the owner of a sole surface";
    EXPECT_EQ(_service->GetViewableToSelect(nullptr, nullptr), nullptr);
    EXPECT_EQ(_service->GetViewableToFocus(cup), cup);
}

TEST_F(InteractivityServiceTest, WidgetsMoveByTextAndAClickInsideAWidgetWalksOutToTheSelection) {
    StartScene(R"(<Surface Id="Floor"><Elements><Element Id="Bench"><Elements><Surface Id="Top"/><Surface Id="Shelf"/>
                    </Elements></Element></Elements></Surface>)",
               R"(<GUI><GUIPanel Id="Tablet"><GUIPanel Id="Page"><GUIButton Id="Next" Position="100,50"/></GUIPanel>
                  </GUIPanel></GUI>)");
    _builder = Make<Builder::Core::Builder>(GetEngine());
    _builder->Initialize();
    _service = Make<InteractivityCommunicationService>(_builder);

    auto& next = Find<ViewModels::GUIBase>("Next");
    ASSERT_EQ(next.GetActualPosition(), (Vector2{100, 50}));
    ASSERT_TRUE(_service->Move(Get("Next"), {10, 10}).IsSuccess);
    // A widget moves by a tenth of the step as well, but its Y runs downwards: 100 + 1 and 50 - 1
    // give 101,49. The position is stored as text, so the whole string is compared.
    EXPECT_EQ(next.GetPosition(), "101,49");
    EXPECT_EQ(UndoCount(), 1);

    const Ptr<DependencyObject> root = _service->GetViewableToSelect(Get("Next"), nullptr);
    ASSERT_TRUE(Is<ViewModels::GUIBase>(root)) << "the outermost widget above it, the GUI's own root";
    // With an ancestor selected, the click picks that ancestor's child on the way to the clicked
    // widget: root, Tablet, Page, Next. Once Next is selected it stays so, unlike an element,
    // where the walk starts again at the outermost object.
    EXPECT_EQ(_service->GetViewableToSelect(Get("Next"), root), Get("Tablet"));
    EXPECT_EQ(_service->GetViewableToSelect(Get("Next"), Get("Tablet")), Get("Page"));
    EXPECT_EQ(_service->GetViewableToSelect(Get("Next"), Get("Page")), Get("Next"));
    EXPECT_EQ(_service->GetViewableToSelect(Get("Next"), Get("Next")), Get("Next")) << "the selected widget stays";
    EXPECT_EQ(_service->GetViewableToSelect(Get("Top"), nullptr), Get("Top")) << "one of two surfaces";
}

} // namespace
