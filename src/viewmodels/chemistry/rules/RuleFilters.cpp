#include "viewmodels/chemistry/rules/RuleFilters.h"

#include "core/bindings/Binding.h"
#include "core/bindings/MultiBinding.h"
#include "core/bindings/Nodes.h"
#include "core/collections/ValueSet.h"
#include "core/expressions/Calc.h"
#include "core/filters/ConditionalFilter.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/chemistry/RuleModels.h"
#include "settings/ISetup.h"
#include "viewmodels/chemistry/rules/RuleParts.h"
#include "viewmodels/chemistry/substances/Substance.h"

namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper {

namespace {

using ViewModels::Substances::Mixture;
using ViewModels::Substances::Substance;
using ViewModels::Substances::SubstanceType;

/// Passes the mixtures that hold some of each substance type of one of its sides: in each, the first substance of
/// the type has more than no moles, as "{Binding Substances.<id>.Moles, Converter=GreaterThan, ConverterParameter=0}"
/// says of each. It follows what can change that answer, the substances of its types that join and leave each mixture
/// of its input and on which side of nothing their moles lie, and works out again only the answer of the mixture
/// concerned: a change of moles that leaves the substance on the side of nothing that it was on, as nearly every
/// amount that a reaction writes does, passes nothing on and looks at nothing else, and neither does one that
/// completes or breaks a side where another side holds all the same, as a product made where the reactants stay.
/// Its output lists the mixtures that the first side passes, then those that only the second passes, and so on, each
/// in the input's order: the order in which a union of a filter for each side would take them up.
class HoldsAllFilter : public Core::MarkupExtensions::Bindings::Filters::Filter {
    PLAIN_OBJECT(HoldsAllFilter, Filter)

public:
    void Init(const std::vector<std::vector<Ptr<SubstanceType>>>& sides) {
        Super::Init();
        for (const std::vector<Ptr<SubstanceType>>& side : sides) {
            std::vector<Weak<SubstanceType>>& own = _sides.emplace_back();
            for (const Ptr<SubstanceType> type : side) {
                own.emplace_back(type);
                if (std::ranges::find(_types, Weak<SubstanceType>(type)) == _types.end()) {
                    _types.emplace_back(type);
                }
            }
        }
    }

protected:
    void LoadParameter(const Value&) override {}

    std::vector<Value> GetFilteredItems(std::vector<Value> input) override {
        // What it said of a mixture that it follows is what the mixture holds now.
        std::vector<std::size_t>& sides = _holdingSides;
        sides.assign(input.size(), NoSide);
        std::size_t passing = 0;
        for (std::size_t i = 0; i < input.size(); ++i) {
            const Ptr<Mixture> mixture = input[i].IsNull() ? nullptr : Cast<Mixture>(input[i]);
            if (mixture) {
                const Followed* followed = _followed.Find(mixture);
                sides[i] = followed ? followed->Side : Follow(*mixture).Side;
                passing += sides[i] != NoSide;
            }
        }
        std::vector<Value> passed;
        passed.reserve(passing);
        for (std::size_t side = 0; side < _sides.size() && passed.size() < passing; ++side) {
            for (std::size_t i = 0; i < input.size(); ++i) {
                if (sides[i] == side) {
                    passed.push_back(input[i]);
                }
            }
        }
        _seen = std::move(input);
        return passed;
    }

    void OnInputCollectionChanged() override {
        const std::vector<Value> items = GetInputItems();
        const Core::ValueSet present(items.begin(), items.end());
        for (const Ref<Mixture>& mixture : _followed.GetKeys()) {
            if (!present.contains(Value(mixture))) {
                StopFollowing(*mixture);
            }
        }
    }

private:
    struct FollowedSubstance {
        Weak<Substance> Substance;
        bool HasSome = false;
    };

    static constexpr std::size_t NoSide = std::numeric_limits<std::size_t>::max();

    struct Followed {
        /// The substances of its types, whose moles it follows, in the mixture's order.
        std::vector<FollowedSubstance> Substances;
        /// The first of its sides that the mixture holds all of, as it says; none where it says the mixture fails.
        std::size_t Side = NoSide;
        /// The mixture's count of substances joining, leaving and taking another type when they were gathered.
        int ListChanges = 0;
    };

    bool IsOfItsTypes(const Substance& substance) const {
        const Ptr<SubstanceType> type = substance.GetType();
        return type &&
               std::ranges::any_of(_types, [&](const Weak<SubstanceType>& own) { return own.Get() == type.Get(); });
    }

    /// The first of its sides each of whose types has some moles in the first substance of it, or none.
    std::size_t HoldingSide(const Followed& followed) const {
        // Each substance's type read once, however many sides name it.
        std::array<SubstanceType*, 8> room{};
        std::vector<SubstanceType*> more;
        const std::size_t count = followed.Substances.size();
        SubstanceType** types = count <= room.size() ? room.data() : (more.resize(count), more.data());
        for (std::size_t i = 0; i < count; ++i) {
            const Weak<Substance>& substance = followed.Substances[i].Substance;
            types[i] = substance ? substance->GetType().Get() : nullptr;
        }
        const auto hasSome = [&](const Weak<SubstanceType>& type) {
            for (std::size_t i = 0; i < count; ++i) {
                if (types[i] == type.Get()) {
                    return followed.Substances[i].HasSome;
                }
            }
            return false;
        };
        for (std::size_t side = 0; side < _sides.size(); ++side) {
            if (std::ranges::all_of(_sides[side], hasSome)) {
                return side;
            }
        }
        return NoSide;
    }

    Followed& Follow(Mixture& mixture) {
        Followed& followed = _followed[mixture];
        if (const Ptr<ViewModels::Substances::SubstanceCollection> substances = mixture.GetSubstances()) {
            substances->OnChanged += {this, &HoldsAllFilter::OnSubstancesChanged};
            FollowSubstances(*substances, followed);
            followed.ListChanges = mixture.GetSubstanceListChanges();
        }
        followed.Side = HoldingSide(followed);
        return followed;
    }

    void StopFollowing(Mixture& mixture) {
        Followed* followed = _followed.Find(mixture);
        if (!followed) {
            return;
        }
        // A mixture torn down with its engine may have given up its substances already.
        if (const Ptr<ViewModels::Substances::SubstanceCollection> substances = mixture.GetSubstances()) {
            substances->OnChanged -= {this, &HoldsAllFilter::OnSubstancesChanged};
        }
        for (const FollowedSubstance& substance : followed->Substances) {
            if (substance.Substance) {
                substance.Substance->RemoveHandler(Substance::MolesProperty, {this, &HoldsAllFilter::OnMolesChanged});
            }
        }
        _followed.Remove(mixture);
    }

    /// Follows the moles of the substances of its types as they stand in a mixture, and of no others.
    void FollowSubstances(const ViewModels::Substances::SubstanceCollection& substances, Followed& followed) {
        std::vector<FollowedSubstance>& wanted = _wanted;
        wanted.clear();
        for (const Ptr<Substance> substance : substances) {
            if (IsOfItsTypes(*substance)) {
                wanted.push_back({substance, substance->GetMoles() > 0});
            }
        }
        const auto within = [](const std::vector<FollowedSubstance>& substances, const Weak<Substance>& substance) {
            return std::ranges::find(substances, substance, &FollowedSubstance::Substance) != substances.end();
        };
        for (const FollowedSubstance& substance : followed.Substances) {
            if (substance.Substance && !within(wanted, substance.Substance)) {
                substance.Substance->RemoveHandler(Substance::MolesProperty, {this, &HoldsAllFilter::OnMolesChanged});
            }
        }
        for (const FollowedSubstance& substance : wanted) {
            if (!within(followed.Substances, substance.Substance)) {
                substance.Substance->AddHandler(Substance::MolesProperty, {this, &HoldsAllFilter::OnMolesChanged});
            }
        }
        // The room of each list is kept for the next time.
        std::swap(followed.Substances, wanted);
    }

    void OnSubstancesChanged(Tirnel::CollectionBase& substances, Tirnel::ChangedItems added,
                             Tirnel::ChangedItems removed) {
        const auto isOfItsTypes = [&](Ptr<DependencyObject> item) {
            const Ptr<Substance> substance = Cast<Substance>(item);
            return substance && IsOfItsTypes(*substance);
        };
        // A substance joining that is of none of its types changes nothing that it says, as most do for most rules.
        const bool isOwnJoining = std::ranges::any_of(added, isOfItsTypes);
        if (!isOwnJoining && removed.empty()) {
            return;
        }
        const Ptr<Mixture> mixture = Cast<Mixture>(substances.GetParent());
        Followed* followed = mixture ? _followed.Find(mixture) : nullptr;
        if (!followed) {
            return;
        }
        // Only a substance of its types can change what it says.
        const auto isFollowed = [&](Ptr<DependencyObject> item) {
            return std::ranges::find(followed->Substances, Cast<Substance>(item), [](const FollowedSubstance& one) {
                       return Ptr<Substance>(one.Substance);
                   }) != followed->Substances.end();
        };
        if (isOwnJoining || std::ranges::any_of(removed, isFollowed)) {
            const auto& collection = CastOrThrow<ViewModels::Substances::SubstanceCollection>(substances);
            if (!TakeInJoining(collection, *mixture, added, removed, *followed)) {
                FollowSubstances(collection, *followed);
            }
            followed->ListChanges = mixture->GetSubstanceListChanges();
            LookAgainAt(*followed);
        }
    }

    /// Where the substances that join are the mixture's last and nothing else has joined, left or taken another type
    /// since they were gathered, the substances of its types stand as gathered with those of the joining after them:
    /// only theirs are taken in, and the moles of all looked at again, as a gathering would. False where it cannot
    /// tell so.
    bool TakeInJoining(const ViewModels::Substances::SubstanceCollection& substances, const Mixture& mixture,
                       Tirnel::ChangedItems added, Tirnel::ChangedItems removed, Followed& followed) {
        const int count = substances.GetCount();
        if (!removed.empty() || mixture.GetSubstanceListChanges() != followed.ListChanges + 1 ||
            std::ssize(added) > count) {
            return false;
        }
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (substances.GetBaseItem(count - static_cast<int>(added.size()) + static_cast<int>(i)) != added[i]) {
                return false;
            }
        }
        for (FollowedSubstance& substance : followed.Substances) {
            if (!substance.Substance) {
                return false;
            }
            substance.HasSome = substance.Substance->GetMoles() > 0;
        }
        for (const Ptr<DependencyObject> item : added) {
            const Ptr<Substance> substance = Cast<Substance>(item);
            if (substance && IsOfItsTypes(*substance)) {
                followed.Substances.push_back({substance, substance->GetMoles() > 0});
                substance->AddHandler(Substance::MolesProperty, {this, &HoldsAllFilter::OnMolesChanged});
            }
        }
        return true;
    }

    void OnMolesChanged(DependencyObject& changed, const Core::DependencyPropertyChangedEventArgs&) {
        // A substance is made by its mixture, with the mixture as its parent.
        Substance& substance = CastOrThrow<Substance>(changed);
        const Ptr<Mixture> mixture = Cast<Mixture>(substance.GetParent());
        Followed* followed = mixture ? _followed.Find(mixture) : nullptr;
        if (!followed) {
            return;
        }
        const auto entry =
            std::ranges::find(followed->Substances, Weak<Substance>(substance), &FollowedSubstance::Substance);
        const bool hasSome = substance.GetMoles() > 0;
        if (entry == followed->Substances.end() || entry->HasSome == hasSome) {
            return;
        }
        entry->HasSome = hasSome;
        LookAgainAt(*followed);
    }

    void LookAgainAt(Followed& followed) {
        const std::size_t side = HoldingSide(followed);
        const bool passed = std::exchange(followed.Side, side) != NoSide;
        // The input may have moved meanwhile without a word yet: then the whole output is worked out again. Where the
        // mixture passes as it did, by another side or the same, what a union of the sides takes up is as it was.
        if (passed != (side != NoSide) || !HoldsInput(_seen, std::identity())) {
            Update();
        }
    }

    /// The types of each side, and every type of them once.
    std::vector<std::vector<Weak<SubstanceType>>> _sides;
    std::vector<Weak<SubstanceType>> _types;
    OrderedMap<Ref<Mixture>, Followed> _followed;
    /// The input as the output was last worked out from it.
    std::vector<Value> _seen;
    /// Room for the substances that it is to follow in a mixture, as they are gathered.
    std::vector<FollowedSubstance> _wanted;
    /// Room for the side by which each item of the input passes, as the output is worked out.
    std::vector<std::size_t> _holdingSides;
};

} // namespace

