#include <random>

#include "core/collections/ObservableCollection.h"
#include "kit/Guid.h"
#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/rules/RuleFilters.h"
#include "viewmodels/chemistry/substances/Substance.h"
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

/// A container's layers, bottom to top: each under its id where the save `saved` holds it, as "new" where it was made
/// since (its id was drawn by the lab that made it), with its substances in their order.
struct LayerRecord {
    std::string Id;
    std::vector<std::string> Types;
    std::vector<double> Moles;
};

std::vector<LayerRecord> LayersOf(const Container& container, const std::string& saved) {
    std::vector<LayerRecord> layers;
    for (const Ptr<Mixture> layer : *container.GetMixtures()) {
        LayerRecord& record = layers.emplace_back();
        record.Id = saved.find("\"" + layer->GetId() + "\"") != std::string::npos ? layer->GetId() : "new";
        for (const Ptr<Substances::Substance> substance : *layer->GetSubstances()) {
            record.Types.push_back(substance->GetType()->GetId());
            record.Moles.push_back(substance->GetMoles());
        }
    }
    return layers;
}

std::string Describe(const std::vector<LayerRecord>& layers) {
    std::string text;
    for (const LayerRecord& layer : layers) {
        text += "\n  " + layer.Id + ":";
        for (std::size_t index = 0; index < layer.Types.size(); ++index) {
            text += " " + layer.Types[index] + "=" + std::to_string(layer.Moles[index]);
        }
    }
    return text;
}

