#include <cmath>
#include <map>
#include <random>
#include <set>

#include <fmt/format.h>

#include "core/collections/ObservableCollection.h"
#include "model/chemistry/SubstanceModels.h"
#include "support/ChemistryDocument.h"
#include "support/EngineFixture.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"
#include "viewmodels/chemistry/rules/SolutionRule.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"
#include "viewmodels/scene/containers/Container.h"

namespace Zemra::Zarar::ViewModels {
namespace {

namespace Doc = Testing::Chemistry;
using Doc::Reaction;
using Doc::Vessel;
using Doc::Water;
using Substances::Mixture;
using Substances::Substance;
using Substances::SubstanceType;
namespace SubstanceHelper = Helpers::Substances::SubstanceHelper;

const std::string WaterRule = Reaction("Water = H + OH", "1e-14");
const std::string AceticRules =
    WaterRule + Reaction("HA = H + A", "1.8e-5") + Reaction("A + Water = HA + OH", "5.5556e-10");
const std::string SaltRule = R"(<SolutionRule SolventType="Water" SolubilityExpression="0.359">
    <UndissolvedSolute SubstanceType="NaCl"/>
    <DissolvedSolute><Reagent SubstanceType="Na"/><Reagent SubstanceType="Cl"/></DissolvedSolute></SolutionRule>)";

/// A value as it is held, to the last bit: a double in the fewest digits that read back as it.
std::string Exactly(const Value& value) {
    return value.Is<double>() ? fmt::format("{}", value.As<double>()) : Format("{0}", value);
}

/// What one who follows every layer and every substance of a lab hears: each change of a property, and each substance
/// that joins or leaves a layer, in the order told.
class Listener : public Kit::Object {
    PLAIN_OBJECT(Listener, Kit::Object)

public:
    std::vector<std::string> Heard;

    static std::string NameOf(const Core::DependencyObject& sender) {
        if (const auto substance = Cast<Substance>(sender)) {
            const Ptr<SubstanceType> type = substance->GetType();
            const auto layer = Cast<Mixture>(substance->GetParent());
            return (layer ? layer->GetId() : std::string("?")) + "." + (type ? type->GetId() : std::string("?"));
        }
        return CastOrThrow<Mixture>(sender).GetId();
    }

    void OnChange(Core::DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs& change) {
        if (Is<Substance>(sender) || Is<Mixture>(sender)) {
            Heard.push_back(
                Format("{0}.{1} = {2}", NameOf(sender), change.Property.GetName(), Exactly(change.NewValue)));
        }
    }

    void OnSubstancesChanged(Tirnel::CollectionBase& substances, Tirnel::ChangedItems added,
                             Tirnel::ChangedItems removed) {
        const std::string layer = CastOrThrow<Mixture>(substances.GetParent()).GetId();
        for (const Ptr<Core::DependencyObject> item : removed) {
            Heard.push_back(Format("{0} loses {1}", layer, CastOrThrow<Substance>(item).GetType()->GetId()));
        }
        for (const Ptr<Core::DependencyObject> item : added) {
            const Substance& substance = CastOrThrow<Substance>(item);
            Heard.push_back(
                Format("{0} gains {1} at {2}", layer, substance.GetType()->GetId(), Exactly(substance.GetMoles())));
        }
    }
};

class AmountWritesTest : public Testing::EngineFixture {
protected:
    void StartLab(const std::string& vessels, const std::string& rules) {
        StartScene(vessels, Doc::SubstanceTypes() + "<Rules>" + rules + "</Rules>");
    }

    Mixture& In(const std::string& vessel) { return *Find<Container>(vessel).GetMixtures()->GetDefaultMixture(); }

    /// Gives `holder` a type that is destroyed then, and destroys `holder`: what `read` keeps beside the type's
    /// property reads as the property does, before and after.
    template <class Holder>
    void ExpectADestroyedTypeReadAsHeld(Holder& holder, const DependencyProperty& property,
                                        Ptr<SubstanceType> (Holder::*read)() const) {
        const Ref<SubstanceType> passing = SubstanceType::Create(&GetEngine());
        holder.ClearLocalValue(property);
        holder.SetValueAnyType(property, Value(Ptr<Object>(passing.Get())));
        EXPECT_EQ((holder.*read)(), passing.Get());
        passing->Destroy();
        EXPECT_EQ((holder.*read)(), holder.GetValueAnyType(property).template As<Ptr<SubstanceType>>());
        holder.Destroy();
    }

