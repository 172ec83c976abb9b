#pragma once

#include "core/filters/FilterBuilder.h"
#include "core/markup/MarkupExtension.h"
#include "viewmodels/chemistry/rules/RuleParts.h"

/// Builds the live, filtered collections that rules work on.
namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper {

using Core::MarkupExtensions::MarkupExtension;
using Core::MarkupExtensions::Bindings::Filters::FilterBuilder;
using Core::MarkupExtensions::Bindings::Filters::IFilter;
using RuleConditions = Ptr<BaseCollection<ViewModels::Rules::RuleCondition>>;
using SubFilterCreate = std::function<void(FilterBuilder&)>;

/// The way from a mixture to its container.
inline constexpr char ContainerOfMixture[] = "Parent";

/// Its value is the items of `itemsSource` that pass the filter; null passes all.
Ref<MarkupExtension> CreateMultibinding(IEngine& engine, const Value& itemsSource, Ptr<IFilter> filter);
FilterBuilder CreateConditionsFilterBuilder(IEngine& engine, RuleConditions conditions,
                                            const std::string& bindingPathPrefix);
/// The rule's own filters, then its conditions.
Ref<IFilter> CreateFilter(IEngine& engine, RuleConditions conditions, const SubFilterCreate& subFilterCreate,
                          const std::string& bindingPathPrefix);
Ref<MarkupExtension> CreateMultiBindingForRuleConditions(IEngine& engine, const Value& itemsSource,
                                                         RuleConditions conditions,
                                                         const SubFilterCreate& subFilterCreate,
                                                         const std::string& bindingPathPrefix);

/// Requires an expression over the item to be true.
void RequireExpression(FilterBuilder& builder, const std::string& expression);
/// Passes the mixtures that hold some of each of the types.
Ref<IFilter> CreateHoldsAllFilter(IEngine& engine,
                                  const std::vector<Ptr<ViewModels::Substances::SubstanceType>>& types);
/// Passes the mixtures that hold some of each type of one of the sides, as a union of a filter for each side would,
/// and in the order in which it would take them up; a side of no types is left out.
Ref<IFilter> CreateHoldsAllOfASideFilter(
    IEngine& engine, const std::vector<std::vector<Ptr<ViewModels::Substances::SubstanceType>>>& sides);
std::vector<Ptr<ViewModels::Substances::SubstanceType>> TypesOf(
    const BaseCollection<ViewModels::Rules::Reagent>& reagents);

/// What an expression text gives over one item at this moment; null for no value.
Value EvaluateOn(ViewModels::Base& item, const std::string& expression);

/// What expression texts give over items, as `EvaluateOn` gives it, for a rule that reads the same texts over the
/// same items at each of its steps. An expression made over an item is kept and read again while it gives what a
/// fresh one would: while it is made only of calculations and bindings that start at the item and follow their
/// sources, each step of every path resolved from the step before it as it stands, or stopped short where the step
/// before gives nothing, and each whole path ending at a property that announces its changes. Any other is made afresh
/// at each reading and torn down at once, as `EvaluateOn` does.
class KeptEvaluations {
public:
    KeptEvaluations() = default;
    KeptEvaluations(const KeptEvaluations&) = delete;
    KeptEvaluations& operator=(const KeptEvaluations&) = delete;
    ~KeptEvaluations() { Clear(); }

    Value EvaluateOn(ViewModels::Base& item, const std::string& expression);
    /// Tears down what is kept over any item but these, and over items that are gone.
    void KeepOnlyOver(std::span<const Ptr<ViewModels::Substances::Mixture>> items);
    void Clear();

    /// Whether an expression made over `item` gives at each reading what a fresh one made then would.
    static bool FollowsAsAFreshOneWould(const MarkupExtension& extension, const ViewModels::Base& item);

private:
    struct Kept {
        Weak<ViewModels::Base> Item;
        std::string Text;
        Ref<MarkupExtension> Extension;
    };
    std::vector<Kept> _kept;
};

} // namespace Zemra::Zarar::Helpers::Substances::SubstanceHelper