/// Layers of one density keep the order in which they lie, unless the author named them, whatever ids the lab drew
/// for those it made, and a lab resumed from a save holds the ids that the lab that made them drew: a resumed lab
/// sorts its layers as the lab that went on did, whichever ids were drawn (a sequence of ids of each seed) and at
/// whichever step it was saved, between two actions of the rules or at one, with water or salt in layers written
/// without ids or with some named.
TEST_F(LayerRulesTest, ALabResumedSortsItsLayersOfOneDensityAsTheLabThatWentOnWhateverIdsWereDrawn) {
    const std::string settles = R"(<SolutionRule SolventType="Water" SolubilityExpression="0.359">
        <UndissolvedSolute SubstanceType="NaCl"/>
        <DissolvedSolute><Reagent SubstanceType="Na"/><Reagent SubstanceType="Cl"/></DissolvedSolute></SolutionRule>
        <PhaseSeparationRule SeparationSpeed="1"><Phase1 Type="NaCl"/><Phase2 Type="Water"><AssociatedSubstances>
        <AssociatedSubstance Type="Na"/><AssociatedSubstance Type="Cl"/></AssociatedSubstances></Phase2>
        </PhaseSeparationRule>)";
    const auto layered = [](const std::vector<std::string>& layers) {
        std::string vessel = R"(<Container Id="V"><Mixtures>)";
        for (const std::string& layer : layers) {
            vessel += layer;
        }
        return vessel + "</Mixtures></Container>";
    };
    const struct {
        const char* Name;
        std::string Vessel;
        std::string Rules;
        int Steps;
    } labs[] = {
        {"water in five layers without ids",
         layered({Doc::Mixture({Doc::Water(0.1)}), Doc::Mixture({Doc::Water(0.2)}), Doc::Mixture({Doc::Water(0.3)}),
                  Doc::Mixture({Doc::Water(0.4)}), Doc::Mixture({Doc::Water(0.5)})}),
         "", 40},
        {"water in layers with and without ids",
         layered({Doc::Mixture({Doc::Water(0.1)}), Doc::Mixture({Doc::Water(0.2)}, "B"),
                  Doc::Mixture({Doc::Water(0.3)}), Doc::Mixture({Doc::Water(0.4)}, "A"),
                  Doc::Mixture({Doc::Water(0.5)})}),
         "", 40},
        {"salt beneath a brine in layers without ids",
         layered({Doc::Mixture({Doc::Water(0.1), {"NaCl", 0.05}}), Doc::Mixture({{"NaCl", 0.4}}),
                  Doc::Mixture({{"NaCl", 0.6}}), Doc::Mixture({{"NaCl", 0.2}}, "Crust"),
                  Doc::Mixture({{"NaCl", 0.3}})}),
         settles, 60},
    };
    for (const auto& lab : labs) {
        for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            for (int savedAt = 0; savedAt <= 100; ++savedAt) {
                SCOPED_TRACE(Format("{0}, ids of seed {1}, saved at step {2}", lab.Name, seed, savedAt));
                const Kit::GuidSequence ids(seed);
                StartScene(lab.Vessel, Doc::SubstanceTypes() + "<Rules>" + lab.Rules + "</Rules>");
                Step(savedAt);
                const std::string saved = Save();
                Step(lab.Steps);
                const std::vector<LayerRecord> wentOn = LayersOf(Find<Container>("V"), saved);
                // The start takes the first of the steps: the one that lets the quest begin, in which the rules act.
                Resume(saved);
                Step(lab.Steps - 1);
                const std::vector<LayerRecord> resumed = LayersOf(Find<Container>("V"), saved);
                Stop();
                ASSERT_EQ(resumed.size(), wentOn.size())
                    << "went on:" << Describe(wentOn) << "\nresumed:" << Describe(resumed);
                for (std::size_t index = 0; index < wentOn.size(); ++index) {
                    EXPECT_EQ(resumed[index].Id, wentOn[index].Id) << "layer " << index;
                    ASSERT_EQ(resumed[index].Types, wentOn[index].Types) << "layer " << index;
                    for (std::size_t type = 0; type < wentOn[index].Moles.size(); ++type) {
                        EXPECT_NEAR(resumed[index].Moles[type], wentOn[index].Moles[type],
                                    1e-9 * wentOn[index].Moles[type])
                            << "layer " << index << ", " << wentOn[index].Types[type];
                    }
                }
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

/// What a lab shows of its rules after a step: the moles of each layer of "V" bottom to top, and then those that
/// the drip has brought into "D".
std::vector<double> RuleTrace(const Container& vessel, const Container& destination) {
    std::vector<double> trace;
    for (const Ptr<Mixture> layer : *vessel.GetMixtures()) {
        double moles = 0;
        for (const Ptr<Substances::Substance> substance : *layer->GetSubstances()) {
            moles += substance->GetMoles();
        }
        trace.push_back(moles);
    }
    double dripped = 0;
    for (const Ptr<Mixture> layer : *destination.GetMixtures()) {
        for (const Ptr<Substances::Substance> substance : *layer->GetSubstances()) {
            dripped += substance->GetMoles();
        }
    }
    trace.push_back(dripped);
    return trace;
}

/// A lab saved at any step between two actions of its rules, the engine's own that sort and merge layers (a period
/// of 25 steps) and an authored drip (a period of 16 2/3 steps, so that the two meet at ever other steps), and
/// resumed, saved again some steps later and resumed again, acts at the steps at which the lab that went on acts,
/// with the same amounts: the time that each rule has gathered towards its next action is in the save.
TEST_F(LayerRulesTest, ALabSavedBetweenTwoActionsOfItsRulesActsWhenTheLabThatWentOnActs) {
    const std::string vessels =
        R"(<Container Id="V"><Mixtures>)" + Doc::Mixture({Doc::Water(0.1)}) + Doc::Mixture({Doc::Water(0.2)}) +
        Doc::Mixture({Doc::Water(0.3)}) + Doc::Mixture({Doc::Water(0.4)}) + Doc::Mixture({Doc::Water(0.5)}) +
        R"(</Mixtures></Container><Container Id="S"><Mixtures>)" + Doc::Mixture({Doc::Water(1)}, "SM") +
        R"(</Mixtures></Container><Container Id="D"><Mixtures>)" + Doc::Mixture({}, "DM") + "</Mixtures></Container>";
    const std::string rules =
        R"(<Rules><MixtureTransferRule Source="SM" Destination="DM" TransferSpeed="0.01" Frequency="3"/></Rules>)";
    constexpr int Steps = 60;
    for (int savedAt = 0; savedAt <= 52; ++savedAt) {
        for (const int savedAgainAfter : {1, 13, 30}) {
            SCOPED_TRACE(Format("saved at step {0}, and again {1} steps after the resume", savedAt, savedAgainAfter));
            StartScene(vessels, Doc::SubstanceTypes() + rules);
            Step(savedAt);
            const std::string saved = Save();
            std::vector<std::vector<double>> wentOn;
            for (int step = 0; step < Steps; ++step) {
                Step();
                wentOn.push_back(RuleTrace(Find<Container>("V"), Find<Container>("D")));
            }
            // A start takes the step that lets the quest begin, in which the rules act.
            std::vector<std::vector<double>> resumed;
            for (int step = 0; step < Steps; ++step) {
                if (step == 0) {
                    Resume(saved);
                } else if (step == savedAgainAfter) {
                    Resume(Save());
                } else {
                    Step();
                }
                resumed.push_back(RuleTrace(Find<Container>("V"), Find<Container>("D")));
            }
            Stop();
            for (int step = 0; step < Steps; ++step) {
                ASSERT_EQ(resumed[step].size(), wentOn[step].size()) << "layers after step " << step + 1;
                for (std::size_t index = 0; index < wentOn[step].size(); ++index) {
                    ASSERT_NEAR(resumed[step][index], wentOn[step][index], 1e-9 * (1 + wentOn[step][index]))
                        << "after step " << step + 1 << ", "
                        << (index + 1 == wentOn[step].size() ? "dripped" : "layer " + std::to_string(index));
                }
            }
        }
    }
}

/// A time that a rule gathered, read back from a save or a document, goes on where it is a time; one that is
/// negative or not finite is refused and counts as none, and a rule that has gathered none writes none.
TEST_F(LayerRulesTest, AGatheredTimeReadBackIsRefusedWhereItIsNoTime) {
    const std::string vessel = R"(<Container Id="S"><Mixtures>)" + Doc::Mixture({Doc::Water(1)}, "SM") +
                               R"(</Mixtures></Container><Container Id="D"><Mixtures>)" + Doc::Mixture({}, "DM") +
                               "</Mixtures></Container>";
    // Steps that the drip waits for, fewer than it waits for without a time gathered: 0.2 s is 10 steps.
    const struct {
        const char* Written;
        int StepsSooner;
    } cases[] = {{"", 0},
                 {R"( AccumulatedTime="0.2")", 10},
                 {R"( AccumulatedTime="0.3")", 15},
                 {R"( AccumulatedTime="-0.2")", 0},
                 {R"( AccumulatedTime="NaN")", 0},
                 {R"( AccumulatedTime="Infinity")", 0},
                 {R"( AccumulatedTime="-Infinity")", 0}};
    int stepsWithoutATime = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.Written);
        StartScene(vessel, Doc::SubstanceTypes() + R"(<Rules><MixtureTransferRule Source="SM" Destination="DM")" +
                               R"( TransferSpeed="0.01" Frequency="3")" + entry.Written + "/></Rules>");
        const auto dripped = [&] { return RuleTrace(Find<Container>("S"), Find<Container>("D")).back(); };
        int steps = 0;
        while (dripped() == 0 && steps < 100) {
            Step();
            ++steps;
        }
        if (*entry.Written == 0) {
            stepsWithoutATime = steps;
            ASSERT_GT(steps, 15);
        }
        EXPECT_EQ(steps, stepsWithoutATime - entry.StepsSooner);
        // Just acted: nothing gathered, nothing written.
        EXPECT_EQ(Save().find("AccumulatedTime"), std::string::npos);
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