Ref<MarkupExtension> CreateMultibinding(IEngine& engine, const Value& itemsSource, Ptr<IFilter> filter) {
    using namespace Core::MarkupExtensions;
    const auto context = MarkupExtensionContext::CreateFromParameter(engine, itemsSource);
    return Make<Bindings::MultiBinding>(context, "{MultiBinding}", nullptr,
                                        filter ? ReadyParameters{{"Filter", filter}} : ReadyParameters{});
}

FilterBuilder CreateConditionsFilterBuilder(IEngine& engine, RuleConditions conditions,
                                            const std::string& bindingPathPrefix) {
    FilterBuilder builder(engine.GetMarkupExtensionFactory());
    for (int index = 0; conditions && index < conditions->GetCount(); ++index) {
        RequireExpression(builder, conditions->GetItem(index)->GetConditionalFilterParameter(bindingPathPrefix));
    }
    return builder;
}

Ref<IFilter> CreateFilter(IEngine& engine, RuleConditions conditions, const SubFilterCreate& subFilterCreate,
                          const std::string& bindingPathPrefix) {
    FilterBuilder builder(engine.GetMarkupExtensionFactory());
    subFilterCreate(builder);
    builder.AddAnd(CreateConditionsFilterBuilder(engine, conditions, bindingPathPrefix).GetFilter());
    return builder.GetFilter();
}