    /// Every amount and total of the lab's layers, as a save and a reader see them.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> values;
        for (const Ptr<Mixture> layer : *GetEngine().GetMixtures()) {
            for (const DependencyProperty* total : std::initializer_list<const DependencyProperty*>{
                     &Mixture::MassProperty, &Mixture::VolumeProperty, &Mixture::DensityProperty,
                     &Mixture::ColorProperty, &Mixture::StateOfMatterProperty, &Mixture::IsDisbalancedProperty}) {
                values[layer->GetId() + "." + total->GetName()] = Exactly(layer->GetValueAnyType(*total));
            }
            for (const Ptr<Substance> substance : *layer->GetSubstances()) {
                for (const DependencyProperty* amount : std::initializer_list<const DependencyProperty*>{
                         &Substance::MolesProperty, &Substance::MassProperty, &Substance::VolumeProperty}) {
                    values[Listener::NameOf(*substance) + "." + amount->GetName()] =
                        Exactly(substance->GetValueAnyType(*amount));
                }
            }
        }
        return values;
    }

    /// Starts following every layer's substances and every change.
    Ref<Listener> Listen() {
        const Ref<Listener> listener = Make<Listener>();
        Core::DependencyObject::AddGlobalHandler({listener, &Listener::OnChange});
        for (const Ptr<Mixture> layer : *GetEngine().GetMixtures()) {
            layer->GetSubstances()->OnChanged += {listener, &Listener::OnSubstancesChanged};
        }
        _listeners.push_back(listener);
        return listener;
    }

    void TearDown() override {
        for (const Ref<Listener>& listener : _listeners) {
            Core::DependencyObject::RemoveGlobalHandler({listener, &Listener::OnChange});
        }
        Testing::EngineFixture::TearDown();
    }

    /// Runs `change` while listening, and checks what was heard against what changed: each amount and total that
    /// changed is heard once, with the value that it ends at, and nothing else is; a substance that joins is heard
    /// joining with its amount in place; the totals of a layer are heard after the amounts of its substances; and the
    /// save holds the amounts read.
    void ExpectHeardOnceAsChanged(const std::string& name, const std::function<void()>& change) {
        const auto before = Snapshot();
        const Ref<Listener> listener = Listen();
        change();
        const auto after = Snapshot();
        std::set<std::string> layers;
        for (const auto* snapshot : {&before, &after}) {
            for (const auto& [key, value] : *snapshot) {
                layers.insert(key.substr(0, key.find('.')));
            }
        }
        std::map<std::string, int> times;
        std::map<std::string, std::size_t> lastAmountOf;
        std::map<std::string, std::size_t> firstTotalOf;
        for (std::size_t i = 0; i < listener->Heard.size(); ++i) {
            const std::string& line = listener->Heard[i];
            if (const auto gains = line.find(" gains "); gains != std::string::npos) {
                const auto at = line.find(" at ", gains);
                const std::string key = line.substr(0, gains) + "." + line.substr(gains + 7, at - gains - 7) + ".Moles";
                EXPECT_EQ(line.substr(at + 4), after.contains(key) ? after.at(key) : "gone") << name << ": " << line;
                continue;
            }
            if (line.find(" loses ") != std::string::npos) {
                continue;
            }
            const auto equals = line.find(" = ");
            const std::string key = line.substr(0, equals);
            const bool isAmount = key.ends_with(".Moles") || (std::ranges::count(key, '.') == 2 &&
                                                              (key.ends_with(".Mass") || key.ends_with(".Volume")));
            const std::string layer = key.substr(0, key.find('.'));
            // A layer that a pour cuts off on its way is no layer of the lab.
            if (!layers.contains(layer) || (!after.contains(key) && !isAmount)) {
                continue;
            }
            ++times[key];
            // A substance that leaves is heard at nothing before it goes.
            EXPECT_EQ(line.substr(equals + 3), after.contains(key) ? after.at(key) : "0") << name << ": " << line;
            if (isAmount) {
                lastAmountOf[layer] = i;
            } else if (!firstTotalOf.contains(layer)) {
                firstTotalOf[layer] = i;
            }
        }
        for (const auto& [key, value] : after) {
            const bool changed = !before.contains(key) || before.at(key) != value;
            const bool isNewAmountAtZero = !before.contains(key) && value == "0";
            EXPECT_EQ(times[key], changed && !isNewAmountAtZero ? 1 : 0) << name << ": " << key << " " << value;
        }
        for (const auto& [key, value] : before) {
            if (!after.contains(key) && std::ranges::count(key, '.') == 2) {
                EXPECT_EQ(times[key], value == "0" ? 0 : 1) << name << ": " << key << " gone";
            }
        }
        for (const auto& [layer, first] : firstTotalOf) {
            EXPECT_LT(lastAmountOf[layer], first) << name << ": " << layer << " told of a total before all amounts";
        }
        if (after == before) {
            EXPECT_EQ(listener->Heard, std::vector<std::string>{}) << name;
        }
        const std::string saved = Save();
        for (const Ptr<Mixture> layer : *GetEngine().GetMixtures()) {
            for (const Ptr<Substance> substance : *layer->GetSubstances()) {
                EXPECT_NE(saved.find(Format("Moles=\"{0}\"", substance->GetMoles())), std::string::npos)
                    << name << ": " << Listener::NameOf(*substance);
            }
        }
        Core::DependencyObject::RemoveGlobalHandler({listener, &Listener::OnChange});
    }

