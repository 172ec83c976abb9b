#include "viewmodels/chemistry/rules/RuleFilters.h"

#include "core/bindings/MultiBinding.h"
#include "core/collections/ValueSet.h"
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

/// Passes the mixtures that hold some of each of its substance types: in each, the first substance of the type has
/// more than no moles, as "{Binding Substances.<id>.Moles, Converter=GreaterThan, ConverterParameter=0}" says of
/// each. It follows what can change that answer, the substances of its types that join and leave each mixture of its
/// input and on which side of nothing their moles lie, and works out again only the answer of the mixture concerned:
/// a change of moles that leaves the substance on the side of nothing that it was on, as nearly every amount that a
/// reaction writes does, passes nothing on and looks at nothing else.
class HoldsAllFilter : public Core::MarkupExtensions::Bindings::Filters::Filter {
    PLAIN_OBJECT(HoldsAllFilter, Filter)

public:
    void Init(const std::vector<Ptr<SubstanceType>>& types) {
        Super::Init();
        _types.assign(types.begin(), types.end());
    }

protected:
    void LoadParameter(const Value&) override {}

    std::vector<Value> GetFilteredItems(std::vector<Value> input) override {
        std::vector<Value> passed;
        passed.reserve(input.size());
        for (const Value& item : input) {
            const Ptr<Mixture> mixture = item.IsNull() ? nullptr : Cast<Mixture>(item);
            if (!mixture) {
                continue;
            }
            // What it said of a mixture that it follows is what the mixture holds now.
            const Followed* followed = _followed.Find(mixture);
            if (followed ? followed->Passes : Follow(*mixture).Passes) {
                passed.push_back(item);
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

    struct Followed {
        /// The substances of its types, whose moles it follows, in the mixture's order.
        std::vector<FollowedSubstance> Substances;
        /// What it says of the mixture.
        bool Passes = false;
    };

    bool IsOfItsTypes(const Substance& substance) const {
        const Ptr<SubstanceType> type = substance.GetType();
        return type &&
               std::ranges::any_of(_types, [&](const Weak<SubstanceType>& own) { return own.Get() == type.Get(); });
    }

    /// Whether each of its types has some moles in the first substance of it.
    bool Holds(const Followed& followed) const {
        return std::ranges::all_of(_types, [&](const Weak<SubstanceType>& type) {
            const auto first = std::ranges::find_if(followed.Substances, [&](const FollowedSubstance& substance) {
                return substance.Substance && substance.Substance->GetType().Get() == type.Get();
            });
            return first != followed.Substances.end() && first->HasSome;
        });
    }

    Followed& Follow(Mixture& mixture) {
        Followed& followed = _followed[mixture];
        if (const Ptr<ViewModels::Substances::SubstanceCollection> substances = mixture.GetSubstances()) {
            substances->OnChanged += {this, &HoldsAllFilter::OnSubstancesChanged};
            FollowSubstances(*substances, followed);
        }
        followed.Passes = Holds(followed);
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
            FollowSubstances(CastOrThrow<ViewModels::Substances::SubstanceCollection>(substances), *followed);
            LookAgainAt(*followed);
        }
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
        const bool passes = Holds(followed);
        // The input may have moved meanwhile without a word yet: then the whole output is worked out again.
        if (std::exchange(followed.Passes, passes) != passes || !HoldsInput(_seen, std::identity())) {
            Update();
        }
    }

    std::vector<Weak<SubstanceType>> _types;
    OrderedMap<Ref<Mixture>, Followed> _followed;
    /// The input as the output was last worked out from it.
    std::vector<Value> _seen;
    /// Room for the substances that it is to follow in a mixture, as they are gathered.
    std::vector<FollowedSubstance> _wanted;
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
    if (std::ranges::find(types, nullptr) != types.end()) {
        throw PlatformException("A rule names a substance type that does not exist.");
    }
    // As a builder without filters gives none, no types pass everything.
    return types.empty() ? nullptr : Make<HoldsAllFilter>(types);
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

} // namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper
