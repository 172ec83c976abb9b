/*
 * Checks that a builder keeps single-choice flags consistent: one default state in a group and one
 * startup scene in the engine. Setting the flag on one object clears it on the one that had it, as
 * long as the builder lives and the object belongs to the engine. This works through global change
 * detectors, so the registration of their handlers and their treatment of errors are tested here
 * too. The last test covers the id validator on its own and needs no engine.
 */
#include "authoring/helpers/ConsistentPropertyService.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/commands/DeleteCommands.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/helpers/GlobalChangeDetector.h"
#include "authoring/helpers/PostLoadProcessors.h"
#include "content/templates/BuilderIdValidator.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

using namespace Zemra::Zarar;
namespace Detectors = Builder::Helpers::GlobalChangeDetectors::GlobalChangeDetector;
using ViewModels::Scene;
using ViewModels::State;

namespace {

using ConsistentPropertyServiceTest = Testing::BuilderTest;

TEST_F(ConsistentPropertyServiceTest, ASecondDefaultStateClearsTheFirstAndTheGroupShowsIt) {
    StartBuilder(R"(<Element Id="Fridge"><StateGroups><StateGroup Id="Door"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Opened"/></States></StateGroup></StateGroups></Element>)");
    const Ptr<ViewModels::StateGroup> door = Find<ViewModels::Element>("Fridge").GetStateGroups()->GetItem(0);
    State& closed = *door->GetStates()->GetItem(0);
    State& opened = *door->GetStates()->GetItem(1);
    opened.SetIsDefault(true);
    EXPECT_FALSE(closed.IsDefault());
    EXPECT_EQ(&opened, door->GetCurrentState());
    // Clearing the flag does not hand it to another state, so the group is left without a default.
    opened.SetIsDefault(false);
    EXPECT_FALSE(closed.IsDefault());
}

TEST_F(ConsistentPropertyServiceTest, OneStartupSceneAtATimeAndTheCurrentOneWhenNoneIsMarked) {
    Start(R"(<Scenes><Scene Id="Lab"/><Scene Id="Store"/></Scenes>)");
    const Ref<Builder::Core::Builder> builder = Make<Builder::Core::Builder>(GetEngine());
    builder->Initialize();
    // No scene is marked in the document; Initialize marks Lab, which is the current one.
    EXPECT_TRUE(Find<Scene>("Lab").IsStartupScene());
    Find<Scene>("Store").SetIsStartupScene(true);
    EXPECT_FALSE(Find<Scene>("Lab").IsStartupScene());
    builder->Destroy();
    // With the builder destroyed nothing clears the other flag any more, and both scenes stay
    // marked.
    Find<Scene>("Lab").SetIsStartupScene(true);
    EXPECT_TRUE(Find<Scene>("Store").IsStartupScene());
}

TEST_F(ConsistentPropertyServiceTest, ADeletedSceneMarkedAsStartupSceneLeavesTheEnginesOneAlone) {
    Testing::ExpectLogged("Handler error detected in [GlobalPropertyChangedHandlerManager.");
    Start(R"(<Scenes><Scene Id="Lab"/><Scene Id="Store"/></Scenes>)");
    const Ref<Builder::Core::Builder> builder = Make<Builder::Core::Builder>(GetEngine());
    builder->Initialize();
    ASSERT_TRUE(Find<Scene>("Lab").IsStartupScene());
    // The reference keeps the scene alive after the delete command takes it out of the tree,
    // because the test goes on to edit it.
    const Ref<Scene> store = &Find<Scene>("Store");
    builder->GetCommandService()->Execute(*Builder::Commands::DeleteCommandCreator::Create(store));
    ASSERT_EQ(nullptr, store->GetParent());
    // A scene without a parent cannot be settled against the engine's others: the handler's error
    // is logged, as announced at the top of the test, and not thrown, so the edit itself goes
    // through.
    store->SetIsStartupScene(true);
    EXPECT_TRUE(store->IsStartupScene()) << "the flag stays set";
    EXPECT_TRUE(Find<Scene>("Lab").IsStartupScene()) << "the engine keeps its startup scene";
    // So does the tool's edit of it, which undo takes back.
    store->SetIsStartupScene(false);
    Builder::Services::CommandService& commands = *builder->GetCommandService();
    commands.Execute(*Make<Builder::Commands::SetterCommand>(*store, Scene::IsStartupSceneProperty, Kit::Value(true)));
    EXPECT_TRUE(store->IsStartupScene());
    EXPECT_TRUE(Find<Scene>("Lab").IsStartupScene());
    commands.Undo();
    EXPECT_FALSE(store->IsStartupScene());
    EXPECT_TRUE(Find<Scene>("Lab").IsStartupScene());
    builder->Destroy();
}

TEST_F(ConsistentPropertyServiceTest, AStartupSceneThatCannotBeSettledStopsTheBuilderBeforeAnyServiceIsMade) {
    Start(R"(<Scenes><Scene Id="Lab" IsStartupScene="true"/><Scene Id="Store" IsStartupScene="true"/></Scenes>)");
    const Ref<Builder::Core::Builder> twoMarked = Make<Builder::Core::Builder>(GetEngine());
    EXPECT_EQ("InvalidOperationException: Sequence contains more than one matching element",
              Testing::FailureOf([&] { twoMarked->Initialize(); }));
    EXPECT_TRUE(twoMarked->GetServices().empty());
    EXPECT_FALSE(twoMarked->GetCommandService());
}

TEST_F(ConsistentPropertyServiceTest, AHandlerIsRegisteredOnceAndAFailingOneDoesNotStopTheOthers) {
    Testing::ExpectLogged("Handler error detected in [GlobalPropertyChangedHandlerManager.");
    StartBuilder(R"(<Element Id="Cup" SourceId="cup"/>)");
    Testing::LogCapture& log = Log;
    std::vector<std::string> heard;
    const Ref<Object> owner = Make<Object>();
    const Builder::Helpers::GlobalChangeDetectors::AnyChangeHandler failing{owner, [] { throw Exception("no"); }};
    const Builder::Helpers::GlobalChangeDetectors::AnyChangeHandler listening{
        owner, [&](DependencyObject&, const DependencyPropertyChangedEventArgs& change) {
            heard.push_back(change.Property.GetName());
        }};
    // Adding the same handler twice is refused, and so is removing one that is no longer there, so
    // an Add is to be matched by one Remove.
    Detectors::AnyPropertyChanges().Add(failing);
    EXPECT_EQ("BuilderException: GlobalChangeDetector already contains corresponding handler to track.",
              Testing::FailureOf([&] { Detectors::AnyPropertyChanges().Add(failing); }));
    Detectors::AnyPropertyChanges().Add(listening);
    ViewModels::Element& cup = Find<ViewModels::Element>("Cup");
    cup.SetRotation(30);
    // The count is for Rotation alone, as the same edit may change further properties; it is 1
    // although the other handler throws on the same change.
    EXPECT_EQ(1, std::ranges::count(heard, "Rotation"));
    EXPECT_THAT(log.Errors(), ::testing::Contains(
                                  ::testing::HasSubstr("Handler error detected in [GlobalPropertyChangedHandlerManager."
                                                       "DependencyObjectGlobalPropertyChangedHandler].")));
    Detectors::AnyPropertyChanges().Remove(failing);
    Detectors::AnyPropertyChanges().Remove(listening);
    // The count is taken after both handlers are removed. Turning from 30 to 60 is a real change,
    // so an unchanged count shows that the listener is no longer called.
    const size_t count = heard.size();
    cup.SetRotation(60);
    EXPECT_EQ(count, heard.size());
    EXPECT_EQ("BuilderException: GlobalChangeDetector cannot find corresponding handler to remove.",
              Testing::FailureOf([&] { Detectors::AnyPropertyChanges().Remove(listening); }));
    log.Clear();
}

TEST(BuilderIdValidatorTest, WordCharactersOfAnyScriptAndHyphensOnly) {
    using Builder::Helpers::BuilderIdValidator::IsValid;
    for (const char* valid : {"Cup_2", "Kolben-3", "Колба", "試験管"}) {
        EXPECT_TRUE(IsValid(valid)) << valid;
    }
    // The empty text and a trailing newline count as invalid, so a check that overlooks a final
    // line break would fail here.
    for (const char* invalid : {"two words", "a.b", "", "line\n"}) {
        EXPECT_FALSE(IsValid(invalid)) << invalid;
    }
    // The dot and the blank are dropped and not replaced.
    EXPECT_EQ("abc", Builder::Helpers::BuilderIdValidator::RemoveInvalidSymbols("a.b c"));
}

} // namespace
