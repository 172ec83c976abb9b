/*
 * Makes view models from blank models for the registered model classes of ten families, and checks
 * that each pair fits and that a viewable gets the view its class is mapped to. MakeEveryFamily
 * hands each family to MakeEach with a parent taken from the loaded lab, so a test must start or
 * load one first. HasViews decides whether MakeEach goes on to the view check in ExpectItsView.
 * The last test reaches that check by another road: it constructs a document with many kinds of
 * elements and visits the engine's nodes.
 */
#include "support/EngineFixture.h"

#include "core/IoCContainer.h"
#include "engine/visiting/EngineVisitor.h"
#include "model/BaseModel.h"
#include "model/ElementNames.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/actions/triggers/Trigger.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/IView.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::ViewModels;

class MappingsTest : public Testing::EngineFixture {
protected:
    /// Makes the view model of every model class that the registry has for the family.
    /// A blank model may be refused, but never because a property and the model's member do not fit.
    template <class Family>
    void MakeEach(IViewModel& parent) {
        int count = 0;
        int viewables = 0;
        // The list of types is copied before the first view model is made, so the loop does not
        // depend on the registry's own container staying still while constructors run.
        const std::vector<const Type*> types(Type::GetRegistered().begin(), Type::GetRegistered().end());
        for (const Type* type : types) {
            // A model class with no mapping to this family is passed over. The same class may be
            // met again under another family, since the whole list is walked for each one.
            const auto families = GetRegistry().GetContainerFor(*type);
            if (!families || !families->GetInstanceType(TypeOf<Family>())) {
                continue;
            }
            ++count;
            Ptr<Family> made;
            // A refused model leaves made unset and its message in failure. Just a message that
            // names DependencyPropertyException counts against the mapping.
            const std::string failure =
                Testing::FailureOf([&] { made = GetRegistry().GetInstance<Family>(*type, type->Create(), parent); });
            EXPECT_THAT(failure, testing::Not(testing::HasSubstr("DependencyPropertyException"))) << type->GetName();
            if (const Ptr<Viewable> viewable = Cast<Viewable>(made); viewable && HasViews) {
                ++viewables;
                ExpectItsView(*viewable);
            }
        }
        // Without this, a family whose mappings had vanished would pass, since the loop would have
        // nothing to check.
        EXPECT_GT(count, 1) << TypeOf<Family>().GetName();
        // Not each family is viewable, so views are demanded where the family itself derives from
        // Viewable. There at least one blank model must have got as far as the view check.
        if (HasViews && TypeOf<Family>().IsA(TypeOf<Viewable>())) {
            EXPECT_GT(viewables, 0) << TypeOf<Family>().GetName();
        }
    }

    /// A viewable made through the registry has, at once, the view that the registry has for its class.
    static void ExpectItsView(Viewable& viewable) {
        // The view is looked up by the runtime class of the view model, not by the class of its
        // model as in MakeEach.
        const auto families = IoCContainer().GetContainerFor(viewable.RuntimeType());
        const Ptr<const Type> expected = families ? families->GetInstanceType(TypeOf<Views::IView>()) : nullptr;
        // A failed assertion ends this function alone; the caller's loop goes on to the next
        // viewable.
        ASSERT_TRUE(expected) << viewable.RuntimeType().GetFullName() << " has no view in the registry";
        ASSERT_TRUE(viewable.GetView()) << viewable.RuntimeType().GetFullName();
        // The two classes must be equal, so a view of a class derived from the expected one fails
        // too.
        EXPECT_EQ(CastOrThrow<Object>(viewable.GetView()).RuntimeType(), *expected);
    }

    static Core::IoCContainer& IoCContainer() { return *Core::IoCContainer::GetGlobalInstance(); }

    void MakeEveryFamily() {
        auto& lab = Find<Element>("Lab");
        MakeEach<Element>(lab);
        MakeEach<Screen>(lab);
        MakeEach<Field>(lab);
        MakeEach<Base>(lab);
        MakeEach<Triggers::Trigger>(lab);
        MakeEach<Conditions::Condition>(lab);
        MakeEach<Rules::Rule>(GetEngine());
        MakeEach<GUI::GUIPanel>(*GetEngine().GetGUIRoot());
        MakeEach<GUIBase>(*GetEngine().GetGUIRoot());
        MakeEach<Action>(lab);
    }
};

