#include "core/filters/FilterBase.h"

#include "core/collections/ValueSet.h"
#include "core/debugging/DebugFormatHelper.h"
#include "foundation/Exceptions.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

void FilterBase::Init(Ptr<DebugNode> parentDebugNode) {
    _output = Make<OutputCollection>();
    if (parentDebugNode) {
        _debugNode = parentDebugNode->RegisterChildNode(*this);
    }
}

DebugData FilterBase::GetDebugData() const {
    return ExpressionDebugging::DebugFormatHelper::GetDefaultFilterData(*this);
}

void FilterBase::CheckNewInput(Ptr<IObservableCollection> inputCollection) const {
    if (_hasInput) {
        throw PlatformException("Filter already has input collection.");
    }
    if (!inputCollection) {
        throw ArgumentNullException("inputCollection");
    }
}

void FilterBase::SetInput(Ptr<IObservableCollection> inputCollection) {
    _input = Value(inputCollection);
    _hasInput = true;
}

std::vector<Value> FilterBase::GetInputItems() const {
    return TryGetItems(_input.Get()).value_or(std::vector<Value>());
}

bool FilterBase::HoldsInputItem(const Value& item) const {
    Value input;
    const Ptr<ISequence> items = GetInputSequence(input);
    if (!items) {
        return std::ranges::count(GetInputItems(), item) > 0;
    }
    for (int index = 0; index < items->GetCount(); ++index) {
        if (items->GetValueAt(index) == item) {
            return true;
        }
    }
    return false;
}

Ptr<ISequence> FilterBase::GetInputSequence(Value& input) const {
    input = _input.Get();
    return Cast<ISequence>(input);
}

namespace {

/// Whether `current` holds each of `wanted` and nothing else, as a change of one member of a union mostly leaves
/// them. Plain searches, so it answers only for a few items; for more it says no and the caller compares by hash.
bool HoldsJustThese(const std::vector<Value>& current, const std::vector<Value>& wanted) {
    constexpr std::size_t Few = 16;
    if (wanted.size() > Few || current.size() > Few) {
        return false;
    }
    const auto within = [](const std::vector<Value>& items) {
        return [&items](const Value& item) { return std::ranges::find(items, item) != items.end(); };
    };
    return std::ranges::all_of(wanted, within(current)) && std::ranges::all_of(current, within(wanted));
}

} // namespace

void FilterBase::MatchOutputAsSet(const std::vector<Value>& items) {
    if (HoldsJustThese(_output->ToValues(), items)) {
        return;
    }
    const ValueSet wanted(items.begin(), items.end());
    for (const Value& item : _output->ToValues()) {
        if (!wanted.contains(item) && _output->Contains(item)) {
            _output->Remove(item);
        }
    }
    const std::vector<Value> kept = _output->ToValues();
    ValueSet present(kept.begin(), kept.end());
    for (const Value& item : items) {
        if (present.insert(item).second) {
            _output->Add(item);
        }
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
