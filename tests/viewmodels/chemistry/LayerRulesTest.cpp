#include <random>

#include "core/collections/ObservableCollection.h"
#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels {
namespace {

namespace Doc = Testing::Chemistry;
namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;
using Substances::Mixture;
using Substances::MixtureCollection;

class LayerRulesTest : public Testing::EngineFixture {
protected:
    static std::vector<std::string> IdsIn(Ptr<Interfaces::IObservableCollection> items) {
        std::vector<std::string> ids;
        for (const Ptr<DependencyObject> item : Value(items).As<std::vector<Ptr<DependencyObject>>>()) {
            ids.push_back(CastOrThrow<Container>(item).GetId());
        }
        return ids;
    }

    /// What the rules must follow: the engine's containers, in its order, that hold more than one layer.
    std::vector<std::string> LayeredByAPlainWalk() const {
        std::vector<std::string> ids;
        for (const Ptr<Container> container : *GetEngine().GetContainers()) {
            if (container->GetMixtures()->GetCount() > 1) {
                ids.push_back(container->GetId());
            }
        }
        return ids;
    }
};

/// Layers come and go in each of six vessels, and vessels leave the engine's list and come back to its end, one by
/// one or several in one change of the list that is told at its end: after each step both layer rules follow the
/// vessels of more than one layer that a plain walk over the list finds, in its order, and so does a binding over
/// each vessel that reads its count of layers, as the rules once did.
TEST_F(LayerRulesTest, TheRulesFollowTheVesselsOfSeveralLayersAsABindingOverEachWould) {
    using Rules::PhaseSeparation::PhaseMergeRule;
    using Rules::PhaseSeparation::PhaseOrderRule;
    constexpr int Vessels = 6;
    std::string vessels;
    for (int index = 0; index < Vessels; ++index) {
        std::string layers;
        for (int layer = 0; layer <= index % 3; ++layer) {
            layers += Doc::Mixture({Doc::Water(0.1)});
        }
        vessels += "<Container Id=\"V" + std::to_string(index) + "\"><Mixtures>" + layers + "</Mixtures></Container>";
    }
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        StartScene(vessels, Doc::SubstanceTypes());
        const auto order = PhaseOrderRule::Create(GetEngine());
        const auto merge = PhaseMergeRule::Create(GetEngine());
        order->Activate();
        merge->Activate();
        const Ref<SubstanceHelper::MarkupExtension> byBinding = SubstanceHelper::CreateMultiBindingForRuleConditions(
            GetEngine(), GetEngine().GetContainers(), nullptr,
            [](SubstanceHelper::FilterBuilder& builder) {
                SubstanceHelper::RequireExpression(
                    builder, "{Binding Mixtures.Count, Converter=GreaterThan, ConverterParameter=1}");
            },
            "");
        const auto bindingItems = byBinding->GetValue().As<Ptr<Interfaces::IObservableCollection>>();

        std::mt19937 random(seed);
        const auto vessel = [&]() -> Container& {
            return Find<Container>("V" + std::to_string(std::uniform_int_distribution(0, Vessels - 1)(random)));
        };
        const auto change = [&](int kind) {
            Container& container = vessel();
            MixtureCollection& layers = *container.GetMixtures();
            switch (kind) {
            case 0:
            case 1: {
                const auto layer = Mixture::Create(&container);
                layers.Add(layer);
                if (container.IsActive()) {
                    layer->Activate();
                }
                break;
            }
            case 2:
                layers.EnsureNoEmptyMixtures();
                break;
            case 3:
                layers.Clear();
                break;
            case 4:
                if (layers.GetCount() > 1) {
                    layers.MoveItem(0, layers.GetCount() - 1);
                }
                break;
            default:
                if (container.IsActive()) {
                    container.Deactivate();
                } else {
                    container.Activate();
                }
            }
        };
        for (int step = 0; step < 300; ++step) {
            const int kind = std::uniform_int_distribution(0, 6)(random);
            if (kind == 6) {
                // Several changes that the list tells of at once, when they are all made.
                GetEngine().GetContainers()->ChangeAtOnce([&] {
                    for (int inner = 0; inner < 3; ++inner) {
                        change(std::uniform_int_distribution(0, 5)(random));
                    }
                });
            } else {
                change(kind);
            }
            const std::vector<std::string> expected = LayeredByAPlainWalk();
            ASSERT_EQ(IdsIn(order->GetItemsCollection()), expected) << "seed " << seed << ", step " << step;
            ASSERT_EQ(IdsIn(merge->GetItemsCollection()), expected) << "seed " << seed << ", step " << step;
            ASSERT_EQ(IdsIn(bindingItems), expected) << "seed " << seed << ", step " << step;
        }
        byBinding->TearDown();
        order->Deactivate();
        merge->Deactivate();
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