TEST_F(MappingsTest, EveryModelFitsItsViewModel) {
    Start("");
    MakeEveryFamily();
}

TEST_F(MappingsTest, EveryViewableMadeFromAModelHasItsView) {
    HasViews = true;
    Load("");
    MakeEveryFamily();
}

TEST_F(MappingsTest, EveryViewableInADocumentHasItsView) {
    HasViews = true;
    std::string widgets;
    std::set<std::string> widgetClasses;
    // One element is written for each child that a panel can have: an item named Foo becomes an
    // element Foo with the id Foo1. A new item in that list is thus covered without a change here.
    for (const Kit::XmlMapping::Item& item : Model::PanelChildElements()) {
        widgets += Format(R"(<{0} Id="{0}1"/>)", item.Name);
        widgetClasses.insert(item.Name);
    }
    // Views are made with their view models, before any activation.
    Construct(R"(<Scenes>
              <Scene Id="Lab"><Elements>
                <Element Id="Box"><Decals><Decal Id="Label"/></Decals>
                  <StateGroups><StateGroup Id="Lid"><States><State Id="Open"/></States></StateGroup></StateGroups>
                </Element>
                <Placeholder Id="Shelf"/><Container Id="Flask"/><FlatContainer Id="Tray"/><Surface Id="Bench"/>
                <Assistant Id="Helper"/>
                <Element Id="Wall"><Screens><Screen Id="Board"/><FloatingScreen Id="Note"/></Screens></Element>
              </Elements></Scene>
              <ExplorationScene Id="Cell"/>
            </Scenes>
            <Player><Hands><Hand Id="Right" HandType="Primary"/></Hands></Player>
            <GUI><GUIPanel Id="Tablet">)" +
              widgets + R"(</GUIPanel>
              <GUIPanel Id="Parts">
                <GUIChart Id="Plot"><GUIAxes><GUIAxis Id="X"/></GUIAxes><GUIData><GUISeries Id="Curve"/></GUIData>
                </GUIChart>
                <GUITable Id="Rows"><GUIItemTemplate Id="Row"/></GUITable>
                <GUIImage Id="Slide"><GUIViewport Id="Lens"/></GUIImage>
              </GUIPanel>
              <GUIScreen Id="Monitor"><GUIPage Id="Front"/></GUIScreen>
              <GUIPopup Id="Note"/><GUIDialogue Id="Talk"/><GUIMessageDialog Id="Ask"/><GUIHelpPanel Id="Help"/>
              <GUITooltip3D Id="Hint"/><GUITooltip2D Id="Tip"/>
            </GUI>)");

    std::set<std::string> seen;
    for (const auto& node : Core::EngineVisiting::EngineVisitor::GetEngineNodes(GetEngine(), {true, false, false})) {
        if (const Ptr<Viewable> viewable = Cast<Viewable>(node->ViewModel.Get())) {
            seen.insert(viewable->RuntimeType().GetName());
            ExpectItsView(*viewable);
        }
    }
    // A superset is enough here, because the panel's widgets add further class names to seen.
    EXPECT_THAT(seen, testing::IsSupersetOf(
                          {"Scene",       "ExplorationScene", "Element",         "Decal",         "StateGroup",
                           "State",       "Placeholder",      "Container",       "FlatContainer", "Surface",
                           "Assistant",   "Screen",           "FloatingScreen",  "Hand",          "Player",
                           "GUIPanel",    "GUIScreen",        "GUIPage",         "GUIAxes",       "GUIAxis",
                           "GUIData",     "GUISeries",        "GUIItemTemplate", "GUIViewport",   "GUIPopup",
                           "GUIDialogue", "GUIMessageDialog", "GUIHelpPanel",    "GUITooltip3D",  "GUITooltip2D"}));
    // set_difference needs both ranges sorted, which std::set provides. What is left are the
    // widgets whose element name matches no visited view model class.
    std::vector<std::string> unseen;
    std::ranges::set_difference(widgetClasses, seen, std::back_inserter(unseen));
    EXPECT_THAT(unseen, testing::IsEmpty());
}

} // namespace