    bool HaveReactionsWork() const {
        return std::ranges::any_of(*GetEngine().GetRules(), [](const Ptr<Rules::Rule> rule) {
            const auto reaction = Cast<Rules::ReactionRule>(rule);
            return reaction && reaction->HasWork();
        });
    }

    void StepToRest() {
        for (int step = 0; step < 200 && HaveReactionsWork(); ++step) {
            Step();
        }
    }

private:
    std::vector<Ref<Listener>> _listeners;
};

/// A pour, a rule that parts an acid, uses up a reagent, dissolves a salt or makes ions of water, and a rule at rest:
/// each layer that changes writes its new amounts in one batch, of which who follows it hears each amount and total
/// once, as it ends; a substance that appears joins with its amount, one that goes leaves; and where nothing changes,
/// nothing is heard.
TEST_F(AmountWritesTest, ALayerWritesItsNewAmountsInOneBatchAndAStepThatChangesNothingPublishesNothing) {
    const auto pour = [this] { SubstanceHelper::TransferMixture(In("Tank"), In("V"), 0.05, 1); };
    const auto step = [this] { Step(); };
    const auto pourAcidAndBase = [this](double baseMoles) {
        return [this, baseMoles] {
            StepToRest();
            In("V").Add(Find<SubstanceType>("HA"), 0.0025);
            if (baseMoles > 0) {
                In("V").Add(Find<SubstanceType>("OH"), baseMoles);
            }
        };
    };
    const struct {
        const char* Name;
        std::string Vessels;
        std::string Rules;
        std::function<void()> Before;
        std::function<void()> Change;
    } cases[] = {
        {"a pour into a layer that lacks some of it",
         Vessel("Tank", {Water(0.1), {"Na", 0.01}, {"Cl", 0.01}}) + Vessel("V", {Water(0.05)}),
         "",
         {},
         pour},
        {"a pour of all there is",
         Vessel("Tank", {Water(0.01), {"HA", 0.001}}) + Vessel("V", {Water(0.05)}),
         "",
         {},
         pour},
        {"one substance poured", Vessel("Tank", {Water(0.1)}) + Vessel("V", {}), "", {}, pour},
        {"an acid that its rules part", Vessel("V", {Water(0.025)}), AceticRules, pourAcidAndBase(0), step},
        {"an acid half titrated", Vessel("V", {Water(0.0375)}), AceticRules, pourAcidAndBase(0.00125), step},
        {"a base in excess", Vessel("V", {Water(0.05)}), AceticRules, pourAcidAndBase(0.005), step},
        {"a precipitate that uses up a reagent",
         Vessel("V", {Water(0.1), {"Ag", 0.01}, {"Cl", 0.02}}),
         Reaction("Ag + Cl = AgCl"),
         {},
         step},
        {"a salt that dissolves", Vessel("V", {Water(0.1), {"NaCl", 0.001}}), SaltRule, {}, step},
        {"water that makes its ions", Vessel("V", {Water(0.1)}), WaterRule, {}, step},
        {"an acid at rest", Vessel("V", {Water(0.025), {"HA", 0.0025}}), AceticRules, [this] { StepToRest(); }, step},
        {"a saturated brine", Vessel("V", {Water(0.1), {"NaCl", 1}}), SaltRule, [this] { RunFor(2); }, step},
        {"a reaction without its reactants",
         Vessel("V", {Water(0.5), {"Na", 0.1}}),
         Reaction("Ag + Cl = AgCl"),
         {},
         step},
    };
    bool isFirst = true;
    for (const auto& each : cases) {
        if (!std::exchange(isFirst, false)) {
            Stop();
        }
        StartLab(each.Vessels, each.Rules);
        if (each.Before) {
            each.Before();
        }
        ExpectHeardOnceAsChanged(each.Name, each.Change);
    }
}

/// The amounts that a pour leaves in both layers are those that the same changes leave made one by one.
TEST_F(AmountWritesTest, APourLeavesTheAmountsThatItsChangesMadeOneByOneLeave) {
    const std::vector<Doc::Amount> tank = {Water(0.1), Doc::Oil(0.02), {"Na", 0.01}, {"Cl", 0.01}, {"NaCl", 0.5}};
    StartLab(Vessel("Tank", tank) + Vessel("V", {Water(0.05), {"Cl", 0.001}}) + Vessel("TankByHand", tank) +
                 Vessel("VByHand", {Water(0.05), {"Cl", 0.001}}),
             "");
    for (const double litres : {0.01, 0.05, 1.0}) {
        Mixture& byHand = In("TankByHand");
        std::vector<std::pair<SubstanceType*, double>> shares;
        Mixture::EvenlyGoThruSubstances(byHand, litres, std::nullopt,
                                        [&](SubstanceType& type, double moles) { shares.emplace_back(&type, moles); });
        for (const auto& [type, moles] : shares) {
            SubstanceHelper::ChangeMoles(byHand, *type, -moles);
            SubstanceHelper::ChangeMoles(In("VByHand"), *type, moles);
        }
        SubstanceHelper::TransferMixture(In("Tank"), In("V"), litres, 1);
        for (const auto& [batched, oneByOne] : {std::pair{"Tank", "TankByHand"}, std::pair{"V", "VByHand"}}) {
            ASSERT_EQ(In(batched).GetSubstances()->GetCount(), In(oneByOne).GetSubstances()->GetCount()) << litres;
            for (int i = 0; i < In(batched).GetSubstances()->GetCount(); ++i) {
                const Ptr<Substance> substance = In(batched).GetSubstances()->GetItem(i);
                const Ptr<Substance> twin = In(oneByOne).GetSubstances()->GetItem(i);
                EXPECT_EQ(substance->GetType(), twin->GetType()) << litres << " " << batched;
                EXPECT_EQ(substance->GetMoles(), twin->GetMoles()) << litres << " " << batched;
            }
            for (const DependencyProperty* total : std::initializer_list<const DependencyProperty*>{
                     &Mixture::MassProperty, &Mixture::VolumeProperty, &Mixture::DensityProperty,
                     &Mixture::ColorProperty, &Mixture::StateOfMatterProperty}) {
                EXPECT_EQ(In(batched).GetValueAnyType(*total), In(oneByOne).GetValueAnyType(*total))
                    << litres << " " << batched << " " << total->GetName();
            }
        }
    }
}

/// Who follows one layer, without a handler of every change: each substance that joins or leaves it, and each change of
/// its totals and of its substances' moles, in the order told, with the layer's name given by the caller.
class LayerFollower : public Kit::Object {
    PLAIN_OBJECT(LayerFollower, Kit::Object)

public:
    void Init(std::vector<std::string>& heard, std::string name) {
        _heard = &heard;
        _name = std::move(name);
    }

    void Follow(Mixture& layer) {
        layer.GetSubstances()->OnChanged += {this, &LayerFollower::OnSubstancesChanged};
        for (const DependencyProperty* total : Totals()) {
            layer.AddHandler(*total, {this, &LayerFollower::OnChange});
        }
        for (const Ptr<Substance> substance : *layer.GetSubstances()) {
            substance->AddHandler(Substance::MolesProperty, {this, &LayerFollower::OnChange});
        }
    }

private:
    static std::array<const DependencyProperty*, 5> Totals() {
        return {&Mixture::MassProperty, &Mixture::VolumeProperty, &Mixture::DensityProperty, &Mixture::ColorProperty,
                &Mixture::StateOfMatterProperty};
    }

    void OnChange(Core::DependencyObject& sender, const Core::DependencyPropertyChangedEventArgs& change) {
        const auto substance = Cast<Substance>(sender);
        _heard->push_back(Format("{0}{1}.{2} = {3}", _name, substance ? "." + substance->GetType()->GetId() : "",
                                 change.Property.GetName(), Exactly(change.NewValue)));
    }

    void OnSubstancesChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added, Tirnel::ChangedItems removed) {
        for (const Ptr<Core::DependencyObject> item : removed) {
            _heard->push_back(Format("{0} loses {1}", _name, CastOrThrow<Substance>(item).GetType()->GetId()));
        }
        for (const Ptr<Core::DependencyObject> item : added) {
            Substance& substance = CastOrThrow<Substance>(item);
            _heard->push_back(
                Format("{0} gains {1} at {2}", _name, substance.GetType()->GetId(), Exactly(substance.GetMoles())));
            substance.AddHandler(Substance::MolesProperty, {this, &LayerFollower::OnChange});
        }
    }

    std::vector<std::string>* _heard = nullptr;
    std::string _name;
};

/// Ignores every change; while it is there, a pour goes through a cut layer as it always did.
class DeafHandler : public Kit::Object {
    PLAIN_OBJECT(DeafHandler, Kit::Object)

public:
    void OnChange(Core::DependencyObject&, const Core::DependencyPropertyChangedEventArgs&) {}
};

