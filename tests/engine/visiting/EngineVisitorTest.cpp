#include "engine/visiting/EngineVisitor.h"

#include "support/EngineFixture.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Core::EngineVisiting;
using ExtensionVisiting::ExtensionNodeCategory;
using testing::Contains, testing::ElementsAre, testing::Not;

namespace {

constexpr const char* Lab = R"(
    <Items><Element Id="Flask"/></Items>
    <Quests><Quest Id="Quest"><Missions><Mission Id="First"><Tasks><Task Id="Open"><CompletedWhen>
      <DataCondition Id="Check" Target="{Binding CurrentState.Id, ElementId=Door}" Value="Opened"/>
    </CompletedWhen></Task></Tasks></Mission></Missions></Quest></Quests>
    <Scenes><Scene Id="Lab"><Elements>
      <Placeholder Id="Shelf" ItemId="Flask"/>
      <Element Id="Fridge" Tags="cold;white"><StateGroups><StateGroup Id="Door"><States>
        <State Id="Closed" IsDefault="true"/><State Id="Opened"/>
      </States></StateGroup></StateGroups></Element>
      <Element Id="0f8fad5b-d9cb-469f-a165-70867728950e"/>
    </Elements></Scene></Scenes>)";

using EngineVisitorTest = Testing::EngineFixture;

std::vector<std::string> NamesOf(const std::vector<Ref<EngineNode>>& nodes, EngineNodeCategory category) {
    std::vector<std::string> names;
    for (const Ref<EngineNode>& node : nodes) {
        if (node->Category == category) {
            names.push_back(node->GetDisplayName());
        }
    }
    return names;
}

TEST_F(EngineVisitorTest, TheChildrenOfASceneAreListedByNameAndSimpleId) {
    Start(Lab);
    auto& scene = Find<ViewModels::Scene>("Lab");
    const auto nodes = EngineVisitor::GetEngineNodes(scene, {true, false, false});
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nullptr, nodes.front()->ParentNode);
    EXPECT_EQ("Scene[Lab]", nodes.front()->GetDisplayName());
    const std::vector<std::string> composites = NamesOf(nodes, EngineNodeCategory::CompositeNode);
    EXPECT_THAT(composites, Contains("Placeholder[Shelf]"));
    EXPECT_THAT(composites, Contains("Element[cold;white]"));
    // A generated id says nothing to the author.
    EXPECT_THAT(composites, Contains("Element"));
    EXPECT_THAT(composites, Contains("State[Opened]"));
    EXPECT_THAT(NamesOf(nodes, EngineNodeCategory::CollectionNode), Contains("Elements"));
    for (const Ref<EngineNode>& node : nodes) {
        EXPECT_NE(EngineNodeCategory::ReferenceNode, node->Category);
        EXPECT_NE(EngineNodeCategory::MarkupExtensionNode, node->Category);
    }
    const auto parents = nodes.back()->GetParents();
    EXPECT_EQ(nodes.back(), parents.front());
    EXPECT_EQ(nodes.front(), parents.back());
}

TEST_F(EngineVisitorTest, FromTheRootReferencesAndExpressionsAreFound) {
    Start(Lab);
    const auto nodes = EngineVisitor::GetEngineNodes(GetEngine(), {false, true, true});
    Ptr<EngineNode> shelf;
    Ptr<EngineNode> target;
    int extensionNodes = 0;
    for (const Ref<EngineNode>& node : nodes) {
        ASSERT_TRUE(node->Category == EngineNodeCategory::ReferenceNode ||
                    node->Category == EngineNodeCategory::MarkupExtensionNode);
        if (node->Category == EngineNodeCategory::MarkupExtensionNode) {
            ++extensionNodes;
            EXPECT_THROW(node->GetDisplayName(), InvalidOperationException);
        } else if (node->NodeName == "ItemId" && node->ParentNode->NodeSimpleId == "Shelf") {
            shelf = node;
        } else if (node->NodeName == "Target") {
            target = node;
        }
    }
    ASSERT_TRUE(shelf);
    ASSERT_TRUE(shelf->ViewModel);
    EXPECT_EQ("Flask", shelf->ViewModel->GetId());
    EXPECT_EQ("Element[Flask]", shelf->GetDisplayName());
    ASSERT_TRUE(target);
    EXPECT_EQ(nullptr, target->ViewModel);
    EXPECT_EQ("Target", target->GetDisplayName());
    EXPECT_GT(extensionNodes, 0);
}

TEST_F(EngineVisitorTest, AnIdThatNamesAnotherViewModelIsFoundAsAReference) {
    StartScene(R"(<Placeholder Id="Shelf" ItemId="Flask"/>)", R"(
        <Items><Element Id="Flask"/></Items>
        <GUI><GUIDialogue Id="Talk"/></GUI>
        <Conversations>
          <Conversation Id="Ask" Sentence="Which?" NextConvId="Thanks" CurrentGUIDialogueId="Talk"><Options>
            <Option Id="Burette" Sentence="Burette" NextConvId="Right"/></Options></Conversation>
          <Conversation Id="Right" Sentence="Yes."/>
          <Conversation Id="Thanks" Sentence="Thanks."/>
        </Conversations>)");
    std::vector<std::string> references;
    for (const Ref<EngineNode>& node : EngineVisitor::GetEngineNodes(GetEngine(), {false, true, false})) {
        if (node->ViewModel && node->PropertyOfParent != &DependencyObject::DataContextProperty) {
            references.push_back(
                Format("{0}.{1}={2}", node->ParentNode->ViewModel->GetId(), node->NodeName, node->ViewModel->GetId()));
        }
    }
    for (const char* reference :
         {"Shelf.ItemId=Flask", "Ask.NextConvId=Thanks", "Ask.CurrentGUIDialogueId=Talk", "Burette.NextConvId=Right"}) {
        EXPECT_THAT(references, Contains(reference));
    }
}

