/*
 * Checks which changes of view models reach the two global detectors. The fixture adds a handler
 * to each, and both write to one list, Heard, so the order of reports across the detectors is
 * checked too. The test then runs a table of edits against the same elements and compares the list
 * after each.
 */
#include "authoring/helpers/GlobalChangeDetector.h"

#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
namespace Detectors = Builder::Helpers::GlobalChangeDetectors::GlobalChangeDetector;
using ViewModels::Element;

namespace {

/// Notes what the two detectors of the saved document's changes report, as "Id.Property", "Id.(collection)" and
/// "Id deactivated".
class GlobalChangeDetectorTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        StartScene(R"(<Element Id="Cup" SourceId="cup"/><Element Id="Tray" SourceId="tray"/>)");
        Detectors::ActiveViewModelPersistentChanges().Add(_onPersistentChange);
        Detectors::Deactivation().Add(_onDeactivation);
    }

    // The detectors are not owned by the fixture, and the handlers capture this, so they have to
    // be removed before the fixture goes.
    void TearDown() override {
        Detectors::ActiveViewModelPersistentChanges().Remove(_onPersistentChange);
        Detectors::Deactivation().Remove(_onDeactivation);
    }

    std::vector<std::string> Heard;

private:
    // A null property stands for a change of the collection itself.
    const Builder::Helpers::GlobalChangeDetectors::PersistentChangeHandler _onPersistentChange{
        Testing::Owner(), [this](ViewModels::Base& viewModel, const DependencyProperty* property) {
            Heard.push_back(viewModel.GetId() + "." + (property ? property->GetName() : "(collection)"));
        }};
    const Builder::Helpers::GlobalChangeDetectors::DeactivationHandler _onDeactivation{
        Testing::Owner(), [this](ViewModels::Base& viewModel) { Heard.push_back(viewModel.GetId() + " deactivated"); }};
};

TEST_F(GlobalChangeDetectorTest, OnlyActiveViewModelsThatTheSaveWritesAreHeardAndADeactivationOnce) {
    Element& cup = Find<Element>("Cup");
    Element& tray = Find<Element>("Tray");
    // The order of the cases matters, as each starts from the state the one before left: cup is
    // inactive for the mass of 4 and active again for the 5. The masses all differ, so that every
    // SetMass is a real change.
    const struct {
        const char* Change;
        std::function<void()> Make;
        std::vector<std::string> Heard;
    } cases[] = {
        // The total mass follows, and the save does not write it.
        {"a persistent property", [&] { cup.SetMass(3); }, {"Cup.Mass"}},
        // Going, the element notes that it was shown, which the save writes; only then is it inactive.
        {"a deactivation", [&] { cup.Deactivate(); }, {"Cup.WasShown", "Cup deactivated"}},
        {"a change while inactive", [&] { cup.SetMass(4); }, {}},
        {"an activation", [&] { cup.Activate(); }, {}},
        {"a change of an element treated as not persistent",
         [&] {
             cup.SetForceTreatAsNonPersistent(true);
             cup.SetMass(5);
             cup.SetForceTreatAsNonPersistent(false);
         },
         {}},
        {"a removal from a collection of an active element",
         [&] { Find<Element>("Lab").GetElements()->RemoveBaseItem(&tray); },
         {"Lab.(collection)"}},
    };
    for (const auto& each : cases) {
        Heard.clear();
        each.Make();
        EXPECT_EQ(each.Heard, Heard) << each.Change;
    }
}

} // namespace