/// Pours, copies and removals of every kind (a trace, a share, more than there is, of some types alone, by volume or
/// by mass, into a layer that holds the same types, other types or nothing, into one layer or two, into itself, back
/// and forth) leave each layer's amounts and totals to the last bit, and have those who follow the layers hear the same
/// changes in the same order, as a layer of the share's own made, added to each and disposed of; and they make no layer
/// and no substance but those that join a destination.
TEST_F(AmountWritesTest, AShareMovedCopiedOrTakenMakesNoLayerAndLeavesWhatALayerOfItsOwnLeaves) {
    const std::vector<Doc::Amount> tank = {Water(0.1), Doc::Oil(0.02), {"Na", 0.01}, {"Cl", 0.01}, {"NaCl", 0.5}};
    const std::vector<Doc::Amount> vessel = {Water(0.05), {"Cl", 0.001}, {"HA", 0.002}};
    std::string vessels;
    for (const std::string twin : {"", "Cut"}) {
        vessels += Vessel("Tank" + twin, tank) + Vessel("V" + twin, vessel) + Vessel("Empty" + twin, {});
    }
    StartLab(vessels, "");
    const std::vector<std::string> names = {"Tank", "V", "Empty"};
    std::vector<std::string> heard;
    std::vector<std::string> heardWithCut;
    std::vector<Ref<LayerFollower>> followers;
    for (const std::string& name : names) {
        followers.push_back(Make<LayerFollower>(heard, name));
        followers.back()->Follow(In(name));
        followers.push_back(Make<LayerFollower>(heardWithCut, name));
        followers.back()->Follow(In(name + "Cut"));
    }
    const std::vector<std::string> types = {"Water", "Oil", "Na", "Cl", "NaCl", "HA", "Ag"};
    std::mt19937 random(60);
    for (int change = 0; change < 400; ++change) {
        const std::size_t from = random() % names.size();
        const std::size_t to = (from + random() % names.size()) % names.size();
        const std::size_t also = random() % 3 == 0 ? (to + 1) % names.size() : names.size();
        // Now and then a layer, and its twin, take in some of a few types, so that there is always something to move.
        if (random() % 4 == 0) {
            const std::size_t layer = random() % names.size();
            std::vector<std::pair<SubstanceType*, double>> added;
            for (const std::string& type : types) {
                if (random() % 3 == 0) {
                    added.emplace_back(&Find<SubstanceType>(type), 0.001 * (1 + random() % 100));
                }
            }
            for (const std::string& twin : {names[layer], names[layer] + "Cut"}) {
                In(twin).ChangeAmounts([&] {
                    for (const auto& [type, moles] : added) {
                        In(twin).Add(*type, moles);
                    }
                });
            }
        }
        // From a trace to more than all there is, of the source's volume or of its mass.
        const double part = std::pow(10.0, -6.0 + 6.3 * std::uniform_real_distribution(0.0, 1.0)(random));
        Substances::TypeRestriction restriction;
        if (random() % 3 == 0) {
            restriction.emplace();
            for (const std::string& type : types) {
                if (random() % 2 == 0) {
                    restriction->push_back(&Find<SubstanceType>(type));
                }
            }
        }
        const std::array kinds = {"pour", "pour", "pour", "copy", "removal", "removal by mass"};
        const std::string kind = kinds[random() % kinds.size()];
        Mixture& source = In(names[from]);
        const double amount = part * (kind == "removal by mass" ? source.GetMass() : source.GetVolume());
        const std::string name =
            Format("change {0}: {1} of {2} from {3} to {4}{5}, {6}", change, kind, amount, names[from], names[to],
                   also < names.size() ? " and " + names[also] : "", restriction ? "some types" : "all types");

        const uint64_t firstMade = Kit::GetNextSerial();
        if (kind == "pour") {
            const Substances::MixtureShare share = source.TakeShare(amount, restriction);
            share.AddTo(In(names[to]));
            if (also < names.size()) {
                share.AddTo(In(names[also]));
            }
        } else if (kind == "copy") {
            source.ShareOf(amount).AddTo(In(names[to]));
        } else if (kind == "removal") {
            source.TakeShare(amount, restriction);
        } else {
            source.TakeShareOfMass(amount);
        }
        for (const Ref<Kit::Object>& made : Kit::GetLiveObjects(firstMade)) {
            ASSERT_FALSE(Is<Mixture>(*made)) << name;
            if (const auto substance = Cast<Substance>(made)) {
                const auto layer = Cast<Mixture>(substance->GetParent());
                ASSERT_TRUE(layer && layer->GetSubstances()->ContainsBaseItem(substance)) << name;
            }
        }

        // As each went before: a mixture of its own cut off or copied, added on and disposed of.
        Mixture& twin = In(names[from] + "Cut");
        const Ref<Mixture> piece = kind == "pour" || kind == "removal" ? twin.Cut(amount, restriction)
                                   : kind == "copy"                    ? twin.Copy(amount)
                                                                       : twin.CutUsingMass(amount);
        if (kind == "pour" || kind == "copy") {
            In(names[to] + "Cut").Add(*piece);
        }
        if (kind == "pour" && also < names.size()) {
            In(names[also] + "Cut").Add(*piece);
        }
        piece->Dispose();

        ASSERT_EQ(heard, heardWithCut) << name;
        for (const std::string& each : names) {
            Mixture& layer = In(each);
            Mixture& twin = In(each + "Cut");
            ASSERT_EQ(layer.GetSubstances()->GetCount(), twin.GetSubstances()->GetCount()) << name << " " << each;
            for (int i = 0; i < layer.GetSubstances()->GetCount(); ++i) {
                const Ptr<Substance> substance = layer.GetSubstances()->GetItem(i);
                const Ptr<Substance> itsTwin = twin.GetSubstances()->GetItem(i);
                ASSERT_EQ(substance->GetType(), itsTwin->GetType()) << name << " " << each;
                ASSERT_EQ(Exactly(substance->GetMoles()), Exactly(itsTwin->GetMoles())) << name << " " << each;
            }
            for (const DependencyProperty* total : std::initializer_list<const DependencyProperty*>{
                     &Mixture::MassProperty, &Mixture::VolumeProperty, &Mixture::DensityProperty,
                     &Mixture::ColorProperty, &Mixture::StateOfMatterProperty}) {
                ASSERT_EQ(Exactly(layer.GetValueAnyType(*total)), Exactly(twin.GetValueAnyType(*total)))
                    << name << " " << each << " " << total->GetName();
            }
        }
        if (change % 50 == 49) {
            Step();
        }
    }
    EXPECT_GT(
        std::ranges::count_if(heard, [](const std::string& line) { return line.find(" gains ") != std::string::npos; }),
        100);
}