Ref<MarkupExtension> CreateMultiBindingForRuleConditions(IEngine& engine, const Value& itemsSource,
                                                         RuleConditions conditions,
                                                         const SubFilterCreate& subFilterCreate,
                                                         const std::string& bindingPathPrefix) {
    return CreateMultibinding(engine, itemsSource,
                              CreateFilter(engine, conditions, subFilterCreate, bindingPathPrefix));
}

void RequireExpression(FilterBuilder& builder, const std::string& expression) {
    builder.AddAnd(Make<Core::MarkupExtensions::Bindings::Filters::ConditionalFilter>(), expression);
}

Ref<IFilter> CreateHoldsAllFilter(IEngine& engine,
                                  const std::vector<Ptr<ViewModels::Substances::SubstanceType>>& types) {
    return CreateHoldsAllOfASideFilter(engine, {types});
}

Ref<IFilter> CreateHoldsAllOfASideFilter(
    IEngine&, const std::vector<std::vector<Ptr<ViewModels::Substances::SubstanceType>>>& sides) {
    std::vector<std::vector<Ptr<ViewModels::Substances::SubstanceType>>> named;
    for (const auto& types : sides) {
        if (std::ranges::find(types, nullptr) != types.end()) {
            throw PlatformException("A rule names a substance type that does not exist.");
        }
        // A side of no types is left out, as a union leaves out a member that is none; no side passes everything.
        if (!types.empty()) {
            named.push_back(types);
        }
    }
    return named.empty() ? nullptr : Make<HoldsAllFilter>(named);
}

