/*
 * Combines several filters into one, either as a chain, where each works on the output of the one
 * before, or as a union, where all work on the same input. FilterGroup holds the members with
 * their parameters and invokes them one at a time, remembering how far it got. The markup
 * extension at the end gathers its filter slots into a chain, and can later pass a single changed
 * parameter to the running chain without building it anew.
 */
#include "core/filters/CompositeFilter.h"

#include "core/filters/ConditionalFilter.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "foundation/Exceptions.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace Bindings::Filters {

void FilterGroup::Init(const std::vector<Ref<IFilter>>& filters, const std::vector<Value>& parameters,
                       Ptr<IMarkupExtensionFactory> markupExtensionFactory, Ptr<DebugNode> parentDebugNode) {
    // Filters and parameters are matched by index everywhere below, so the lists must be equally
    // long.
    if (filters.size() != parameters.size()) {
        throw PlatformException("Filters count should be equal to parameters count.");
    }
    Super::Init(parentDebugNode);
    _filters = filters;
    _parameters.assign(parameters.begin(), parameters.end());
    _markupExtensionFactory = markupExtensionFactory;
}

void FilterGroup::Invoke(const Value& /*parameter*/) {
    // A group has no parameter of its own; those of its members are changed through SetParameter.
    throw PlatformException("{0} doesn't support parameters.", RuntimeType().GetName());
}

void FilterGroup::SetParameter(std::size_t index, const Value& parameter) {
    // Stored in any case, so a member that has not run yet picks the new value up in InvokeMember.
    _parameters.at(index) = parameter;
    // Only members that already have an input are run again. With _invokedCount at 1, a change for
    // index 0 takes effect at once and one for index 2 waits.
    if (index < _invokedCount) {
        _filters[index]->Invoke(parameter);
    }
}

Ptr<IObservableCollection> FilterGroup::InvokeMember(std::size_t index, Ptr<IObservableCollection> input) {
    IFilter& filter = *_filters[index];
    if (const auto conditional = Cast<ConditionalFilter>(_filters[index])) {
        // Must be handed over before the filter is invoked just below.
        conditional->SetMarkupExtensionFactory(_markupExtensionFactory);
    }
    filter.Invoke(input, _parameters[index].Get());
    // Raised only after the member has run, so until then SetParameter does not invoke a member
    // for the first time without an input.
    _invokedCount = index + 1;
    return filter.GetOutputCollection();
}

void CompositeFilter::Invoke(Ptr<IObservableCollection> inputCollection, const Value& /*parameter*/) {
    Ptr<IObservableCollection> current = inputCollection;
    for (std::size_t index = 0; index < GetFilters().size(); ++index) {
        current = InvokeMember(index, current);
    }
    // With no filters the loop does nothing and the output is the input collection itself.
    _lastOutput = Value(current);
}

Ptr<IObservableCollection> CompositeFilter::GetOutputCollection() const {
    return Cast<IObservableCollection>(_lastOutput.Get());
}

void UnionFilter::Invoke(Ptr<IObservableCollection> inputCollection, const Value& /*parameter*/) {
    // A second call would subscribe to the member outputs again, so a union accepts just one
    // input.
    if (HasInput()) {
        throw PlatformException("UnionFilter.Invoke has already been called.");
    }
    SetInput(inputCollection);
    for (std::size_t index = 0; index < GetFilters().size(); ++index) {
        InvokeMember(index, inputCollection)->Changed += {this, &UnionFilter::Recalculate};
    }
    // The first merge waits until all members have run, because it reads the output of every one
    // of them.
    Recalculate();
}

// Rebuilds the whole list whenever a member output changes. Outputs [a, b] and [b, c] are joined
// as a, b, b, c in member order, and MatchOutputAsSet receives that list with the repeated item
// still in it.
void UnionFilter::Recalculate() {
    std::vector<Ptr<IObservableCollection>> outputs;
    outputs.reserve(GetFilters().size());
    std::size_t count = 0;
    for (const Ref<IFilter>& filter : GetFilters()) {
        outputs.push_back(filter->GetOutputCollection());
        count += static_cast<std::size_t>(outputs.back()->GetCount());
    }
    std::vector<Value> items;
    items.reserve(count);
    for (const Ptr<IObservableCollection> output : outputs) {
        for (int index = 0; index < output->GetCount(); ++index) {
            items.push_back(output->GetValueAt(index));
        }
    }
    MatchOutputAsSet(items);
}

} // namespace Bindings::Filters

namespace {

constexpr int SlotCount = 5;

} // namespace

const ExtensionType& CompositeFilter::Declaration() {
    static const ExtensionType type{
        .Name = "CompositeFilter",
        .Create = &ExtensionType::Construct<CompositeFilter>,
        .Parameters = {{"F1", ParameterType::Filter},
                       {"F2", ParameterType::Filter},
                       {"F3", ParameterType::Filter},
                       {"F4", ParameterType::Filter},
                       {"F5", ParameterType::Filter},
                       {"P1"},
                       {"P2"},
                       {"P3"},
                       {"P4"},
                       {"P5"}},
    };
    return type;
}

void CompositeFilter::CalculateValue() {
    using Bindings::Filters::IFilter;
    std::vector<Ref<IFilter>> filters;
    std::vector<Value> parameters;
    // Names from an earlier calculation would shift the indexes that TryUpdateParameter relies on.
    _parameterNames.clear();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (const auto filter = Cast<IFilter>(GetParameter(Format("F{0}", slot)))) {
            filters.emplace_back(filter);
            // Empty slots are skipped, so the position in this list, not the slot number, is the
            // filter's index. With F1 and F3 given it holds "P1" and "P3", and P3 belongs to index
            // 1.
            _parameterNames.push_back(Format("P{0}", slot));
            parameters.push_back(GetParameter(_parameterNames.back()));
        }
    }
    SetResult(Make<Bindings::Filters::CompositeFilter>(filters, parameters, &GetFactory(), GetDebugNode()));
}

bool CompositeFilter::TryUpdateParameter(std::string_view name) {
    const auto slot = std::ranges::find(_parameterNames, name);
    // Declines before there is a chain, and for names that are not in use, such as a filter slot
    // or the parameter of an empty slot.
    if (!HasValue() || slot == _parameterNames.end()) {
        return false;
    }
    Cast<Bindings::Filters::CompositeFilter>(GetValue())
        ->SetParameter(slot - _parameterNames.begin(), ReloadParameter(name));
    return true;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
