/*
 * Calls the JavaScript dispatcher's entry points on a running engine and judges them by the pause
 * state, the debugger's observers and the text in the log. The tests start a scene first, then
 * take the dispatcher from the fixture, which binds it to the fixture's engine. A change to the
 * element Cup then travels through the watches into the log, and the fixture filters the watch
 * reports out of it.
 */
#include "app/host/JavaScriptDebugger.h"
#include "app/host/JavaScriptDispatcher.h"
#include "core/properties/GlobalPropertyHandlers.h"
#include "engine/services/IPauseManager.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/scene/elements/Element.h"

namespace {

using namespace Zemra::Zarar;
using Components::JavaScriptDispatcher;
using testing::Contains;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class JavaScriptDispatcherTest : public Testing::EngineFixture {
protected:
    JavaScriptDispatcher& CreateDispatcher() {
        // A dispatcher that exists already is updated and returned, so a second call in a test
        // binds the same one to the engine again and references to it stay usable.
        return JavaScriptDispatcher::CreateOrUpdate(Kelvo::GameObject::Create("Bootstrapper"), GetEngine());
    }
    std::vector<std::string> Changes() const {
        std::vector<std::string> changes;
        for (const std::string& message : Log.Messages()) {
            // The log holds other lines too; these prefixes pick the reports on properties and
            // bindings, in the order logged.
            if (message.starts_with("Property ") || message.starts_with("Binding") || message.starts_with("Value of")) {
                changes.push_back(message);
            }
        }
        return changes;
    }
};

TEST_F(JavaScriptDispatcherTest, FreezesAndPlaysTheSimulation) {
    StartScene(R"(<Element Id="Cup"/>)");
    JavaScriptDispatcher& dispatcher = CreateDispatcher();
    dispatcher.Freeze();
    EXPECT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Freeze);
    dispatcher.FocusChanged("false");
    dispatcher.Play();
    EXPECT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Play);
}

TEST_F(JavaScriptDispatcherTest, WatchesThePropertiesThatMatchItsFilters) {
    StartScene(R"(<Element Id="Cup"/>)");
    JavaScriptDispatcher& dispatcher = CreateDispatcher();
    EXPECT_EQ(dispatcher.GetDebugger().GetObservers().size(), 1u);
    // Each watch says which classes it reports on, so that what none of them reports on need not happen unheard.
    const auto heard = [](const Kit::Type& type) { return Core::AreChangesHeardGlobally(type); };
    const Kit::Type& element = ViewModels::Element::StaticType();
    const Kit::Type& substance = ViewModels::Substances::Substance::StaticType();
    // The page's own watch counts as an observer yet makes neither class heard, which is the
    // baseline for the filters below.
    EXPECT_FALSE(heard(element) || heard(substance)) << "the page's own watch";
    Log.Clear();

    dispatcher.ListenToPropertyChanges("Type=Element,Property=IsVisible");
    Find<ViewModels::Element>("Cup").SetIsVisible(false);
    EXPECT_THAT(Changes(), Contains("Property IsVisible of Element[Cup] changed from True to False"));
    EXPECT_TRUE(heard(element));
    EXPECT_FALSE(heard(substance));

    Log.Clear();
    EXPECT_THAT(FailureOf([&] { dispatcher.ListenToPropertyChanges("Type"); }), HasSubstr("="));
    // A filter without a "=" throws and leaves no observer behind: the page's watch and the first
    // filter make 2.
    EXPECT_EQ(dispatcher.GetDebugger().GetObservers().size(), 2u);
    // An empty filter sets no limit, so a property that follows from IsVisible is reported and
    // Substance is heard as well.
    dispatcher.ListenToPropertyChanges("");
    Find<ViewModels::Element>("Cup").SetIsVisible(true);
    EXPECT_THAT(Changes(), Contains("Property IsClickEnabled of Element[Cup] changed from False to True"));
    EXPECT_TRUE(heard(substance));

    // A new engine, or the page, ends the watches.
    Log.Clear();
    CreateDispatcher();
    EXPECT_EQ(dispatcher.GetDebugger().GetObservers().size(), 1u);
    EXPECT_FALSE(heard(element) || heard(substance)) << "the page's own watch again";
    dispatcher.DestroyDebugger();
    Find<ViewModels::Element>("Cup").SetIsVisible(false);
    EXPECT_THAT(Changes(), IsEmpty());
    EXPECT_FALSE(heard(element) || heard(substance));
}

TEST_F(JavaScriptDispatcherTest, ReportsABindingAndEachOfItsChanges) {
    StartScene(R"(<Element Id="Cup"/>)");
    JavaScriptDispatcher& dispatcher = CreateDispatcher();
    dispatcher.DestroyDebugger();
    dispatcher.ListenToBinding("{Binding ElementId=Cup, Path=IsVisible}");
    dispatcher.ListenToBinding("{Binding ElementId=Nothing, Path=IsVisible}");
    // Cup is visible at first: its binding has reported True when it was set up, and this change
    // adds the False.
    Find<ViewModels::Element>("Cup").SetIsVisible(false);
    EXPECT_THAT(Changes(), Contains("Value of Binding {Binding ElementId=Cup, Path=IsVisible} is: True"));
    EXPECT_THAT(Changes(), Contains("Binding {Binding ElementId=Nothing, Path=IsVisible} was not successful"));
    EXPECT_THAT(Changes(), Contains("Binding {Binding ElementId=Cup, Path=IsVisible} has changed to: False"));
}

TEST_F(JavaScriptDispatcherTest, NeedsAParentOnlyForTheFirstDispatcher) {
    StartScene(R"(<Element Id="Cup"/>)");
    EXPECT_THAT(FailureOf([&] { JavaScriptDispatcher::CreateOrUpdate(nullptr, GetEngine()); }),
                HasSubstr("JavaScriptDispatcher.Create: parent should not be null"));
    JavaScriptDispatcher& first = CreateDispatcher();
    // A parent is needed to place a new object; the one that exists is already placed, so null is
    // accepted here.
    EXPECT_EQ(&JavaScriptDispatcher::CreateOrUpdate(nullptr, GetEngine()), &first);
    EXPECT_EQ(first.GetGameObject().GetName(), "JavaScriptDispatcher");
}

} // namespace