std::vector<Ptr<ViewModels::Substances::SubstanceType>> TypesOf(
    const BaseCollection<ViewModels::Rules::Reagent>& reagents) {
    std::vector<Ptr<ViewModels::Substances::SubstanceType>> types;
    for (const auto reagent : reagents) {
        if (!reagent->GetSubstanceType()) {
            const auto& model = reagent->GetModel<Model::Rules::ReagentModel>();
            const Ptr<Interfaces::ISetup> setup = reagent->GetEngineRoot()->GetSetup();
            std::vector<std::string> known;
            if (const auto all = reagent->GetEngineRoot()->GetSubstanceTypes()) {
                for (const auto type : *all) {
                    known.push_back(type->GetId());
                }
            }
            throw PlatformException("{0}: a rule names the substance type '{1}', which does not exist. The substance "
                                    "types are: {2}.",
                                    model.PlaceIn(setup ? setup->GetEngineXML() : ""), model.SubstanceType.value_or(""),
                                    known.empty() ? "none" : Text::Join(", ", known));
        }
        types.push_back(reagent->GetSubstanceType());
    }
    return types;
}

Value EvaluateOn(ViewModels::Base& item, const std::string& expression) {
    const Ref<MarkupExtension> extension =
        item.GetEngineRoot()->GetMarkupExtensionFactory()->Create(Value(item), expression);
    const Finally tearDown{[&] { extension->TearDown(); }};
    return extension->GetValue();
}