TEST_F(EngineVisitorTest, ABindingReportsItselfItsParametersItsValueAndItsPath) {
    Start(Lab);
    std::vector<Ref<ExtensionVisiting::ExtensionNode>> found;
    ExtensionVisiting::ExtensionVisitor([&](ExtensionVisiting::ExtensionNode& node) { found.emplace_back(&node); })
        .Visit(Find<ViewModels::Conditions::DataCondition>("Check"),
               ViewModels::Conditions::DataCondition::TargetProperty);
    std::vector<ExtensionNodeCategory> categories;
    for (const auto& node : found) {
        categories.push_back(node->Category);
    }
    ASSERT_GE(categories.size(), 5u);
    EXPECT_THAT(std::vector(categories.begin(), categories.begin() + 3),
                ElementsAre(ExtensionNodeCategory::MarkupExtension, ExtensionNodeCategory::ParameterAsSimpleValue,
                            ExtensionNodeCategory::MarkupExtensionValue));
    EXPECT_EQ("Binding", found[0]->GetDisplayName());
    EXPECT_EQ("ElementId", found[1]->GetDisplayName());
    EXPECT_EQ(Value("Door"), found[1]->ParameterValue);
    EXPECT_EQ(Value("Closed"), found[2]->OtherValue);
    // The parameter and the value hang from the binding, so that a reader of either walks up to it.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(found[0], found[i]->ParentNode) << found[i]->GetDisplayName();
        EXPECT_EQ(found[0], found[i]->ParentExtensionNode) << found[i]->GetDisplayName();
        EXPECT_THAT(found[i]->GetParents(), ElementsAre(found[i], found[0]));
    }
    // Each step of the path hangs from the one before, and all from the binding.
    for (size_t i = 3; i < found.size(); ++i) {
        EXPECT_EQ(ExtensionNodeCategory::BindingNode, found[i]->Category);
        EXPECT_EQ(i == 3 ? found[0] : found[i - 1], found[i]->ParentNode);
        EXPECT_EQ(found[0], found[i]->ParentExtensionNode);
    }
    EXPECT_EQ("CurrentState", found[found.size() - 2]->OtherPathName);
    EXPECT_EQ("Id", found.back()->OtherPathName);
    EXPECT_EQ(Value("Closed"), found.back()->OtherValue);
}

TEST_F(EngineVisitorTest, AStringReferenceThatIsNoTextIsRefused) {
    StartScene(R"(<Placeholder Id="Shelf"/>)");
    auto& shelf = Find<ViewModels::Placeholder>("Shelf");
    const ReferenceCalculation::StringPropertyToItemReferenceCalculator calculator(
        ViewModels::Placeholder::ItemIdProperty);
    EXPECT_EQ(nullptr, calculator.GetViewModel(&GetEngine(), nullptr, shelf));
    shelf.SetItemId("Nothing");
    EXPECT_EQ(nullptr, calculator.GetViewModel(&GetEngine(), nullptr, shelf));
    const ReferenceCalculation::StringPropertyToLookupReferenceCalculator wrong(
        ViewModels::Focusable::IsFocusableProperty);
    EXPECT_THAT(Testing::FailureOf([&] { wrong.GetViewModel(&GetEngine(), nullptr, shelf); }),
                testing::HasSubstr("Cannot get reference to view model of property [IsFocusable] with value ["));
}

TEST_F(EngineVisitorTest, AnAssetIsFoundByItsPathInAnyCaseAndAnAmbiguousNameIsRefused) {
    StartScene(
        R"(<Element Id="Cup" SourceId="GLASS/FLASK"/>)",
        R"(<Assets><Asset AssetPath="Glass/Flask"/><Asset AssetPath="glass/flask"/><Asset AssetPath="Tap"/></Assets>)");
    auto& cup = Find<ViewModels::Element>("Cup");
    const ReferenceCalculation::AssetPathPropertyReferenceCalculator byPath(ViewModels::Element::SourceIdProperty);
    const Ptr<IViewModel> first = byPath.GetViewModel(&GetEngine(), nullptr, cup);
    ASSERT_TRUE(first);
    EXPECT_EQ(GetEngine().GetAssets()->ToVector().front(), first);

    const ReferenceCalculation::AssetMainRootNamePropertyReferenceCalculator byName(
        ViewModels::Element::SourceIdProperty);
    EXPECT_THAT(Testing::FailureOf([&] { byName.GetViewModel(&GetEngine(), nullptr, cup); }),
                testing::HasSubstr("more than one"));
    cup.SetSourceId("tap");
    EXPECT_EQ(GetEngine().GetAssets()->ToVector().back(), byName.GetViewModel(&GetEngine(), nullptr, cup));
    cup.SetSourceId("Nothing");
    EXPECT_EQ(nullptr, byPath.GetViewModel(&GetEngine(), nullptr, cup));
}

} // namespace