/// Where a handler of every change may hear of a share, it hears a layer of the share's own made, filled and destroyed,
/// as before.
TEST_F(AmountWritesTest, AShareThatAHandlerOfEveryChangeMayHearGoesThroughALayerOfItsOwn) {
    StartLab(Vessel("Tank", {Water(0.1), {"Na", 0.01}}) + Vessel("V", {Water(0.05)}), "");
    const Ref<DeafHandler> deaf = Make<DeafHandler>();
    Core::DependencyObject::AddGlobalHandler({deaf, &DeafHandler::OnChange});
    const uint64_t firstMade = Kit::GetNextSerial();
    In("Tank").TakeShare(0.01).AddTo(In("V"));
    Core::DependencyObject::RemoveGlobalHandler({deaf, &DeafHandler::OnChange});
    EXPECT_TRUE(std::ranges::any_of(Kit::GetLiveObjects(firstMade),
                                    [](const Ref<Kit::Object>& made) { return Is<Mixture>(*made); }));
}

/// A substance's type reads as its property holds it however it came to hold it: from the document, from a save, as it
/// joins, set anew, set through the property, cleared, through a binding, and to a type destroyed since.
TEST_F(AmountWritesTest, ASubstancesTypeReadsAsItsPropertyHoldsItHoweverItWasSet) {
    StartLab(Vessel("V", {Water(0.05), {"Na", 0.01}, {"Cl", 0.01}}), "");
    const auto held = [](const Substance& substance) {
        return substance.GetValueAnyType(Substance::TypeProperty).As<Ptr<SubstanceType>>();
    };
    const auto expectAllAsHeld = [&](const std::string& when) {
        for (const Ptr<Mixture> layer : *GetEngine().GetMixtures()) {
            for (const Ptr<Substance> substance : *layer->GetSubstances()) {
                EXPECT_EQ(substance->GetType(), held(*substance)) << when << ": " << substance->GetId();
                EXPECT_TRUE(substance->GetType()) << when << ": " << substance->GetId();
            }
        }
    };
    expectAllAsHeld("from the document");
    Resume(Save());
    expectAllAsHeld("from a save");

    Mixture& layer = In("V");
    Substance& joined = SubstanceHelper::Join(layer, Find<SubstanceType>("HA"), 0.001);
    expectAllAsHeld("as one joins");
    const Ref<Substance> loose = Substance::Create(layer);
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"set anew", [&] { loose->SetType(&Find<SubstanceType>("Ag")); }},
        {"set through the property",
         [&] { loose->SetValueAnyType(Substance::TypeProperty, Value(Ptr<Object>(&Find<SubstanceType>("Ca")))); }},
        {"set to nothing", [&] { loose->SetType(nullptr); }},
        {"set again", [&] { loose->SetType(&Find<SubstanceType>("Oil")); }},
        {"cleared", [&] { loose->ClearLocalValue(Substance::TypeProperty); }},
        {"bound",
         [&] {
             loose->SetValueFromString(Substance::TypeProperty, "{Binding Type, ElementId=" + joined.GetId() + "}");
         }},
        {"its source retyped", [&] { joined.SetType(&Find<SubstanceType>("A")); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(loose->GetType(), held(*loose)) << name;
        expectAllAsHeld(name);
    }
    EXPECT_EQ(loose->GetType(), &Find<SubstanceType>("A"));

    ExpectADestroyedTypeReadAsHeld(*loose, Substance::TypeProperty, &Substance::GetType);
}

// A reaction reads its sides and its reagents' types each time it acts: each reads as its property holds it, from the
// document, from a save and however it is set since, and the rule hears of each change of a type as before.
TEST_F(AmountWritesTest, AReagentsTypeReadsAsItsPropertyHoldsItHoweverItWasSet) {
    StartLab(Vessel("V", {Water(0.05), {"Na", 0.01}, {"Cl", 0.01}}), AceticRules + SaltRule);
    const auto held = [](const Rules::Reagent& reagent) {
        return reagent.GetValueAnyType(Rules::Reagent::SubstanceTypeProperty).As<Ptr<SubstanceType>>();
    };
    const auto expectSidesAsHeld = [](const Rules::ReactionRule& rule, const std::string& when) {
        using Side = Ptr<Collections::BaseCollection<Rules::Reagent>>;
        EXPECT_EQ(rule.GetReactants(), rule.GetValueAnyType(Rules::ReactionRule::ReactantsProperty).As<Side>()) << when;
        EXPECT_EQ(rule.GetProducts(), rule.GetValueAnyType(Rules::ReactionRule::ProductsProperty).As<Side>()) << when;
    };
    const auto expectAllAsHeld = [&](const std::string& when) {
        std::vector<Ptr<Rules::Reagent>> reagents;
        for (const Ptr<Rules::Rule> rule : *GetEngine().GetRules()) {
            if (const auto reaction = Cast<Rules::ReactionRule>(rule)) {
                expectSidesAsHeld(*reaction, when);
                std::ranges::copy(*reaction->GetReactants(), std::back_inserter(reagents));
                std::ranges::copy(*reaction->GetProducts(), std::back_inserter(reagents));
            } else if (const auto solution = Cast<Rules::SolutionRule>(rule)) {
                reagents.push_back(solution->GetUndissolvedSolute());
                std::ranges::copy(*solution->GetDissolvedSolute(), std::back_inserter(reagents));
            }
        }
        for (const Ptr<Rules::Reagent> reagent : reagents) {
            EXPECT_EQ(reagent->GetSubstanceType(), held(*reagent)) << when << ": " << reagent->GetFullId();
            EXPECT_TRUE(reagent->GetSubstanceType()) << when << ": " << reagent->GetFullId();
        }
        // The three equilibria's ten reagents, and the salt with its two ions.
        EXPECT_EQ(reagents.size(), 13U) << when;
    };
    expectAllAsHeld("from the document");
    Resume(Save());
    expectAllAsHeld("from a save");

    Rules::ReactionRule& rule = *Cast<Rules::ReactionRule>(GetEngine().GetRules()->GetItem(0));
    Rules::Reagent& present = *rule.GetReactants()->GetItem(0);
    Substance& substance = **In("V").GetSubstances()->begin();
    const Ref<Rules::Reagent> loose = Rules::Reagent::Create(&rule);
    const std::vector<std::pair<std::string, std::function<void(Rules::Reagent&)>>> changes = {
        {"set anew", [&](Rules::Reagent& reagent) { reagent.SetSubstanceType(&Find<SubstanceType>("Ag")); }},
        {"set through the property",
         [&](Rules::Reagent& reagent) {
             reagent.SetValueAnyType(Rules::Reagent::SubstanceTypeProperty,
                                     Value(Ptr<Object>(&Find<SubstanceType>("Ca"))));
         }},
        {"set to nothing", [&](Rules::Reagent& reagent) { reagent.SetSubstanceType(nullptr); }},
        {"set again", [&](Rules::Reagent& reagent) { reagent.SetSubstanceType(&Find<SubstanceType>("Oil")); }},
        {"cleared", [&](Rules::Reagent& reagent) { reagent.ClearLocalValue(Rules::Reagent::SubstanceTypeProperty); }},
        {"bound",
         [&](Rules::Reagent& reagent) {
             reagent.SetValueFromString(Rules::Reagent::SubstanceTypeProperty,
                                        "{Binding Type, ElementId=" + substance.GetId() + "}");
         }},
        {"its source retyped", [&](Rules::Reagent&) { substance.SetType(&Find<SubstanceType>("A")); }},
    };
    for (Rules::Reagent* reagent : {loose.Get(), &present}) {
        for (const auto& [name, change] : changes) {
            const int equationChanges = rule.GetEquationChanges();
            const Ptr<SubstanceType> before = held(*reagent);
            change(*reagent);
            EXPECT_EQ(reagent->GetSubstanceType(), held(*reagent)) << name;
            // The rule's own reagent tells it of every change of its type; a loose one has no rule to tell.
            if (reagent == &present && held(*reagent) != before) {
                EXPECT_GT(rule.GetEquationChanges(), equationChanges) << name;
            }
        }
        EXPECT_EQ(reagent->GetSubstanceType(), &Find<SubstanceType>("A"));
        substance.SetType(&Find<SubstanceType>("Water"));
    }

    // A rule made anew holds two empty sides of its own.
    const Ref<Rules::ReactionRule> made = Rules::ReactionRule::Create(&GetEngine());
    expectSidesAsHeld(*made, "a rule made anew");
    EXPECT_TRUE(made->GetReactants() && made->GetProducts() && made->GetReactants() != made->GetProducts());
    made->Destroy();

    ExpectADestroyedTypeReadAsHeld(*loose, Rules::Reagent::SubstanceTypeProperty, &Rules::Reagent::GetSubstanceType);
}

// A layer's amounts are written over and over as the rules act, and their texts in the model are wanted by a save or a
// reader of the model: the text of each substance's moles reads as the number's text, whether it was read between the
// writes or not, whether someone follows the model's writes, and in the document that a save holds.
TEST_F(AmountWritesTest, ASubstancesMolesReadFromItsModelAndItsSaveAsTheNumbersTextWhateverWasWrittenBefore) {
    StartLab(Vessel("V", {Water(0.05), {"Na", 0.01}}), "");
    std::mt19937_64 random(17);
    std::vector<double> amounts = {1e-300,
                                   2.5e-7,
                                   0.0025,
                                   0.1,
                                   1.0 / 3,
                                   25.000000000000004,
                                   0.30000000000000004,
                                   123456.789,
                                   1e15,
                                   1e16,
                                   std::nextafter(0.0025, 1.0)};
    for (int i = 0; i < 150; ++i) {
        amounts.push_back(std::ldexp(static_cast<double>(random() % (1ULL << 53)) / (1ULL << 53) + 0.5,
                                     static_cast<int>(random() % 90) - 70));
    }
    std::vector<std::string> heard;
    const auto follow = [&](Core::DependencyObject&, const Core::DependencyPropertyChangedEventArgs& change) {
        if (&change.Property == &Substances::Substance::MolesProperty) {
            heard.push_back(change.NewValue.GetText());
        }
    };
    const Ref<Kit::Object> follower = Make<Kit::Object>();
    const Core::DependencyObject::Handler handler{follower, follow};
    SubstanceType& sodium = Find<SubstanceType>("Na");
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const double moles = amounts[i];
        const std::string expected = ToText(Value(moles));
        SCOPED_TRACE(testing::Message() << "amount " << i << ": " << expected);
        const bool isFollowed = i % 3 == 0;
        heard.clear();
        if (isFollowed) {
            Core::DependencyObject::AddPersistentPropertyGlobalHandler(handler);
        }
        // Some amounts are written over before anything reads the text of the one before.
        for (std::size_t before = 0; before < i % 4; ++before) {
            In("V").Set(sodium, amounts[(i + 7 * before + 1) % amounts.size()]);
            if (before == 1) {
                ASSERT_EQ(*SubstanceHelper::FindSubstance(In("V"), sodium)
                               ->GetModel<Model::Substances::SubstanceModel>()
                               .Moles,
                          ToText(Value(amounts[(i + 8) % amounts.size()])));
            }
        }
        In("V").Set(sodium, moles);
        if (isFollowed) {
            Core::DependencyObject::RemovePersistentPropertyGlobalHandler(handler);
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(heard.back(), expected);
        } else {
            EXPECT_TRUE(heard.empty());
        }
        const Ptr<Substance> substance = SubstanceHelper::FindSubstance(In("V"), sodium);
        ASSERT_EQ(substance->GetMoles(), moles);
        const auto& model = substance->GetModel<Model::Substances::SubstanceModel>();
        EXPECT_EQ(*model.Moles, expected);
        if (i % 25 == 0) {
            const std::string saved = Save();
            EXPECT_NE(saved.find("Moles=\"" + expected + "\""), std::string::npos) << saved.substr(0, 2000);
        }
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