bool KeptEvaluations::FollowsAsAFreshOneWould(const MarkupExtension& extension, const ViewModels::Base& item) {
    using Core::MarkupExtensions::Calc;
    using Core::MarkupExtensions::Bindings::Binding;
    if (extension.IsOneTime()) {
        return false;
    }
    const Type& kind = extension.RuntimeType();
    if (&kind == &TypeOf<Binding>()) {
        // A binding that starts elsewhere than at the item chose its source as it was made, which a fresh one may
        // choose otherwise; one whose steps were changed unannounced reads what they gave before.
        const auto& binding = static_cast<const Binding&>(extension);
        for (const std::string_view elsewhere : {"ElementId", "Tag", "Source", "RelativeSource"}) {
            if (binding.HasParameter(elsewhere)) {
                return false;
            }
        }
        if (binding.GetSource() != Value(item) || binding.AreNodesNeedUpdated()) {
            return false;
        }
        // A calculation over a binding keeps what the binding gave when it last announced a change, and a plain
        // member at the end of the path announces none.
        const auto& nodes = binding.GetNodesForVisiting();
        if (binding.HasValue() && !nodes.empty() && !nodes.back()->GetProperty().Object) {
            return false;
        }
    } else if (&kind != &TypeOf<Calc>()) {
        return false;
    }
    for (const Core::MarkupExtensions::ParameterDeclaration& parameter : extension.GetExtensionType().Parameters) {
        if (const Ptr<MarkupExtension> nested = extension.GetMarkupExtensionForParameter(parameter.Name);
            nested && !FollowsAsAFreshOneWould(*nested, item)) {
            return false;
        }
    }
    return true;
}

Value KeptEvaluations::EvaluateOn(ViewModels::Base& item, const std::string& expression) {
    const auto kept = std::ranges::find_if(
        _kept, [&](const Kept& each) { return each.Item.Get() == &item && each.Text == expression; });
    if (kept != _kept.end()) {
        if (FollowsAsAFreshOneWould(*kept->Extension, item)) {
            return kept->Extension->GetValue();
        }
        const Ref<MarkupExtension> stale = kept->Extension;
        _kept.erase(kept);
        stale->TearDown();
    }
    const Ref<MarkupExtension> extension =
        item.GetEngineRoot()->GetMarkupExtensionFactory()->Create(Value(item), expression);
    Value value = extension->GetValue();
    if (FollowsAsAFreshOneWould(*extension, item)) {
        _kept.push_back({Weak<ViewModels::Base>(item), expression, extension});
    } else {
        extension->TearDown();
    }
    return value;
}

void KeptEvaluations::KeepOnlyOver(std::span<const Ptr<ViewModels::Substances::Mixture>> items) {
    std::vector<Ref<MarkupExtension>> gone;
    std::erase_if(_kept, [&](const Kept& each) {
        const Ptr<ViewModels::Base> item = each.Item.Get();
        const bool isKept = item && std::ranges::any_of(items, [&](const Ptr<Mixture> mixture) {
                                return static_cast<ViewModels::Base*>(mixture.Get()) == item.Get();
                            });
        if (!isKept) {
            gone.push_back(each.Extension);
        }
        return !isKept;
    });
    for (const Ref<MarkupExtension>& extension : gone) {
        extension->TearDown();
    }
}

void KeptEvaluations::Clear() {
    std::vector<Kept> kept = std::move(_kept);
    _kept.clear();
    for (const Kept& each : kept) {
        each.Extension->TearDown();
    }
}

} // namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper
